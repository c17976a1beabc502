#include "platform/printer_channel.h"

namespace pc {

std::string BreakPrinterLines(const std::string& bytes, int& count) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / kPrinterLineWidth * 2 + 2);
  for (const char c : bytes) {
    out += c;
    // A line feed has moved the paper to a new line, so the count starts
    // again; without this every document line after a short one would be
    // broken early. A CR alone does not (card rows end in CR only).
    if (c == '\n') count = 0;
    if (static_cast<unsigned char>(c) < 32) continue;
    if (++count >= kPrinterLineWidth) {
      out += "\r\n";
      count = 0;
    }
  }
  return out;
}

}  // namespace pc
