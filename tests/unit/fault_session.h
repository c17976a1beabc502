// A run of the application with every data file in place — a card library
// of two serial cards, the documentation, the glossary, a help text, a user
// screen file and a saved one — for the tests that make those files or the
// printer fail and check what the user sees and what is left on disk.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/unit/app_session.h"
#include "tools/slbtool/library_writer.h"

namespace apptest {

// A card screen of 'C' in 0x17 all over.
inline slb::LibraryScreen FaultCard(const std::string& name) {
  slb::LibraryScreen s;
  s.name = name;
  s.description = "test card";
  s.cells.assign(2000, static_cast<std::uint16_t>(0x1700 | 'C'));
  return s;
}

// A 4000-byte page of `c` in 0x1E.
inline std::string PageImage(char c) {
  std::string s(4000, c);
  for (std::size_t i = 1; i < s.size(); i += 2) s[i] = 0x1E;
  return s;
}

class FaultSession : public AppSession {
 protected:
  void SetUp() override {
    AppSession::SetUp();
    faults_.PrinterTarget(2, (root_ / "lpt2.out").string());
    slb::WriteLibrary((work_ / "JDESK.SLB").string(), {FaultCard("GW232"), FaultCard("GW232C")});
    WriteBytes(work_ / "JDESK.DOC", "FIRST LINE OF THE DOCUMENTATION\r\nsecond line\r\nthird line\r\n");
    WriteBytes(work_ / "GLOSSARY.DOC", "GLOSSARY\r\nIDE - Integrated Drive Electronics\r\n");
    WriteBytes(bin_ / "IDEMULTI.HLP", "Help on the IDE multi I/O cards\r\n");
    WriteBytes(work_ / "CARD.BIN", PageImage('B'));
    // A memory image of the whole page: marker, segment B800h, offset 0, 4000 bytes.
    WriteBytes(work_ / "CARD.BSV", std::string("\xFD\x00\xB8\x00\x00\xA0\x0F", 7) + PageImage('S'));
  }

  // The names in the current directory, sorted.
  std::vector<std::string> WorkFiles() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(work_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace apptest
