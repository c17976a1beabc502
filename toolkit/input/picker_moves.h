// The file picker's movements over its list: the current item C and the
// first item F of the page of 60 slots (12 rows by 5 columns, column after
// column), among Count names. Items are numbered from 1.
#pragma once

#include "toolkit/text_table.h"

inline constexpr int kPickerPageSlots = 60;
inline constexpr int kPickerPageRows = 12;

// Up, Down, Left, Right, PgUp, PgDn, Home and End. Returns false for any
// other key (nothing changes then).
bool PickerMove(int Key, int Count, int& Current, int& First);

// Quick search for Letter (ignoring case) on the first character of the
// names, which carry their tag column in front: from Current + 1 to Count,
// then from 1 to Current. 0 when only Current or nothing starts with it.
int PickerSearch(const TextTable& Names, int Count, int Current, int Letter);

// The page's first item after a quick search found Item: Item itself, or
// the last page when fewer than 60 names follow; page 1 for a short list.
int PickerPageAt(int Item, int Count);

// The thumb's cell on the 60-cell scroll bar (1 to 58 from the left arrow),
// in proportion to the current item: item 1 at the left end, the last item
// at the right end.
int PickerThumb(int Current, int Count);
