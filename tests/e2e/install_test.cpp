// jdesk as users install it: the Debian package built from this tree,
// installed into a scratch root with dpkg, run from a directory without data
// files in a pseudo-terminal, and removed without a trace; and the same for
// `cmake --install` with the uninstall target.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/support/jdesk_steps.h"
#include "tests/e2e/support/pty_terminal.h"
#include "tests/e2e/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace keys = e2e::keys;
using e2e::Terminal;

constexpr double kTimeout = 10;
const fs::path kBuild = JDESK_BINARY_DIR;
const fs::path kSource = JDESK_SOURCE_DIR;

// A program on PATH (and the sbin directories dpkg lives near), or "".
std::string FindProgram(const std::string& name) {
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  path += ":/usr/local/sbin:/usr/sbin:/sbin:/usr/bin:/bin";
  std::stringstream dirs(path);
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (dir.empty()) continue;
    const fs::path candidate = fs::path(dir) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

// The cmake that configured this build, as its cache names it.
std::string BuildCmake() {
  std::ifstream cache(kBuild / "CMakeCache.txt");
  for (std::string line; std::getline(cache, line);)
    if (line.rfind("CMAKE_COMMAND:", 0) == 0) return line.substr(line.find('=') + 1);
  return FindProgram("cmake");
}

struct Ran {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string output;
};

// Runs a program without a terminal; PATH includes the sbin directories.
Ran Execute(const std::vector<std::string>& command, const std::vector<std::string>& environment = {},
        const fs::path& directory = {}, double timeout = 60) {
  e2e::Options o;
  o.executable = command.at(0);
  o.arguments.assign(command.begin() + 1, command.end());
  const char* path = std::getenv("PATH");
  o.environment = {std::string("PATH=") + (path ? path : "/usr/bin:/bin") + ":/usr/local/sbin:/usr/sbin:/sbin"};
  o.environment.insert(o.environment.end(), environment.begin(), environment.end());
  o.workingDirectory = directory.string();
  const e2e::PipedResult r = e2e::RunWithoutTerminal(o, timeout);
  Ran ran;
  ran.status = WIFEXITED(r.status) ? WEXITSTATUS(r.status) : -1;
  ran.output = r.out + r.err;
  return ran;
}

// Every path below `root`, relative to it, directories with a trailing '/'.
std::set<std::string> Tree(const fs::path& root) {
  std::set<std::string> paths;
  if (!fs::exists(root)) return paths;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    std::string p = fs::relative(e.path(), root).string();
    if (e.is_directory() && !e.is_symlink()) p += "/";
    paths.insert(p);
  }
  return paths;
}

std::string Listed(const std::set<std::string>& paths) {
  std::string s;
  for (const std::string& p : paths) s += "  " + p + "\n";
  return s;
}

