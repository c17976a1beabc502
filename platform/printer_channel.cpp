#include "platform/printer_channel.h"

namespace pc {

std::string BreakPrinterLines(const std::string& bytes, int& count) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / kPrinterLineWidth * 2 + 2);
  for (const char c : bytes) {
    out += c;
    if (static_cast<unsigned char>(c) < 32) continue;
    if (++count >= kPrinterLineWidth) {
      out += "\r\n";
      count = 0;
    }
  }
  return out;
}

}  // namespace pc
