#include "tests/e2e/support/process_info.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace e2e {

ProcessInfo ReadProcess(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  ProcessInfo p;
  if (!std::getline(in, line) || line.rfind(')') == std::string::npos) return p;
  // The name in parentheses may hold blanks; the fields after it are plain:
  // state, parent, group, ..., user time and system time (fields 14 and 15).
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::vector<std::string> f;
  for (std::string x; fields >> x;) f.push_back(x);
  if (f.size() < 13) return p;
  p.state = f[0][0];
  p.group = static_cast<pid_t>(std::atol(f[2].c_str()));
  p.cpuSeconds = static_cast<double>(std::atoll(f[11].c_str()) + std::atoll(f[12].c_str())) /
                 static_cast<double>(::sysconf(_SC_CLK_TCK));
  return p;
}

long long BytesWritten(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/io");
  for (std::string name; in >> name;) {
    long long value = 0;
    in >> value;
    if (name == "wchar:") return value;
  }
  return -1;
}

std::vector<pid_t> LiveMembers(pid_t group) {
  std::vector<pid_t> members;
  DIR* d = ::opendir("/proc");
  if (d == nullptr) return members;
  while (dirent* e = ::readdir(d)) {
    const pid_t pid = static_cast<pid_t>(std::atol(e->d_name));
    if (pid <= 0) continue;
    const ProcessInfo p = ReadProcess(pid);
    if (p.state != 0 && p.state != 'Z' && p.group == group) members.push_back(pid);
  }
  ::closedir(d);
  return members;
}

}  // namespace e2e
