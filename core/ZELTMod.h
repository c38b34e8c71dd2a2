#ifndef VEK_CORE_ZELTMOD_H
#define VEK_CORE_ZELTMOD_H

// Process-wide switches and version of the device model core module.

namespace Interface {
namespace ZELTMod {

// Written once by the module start, before any device exists.
extern bool m_enableDebugXMLFile;
extern bool m_enableProfiling;

bool debugXMLFileEnabled();
bool profilingEnabled();

unsigned int VersionMajor();
unsigned int VersionMinor();
unsigned int VersionBuild();
unsigned int VersionExternal();
unsigned int VersionInternal();
// "YYYY-MM-DD".
const char* BuildDate();
// Eight lower-case hexadecimal digits.
const char* SCMRevision();

} // namespace ZELTMod
} // namespace Interface

#endif
