// The whole program under a long seeded random stream of keys and mouse
// reports: start-up, every menu, card screens and their bar, print and
// export, the viewer, help, the user files and the error windows, started
// again whenever it ends, with the shipped data files and with hostile ones
// (a damaged library, huge and binary documents, 600 user files with odd
// names). It must never crash or throw, never leave a file or printer open
// while it waits for the user, never write outside the page, keep its heap
// flat from round to round, and leave every file it did not write as it was.
//
// JDESK_SOAK_EVENTS and JDESK_SOAK_SEED change the event budget and the seed;
// the figures are printed at the end of each run.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/screens.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/pc.h"
#include "platform/printer.h"
#include "platform/test/test_backend.h"
#include "tests/unit/app_session.h"
#include "toolkit/display/packed_screen.h"
#include "toolkit/display/screen_library.h"

#include "tests/unit/heap_count.h"

using heapcount::g_liveBytes;
using heapcount::g_peakBytes;

namespace {

namespace fs = std::filesystem;
namespace t = pc::test;
namespace key = pc::test::key;
using apptest::ReadBytes;
using apptest::WriteBytes;
using pc::core::Adapter;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Events per data set: 200,000 in a normal build (a few seconds each); under
// the sanitizers, which run the program several times slower, half as many.
constexpr long kDefaultEvents = kSanitized ? 100000 : 200000;
constexpr unsigned kDefaultSeed = 19951201;
constexpr int kChunk = 200;        // events scripted ahead of the program
constexpr int kSampleEvery = 4;    // events between two checks of the waiting program
// Heap at the start of a round may lie this far above the highest of the
// first rounds (tables refilled with other listings); a leak of a few bytes
// per event or a few hundred per round goes far beyond it.
constexpr long long kRoundHeapSlack = 1 << 20;
constexpr long long kPeakHeapLimit = 64 << 20;

long EnvNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return fallback;
  char* end = nullptr;
  const long n = std::strtol(v, &end, 10);
  return (end != v && *end == '\0' && n > 0) ? n : fallback;
}

