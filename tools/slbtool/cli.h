// slbtool's command line: the subcommands, their options, input and output
// with "-" for the standard streams, and the exit statuses (0 done, 1 failed,
// 2 wrong usage; diff: 1 when the libraries differ).
#pragma once

#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/slbtool/library_writer.h"

namespace slbtool {

struct Io {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool outIsTerminal = false;  // binary data is not written to "-" then
};

// Wrong usage: reported with the subcommand's usage line, exit status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A failure: reported as "slbtool: message", exit status 1.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Positional arguments and --options of one subcommand.
struct Args {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;  // "--description" -> value ("" for flags)
  bool Has(const std::string& option) const { return options.count(option) != 0; }
};

// Runs slbtool with the arguments after the program name.
int Run(const std::vector<std::string>& arguments, Io& io);

// ---- Shared by the subcommands ----
// A file's bytes, or standard input for "-".
std::string ReadInput(const std::string& path, Io& io, std::size_t limit);
// Writes bytes to a file (replacing it only once complete) or to standard
// output for "-".
void WriteOutput(const std::string& path, const std::string& bytes, Io& io);
// A library read whole; Failure when it cannot be read.
slb::LibraryContents LoadLibrary(const std::string& path);
// The same, or the library on standard input for "-".
slb::LibraryContents LoadLibrary(const std::string& path, Io& io);
// The entry a user's name selects: the one the program would find, else one
// stored under exactly that name (for libraries with lower-case names).
const slb::LibraryEntry& SelectEntry(const slb::LibraryContents& library, const std::string& libraryPath,
                                     const std::string& utf8Name);
// Names and descriptions for the terminal.
std::string Shown(const std::string& cp437Text);
int IntegerOption(const Args& args, const std::string& option, int low, int high);

// ---- The subcommands (each returns the exit status) ----
int ListCommand(const Args& args, Io& io);
int VerifyCommand(const Args& args, Io& io);
int DiffCommand(const Args& args, Io& io);
int ExtractCommand(const Args& args, Io& io);
int AddCommand(const Args& args, Io& io);
int BuildCommand(const Args& args, Io& io);
int SourceCommand(const Args& args, Io& io);
int ImageCommand(const Args& args, Io& io);
int RenderCommand(const Args& args, Io& io);

// The problems verify finds in a library, one line each ("" entries none).
std::vector<std::string> LibraryProblems(const slb::LibraryContents& library);

}  // namespace slbtool
