#ifndef VEK_TESTS_COMMAND_FRESHCOMMANDCACHE_H
#define VEK_TESTS_COMMAND_FRESHCOMMANDCACHE_H

// The command cache as a fresh process has it: switched off, with no
// adapter lists an earlier test's host left (switching off keeps them).

#include "command/ReadCommandCache.h"

inline void ResetCommandCache() {
    SetCommandCacheState(false);
    ClearModRootCache();
}

#endif