std::uint64_t Fnv(const std::string& bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

// ---------------------------------------------------------------------------
// The event stream: scripted a chunk at a time, each chunk ending in a step
// that scripts the next one, so that the script never holds more than a few
// hundred steps; every few events a step checks the waiting program.

struct Figures {
  long events = 0;
  long samples = 0;
  int rounds = 0;
  int programEnds = 0;
  long long firstRoundsHeap = 0;  // highest heap at the start of the first quarter of rounds
  long long laterRoundsHeap = 0;  // highest at the start of the rounds after the first half
  std::vector<long long> roundHeap;
  std::map<std::string, long> screens;  // what the samples found on the page
  std::string failure;                  // the first broken rule, with the event number
};

struct Stream {
  std::mt19937 random;
  long budget = 0;
  long scripted = 0;
  Figures* figures = nullptr;
  std::uint64_t rejectedWrites = 0;  // refused page writes before the run

  int Below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
  void Key(const std::string& k) {
    t::Key(k);
    ++scripted;
  }
  void Report(int buttons, int row, int column) {
    t::Mouse(buttons, row, column);
    ++scripted;
  }
};

Stream* g_stream = nullptr;

std::string PageText() {
  std::string s;
  for (int r = 1; r <= 25; ++r) s += t::RowText(r) + "\n";
  return s;
}

void Fail(const std::string& what) {
  Figures& f = *g_stream->figures;
  if (f.failure.empty()) f.failure = what + " (at event " + std::to_string(g_stream->scripted) + ")\n" + PageText();
}

// What the page shows while the program waits.
void Sample() {
  Figures& f = *g_stream->figures;
  ++f.samples;
  if (pc::OpenFileCount() != 0) Fail("a file is open while the program waits");
  if (pc::PrinterOpenCount() != 0) Fail("a printer channel is open while the program waits");
  if (pc::RejectedVideoWrites() != g_stream->rejectedWrites) Fail("a write outside the page");
  const std::string page = PageText();
  struct Sign {
    const char* screen;
    const char* text;
  };
  static const Sign kSigns[] = {
      {"opening notice", "Press any key to Continue"},
      {"main menu", "JUMPERDESK MAIN MENU"},
      {"card screen bar", "Glossary/Abbreviations Key"},
      {"print list", "RETURN TO PULLDOWN MENU"},
      {"form-feed question", "Do you want a form feed"},
      {"export name field", "Please Enter a File Name"},
      {"info window", "COM1"},
      {"user file menu", "DISPLAY USER ADDED FILES"},
      {"file picker", "Listing of Files in the current directory"},
      {"files-missing window", "FILES MISSING"},
      {"damaged-library message", "Card Library File is Corrupt"},
      {"error window", "Error has just occurred"},
      {"error window", "PRINTER NOT READY"},
      {"error window", "FILE NOT FOUND"},
      {"error window", "DEVICE NOT PRESENT"},
      {"error window", "Out of disk space"},
      {"layout search", "LAYOUT STYLE"},
  };
  for (const Sign& s : kSigns)
    if (page.find(s.text) != std::string::npos) ++f.screens[s.screen];
  // The documentation viewer's frame (style 3) from row 3, column 1.
  if (t::CharAt(3, 1) == 213 && t::CharAt(23, 80) == 190) ++f.screens["document viewer"];
  if (MenuContext >= 1 && MenuContext <= 8) ++f.screens["menu context " + std::to_string(MenuContext)];
}

const std::string kNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890_~!@$&(){}-#`";

void ScriptOneEvent(Stream& s) {
  const int roll = s.Below(1000);
  if (roll < 130) {  // main-menu hot letters
    const std::string letters = "IMFSCLDBGRPimfscldbgrp";
    s.Key(std::string(1, letters[static_cast<std::size_t>(s.Below(static_cast<int>(letters.size())))]));
  } else if (roll < 190) {  // the card bar: its letters and Alt+letter
    const std::string letters = "RGPI";
    const char c = letters[static_cast<std::size_t>(s.Below(4))];
    s.Key(s.Below(2) ? std::string(1, static_cast<char>(c + 32)) : key::Alt(c));
  } else if (roll < 250) {  // the print list's letters
    const std::string letters = "12plia";
    s.Key(std::string(1, letters[static_cast<std::size_t>(s.Below(static_cast<int>(letters.size())))]));
  } else if (roll < 450) {
    static const std::string* const kMoves[] = {&key::Up,   &key::Down,   &key::Left,  &key::Right,
                                                &key::PgUp, &key::PgDn,   &key::Home,  &key::End,
                                                &key::CtrlPgUp, &key::CtrlPgDn};
    s.Key(*kMoves[s.Below(10)]);
  } else if (roll < 530) {
    s.Key(key::Enter);
  } else if (roll < 565) {
    s.Key(key::Esc);
  } else if (roll < 645) {  // a name typed into the export field, and its editing keys
    const int k = s.Below(10);
    if (k == 0) s.Key(key::Backspace);
    else if (k == 1) s.Key(key::Delete);
    else if (k == 2) s.Key(key::Insert);
    else s.Key(std::string(1, kNameCharacters[static_cast<std::size_t>(s.Below(static_cast<int>(kNameCharacters.size())))]));
  } else if (roll < 665) {
    s.Key(key::F1);
  } else if (roll < 680) {
    s.Key(s.Below(2) ? key::Tab : std::string(" "));
  } else if (roll < 690) {
    const std::string answers = "yYnN";
    s.Key(std::string(1, answers[static_cast<std::size_t>(s.Below(4))]));
  } else if (roll < 700) {  // any character at all
    s.Key(std::string(1, static_cast<char>(1 + s.Below(255))));
  } else if (roll < 710) {  // any extended key
    s.Key(t::Extended(1 + s.Below(255)));
  } else if (roll < 715) {
    s.Key(s.Below(2) ? "q" : "Q");
  } else if (roll < 720) {  // the user rests a while
    t::Wait(0.3 + s.Below(1200) / 1000.0);
  } else {  // the mouse, over the whole screen
    const int row = 1 + s.Below(25), column = 1 + s.Below(80);
    const int k = s.Below(10);
    if (k < 6) {  // left click
      s.Report(1, row, column);
      t::Wait(0.01);
      s.Report(0, row, column);
    } else if (k == 6) {  // right click
      s.Report(2, row, column);
      t::Wait(0.01);
      s.Report(0, row, column);
    } else if (k == 7) {  // press, drag, release elsewhere
      s.Report(1, row, column);
      t::Wait(0.02 + s.Below(100) / 1000.0);
      const int row2 = 1 + s.Below(25), column2 = 1 + s.Below(80);
      s.Report(1, row2, column2);
      t::Wait(0.02);
      s.Report(0, row2, column2);
    } else {  // a move without a button
      s.Report(0, row, column);
    }
  }
  t::Wait(0.001 + s.Below(20) / 1000.0);
}

void ScriptChunk() {
  Stream& s = *g_stream;
  for (int i = 0; i < kChunk && s.scripted < s.budget; ++i) {
    const long before = s.scripted;
    ScriptOneEvent(s);
    if (before / kSampleEvery != s.scripted / kSampleEvery) t::Act(Sample);
  }
  if (s.scripted < s.budget) t::Act(ScriptChunk);
}

// ---------------------------------------------------------------------------
// Data sets.

class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "jdesk-soak-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    work_ = root_ / "work";
    fs::create_directories(work_);
    fs::create_directories(root_ / "data");
    fs::current_path(work_);
    Save("JDESK_DATA_DIR");
    Save("JDESK_LPT1");
    Save("JDESK_LPT2");
    Save("JDESK_LPT_TIMEOUT");
    ::setenv("JDESK_DATA_DIR", (root_ / "data").c_str(), 1);
    ::setenv("JDESK_LPT1", (root_ / "lpt1.out").c_str(), 1);
    ::setenv("JDESK_LPT2", (root_ / "lpt2.out").c_str(), 1);
    ::unsetenv("JDESK_LPT_TIMEOUT");
  }

  void TearDown() override {
    pc::CloseAllFiles();
    pc::PrinterCloseAll();
    fs::current_path(home_);
    for (const auto& [name, value] : saved_) {
      if (value.first) ::setenv(name.c_str(), value.second.c_str(), 1);
      else ::unsetenv(name.c_str());
    }
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  void Save(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    saved_[name] = {v != nullptr, v != nullptr ? v : ""};
  }

  // The shipped data files of the build, copied into the current directory
  // (the program's own directory too, for the help files).
  bool CopyShippedData() {
    const fs::path built = JDESK_BINARY_DIR;
    if (!fs::exists(built / "JDESK.SLB") || !fs::exists(built / "JDESK.DOC")) return false;
    for (const auto& entry : fs::directory_iterator(built)) {
      const std::string name = entry.path().filename().string();
      const std::string ext = entry.path().extension().string();
      if (name == "JDESK.SLB" || name == "JDESK.DOC" || name == "GLOSSARY.DOC" || ext == ".HLP")
        fs::copy_file(entry.path(), work_ / name, fs::copy_options::overwrite_existing);
    }
    return true;
  }

  static std::string Image(std::mt19937& random, bool printable) {
    std::string s(4000, '\0');
    for (std::size_t i = 0; i < s.size(); ++i)
      s[i] = static_cast<char>(printable ? (i % 2 ? 1 + random() % 127 : 32 + random() % 95) : random() % 256);
    return s;
  }

  static std::string MemoryImage(int marker, int offset, int length, const std::string& data) {
    std::string s(1, static_cast<char>(marker));
    for (int w : {0xB800, offset, length}) {
      s += static_cast<char>(w & 0xFF);
      s += static_cast<char>((w >> 8) & 0xFF);
    }
    return s + data;
  }

  void AddPlainUserFiles() {
    std::mt19937 random(5);
    WriteBytes(work_ / "CARD1.BIN", Image(random, true));
    WriteBytes(work_ / "card2.bin", Image(random, true).substr(0, 1600));
    WriteBytes(work_ / "WHOLE.BSV", MemoryImage(0xFD, 0, 4000, Image(random, true)));
    WriteBytes(work_ / "rows.bsv", MemoryImage(0xFD, 480, 640, Image(random, true).substr(0, 640)));
  }

  // The shipped files made hostile: a damaged library, a huge and a binary
  // document, help texts of every odd kind, and 600 user files with names no
  // terminal should see raw.
  void MakeHostile() {
    std::mt19937 random(77);
    std::string library = ReadBytes(work_ / "JDESK.SLB");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(library.data());
    const int declared = (slb::Word(bytes) - 3) / 5;
    for (int e = 0; e < declared; ++e) {
      const std::size_t at = slb::kHeaderBytes + slb::kEntryBytes * static_cast<std::size_t>(e);
      if (at + slb::kEntryBytes > library.size()) break;
      const std::uint32_t position = slb::DoubleWord(bytes + at + slb::kPositionField);
      switch (e % 8) {
        case 1: slb::PutWord(library, at + slb::kLengthField, e % 16 == 1 ? 0 : 20000); break;
        case 2:  // top row 0, bottom row 30
          library[at + slb::kRectangleField] = 0;
          library[at + slb::kRectangleField + 2] = 30;
          break;
        case 3: slb::PutDoubleWord(library, at + slb::kPositionField, 0xFFFFFFFF); break;
        case 4: slb::PutWord(library, at + slb::kDisplayField, static_cast<std::uint16_t>(-5)); break;
        case 5:  // runs of 0 and 81
          if (position >= 1 && position + 12 < library.size()) {
            slb::PutWord(library, position - 1 + 4, slb::kRunMarker);
            slb::PutWord(library, position + 1 + 4, e % 16 == 5 ? 0 : 81);
          }
          break;
        case 6:                                                                       // noise over the data
          for (int k = 0; k < 300 && position + k < library.size(); ++k)
            if (position >= 1) library[position - 1 + k] = static_cast<char>(random());
          break;
        default: break;
      }
    }
    library.resize(library.size() * 4 / 5);  // cut short: the last screens lie past the end
    WriteBytes(work_ / "JDESK.SLB", library);

    // A huge document: long lines, bare CRs, tabs, control bytes.
    std::string huge;
    while (huge.size() < (1u << 20)) {
      const int kind = static_cast<int>(random() % 6);
      if (kind == 0) huge += std::string(5000 + random() % 5000, static_cast<char>('A' + random() % 26));
      else if (kind == 1) huge += "\r";
      else if (kind == 2) huge += "\t\t\tTABBED\r\n";
      else if (kind == 3) huge += std::string(1, static_cast<char>(random() % 32)) + "\x1b[2J\x1b]0;title\x07";
      else huge += "An ordinary line of the documentation.\r\n";
    }
    WriteBytes(work_ / "JDESK.DOC", huge);
    std::string binary(100000, '\0');
    for (char& c : binary) c = static_cast<char>(random());
    WriteBytes(work_ / "GLOSSARY.DOC", binary);

    int n = 0;
    for (const auto& entry : fs::directory_iterator(work_)) {
      if (entry.path().extension() != ".HLP") continue;
      switch (n++ % 5) {
        case 0: WriteBytes(entry.path(), ""); break;
        case 1: WriteBytes(entry.path(), binary.substr(0, 20000)); break;
        case 2: WriteBytes(entry.path(), huge.substr(0, 300000)); break;
        case 3: WriteBytes(entry.path(), std::string(1, '\r') + std::string(70000, '\n')); break;
        default: break;
      }
    }
    fs::remove(work_ / "QUIT.HLP");
    fs::create_directory(work_ / "QUIT.HLP");  // a directory where a help text should be

    // 600 user files.
    const std::string odd[] = {"\x1b[2J\x1b[31mRED", "\x1b]0;owned\x07", "\x9b" "6n", "\xff\xfe\xc3(", "line\nbreak",
                               "tab\there", " lead", "-rf", "%s%n%x", "*", "?", "..", "caf\xc3\xa9", "\x7f\x08\x08"};
    const std::string extensions[] = {".BIN", ".bsv", ".Bin", ".BSV", ".bin", ".bSv"};
    for (int i = 0; i < 600; ++i) {
      std::string name;
      switch (i % 4) {
        case 0: name = odd[static_cast<std::size_t>(i / 4) % (sizeof odd / sizeof odd[0])] + std::to_string(i); break;
        case 1: name = std::string(200 + i % 40, static_cast<char>('a' + i % 26)) + std::to_string(i); break;
        case 2: name = "CARD" + std::to_string(i); break;
        default: name = std::string(1, static_cast<char>(0x80 + i % 0x7F)) + std::to_string(i); break;
      }
      const std::string file = name + extensions[static_cast<std::size_t>(i) % 6];
      std::string content;
      switch (i % 7) {
        case 0: break;
        case 1: content = Image(random, false); break;
        case 2: content = Image(random, true) + Image(random, false) + std::string(100000, 'x'); break;
        case 3: content = MemoryImage(0xFD, static_cast<int>(random() % 5000), static_cast<int>(random() % 65536), Image(random, false)); break;
        case 4: content = MemoryImage(0xFD, 3998, 65535, "\x01\x02\x03\x04"); break;
        case 5: content = MemoryImage(0x00, 0, 10, "xxxxxxxxxx"); break;
        default: content = "\xFD\x00"; break;
      }
      WriteBytes(work_ / file, content);
    }
    // Things that match the masks but are no regular files: never opened.
    fs::create_directory(work_ / "FOLDER.BIN");
    ASSERT_EQ(::mkfifo((work_ / "PIPE.BSV").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", work_ / "ZERO.BIN");
  }

  // Every regular file of the current directory and its checksum.
  std::map<std::string, std::uint64_t> Checksums() const {
    std::map<std::string, std::uint64_t> sums;
    for (const auto& entry : fs::directory_iterator(work_))
      if (entry.is_regular_file() && !entry.is_symlink()) sums[entry.path().filename().string()] = Fnv(ReadBytes(entry.path()));
    return sums;
  }

  // Runs the program again and again over the event stream.
  Figures Run(unsigned seed, long budget) {
    Figures figures;
    Stream stream;
    stream.random.seed(seed);
    stream.budget = budget;
    stream.figures = &figures;
    g_stream = &stream;
    static const Adapter kAdapters[] = {Adapter::VgaColour, Adapter::VgaColour, Adapter::VgaMono, Adapter::Cga,
                                        Adapter::VgaColour, Adapter::EgaColour, Adapter::Mda,     Adapter::Hercules,
                                        Adapter::VgaColour, Adapter::Mcga,      Adapter::EgaMono, Adapter::VgaColour};
    const std::uint64_t rejectedBefore = pc::RejectedVideoWrites();
    stream.rejectedWrites = rejectedBefore;
    t::Reset();
    t::SetProgramPath((work_ / "jdesk").string());
    ScriptChunk();
    for (int round = 0;; ++round) {
      // A fresh machine for each start, as after a new start of jdesk: the
      // script and the clock go on.
      const Adapter adapter = kAdapters[static_cast<std::size_t>(round) % (sizeof kAdapters / sizeof kAdapters[0])];
      pc::core::ResetMachine(adapter);
      pc::core::SetMouseInstalled(round % 8 != 7);  // some runs without a mouse driver
      ResetLibraryState();
      // The test machine's own record of every pause grows with the run;
      // it is not the program's.
      figures.roundHeap.push_back(g_liveBytes.load() -
                                  static_cast<long long>(t::Pauses().capacity() * sizeof(double)));
      try {
        StartUp();
        RunProgram();
        ++figures.programEnds;
      } catch (const t::ProgramExit&) {
        ++figures.programEnds;
      } catch (const t::ScriptEnd&) {
        figures.rounds = round + 1;
        break;
      } catch (const std::exception& e) {
        Fail(std::string("the program threw: ") + e.what());
        figures.rounds = round + 1;
        break;
      }
      if (pc::OpenFileCount() != 0 || pc::PrinterOpenCount() != 0) Fail("files left open at the program end");
      if (pc::RejectedVideoWrites() != rejectedBefore) Fail("a write outside the page");
      if (!figures.failure.empty()) {
        figures.rounds = round + 1;
        break;
      }
      // Keep the printer files from growing without end (the huge document
      // is printed many times).
      for (const char* lpt : {"lpt1.out", "lpt2.out"}) {
        std::error_code ec;
        if (fs::file_size(root_ / lpt, ec) > (8u << 20)) fs::resize_file(root_ / lpt, 0, ec);
      }
    }
    figures.events = stream.scripted;
    g_stream = nullptr;
    if (pc::RejectedVideoWrites() != rejectedBefore) Fail("a write outside the page");
    const std::size_t n = figures.roundHeap.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (i < std::max<std::size_t>(1, n / 4)) figures.firstRoundsHeap = std::max(figures.firstRoundsHeap, figures.roundHeap[i]);
      if (i >= n / 2) figures.laterRoundsHeap = std::max(figures.laterRoundsHeap, figures.roundHeap[i]);
    }
    return figures;
  }

  void Report(const char* name, unsigned seed, const Figures& f, double seconds) {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%s: seed %u, %ld events, %d program runs (%d ended by the program), %ld checks, %.1f s\n", name, seed,
                f.events, f.rounds, f.programEnds, f.samples, seconds);
    std::printf("%s: heap peak %lld bytes; at round starts: highest %lld in the first quarter, %lld after the half; "
                "max RSS %ld KiB\n",
                name, g_peakBytes.load(), f.firstRoundsHeap, f.laterRoundsHeap, usage.ru_maxrss);
    std::printf("%s: heap at round starts by tenths of the run:", name);
    for (std::size_t i = 0; i < 10 && !f.roundHeap.empty(); ++i) std::printf(" %lld", f.roundHeap[i * f.roundHeap.size() / 10]);
    std::printf(" %lld\n", f.roundHeap.empty() ? 0 : f.roundHeap.back());
    for (const auto& [screen, count] : f.screens) std::printf("%s:   %-26s %ld checks\n", name, screen.c_str(), count);
  }

  void Soak_(const char* name, bool hostile) {
    if (!CopyShippedData()) GTEST_SKIP() << "the build has not made its data files in " << JDESK_BINARY_DIR;
    AddPlainUserFiles();
    if (hostile) MakeHostile();
    const auto before = Checksums();
    const unsigned seed = static_cast<unsigned>(EnvNumber("JDESK_SOAK_SEED", kDefaultSeed)) + (hostile ? 1 : 0);
    const long budget = EnvNumber("JDESK_SOAK_EVENTS", kDefaultEvents);
    g_peakBytes = g_liveBytes.load();
    const auto start = std::chrono::steady_clock::now();
    const Figures f = Run(seed, budget);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Report(name, seed, f, seconds);

    ASSERT_TRUE(f.failure.empty()) << "seed " << seed << ": " << f.failure;
    EXPECT_GE(f.events, budget);
    EXPECT_GT(f.programEnds, 10) << "the program never ended by Esc or Quit";
    EXPECT_LE(f.laterRoundsHeap, f.firstRoundsHeap + kRoundHeapSlack) << "the heap grows from round to round";
    EXPECT_LE(g_peakBytes.load(), kPeakHeapLimit);

    // Every screen was reached.
    for (const char* screen : {"opening notice", "main menu", "card screen bar", "print list", "form-feed question",
                               "export name field", "info window", "user file menu", "file picker", "document viewer",
                               "menu context 1", "menu context 2", "menu context 3", "menu context 4",
                               "menu context 5", "menu context 7", "menu context 8"})
      EXPECT_GT(f.screens.count(screen) ? f.screens.at(screen) : 0, 0) << screen << " never seen";
    if (hostile) {
      EXPECT_GT(f.screens.count("damaged-library message"), 0u);
    }

    // Nothing but exports was written, and no unfinished export is left.
    const auto after = Checksums();
    for (const auto& [file, sum] : before) {
      ASSERT_TRUE(after.count(file)) << "removed: " << file;
      EXPECT_EQ(after.at(file), sum) << "changed: " << file;
    }
    for (const auto& [file, sum] : after) EXPECT_NE(file.rfind(".jdesk-", 0), 0u) << "unfinished export " << file;
    EXPECT_GT(after.size(), before.size()) << "no export was ever written";
    EXPECT_TRUE(fs::exists(root_ / "lpt1.out") && fs::exists(root_ / "lpt2.out")) << "nothing was printed";
  }

  fs::path home_, root_, work_;
  std::map<std::string, std::pair<bool, std::string>> saved_;
};

