// Shared by the screen library tests: a fresh machine, an empty working
// directory (the library is looked up there first) and no installed data
// directory, so that only the libraries a test writes are ever found.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/pc.h"
#include "platform/test/test_backend.h"
#include "tools/slbtool/library_writer.h"
#include "toolkit/display/screen_library.h"

class LibraryDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::filesystem::current_path();
    std::string tmpl = (std::filesystem::temp_directory_path() / "slbtest-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    std::filesystem::create_directory(dir_ / "data");
    ::setenv("JDESK_DATA_DIR", (dir_ / "data").c_str(), 1);
    std::filesystem::current_path(dir_);
    pc::test::Reset();
    pc::test::SetProgramPath((dir_ / "bin" / "jdesk").string());
    ResetLibraryState();
  }
  void TearDown() override {
    pc::CloseAllFiles();
    std::filesystem::current_path(saved_);
    std::filesystem::remove_all(dir_);
    ::unsetenv("JDESK_DATA_DIR");
  }

  static void WriteBytes(const std::string& name, const std::string& bytes) { slb::WriteFileAtomically(name, bytes); }

  // A screen of distinct cells over the rectangle: character 'A' + k, attribute seed.
  static slb::LibraryScreen Screen(const std::string& name, int top, int left, int bottom, int right,
                                   int display = 1, std::uint8_t attribute = 0x1E) {
    slb::LibraryScreen s;
    s.name = name;
    s.top = top;
    s.left = left;
    s.bottom = bottom;
    s.right = right;
    s.display = display;
    const int cells = (bottom - top + 1) * (right - left + 1);
    for (int k = 0; k < cells; ++k)
      s.cells.push_back(static_cast<std::uint16_t>(('A' + k % 26) | (attribute << 8)));
    return s;
  }
  static slb::LibraryScreen Packed(const std::string& name, int top, int left, int bottom, int right,
                                   std::vector<std::uint16_t> words, int display = 1) {
    slb::LibraryScreen s;
    s.name = name;
    s.top = top;
    s.left = left;
    s.bottom = bottom;
    s.right = right;
    s.display = display;
    s.packed = std::move(words);
    return s;
  }

  // Fills the page with a pattern that no test screen uses.
  static void FillPage() {
    for (int i = 0; i < pc::kPageBytes; i += 2) {
      pc::TextPage()[i] = '.';
      pc::TextPage()[i + 1] = 0x07;
    }
  }
  static std::string Page() { return std::string(reinterpret_cast<const char*>(pc::TextPage()), pc::kPageBytes); }
  static std::uint16_t CellAt(int row, int column) {
    return static_cast<std::uint16_t>(pc::test::CharAt(row, column) | (pc::test::AttrAt(row, column) << 8));
  }

  int Show(const std::string& library, std::string name, int number = 0) {
    std::string lib = library;
    return ShowLibraryScreen(lib, name, number);
  }

  std::filesystem::path dir_;
  std::filesystem::path saved_;
};