std::string FirstLine(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// The installed jdesk, started from `work` (a directory without data files)
// with no other data directory to fall back on: the main menu, the F1 help
// of its first item and a card screen all come from the installed data.
void ExpectInstalledJdeskWorks(const fs::path& program, const fs::path& work, const fs::path& noData) {
  e2e::Options o;
  o.executable = program.string();
  o.workingDirectory = work.string();
  o.environment = {"JDESK_DATA_DIR=" + noData.string()};
  Terminal t(o);
  ASSERT_TRUE(e2e::ToMainMenu(t, kTimeout)) << t.Dump();

  const std::string help = FirstLine(kSource / "data/help/IDEMULTI.HLP");
  ASSERT_FALSE(help.empty());
  t.Send(keys::F1);
  EXPECT_TRUE(e2e::ShowsText(t, help, kTimeout)) << "the help file from the installed data directory\n" << t.Dump();
  t.Send(keys::Esc);
  t.Settle();

  ASSERT_TRUE(e2e::ToFirstIdeCard(t, kTimeout)) << t.Dump();
  EXPECT_TRUE(t.WaitFor([&] { return t.RowText(2).find("IDE MULTI I/O CARD") != std::string::npos; }, kTimeout))
      << "a card screen from the installed JDESK.SLB\n"
      << t.Dump();
  EXPECT_EQ(t.Dump().find("FILES MISSING"), std::string::npos) << t.Dump();
  t.Send(keys::Esc);
  t.Settle();
  t.Send(keys::Esc);
  t.Settle();
  t.Send(keys::Esc);
  ASSERT_TRUE(t.WaitExit(kTimeout)) << t.Dump();
  EXPECT_EQ(WEXITSTATUS(t.WaitStatus()), 0);
  EXPECT_EQ(t.RestoreProblems(), "");
  EXPECT_TRUE(fs::is_empty(work)) << "nothing is written to the current directory";
}

TEST(DebianPackage, InstallsRunsFromAnywhereAndRemovesEveryFile) {
  const std::string dpkg = FindProgram("dpkg"), dpkgDeb = FindProgram("dpkg-deb");
  if (dpkg.empty() || dpkgDeb.empty()) GTEST_SKIP() << "dpkg is not installed: the Debian package is not tried";
  const std::string cmake = BuildCmake();
  const std::string cpack = (fs::path(cmake).parent_path() / "cpack").string();
  ASSERT_EQ(::access(cpack.c_str(), X_OK), 0) << "no cpack beside " << cmake;

  e2e::TempDir dir;
  const fs::path packages = dir.path / "packages", root = dir.path / "root";
  const fs::path work = dir.path / "work", noData = dir.path / "no-data";
  for (const fs::path& d : {packages, work, noData}) fs::create_directories(d);

  // The package, built from this build tree into a directory of its own.
  const Ran built = Execute({cpack, "-G", "DEB", "--config", (kBuild / "CPackConfig.cmake").string(), "-B",
                         packages.string()},
                        {}, packages, 300);
  ASSERT_EQ(built.status, 0) << built.output;
  fs::path deb;
  for (const fs::directory_entry& e : fs::directory_iterator(packages))
    if (e.path().extension() == ".deb") deb = e.path();
  ASSERT_FALSE(deb.empty()) << built.output;

  // What the package holds: the programs, every data file, the man pages.
  const Ran contents = Execute({dpkgDeb, "--contents", deb.string()});
  ASSERT_EQ(contents.status, 0) << contents.output;
  std::vector<std::string> packaged;  // as paths below the root, "usr/bin/jdesk"
  std::stringstream lines(contents.output);
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find(" ./");
    if (at == std::string::npos) continue;
    std::string path = line.substr(at + 3);
    if (!path.empty() && path.back() == '/') path.pop_back();
    if (!path.empty()) packaged.push_back(path);
  }
  auto holds = [&](const std::string& p) { return std::find(packaged.begin(), packaged.end(), p) != packaged.end(); };
  std::vector<std::string> expected = {"usr/bin/jdesk", "usr/bin/slbtool", "usr/share/man/man1/jdesk.1",
                                       "usr/share/man/man1/slbtool.1", "usr/share/jdesk/JDESK.SLB",
                                       "usr/share/jdesk/JDESK.DOC", "usr/share/jdesk/GLOSSARY.DOC"};
  for (const fs::directory_entry& e : fs::directory_iterator(kSource / "data/help"))
    expected.push_back("usr/share/jdesk/" + e.path().filename().string());
  for (const std::string& p : expected) EXPECT_TRUE(holds(p)) << p << " is not in the package\n" << contents.output;

  // A scratch root with an empty package database.
  for (const char* d : {"var/lib/dpkg/info", "var/lib/dpkg/updates", "var/lib/dpkg/triggers"})
    fs::create_directories(root / d);
  std::ofstream(root / "var/lib/dpkg/status").close();
  std::ofstream(root / "var/lib/dpkg/available").close();
  const std::set<std::string> before = Tree(root);
  const std::vector<std::string> dpkgRoot = {dpkg,
                                             "--root=" + root.string(),
                                             "--log=/dev/null",
                                             "--force-not-root",
                                             "--force-depends",
                                             "--force-script-chrootless",
                                             "--force-bad-path"};
  std::vector<std::string> install = dpkgRoot;
  install.insert(install.end(), {"--install", deb.string()});
  const Ran installed = Execute(install);
  ASSERT_EQ(installed.status, 0) << installed.output;
  for (const std::string& p : packaged) EXPECT_TRUE(fs::exists(root / p)) << p << " was not installed";

  ExpectInstalledJdeskWorks(root / "usr/bin/jdesk", work, noData);

  const Ran verified = Execute({(root / "usr/bin/slbtool").string(), "verify", (root / "usr/share/jdesk/JDESK.SLB").string()});
  EXPECT_EQ(verified.status, 0) << verified.output;

  std::vector<std::string> remove = dpkgRoot;
  remove.insert(remove.end(), {"--remove", "jdesk"});
  const Ran removed = Execute(remove);
  ASSERT_EQ(removed.status, 0) << removed.output;
  for (const std::string& p : packaged) EXPECT_FALSE(fs::exists(root / p)) << p << " is left after removal";
  std::set<std::string> left;
  for (const std::string& p : Tree(root))
    if (!before.count(p) && p.rfind("var/lib/dpkg/", 0) != 0) left.insert(p);
  EXPECT_TRUE(left.empty()) << "left outside the package database:\n" << Listed(left);
  for (const fs::directory_entry& e : fs::directory_iterator(root / "var/lib/dpkg/info"))
    EXPECT_NE(e.path().filename().string().rfind("jdesk.", 0), 0u) << e.path();
}

