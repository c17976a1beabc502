// The documentation and the glossary: found in the data directories without
// regard to case, shown in the viewer, and the documentation printed.
#include <string>

#include "app/globals.h"
#include "app/screens.h"
#include "platform/files.h"
#include "platform/pc.h"
#include "platform/printer.h"
#include "tests/unit/app_session.h"

namespace {

using apptest::AppSession;
using apptest::Shows;
using apptest::ShowsFilesMissing;
using apptest::ShowsMainMenu;
using apptest::ShowsTrapMessage;
namespace t = pc::test;
namespace key = pc::test::key;
using support::Type;
namespace fs = std::filesystem;

class DocumentsTest : public AppSession {
 protected:
  static bool ViewerShows(const std::string& text) {
    for (int row = 4; row <= 22; ++row)
      if (t::RowText(row).find(text) != std::string::npos) return true;
    return false;
  }
  std::string Printed() const { return apptest::ReadBytes(root_ / "lpt1.out"); }
};

// Where each document may lie and under which spelling; the frame's title
// is the name the program opens, whatever the spelling on disk.
TEST_F(DocumentsTest, ViewerShowsTheDocumentFromAnyDataDirectory) {
  enum Dir { kCurrent, kProgram, kInstalled };
  struct Case {
    void (*action)();
    Dir dir;
    const char* name;
    const char* title;
  };
  const Case cases[] = {{ReadDocumentation, kCurrent, "Jdesk.doc", " jdesk.DOC "},
                        {ReadDocumentation, kProgram, "JDESK.DOC", " jdesk.DOC "},
                        {ReadDocumentation, kInstalled, "Jdesk.Doc", " jdesk.DOC "},
                        {ReadGlossary, kCurrent, "glossary.doc", " glossary.DOC "},
                        {ReadGlossary, kInstalled, "GLOSSARY.DOC", " glossary.DOC "}};
  for (const Case& c : cases) {
    Begin();
    const fs::path file = (c.dir == kCurrent ? work_ : c.dir == kProgram ? bin_ : data_) / c.name;
    apptest::WriteBytes(file, "FIRST LINE OF THE DOCUMENT\r\nsecond line\r\n");
    EXPECT_THROW(c.action(), t::ScriptEnd) << file;
    EXPECT_TRUE(ViewerShows("FIRST LINE OF THE DOCUMENT")) << file;
    EXPECT_EQ(t::CharAt(3, 1), 213) << file;  // frame style 3 from row 3, column 1
    EXPECT_EQ(t::CharAt(23, 80), 190) << file;
    EXPECT_EQ(t::AttrAt(3, 1), 31) << file;
    EXPECT_NE(t::RowText(3).find(c.title), std::string::npos) << file << ": " << t::RowText(3);
    fs::remove(file);
  }
}

TEST_F(DocumentsTest, ViewerClosesAndTheActionReturns) {
  apptest::WriteBytes(work_ / "JDESK.DOC", "text\r\n");
  t::Key(key::Esc);
  ReadDocumentation();
  EXPECT_TRUE(t::ScriptDone());
}

TEST_F(DocumentsTest, MissingDocumentsShowTheFilesMissingWindow) {
  apptest::WriteBytes(work_ / "GLOSSARY.TXT", "not the glossary\r\n");
  fs::create_directories(work_ / "JDESK.DOC");  // a directory is not the file
  for (void (*action)() : {ReadDocumentation, ReadGlossary, PrintDocumentation}) {
    Begin();
    EXPECT_THROW(action(), t::ScriptEnd);
    EXPECT_TRUE(ShowsFilesMissing());
    t::Keys(" ");
    action();
    EXPECT_TRUE(t::ScriptDone());
  }
  EXPECT_FALSE(fs::exists(root_ / "lpt1.out"));
  EXPECT_EQ(pc::OpenFileCount(), 0);
}

// Each line goes out with CR LF; the channel breaks a line of 100 printable
// characters after 80 with its own CR LF.
TEST_F(DocumentsTest, PrintsLineByLineWithTheChannelsLineBreak) {
  const std::string longLine(100, 'x');
  apptest::WriteBytes(data_ / "JDESK.DOC", longLine + "\r\n\r\nlast line without an end");
  PrintDocumentation();
  EXPECT_EQ(Printed(), std::string(80, 'x') + "\r\n" + std::string(20, 'x') + "\r\n\r\nlast line without an end\r\n");
  EXPECT_EQ(pc::OpenFileCount(), 0);
  EXPECT_EQ(pc::PrinterOpenCount(), 0);
  EXPECT_TRUE(t::Pauses().empty());
}

TEST_F(DocumentsTest, AnEmptyDocumentPrintsNothingAndReturnsAtOnce) {
  apptest::WriteBytes(work_ / "JDESK.DOC", "");
  PrintDocumentation();
  EXPECT_EQ(Printed(), "");
  EXPECT_EQ(pc::PrinterOpenCount(), 0);
}

// A printer that runs out of paper half-way: the rest of the document is
// abandoned, the message shown, and the main menu follows.
TEST_F(DocumentsTest, PrinterFailureAbandonsThePrintout) {
  apptest::WriteBytes(work_ / "JDESK.DOC", "one\r\ntwo\r\nthree\r\n");
  faults_.Printer(pc::FaultPoint::Write, pc::err::kOutOfPaper, 1);
  t::Keys("p");
  EXPECT_FALSE(Run());
  EXPECT_TRUE(ShowsTrapMessage("PRINTER NOT READY"));
  EXPECT_EQ(Printed(), "one\r\n");

  Begin();
  faults_.Printer(pc::FaultPoint::Write, pc::err::kOutOfPaper, 1);
  Type("p ");
  EXPECT_FALSE(Run());
  EXPECT_TRUE(ShowsMainMenu());
  EXPECT_EQ(pc::OpenFileCount(), 0);
  EXPECT_EQ(pc::PrinterOpenCount(), 0);
}

}  // namespace
