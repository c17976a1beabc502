// Drawing the file picker: window, buttons, page of names, counter and
// scroll bar. Top is the outer window's top row; Shift (0 or 1) moves every
// column left, making room for the window's shadow.
#pragma once

#include <string>

#include "toolkit/text_table.h"

// Buttons, numbered from 1: " Enter ", " Esc ", " Tag All ", " UnTag All ",
// " Reverse Tags ".
inline constexpr int kEnterButton = 1, kEscButton = 2, kTagAllButton = 3, kUnTagAllButton = 4,
                     kReverseButton = 5;

// Row and column of page slot Slot (1-60) of the name grid.
int PickerSlotRow(int Slot, int Top);
int PickerSlotColumn(int Slot, int Shift);
// The page slot under a cell strictly inside the list frame, else 0.
int PickerSlotAt(int Row, int Col, int Top, int Shift);
// The button whose text covers a cell of the button row, else 0; the three
// tag buttons only with Tagging.
int PickerButtonAt(int Row, int Col, int Top, int Shift, bool Tagging);

// The 14 cells of a slot: the tag column and the name as CP437 cells. A
// character without a CP437 form, or a control character, shows as "?"; a
// name longer than the 12 cells after the tag column is cut to them and
// ends in "~".
std::string PickerSlotText(const std::string& TaggedName);

void DrawPickerWindow(const std::string& Title, int Top, int Shift, bool Tagging, int MouseOn,
                      int BoxColour, int Shadow, int FrameStyle);
void DrawPickerButtons(int Top, int Shift, bool Tagging, int BoxColour, int ButtonColour);
// The pushed-down look of one button: one column right, shadow gone.
void PressPickerButton(int Button, int Top, int Shift, int BoxColour, int ButtonColour);
void ShowPickerHotLetters(int Top, int Shift, int BarColour, int ButtonColour);
void DrawPickerPage(const TextTable& Names, int Count, int First, int Current, int Top, int Shift,
                    int BoxColour, int BarColour);
void DrawPickerCounter(int Current, int Count, int Top, int Shift, int BoxColour, int BarColour);
void DrawPickerScrollBar(int Current, int Count, int Top, int Shift, int BoxColour);
