#ifndef VEK_COMMON_VERSION_H
#define VEK_COMMON_VERSION_H

// The application's version and build date: the one source of the banner,
// the version block, the browsing layer's variables and the report version.

#include <string>

namespace VEKCOMMON {

inline constexpr int VersionMajor = 5;
inline constexpr int VersionMinor = 30;
inline constexpr int VersionBuild = 6;
inline constexpr int VersionRevision = 0;
inline constexpr const char* BuildDate = "2022-01-05";

// "5.30.6.0"
std::string ShortVersionText();
// "5.30.6.0 2022-01-05"
std::string VersionText();

} // namespace VEKCOMMON

#endif
