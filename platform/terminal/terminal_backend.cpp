// Placeholder until the terminal backend lands: replaced as a whole.
#include <cstdlib>
#include "platform/backend.h"
namespace pc::backend {
void WaitForInput(double) {}
void Sleep(double) {}
double Now() { return 0; }
void Present() {}
void Beep() {}
std::string ProgramPath() { return ""; }
void Exit(int status) { std::exit(status); }
}  // namespace pc::backend
