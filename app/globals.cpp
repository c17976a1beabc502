#include "app/globals.h"

#include "app/card_catalogue.h"

TextTable UserFiles = MakeTable(500);
TextTable TipLines = MakeTable(20);
TextTable TitleLines = MakeTable(11);
TextTable CautionLines = MakeTable(10);
TextTable MainItems = MakeTable(14);
TextTable StyleItems = MakeTable(14);
TextTable StyleHelp = MakeTable(14);
TextTable MainHelp = MakeTable(14);
TextTable IdeCards = MakeTable(29);
TextTable SubHelp = MakeTable(20);
TextTable PrintLines = MakeTable(25);
TextTable PrintItems = MakeTable(8);
TextTable CableItems = MakeTable(20);
TextTable FdcIdeCards = MakeTable(20);
TextTable MultiIoCards = MakeTable(20);
TextTable SerialCards = MakeTable(20);
TextTable UserFileItems = MakeTable(10);
TextTable BarTitles = MakeTable(10);
TextTable PrintHelp = MakeTable(10);
TextTable MissingLines = MakeTable(10);
TextTable ErrorLines = MakeTable(2);

int MenuContext = 0;
int MousePresent = 0;
int MousePresentAtStart = 0;
int MonoDisplay = 0;
int ScreenFg = 7, ScreenBg = 9;
int BottomLineAttr = 63;
int HintLineAttr = 31;
int HelpColour1 = 14, HelpColour2 = 79;
int CentreMenu = 1;
int MenuRow = 0, MenuCol = 0;
int BarChoice = 0;
int BarStart = 0;
int BoxTop = 0, BoxLeft = 0, BoxBottom = 0, BoxRight = 0;
int LayoutStyle = 0;
int ErrorNumber = 0;
std::string MenuChoice;
std::string CardChoice;
std::string BarImage;
std::string CollateTable;
std::string CardScreenName;
std::string LibraryName;
std::string LayoutImage;
std::string UserFileName;
std::string UserScreen;

std::string ReturnItem() { return std::string(kReturnItem); }
