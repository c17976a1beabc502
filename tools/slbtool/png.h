// PNG pictures of screens, where slbtool was built with libansilove.
#pragma once

#include <string>

namespace slbtool {

// The PNG file of a 4000-byte screen image; `brightBackground`: attribute
// bit 7 is a bright background, not blinking. Throws Failure when it cannot.
std::string PngOfScreen(const std::string& image, bool brightBackground);

}  // namespace slbtool
