// DOS file services over the host file system. Names are matched against the
// directory without regard to letter case, as on a DOS disk. Every failure is
// raised as DosError with the run-time error number the program knows.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace pc {

// Run-time error numbers.
namespace err {
inline constexpr int kOutOfMemory = 7;
inline constexpr int kOutOfStringSpace = 14;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
}  // namespace err

// The one error type of the program: a failed DOS, printer or file operation.
struct DosError : std::runtime_error {
  explicit DosError(int number);
  int number;
};

// The DOS error number for a host errno value.
int ErrorNumberFromErrno(int e);

enum class FileMode {
  Read,     // existing regular file, binary read; anything else under the
            // name (a directory, a FIFO, a device) is file not found (53)
  Write,    // create or truncate
  Append,   // create or append
  Replace,  // write a new file beside the old one; CloseFile renames it over
            // the old one, so a failed write never damages what was there.
            // A file that may not be written is not replaced (70); the new
            // one keeps the old one's permission bits (never set-ID or
            // sticky), or gets what the umask leaves of 0666. A symbolic
            // link is replaced itself; its target is never looked at.
};

// Directory search: regular, non-hidden files matching a DOS mask ("*.BIN",
// "JDESK.SLB"; * and ? wildcards, case-insensitive), sorted by name without
// regard to case. The mask may have a directory part; names come back without.
// A directory that cannot be read raises its error (none matching is no error).
std::vector<std::string> DirectorySearch(const std::string& mask);
// The host path of `name` (which may have a directory): `name` itself when
// an entry has exactly that name, else the first in name order of those that
// match it case-insensitively, else `name` itself.
std::string ResolveName(const std::string& name);
// Whether a regular file of that name exists (case-insensitive).
bool FileExists(const std::string& name);
// A data file of the program: the current directory first, then the
// program's own directory, then ../share/jdesk beside it, then the installed
// data directory. "" when none has it.
std::string FindDataFile(const std::string& name);
// Directory of the running program (with a trailing '/'), "" if unknown.
std::string ProgramDirectory();
// Where the installed data lives (the build's configured data directory,
// or JDESK_DATA_DIR from the environment when set).
std::string InstalledDataDirectory();
// The data directory the build was configured to install into.
const char* ConfiguredDataDirectory();

// Handles are small integers; all open files are closed by CloseAllFiles.
int OpenFile(const std::string& name, FileMode mode);
// Reads up to count bytes; returns the bytes read (0 at the end).
std::uint32_t ReadFile(int handle, void* dst, std::uint32_t count);
// Writes all bytes or raises the error.
void WriteFile(int handle, const void* src, std::uint32_t count);
void SeekFile(int handle, std::uint64_t position);  // from the start
std::uint64_t FileLength(int handle);
// The longest line ReadLine gives, as BASIC's longest string: a longer one
// comes in pieces of this length, then the rest.
inline constexpr std::size_t kLineLimit = 32767;
// Reads one text line (without CR LF / LF); false at the end of the file.
bool ReadLine(int handle, std::string& line);
void CloseFile(int handle);
// Closes every open file; a Replace file not yet closed is discarded, so the
// file it was to replace stays as it was.
void CloseAllFiles();
int OpenFileCount();
// Reads a whole file (at most `limit` bytes) into a string.
std::string ReadWholeFile(const std::string& name, std::uint32_t limit);

}  // namespace pc
