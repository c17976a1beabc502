// slbtool: lists, checks, builds and edits jdesk screen libraries.
#include <iostream>
#include <string>
#include <vector>

#include "tools/slbtool/cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  slbtool::Io io{std::cin, std::cout, std::cerr};
  return slbtool::Run(std::vector<std::string>(argv + 1, argv + argc), io);
}