// `cmake --install` (what `make install PREFIX=...` runs) into a new prefix
// and into one that already holds other files, then the uninstall target:
// the new prefix is gone, the other keeps exactly what it had.
TEST(CmakeInstall, TheUninstallTargetRemovesWhatTheInstallsPutThere) {
  const std::string cmake = BuildCmake();
  ASSERT_FALSE(cmake.empty());
  e2e::TempDir dir;
  const fs::path fresh = dir.path / "fresh", shared = dir.path / "shared";
  const std::vector<std::string> record = {"JDESK_INSTALL_RECORD=" + (dir.path / "record.txt").string()};

  fs::create_directories(shared / "bin");
  fs::create_directories(shared / "share/man/man1");
  std::ofstream(shared / "bin/other-tool") << "#!/bin/sh\n";
  std::ofstream(shared / "share/man/man1/other-tool.1") << ".TH OTHER 1\n";
  const std::set<std::string> sharedBefore = Tree(shared);

  for (const fs::path& prefix : {fresh, shared, fresh}) {  // the second install over the first
    const Ran r = Execute({cmake, "--install", kBuild.string(), "--prefix", prefix.string()}, record);
    ASSERT_EQ(r.status, 0) << r.output;
  }
  for (const char* p : {"bin/jdesk", "bin/slbtool", "share/man/man1/jdesk.1", "share/man/man1/slbtool.1",
                        "share/jdesk/JDESK.SLB", "share/jdesk/JDESK.DOC", "share/jdesk/GLOSSARY.DOC",
                        "share/jdesk/IDEMULTI.HLP"}) {
    EXPECT_TRUE(fs::exists(fresh / p)) << p;
    EXPECT_TRUE(fs::exists(shared / p)) << p;
  }
  const Ran version = Execute({(fresh / "bin/jdesk").string(), "--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output.rfind("jdesk ", 0), 0u) << version.output;

  const Ran uninstalled = Execute({cmake, "--build", kBuild.string(), "--target", "uninstall"}, record);
  ASSERT_EQ(uninstalled.status, 0) << uninstalled.output;
  EXPECT_FALSE(fs::exists(fresh)) << "left behind:\n" << Listed(Tree(fresh));
  EXPECT_EQ(Tree(shared), sharedBefore) << "now:\n" << Listed(Tree(shared));
  EXPECT_FALSE(fs::exists(dir.path / "record.txt"));

  const Ran again = Execute({cmake, "--build", kBuild.string(), "--target", "uninstall"}, record);
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_NE(again.output.find("Nothing to uninstall"), std::string::npos) << again.output;
}

}  // namespace
