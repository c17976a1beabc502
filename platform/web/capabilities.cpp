// What the page's terminal (xterm.js) can do: fixed, since the page ships
// the terminal it draws into.
#include "platform/terminal_backend/capabilities.h"

namespace terminal {

Capabilities DetectCapabilities(int /*fd*/) {
  Capabilities caps;
  caps.mode = ColourMode::TrueColour;
  caps.utf8 = true;
  // The terminal is the page's own and shows nothing else: there is no
  // screen to save and give back.
  caps.enterScreen = "";
  caps.leaveScreen = "";
  caps.hideCursor = "\x1b[?25l";
  caps.showCursor = "\x1b[?25h";
  caps.eraseKeepsBackground = true;
  caps.scrollRegion = true;
  // Each piece of input the page hands over is one whole key, mouse report
  // or paste (session::ReadAvailable keeps them apart), so a lone Esc is the
  // Esc key at once.
  caps.escDelay = 0;
  return caps;
}

}  // namespace terminal
