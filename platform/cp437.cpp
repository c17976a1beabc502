#include "platform/cp437.h"

namespace cp437 {

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = DecodeUtf8(utf8, i);
    const int code = c == 0xFFFFFFFF ? -1 : FromUnicode(c);
    out += code < 0 ? '?' : static_cast<char>(code);
  }
  return out;
}

std::string ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) AppendUtf8(out, kToUnicode[b]);
  return out;
}

}  // namespace cp437
