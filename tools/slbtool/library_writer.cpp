#include "tools/slbtool/library_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace slb {
namespace {

// The reader takes W as a signed word: more screens would make it negative.
constexpr std::size_t kMaxScreens = (32767 - 3) / 5;
constexpr std::size_t kMaxLibraryBytes = 16u << 20;
constexpr char kSignature[] = "jdesk screen library";

std::string SystemError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

void PutPadded(std::string& out, std::size_t at, const std::string& text, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) out[at + i] = i < text.size() ? text[i] : ' ';
}

std::vector<std::uint16_t> PackedWords(const LibraryScreen& s, std::size_t index) {
  const std::string which = "screen " + std::to_string(index + 1) + " (" + s.name + ")";
  if (s.name.empty() || s.name.size() > static_cast<std::size_t>(kNameBytes))
    throw LibraryError(which + ": a name has 1 to 8 characters");
  if (s.name.find_first_not_of(' ') == std::string::npos)
    throw LibraryError(which + ": an all-blank name would end the index");
  if (s.description.size() > static_cast<std::size_t>(kDescriptionBytes))
    throw LibraryError(which + ": a description has at most 15 characters");
  if (!ValidRectangle(s.top, s.left, s.bottom, s.right))
    throw LibraryError(which + ": the rectangle must lie within rows 1-25 and columns 1-80");
  if (s.display < -32768 || s.display > 32767) throw LibraryError(which + ": the display word is 16-bit");
  std::vector<std::uint16_t> words = s.packed;
  if (words.empty()) {
    const int width = s.right - s.left + 1;
    const std::size_t area = static_cast<std::size_t>(width) * static_cast<std::size_t>(s.bottom - s.top + 1);
    if (s.cells.size() != area)
      throw LibraryError(which + ": " + std::to_string(s.cells.size()) + " cells given, the rectangle has " +
                         std::to_string(area));
    words = PackCells(s.cells, width);
  }
  if (words.size() > 32767) throw LibraryError(which + ": packed data longer than 32767 words");
  return words;
}

}  // namespace

std::string BuildLibraryImage(const std::vector<LibraryScreen>& screens) {
  if (screens.size() > kMaxScreens) throw LibraryError("a library holds at most 6552 screens");
  std::vector<std::vector<std::uint16_t>> data;
  data.reserve(screens.size());
  for (std::size_t i = 0; i < screens.size(); ++i) data.push_back(PackedWords(screens[i], i));

  const std::size_t indexEnd = kHeaderBytes + kEntryBytes * (screens.size() + 1);
  std::size_t total = indexEnd;
  for (const auto& d : data) total += d.size() * 2;
  std::string out(total, '\0');
  PutWord(out, 0, static_cast<std::uint16_t>(5 * screens.size() + 3));
  std::memcpy(out.data() + 2, kSignature, sizeof kSignature - 1);

  std::size_t dataAt = indexEnd;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const LibraryScreen& s = screens[i];
    const std::size_t e = kHeaderBytes + kEntryBytes * i;
    PutPadded(out, e, s.name, kNameBytes);
    PutPadded(out, e + kNameBytes, s.description, kDescriptionBytes);
    PutDoubleWord(out, e + kPositionField, static_cast<std::uint32_t>(dataAt + 1));
    out[e + kRectangleField] = static_cast<char>(s.top);
    out[e + kRectangleField + 1] = static_cast<char>(s.left);
    out[e + kRectangleField + 2] = static_cast<char>(s.bottom);
    out[e + kRectangleField + 3] = static_cast<char>(s.right);
    PutWord(out, e + kLengthField, static_cast<std::uint16_t>(data[i].size()));
    PutWord(out, e + kDisplayField, static_cast<std::uint16_t>(static_cast<std::int16_t>(s.display)));
    for (std::uint16_t w : data[i]) {
      PutWord(out, dataAt, w);
      dataAt += 2;
    }
  }
  // The blank-name entry that ends the index: no data, no rectangle.
  PutPadded(out, kHeaderBytes + kEntryBytes * screens.size(), "", kNameBytes + kDescriptionBytes);
  return out;
}

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
  const auto slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string temp = dir + ".slb-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw LibraryError(SystemError("cannot create a file beside", path));
  struct stat st {};
  ::fchmod(fd, ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  const int savedErrno = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    if (ok) errno = savedErrno;
    const std::string message = SystemError("cannot write", path);
    ::unlink(temp.c_str());
    throw LibraryError(message);
  }
}

