#include "common/Version.h"

#include <cstdio>

namespace VEKCOMMON {

std::string ShortVersionText() {
    char text[128];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", VersionMajor, VersionMinor, VersionBuild, VersionRevision);
    return text;
}

std::string VersionText() {
    char text[128];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d %s", VersionMajor, VersionMinor, VersionBuild, VersionRevision,
                  BuildDate);
    return text;
}

} // namespace VEKCOMMON
