#ifndef VEK_COMMAND_INTERFACECOMMANDMOD_H
#define VEK_COMMAND_INTERFACECOMMANDMOD_H

// Start-up of the command module: fills the payload structure registry and
// keeps the command-profiling flag.

namespace Interface {
namespace CommandMod {

// Once only: stores the flag and registers the payload structure catalogue.
// Later calls do nothing, not even store their flag.
void InitializeModule(const bool& enableProfiling);

// The flag of the first InitializeModule (false before it).
bool profilingEnabled();

} // namespace CommandMod
} // namespace Interface

#endif