void WriteLibrary(const std::string& path, const std::vector<LibraryScreen>& screens) {
  WriteFileAtomically(path, BuildLibraryImage(screens));
}

std::string ReadHostFile(const std::string& path, std::size_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw LibraryError(SystemError("cannot open", path));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw LibraryError("cannot read " + path + ": not a regular file");
  }
  if (static_cast<std::uint64_t>(st.st_size) > limit) {
    ::close(fd);
    throw LibraryError(path + " is larger than " + std::to_string(limit) + " bytes");
  }
  std::string data(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const std::string message = SystemError("cannot read", path);
      ::close(fd);
      throw LibraryError(message);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  data.resize(done);
  ::close(fd);
  return data;
}

LibraryContents ParseLibrary(const std::string& bytes) {
  if (bytes.empty()) throw LibraryError("the library is empty");
  const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
  LibraryContents c;
  c.fileBytes = bytes.size();
  const std::uint8_t w[2] = {b[0], bytes.size() > 1 ? b[1] : std::uint8_t{0}};
  c.declared = (static_cast<std::int16_t>(Word(w)) - 3) / 5;
  for (std::size_t at = kHeaderBytes; at + kEntryBytes <= bytes.size(); at += kEntryBytes) {
    const std::uint8_t* e = b + at;
    LibraryEntry entry;
    entry.name = StoredName(reinterpret_cast<const char*>(e));
    if (entry.name.empty()) {
      c.terminated = true;
      break;
    }
    entry.number = static_cast<int>(c.entries.size()) + 1;
    entry.description.assign(reinterpret_cast<const char*>(e + kNameBytes), kDescriptionBytes);
    entry.position = DoubleWord(e + kPositionField);
    entry.top = e[kRectangleField];
    entry.left = e[kRectangleField + 1];
    entry.bottom = e[kRectangleField + 2];
    entry.right = e[kRectangleField + 3];
    entry.length = static_cast<std::int16_t>(Word(e + kLengthField));
    entry.display = static_cast<std::int16_t>(Word(e + kDisplayField));
    if (entry.position >= 1 && entry.length >= 1) {
      const std::size_t from = entry.position - 1;
      for (std::size_t k = 0; k < static_cast<std::size_t>(entry.length) && from + 2 * k + 1 < bytes.size(); ++k)
        entry.packed.push_back(Word(b + from + 2 * k));
    }
    c.entries.push_back(std::move(entry));
  }
  return c;
}

LibraryContents ReadLibrary(const std::string& path) {
  const std::string bytes = ReadHostFile(path, kMaxLibraryBytes);
  if (bytes.empty()) throw LibraryError(path + ": the library is empty");
  return ParseLibrary(bytes);
}

bool Drawable(const LibraryEntry& entry) {
  return entry.length >= 1 && entry.length <= kMaxLengthWords &&
         ValidRectangle(entry.top, entry.left, entry.bottom, entry.right);
}

std::string ScreenImage(const LibraryEntry& entry, DecodeResult& decoded) {
  std::string image(4000, '\0');
  decoded = DecodeResult{};
  if (!Drawable(entry)) return image;
  DecodePacked(entry.top, entry.left, entry.bottom, entry.right, entry.packed.data(), entry.packed.size(), decoded);
  PaintSpans(decoded.spans, image);
  return image;
}

LibraryScreen ScreenFromEntry(const LibraryEntry& entry) {
  LibraryScreen s;
  s.name = entry.name;
  s.description = entry.description;
  while (!s.description.empty() && s.description.back() == ' ') s.description.pop_back();
  s.top = entry.top;
  s.left = entry.left;
  s.bottom = entry.bottom;
  s.right = entry.right;
  s.display = entry.display;
  s.packed = entry.packed;
  return s;
}

std::vector<std::uint16_t> CellsOfImage(const std::string& image, int top, int left, int bottom, int right) {
  std::vector<std::uint16_t> cells;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      const std::size_t at = (static_cast<std::size_t>(r - 1) * 80 + static_cast<std::size_t>(c - 1)) * 2;
      const auto ch = at < image.size() ? static_cast<std::uint8_t>(image[at]) : 0;
      const auto attr = at + 1 < image.size() ? static_cast<std::uint8_t>(image[at + 1]) : 0;
      cells.push_back(static_cast<std::uint16_t>(ch | (attr << 8)));
    }
  return cells;
}

}  // namespace slb
