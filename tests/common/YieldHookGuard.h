#pragma once
// Takes away the yield hook a test set when the test (or the scope) ends, so that no later test
// calls into a handler that is gone.
#include "platform/core/Hooks.h"

struct YieldHookGuard {
  ~YieldHookGuard() { platform::SetYieldHook(nullptr); }
};
