// list, verify and diff: looking at whole libraries.
#include <cstdio>
#include <ostream>

#include "tools/slbtool/cli.h"

namespace slbtool {
namespace {

std::string Rectangle(const slb::LibraryEntry& e) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%d,%d-%d,%d", e.top, e.left, e.bottom, e.right);
  return buf;
}

std::string Padded(std::string cp437Text, std::size_t width) {
  if (cp437Text.size() < width) cp437Text.resize(width, ' ');
  return Shown(cp437Text);
}

std::string Label(const slb::LibraryEntry& e) {
  return "entry " + std::to_string(e.number) + " (" + Shown(e.name) + ")";
}

// What is wrong with one entry's data, as the reader would meet it.
void EntryProblems(const slb::LibraryContents& library, const slb::LibraryEntry& e, std::size_t indexEnd,
                   std::vector<std::string>& problems) {
  const std::string label = Label(e);
  auto problem = [&](const std::string& text) { problems.push_back(label + ": " + text); };
  if (e.length < 1) problem("length " + std::to_string(e.length) + ": jdesk reports the library as damaged (-66)");
  if (e.length > slb::kMaxLengthWords)
    problem("length " + std::to_string(e.length) + " words is more than jdesk reads (-88)");
  if (!slb::ValidRectangle(e.top, e.left, e.bottom, e.right))
    problem("rectangle " + Rectangle(e) + " is not on the 25 x 80 screen (-66)");
  if (e.display < -1) problem("display word " + std::to_string(e.display) + " is an error code: never drawn");
  if (!slb::Drawable(e)) return;
  if (e.position < 1) {
    problem("data position 0: nothing is read");
    return;
  }
  if (e.position - 1 < indexEnd) problem("data at byte " + std::to_string(e.position) + " lies inside the index");
  const std::uint64_t end = e.position - 1 + 2ull * static_cast<std::uint64_t>(e.length);
  if (end > library.fileBytes)
    problem("data runs " + std::to_string(end - library.fileBytes) + " bytes past the end of the file");
  slb::DecodeResult decoded;
  slb::ScreenImage(e, decoded);
  const std::size_t words = static_cast<std::size_t>(e.length);
  if (decoded.stopped) {
    problem("run count at word " + std::to_string(decoded.stopWord + 1) + " is outside 1-80: the drawing stops there");
    return;
  }
  if (decoded.runPastRowEnd) problem("a run reaches past the end of its row");
  if (decoded.wordsUsed > words)
    problem("data ends " + std::to_string(decoded.wordsUsed - words) + " words before the rectangle is filled");
  else if (decoded.wordsUsed < words)
    problem(std::to_string(words - decoded.wordsUsed) + " words after the rectangle is filled are never drawn");
}

}  // namespace

std::vector<std::string> LibraryProblems(const slb::LibraryContents& library) {
  std::vector<std::string> problems;
  const int n = static_cast<int>(library.entries.size());
  if (library.declared < 1) problems.push_back("the header declares no screens: jdesk treats the library as missing");
  else if (library.declared != n)
    problems.push_back("the header declares " + std::to_string(library.declared) + " screens, the index holds " +
                       std::to_string(n));
  if (!library.terminated) problems.push_back("the index does not end with a blank-name entry");
  const std::size_t indexEnd = static_cast<std::size_t>(slb::kHeaderBytes + slb::kEntryBytes * (n + 1));
  for (const slb::LibraryEntry& e : library.entries) {
    if (e.number > slb::kMaxEntriesSearched) {
      problems.push_back(Label(e) + ": beyond the 101 entries jdesk searches");
      continue;
    }
    if (slb::NormaliseScreenName(e.name) != e.name)
      problems.push_back(Label(e) + ": a name with small letters is never found");
    else if (e.name[0] == ' ')
      problems.push_back(Label(e) + ": a name that begins with a blank is never found");
    for (const slb::LibraryEntry& earlier : library.entries) {
      if (earlier.number >= e.number) break;
      if (earlier.name == e.name) {
        problems.push_back(Label(e) + ": entry " + std::to_string(earlier.number) + " has the same name and is found first");
        break;
      }
    }
    EntryProblems(library, e, indexEnd, problems);
  }
  return problems;
}

