#include "toolkit/input/picker_moves.h"

#include <algorithm>

#include "toolkit/input/keyboard.h"

namespace {
int LastPageFirst(int Count) { return std::max(1, Count - kPickerPageSlots + 1); }
char Lower(int c) { return static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c); }
}  // namespace

bool PickerMove(int Key, int Count, int& Current, int& First) {
  const int n = Count;
  const int rows = kPickerPageRows;
  const int slots = kPickerPageSlots;
  switch (Key) {
    case keys::kUp:
      if (Current > 1) {
        --Current;
        if (Current < First) --First;
      }
      return true;
    case keys::kDown:
      if (Current < n) {
        ++Current;
        if (Current > First + slots - 1) ++First;
      }
      return true;
    case keys::kLeft:
      if (Current > rows) {
        Current -= rows;
        if (Current < First) First = std::max(1, First - rows);
      } else if (n > slots) {
        First = 1;
      }
      return true;
    case keys::kRight:
      if (Current + rows <= n) {
        Current += rows;
        if (Current > First + slots - 1) First = std::min(First + rows, LastPageFirst(n));
      } else if (n > slots) {
        First = LastPageFirst(n);
      }
      return true;
    case keys::kPgUp:
      if (Current > slots) {
        Current -= slots;
        First = std::max(1, First - slots);
      } else {
        First = 1;
      }
      return true;
    case keys::kPgDn:
      if (n > slots) {
        if (Current + slots <= n) {
          Current += slots;
          First = std::min(First + slots, LastPageFirst(n));
        } else {
          First = LastPageFirst(n);
        }
      }
      return true;
    case keys::kHome:
      Current = 1;
      if (n >= slots) First = 1;
      return true;
    case keys::kEnd:
      Current = std::max(n, 1);
      if (n > slots) First = LastPageFirst(n);
      return true;
    default:
      return false;
  }
}

int PickerSearch(const TextTable& Names, int Count, int Current, int Letter) {
  const char wanted = Lower(Letter);
  auto starts = [&](int k) {
    const std::string& name = Names[static_cast<std::size_t>(k)];
    return name.size() > 1 && Lower(static_cast<unsigned char>(name[1])) == wanted;
  };
  int found = 0;
  for (int k = Current + 1; k <= Count && found == 0; ++k)
    if (starts(k)) found = k;
  for (int k = 1; k <= std::min(Current, Count) && found == 0; ++k)
    if (starts(k)) found = k;
  return found == Current ? 0 : found;
}

int PickerPageAt(int Item, int Count) {
  if (Count <= kPickerPageSlots) return 1;
  return std::min(Item, LastPageFirst(Count));
}

int PickerThumb(int Current, int Count) {
  constexpr int kTrack = 58;  // cells between the two arrows
  if (Count <= 1) return 1;
  const long c = std::clamp(Current, 1, Count) - 1;
  const long span = Count - 1;
  return 1 + static_cast<int>((2 * c * (kTrack - 1) + span) / (2 * span));
}
