// screenshot: runs jdesk on the scripted machine of the test backend with a
// list of keys, and writes the screen it then waits on as a 4000-byte screen
// image (.BIN) — the real program's screen, cell for cell, for pictures made
// with `slbtool render`. See tools/screenshot/readme_pictures.sh.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/screens.h"
#include "platform/pc.h"
#include "platform/test/test_backend.h"

namespace {

constexpr const char* kUsage =
    "usage: screenshot [--mono] [--data DIR] OUT.BIN [KEY...]\n"
    "\n"
    "Starts jdesk on a scripted machine, types the keys, and writes the screen\n"
    "it waits on afterwards to OUT.BIN (- for standard output). The opening\n"
    "notice comes first: the first key dismisses it. Prints \"blinking\" or\n"
    "\"bright backgrounds\": how attribute bit 7 is to be read.\n"
    "\n"
    "  --mono      a VGA with a monochrome display (the monochrome scheme)\n"
    "  --data DIR  where jdesk is taken to be, for its data files (default:\n"
    "              this tool's own directory); run it in an empty directory\n"
    "KEY: Enter Esc Tab Backspace Space Up Down Left Right Home End PgUp PgDn\n"
    "     Insert Delete F1 CtrlPgUp CtrlPgDn, Alt+X, wait=SECONDS, or any\n"
    "     other text, typed as it stands.\n";

namespace key = pc::test::key;

// Puts one word of the key list into the script; false when it is no key.
bool Script(const std::string& word) {
  struct Named {
    const char* name;
    const std::string* key;
  };
  const Named named[] = {{"Enter", &key::Enter},   {"Esc", &key::Esc},       {"Tab", &key::Tab},
                         {"Backspace", &key::Backspace}, {"Up", &key::Up},   {"Down", &key::Down},
                         {"Left", &key::Left},     {"Right", &key::Right},   {"Home", &key::Home},
                         {"End", &key::End},       {"PgUp", &key::PgUp},     {"PgDn", &key::PgDn},
                         {"Insert", &key::Insert}, {"Delete", &key::Delete}, {"F1", &key::F1},
                         {"CtrlPgUp", &key::CtrlPgUp}, {"CtrlPgDn", &key::CtrlPgDn}};
  for (const Named& n : named)
    if (word == n.name) {
      pc::test::Key(*n.key);
      return true;
    }
  if (word == "Space") {
    pc::test::Keys(" ");
    return true;
  }
  if (word.size() == 5 && word.rfind("Alt+", 0) == 0) {
    const char letter = static_cast<char>(word[4] & ~0x20);
    if (letter < 'A' || letter > 'Z') return false;
    pc::test::Key(key::Alt(letter));
    return true;
  }
  if (word.rfind("wait=", 0) == 0) {
    char* end = nullptr;
    const double seconds = std::strtod(word.c_str() + 5, &end);
    if (end == word.c_str() + 5 || *end != '\0' || !(seconds >= 0 && seconds <= 60)) return false;
    pc::test::Wait(seconds);
    return true;
  }
  if (word.empty()) return false;
  pc::test::Keys(word);
  return true;
}

std::string OwnDirectory(const char* argv0) {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  std::string self = n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string(argv0);
  const auto slash = self.find_last_of('/');
  return slash == std::string::npos ? "." : self.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool mono = false;
  std::string dataDir = OwnDirectory(argv[0]);
  std::size_t i = 0;
  for (; i < args.size() && args[i].size() > 1 && args[i][0] == '-'; ++i) {
    if (args[i] == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (args[i] == "--mono") {
      mono = true;
    } else if (args[i] == "--data" && i + 1 < args.size()) {
      dataDir = args[++i];
    } else {
      std::fprintf(stderr, "screenshot: unknown option %s\n%s", args[i].c_str(), kUsage);
      return 2;
    }
  }
  if (i >= args.size()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string out = args[i++];

  pc::test::Reset(mono ? pc::core::Adapter::VgaMono : pc::core::Adapter::VgaColour);
  pc::test::SetProgramPath(dataDir + "/jdesk");
  for (; i < args.size(); ++i)
    if (!Script(args[i])) {
      std::fprintf(stderr, "screenshot: %s is no key\n%s", args[i].c_str(), kUsage);
      return 2;
    }

  try {
    StartUp();
    RunProgram();
    std::fputs("screenshot: jdesk ended before the keys ran out\n", stderr);
    return 1;
  } catch (const pc::test::ScriptEnd&) {
    // The program waits for a key that will not come: this is the screen.
  } catch (const pc::test::ProgramExit&) {
    std::fputs("screenshot: jdesk ended before the keys ran out\n", stderr);
    return 1;
  }

  const std::string page(reinterpret_cast<const char*>(pc::TextPage()), 4000);
  if (out == "-") {
    std::fwrite(page.data(), 1, page.size(), stdout);
  } else {
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(page.data(), static_cast<std::streamsize>(page.size()));
    if (!file.flush()) {
      std::fprintf(stderr, "screenshot: cannot write %s\n", out.c_str());
      return 1;
    }
    std::puts(pc::BlinkEnabled() ? "blinking" : "bright backgrounds");
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
