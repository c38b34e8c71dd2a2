#ifndef VEK_CORE_MODULE_START_H
#define VEK_CORE_MODULE_START_H

namespace Interface {
namespace ZELTMod {

// Starts the core module once: stores the debug-XML and profiling switches
// and registers the tree-delta event source. Later calls do nothing.
void InitializeModule(const bool& enableDebugXMLFile, const bool& enableProfiling);

} // namespace ZELTMod
} // namespace Interface

#endif
