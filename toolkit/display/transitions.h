// Screen transitions: a 4000-byte image brought onto the page by a curtain
// closing from top and bottom, or by the old screen opening like doors.
#pragma once

#include <string>

void CurtainClose(const std::string& Screen);
void DoorsOpen(const std::string& Screen);
