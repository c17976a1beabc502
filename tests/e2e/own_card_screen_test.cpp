// A card screen of one's own, the way JDESK.DOC tells a user to make it:
// the source of the nearest shipped screen from `slbtool source`, edited,
// turned into a .BIN file by `slbtool image`, and shown by jdesk under
// DISPLAY USER ADDED/SUPPLEMENTAL CARD FILE cell for cell as the source draws
// it.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/e2e/support/jdesk_steps.h"
#include "tests/e2e/support/pty_terminal.h"
#include "tests/e2e/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace keys = e2e::keys;
using e2e::Terminal;

constexpr double kTimeout = 10;
const fs::path kBuild = JDESK_BINARY_DIR;

// slbtool run in `dir`; its standard output, or a failure naming its error.
std::string Slbtool(const std::vector<std::string>& arguments, const fs::path& dir) {
  e2e::Options o;
  o.executable = (kBuild / "slbtool").string();
  o.arguments = arguments;
  o.workingDirectory = dir.string();
  const e2e::PipedResult r = e2e::RunWithoutTerminal(o);
  EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << "slbtool " << arguments[0] << ": " << r.err;
  return r.out;
}

// Replaces the first `from` in `text` by `to`, which is as wide on screen.
void Edit(std::string& text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// The same edit made in the characters of a screen image (ASCII text).
void EditImage(std::string& image, const std::string& from, const std::string& to) {
  for (int r = 0; r < 25; ++r) {
    std::string row;
    for (int c = 0; c < 80; ++c) row += image[static_cast<std::size_t>((r * 80 + c) * 2)];
    const auto at = row.find(from);
    if (at == std::string::npos) continue;
    for (std::size_t i = 0; i < to.size(); ++i) image[(r * 80 + at + i) * 2] = to[i];
    return;
  }
  ADD_FAILURE() << "no " << from << " on the screen";
}

// The first cell of rows 2-25 (row 1 lies under the menu bar) where the
// terminal does not show the screen image; "" when it shows all of them.
std::string FirstDifference(const Terminal& t, const std::string& image) {
  for (int r = 2; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      const auto at = static_cast<std::size_t>(((r - 1) * 80 + c - 1) * 2);
      const int ch = static_cast<unsigned char>(image[at]), attr = static_cast<unsigned char>(image[at + 1]);
      // A blank shows only its background; reverse video swaps the pens.
      const bool reverse = t.Attributes(r, c).reverse;
      const int fg = reverse ? t.Background(r, c) : t.Foreground(r, c);
      const int bg = reverse ? t.Foreground(r, c) : t.Background(r, c);
      if (t.Cp437At(r, c) != ch || bg != (attr >> 4) || (ch != ' ' && fg != (attr & 15)))
        return "row " + std::to_string(r) + ", column " + std::to_string(c);
    }
  return "";
}

TEST(OwnCardScreen, MadeFromASourceIsShownCellForCell) {
  const fs::path library = kBuild / "JDESK.SLB";
  if (!fs::exists(library)) GTEST_SKIP() << "the build has not made " << library;
  e2e::TempDir dir;

  // 1. The nearest screen as a source, renamed, with a title and a jumper
  //    line of the user's own (as wide as what they replace).
  //    What the screen must then show: the shipped one with the same edits.
  const struct {
    const char *from, *to;
  } edits[] = {{"AB-740G IDE MULTI I/O CARD", "MY OWN CARD, DRAWN BY HAND"},
               {"THIS CARD'S SETTINGS: NOT RECORDED YET.", "SOURCE: my own tests, one jumper a time"}};
  std::string source = Slbtool({"source", library.string(), "AB740G"}, dir.path);
  std::string image = Slbtool({"extract", library.string(), "AB740G", "-"}, dir.path);
  ASSERT_EQ(image.size(), 4000u);
  Edit(source, "name: AB740G", "name: MYCARD");
  for (const auto& e : edits) {
    Edit(source, e.from, e.to);
    EditImage(image, e.from, e.to);
  }
  std::ofstream(dir.path / "MYCARD.scr", std::ios::binary) << source;

  // 2. One command makes the screen image.
  EXPECT_EQ(Slbtool({"image", "MYCARD.scr", "MYCARD.BIN"}, dir.path), "");
  std::ifstream in(dir.path / "MYCARD.BIN", std::ios::binary);
  EXPECT_TRUE(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()) == image)
      << "MYCARD.BIN is not the shipped screen with the edits";

  // 3. jdesk lists it among the user's files and shows it.
  e2e::Options o = e2e::Jdesk();
  o.workingDirectory = dir.path.string();
  Terminal t(o);
  ASSERT_TRUE(e2e::ToMainMenu(t, kTimeout)) << t.Dump();
  ASSERT_TRUE(e2e::ToUserFiles(t, 'b', "MYCARD.BIN", kTimeout)) << t.Dump();
  // The mouse pointer (a cell in other colours) goes to the menu bar's row,
  // out of the cells compared.
  t.Send(keys::MouseMove(1, 80));
  t.Send(keys::Enter);
  ASSERT_TRUE(t.WaitFor([&] { return FirstDifference(t, image).empty(); }, kTimeout))
      << FirstDifference(t, image) << "\n" << t.Dump();
  EXPECT_TRUE(e2e::CardBarShown(t, kTimeout)) << t.Dump();
  EXPECT_NE(t.RowText(2).find("MY OWN CARD, DRAWN BY HAND"), std::string::npos) << t.Dump();
}

}  // namespace
