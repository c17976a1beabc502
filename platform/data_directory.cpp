// The one file that knows where the build installs the data: changing the
// install prefix recompiles this and nothing else.
#include "platform/files.h"

namespace pc {

const char* ConfiguredDataDirectory() {
#ifdef JDESK_DATA_DIR
  return JDESK_DATA_DIR;
#else
  return "";
#endif
}

}  // namespace pc
