// slbtool: lists, checks, builds and edits jdesk screen libraries.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "tools/slbtool/cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  slbtool::Io io{std::cin, std::cout, std::cerr};
  io.outIsTerminal = ::isatty(STDOUT_FILENO) == 1;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const int status = slbtool::Run(arguments, io);
  if (!std::cout.flush()) {
    std::cerr << "slbtool: cannot write to standard output\n";
    return !arguments.empty() && arguments[0] == "diff" ? 2 : 1;
  }
  return status;
}
