// MoveWindow: slides a saved window over a page image with the arrow keys,
// repairing the background from the image; returns on Enter or Esc.
#pragma once

#include <string>

void MoveWindow(const std::string& Page, const std::string& Window, int& Top, int& Left);
