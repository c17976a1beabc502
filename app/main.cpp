// jdesk: a full-screen reference guide to PC expansion cards and their cables.
#include "app/screens.h"
#include "platform/pc.h"

int main() {
  StartUp();
  pc::ExitProgram(RunProgram());
}