int ListCommand(const Args& args, Io& io) {
  const slb::LibraryContents library = LoadLibrary(args.positional[0], io);
  io.out << "  #  NAME      RECTANGLE   LENGTH  DISPLAY  DESCRIPTION\n";
  for (const slb::LibraryEntry& e : library.entries) {
    char head[64];
    std::snprintf(head, sizeof head, "%3d  ", e.number);
    char tail[64];
    std::snprintf(tail, sizeof tail, "  %-10s  %6d  %7d  ", Rectangle(e).c_str(), e.length, e.display);
    std::string description = e.description;
    while (!description.empty() && description.back() == ' ') description.pop_back();
    io.out << head << Padded(e.name, 8) << tail << Shown(description) << "\n";
  }
  return 0;
}

int VerifyCommand(const Args& args, Io& io) {
  const std::string& path = args.positional[0];
  const slb::LibraryContents library = LoadLibrary(path, io);
  const std::vector<std::string> problems = LibraryProblems(library);
  if (problems.empty()) {
    io.out << path << ": " << library.entries.size() << " screens verified\n";
    return 0;
  }
  for (const std::string& p : problems) io.err << path << ": " << p << "\n";
  io.err << path << ": " << problems.size() << (problems.size() == 1 ? " problem\n" : " problems\n");
  return 1;
}

int DiffCommand(const Args& args, Io& io) {
  const std::string& path1 = args.positional[0];
  const std::string& path2 = args.positional[1];
  if (path1 == "-" && path2 == "-") throw UsageError("only one library can come from standard input");
  const slb::LibraryContents a = LoadLibrary(path1, io);
  const slb::LibraryContents b = LoadLibrary(path2, io);
  auto find = [](const slb::LibraryContents& lib, const std::string& name) -> const slb::LibraryEntry* {
    for (const slb::LibraryEntry& e : lib.entries)
      if (e.name == name) return &e;
    return nullptr;
  };
  bool differ = false;
  for (const slb::LibraryEntry& e : a.entries) {
    if (find(a, e.name) != &e) continue;  // a later duplicate: never found
    const slb::LibraryEntry* other = find(b, e.name);
    const std::string name = Shown(e.name);
    if (other == nullptr) {
      io.out << "only in " << path1 << ": " << name << "\n";
      differ = true;
      continue;
    }
    slb::DecodeResult decodedA, decodedB;
    const std::string imageA = slb::ScreenImage(e, decodedA);
    const std::string imageB = slb::ScreenImage(*other, decodedB);
    int cells = 0;
    for (std::size_t i = 0; i < imageA.size(); i += 2)
      if (imageA[i] != imageB[i] || imageA[i + 1] != imageB[i + 1]) ++cells;
    if (cells > 0) io.out << name << ": " << cells << (cells == 1 ? " cell differs\n" : " cells differ\n");
    if (Rectangle(e) != Rectangle(*other))
      io.out << name << ": rectangle " << Rectangle(e) << " -> " << Rectangle(*other) << "\n";
    if (e.display != other->display) io.out << name << ": display " << e.display << " -> " << other->display << "\n";
    if (e.description != other->description)
      io.out << name << ": description \"" << Shown(e.description) << "\" -> \"" << Shown(other->description) << "\"\n";
    differ = differ || cells > 0 || Rectangle(e) != Rectangle(*other) || e.display != other->display ||
             e.description != other->description;
  }
  for (const slb::LibraryEntry& e : b.entries) {
    if (find(b, e.name) != &e || find(a, e.name) != nullptr) continue;
    io.out << "only in " << path2 << ": " << Shown(e.name) << "\n";
    differ = true;
  }
  return differ ? 1 : 0;
}

}  // namespace slbtool
