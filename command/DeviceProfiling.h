#ifndef VEK_COMMAND_DEVICEPROFILING_H
#define VEK_COMMAND_DEVICEPROFILING_H

// The timing line a device access mix-in writes after each send when
// command profiling is on: "<what> took <seconds> seconds".

#include "foundation/Thread.h"

namespace DeviceProfiling {

// level 1 is the command log.
void LogTiming(int level, const char* what, const Common::Synchronization::Timer& timer);
// what followed by " 0x" and code as two hexadecimal digits.
void LogTiming(int level, const char* what, unsigned int code, const Common::Synchronization::Timer& timer);

} // namespace DeviceProfiling

#endif
