// The user-file menu: pick a *.BIN or *.BSV screen file of the current
// directory and show it like a card screen, with the card bar over it.
#include "app/user_screen_files.h"

#include <string_view>
#include <vector>

#include "app/globals.h"
#include "app/screens.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/pc.h"
#include "toolkit/display/transitions.h"
#include "toolkit/display/video.h"
#include "toolkit/input/file_picker.h"
#include "toolkit/input/frames.h"
#include "toolkit/input/vertical_menu.h"

namespace {

constexpr std::string_view kMenuHint =
    " Use Arrow Keys, Page Up, Page Down, Hotkeys or Mouse to Select        ESC=EXIT ";
constexpr std::string_view kListHint =
    " Choose the card file name you wish to view                            ESC=EXIT ";
constexpr std::string_view kTitle = "DISPLAY USER ADDED FILES ";
constexpr std::string_view kPickerTitle = "Listing of Files in the current directory";
constexpr std::string_view kBinaryItem = "Binary Files (*.BIN)";
constexpr std::string_view kSavedItem = "BSaved Files (*.BSV)";

constexpr int kMaxFiles = 500;  // the highest index of UserFiles

// UserFiles from index 1: the matching names, then an empty element (unless
// all 500 places are taken). Entries of an earlier, longer listing may lie
// behind it; the list ends at the empty one.
void ListFiles(const std::string& mask) {
  const std::vector<std::string> names = pc::DirectorySearch(mask);
  UserFiles[1] = names.empty() ? std::string() : names[0];
  QPrint(std::string(kListHint), 25, 1, 63);
  std::size_t i = 1;
  while (i < static_cast<std::size_t>(kMaxFiles) && !UserFiles[i].empty()) {
    ++i;
    UserFiles[i] = i <= names.size() ? names[i - 1] : std::string();
  }
}

void PickFile() {
  PickFiles(UserFiles, UserFileName, std::string(kPickerTitle), 3, 0, MousePresent, 112, 14, 79, 1, 1);
}

}  // namespace

Screen UserFileMenu() {
  MenuContext = 8;  // "Return to Menu" on the shown screen comes back here
  pc::SetColour(ScreenFg, ScreenBg);
  pc::ClearScreen();
  QPrint(std::string(kMenuHint), 25, 1, 63);
  MouseTop = 9;
  MouseBottom = 15;
  MouseLeft = 13;
  MouseRight = 72;
  BoxTop = 7;
  BoxLeft = 13;
  BoxBottom = 9;
  BoxRight = 68;
  DrawBox("", BoxTop, BoxLeft, BoxBottom, BoxRight, 48, 1, 1);
  QPrint(std::string(kTitle), 8, 29, 63);

  int row = 0, col = 0;
  VerticalMenu(UserFileItems, SubHelp, CardChoice, MousePresent, 12, 0, 1, 15, HelpColour1, HelpColour2, 14, 48,
               row, col, 1, 1);
  const bool binary = CardChoice == kBinaryItem;
  if (!binary && CardChoice != kSavedItem) return Screen::MainMenu;  // Esc or the return item

  // A directory that cannot be listed, or a file that cannot be read (gone
  // since the listing, unreadable, not a memory image) is reported and leads
  // to the main menu; it never ends the program.
  try {
    ListFiles(binary ? "*.BIN" : "*.BSV");
    PickFile();
    if (UserFileName.empty()) return Screen::MainMenu;
    if (binary) {
      UserScreen = ReadBinaryScreen(UserFileName);
      DoorsOpen(UserScreen);
    } else {
      LoadMemoryImage(UserFileName, TextPageSegment());
    }
  } catch (const pc::DosError& e) {
    ErrorTrap(e.number);
    return Screen::MainMenu;
  }
  return Screen::CardMenu;
}
