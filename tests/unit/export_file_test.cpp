// The file an export writes in place of another (FileMode::Replace): a new
// file gets the rights the umask leaves of 0666; a replaced regular file
// keeps its permission bits but never its set-user-ID, set-group-ID or
// sticky bit; a symbolic link is replaced, its target never looked at; and
// of several names that differ only in case, the exact one is taken, else
// the first as the file list shows them.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/unit/app_session.h"

namespace {

namespace fs = std::filesystem;
using apptest::ReadBytes;
using apptest::WriteBytes;

class ExportFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    dir_ = apptest::MakeTempDir();
    fs::current_path(dir_);
    umask_ = ::umask(022);
  }
  void TearDown() override {
    ::umask(umask_);
    fs::current_path(home_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static void Export(const std::string& name, const std::string& bytes) {
    const int h = pc::OpenFile(name, pc::FileMode::Replace);
    pc::WriteFile(h, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    pc::CloseFile(h);
  }
  // Permission bits with the set-ID and sticky bits, as the file system keeps them.
  static mode_t Mode(const std::string& name) {
    struct stat st {};
    EXPECT_EQ(::lstat(name.c_str(), &st), 0) << name;
    return st.st_mode & 07777;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path home_, dir_;
  mode_t umask_ = 0;
};

TEST_F(ExportFileTest, ANewFileGetsTheRightsTheUmaskLeaves) {
  for (const mode_t mask : {022, 077, 002, 027, 0}) {
    ::umask(mask);
    const std::string name = "new" + std::to_string(mask);
    Export(name, "screen");
    EXPECT_EQ(Mode(name), 0666 & ~mask) << "umask " << std::oct << mask;
  }
}

TEST_F(ExportFileTest, AReplacedFileKeepsItsPermissionBitsWithoutSetIdOrSticky) {
  struct Case {
    mode_t before, after;
  };
  const Case cases[] = {{0640, 0640}, {0600, 0600}, {0664, 0664}, {04755, 0755},
                        {02775, 0775}, {01777, 0777}, {06711, 0711}};
  ::umask(077);  // the old file's bits, whatever the umask
  for (const Case& c : cases) {
    WriteBytes(dir_ / "card", "old");
    ASSERT_EQ(::chmod("card", c.before), 0);
    Export("card", "screen");
    EXPECT_EQ(ReadBytes(dir_ / "card"), "screen");
    EXPECT_EQ(Mode("card"), c.after) << "was " << std::oct << c.before;
    fs::remove(dir_ / "card");
  }
}

// A link to a set-user-ID program: the export is a plain new file in the
// link's place; the program is neither changed nor copied from.
TEST_F(ExportFileTest, ALinkIsReplacedAndItsTargetNeverLookedAt) {
  WriteBytes(dir_ / "program", "#!/bin/sh\n");
  ASSERT_EQ(::chmod("program", 04755), 0);
  fs::create_symlink("program", dir_ / "card");
  ::umask(027);
  Export("card", "screen");
  EXPECT_FALSE(fs::is_symlink(dir_ / "card"));
  EXPECT_EQ(ReadBytes(dir_ / "card"), "screen");
  EXPECT_EQ(Mode("card"), 0640u);
  EXPECT_EQ(ReadBytes(dir_ / "program"), "#!/bin/sh\n");
  EXPECT_EQ(Mode("program"), 04755u);
}

// Names that differ only in case: the exact one, else the first of them in
// name order (capitals before small letters), wherever the directory keeps
// them. Several pairs, so that some lie the other way round in the directory.
TEST_F(ExportFileTest, OfNamesDifferingInCaseTheExactOneIsTakenElseTheFirst) {
  struct Case {
    const char* files[2];
    const char* typed;
    const char* replaced;
  };
  const Case cases[] = {
      {{"out", "Out"}, "out", "out"},  {{"out", "Out"}, "Out", "Out"},   {{"Out", "out"}, "out", "out"},
      {{"out", "Out"}, "OUT", "Out"},  {{"Out", "out"}, "OUT", "Out"},   {{"card", "CARD"}, "Card", "CARD"},
      {{"ab", "AB"}, "Ab", "AB"},      {{"io", "IO"}, "iO", "IO"},       {{"lpt", "LPT"}, "Lpt", "LPT"},
      {{"scr", "SCR"}, "sCr", "SCR"},  {{"x_y", "X_Y"}, "x_Y", "X_Y"},   {{"dump", "DUMP"}, "Dump", "DUMP"},
  };
  for (const Case& c : cases) {
    for (const char* f : c.files) WriteBytes(dir_ / f, std::string("old ") + f);
    Export(c.typed, "screen");
    for (const char* f : c.files) {
      const std::string want = std::string(f) == c.replaced ? "screen" : std::string("old ") + f;
      EXPECT_EQ(ReadBytes(dir_ / f), want) << "typed " << c.typed << ", file " << f;
    }
    EXPECT_EQ(Names().size(), 2u) << c.typed;
    for (const char* f : c.files) fs::remove(dir_ / f);
  }
}

}  // namespace