// What the soak relies on: the count of refused page writes sees every
// write that falls outside the page, and nothing else.
TEST(SoakChecks, RefusedPageWritesAreCounted) {
  t::Reset();
  const std::uint64_t start = pc::RejectedVideoWrites();
  const char cells[4] = {'a', 7, 'b', 7};
  pc::PokeVideo(pc::kColourSegment, 3999, 'x');
  pc::WriteVideo(pc::kMonoSegment, 3996, cells, 4);
  pc::WriteVideo(pc::kColourSegment, 0, cells, 0);
  EXPECT_EQ(pc::RejectedVideoWrites(), start);
  pc::PokeVideo(pc::kColourSegment, 4000, 'x');
  pc::PokeVideo(0xA000, 0, 'x');
  pc::WriteVideo(pc::kColourSegment, 3998, cells, 4);  // half of it past the end
  pc::WriteVideo(pc::kColourSegment, 4000, cells, 2);
  EXPECT_EQ(pc::RejectedVideoWrites(), start + 4);
  EXPECT_EQ(t::CharAt(25, 80), 'a');
  t::Reset();
  EXPECT_EQ(pc::RejectedVideoWrites(), start + 4) << "a new machine keeps the count";
}

// Without a mouse driver no report is kept: nobody would ever read it, and
// a script waiting for it to be read would never end.
TEST(SoakChecks, NoMouseReportIsKeptWithoutAMouseDriver) {
  t::Reset();
  pc::core::SetMouseInstalled(false);
  pc::core::PushMouseReport(1, 5, 5);
  pc::core::PushMouseMotion(6, 6);
  EXPECT_FALSE(pc::core::MouseReportsPending());
  t::Reset();
  pc::core::PushMouseReport(1, 5, 5);
  EXPECT_TRUE(pc::core::MouseReportsPending());
}

TEST_F(Soak, ShippedDataFiles) { Soak_("shipped data", false); }

TEST_F(Soak, HostileDataFiles) { Soak_("hostile data", true); }

}  // namespace
