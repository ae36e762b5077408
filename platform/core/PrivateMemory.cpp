/*
 * Turns off the process's dumpable flag; the result is true only when prctl accepts the call.
 */
#include "platform/core/PrivateMemory.h"

#include <sys/prctl.h>

namespace platform {

bool KeepMemoryPrivate() { return prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0; }

}  // namespace platform
