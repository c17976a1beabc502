// The attribute of a colour pair as the language run-time's COLOR statement
// forms it: a foreground of 16 or more blinks, a background's bit 3 lands in
// bit 7.
#pragma once

inline int ColourAttribute(int Fore, int Back) {
  return ((Fore & 15) | ((Back & 15) << 4) | (Fore >= 16 ? 128 : 0)) & 0xFF;
}
