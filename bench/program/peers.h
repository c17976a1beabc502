// The programs jdesk is measured against, run the way a user would for the
// same kind of screen: `dialog` showing a menu of jdesk's thirteen main-menu
// items with their help lines, and `less` paging JDESK.DOC. Both come from
// Debian packages, installed here when missing and the driver runs as root.
#pragma once

#include <string>

#include "tests/e2e/support/pty_terminal.h"

namespace bench {

struct Peer {
  std::string name;     // "dialog"
  std::string path;     // empty when it is not installed (and could not be)
  std::string version;  // first line of its --version
};

// Finds `program` on PATH; when it is missing and we are root, installs the
// Debian package of that name with apt-get. Says on stderr what it does.
Peer FindPeer(const std::string& program);

// The CPU every program runs on (-1: wherever the system puts it), for the
// Options below: all programs alike, so that none wakes on a slower core.
void RunProgramsOn(int cpu);

e2e::Options JdeskOptions(const std::string& dataDir);
e2e::Options DialogMenuOptions(const Peer& dialog);
e2e::Options LessOptions(const Peer& less, const std::string& document);

}  // namespace bench
