#include "core/ZELTMod.h"

#include <cstdio>
#include <cstring>

#ifndef VEK_SCM_REVISION
#define VEK_SCM_REVISION "00000000"
#endif

namespace Interface {
namespace ZELTMod {

bool m_enableDebugXMLFile = false;
bool m_enableProfiling = false;

bool debugXMLFileEnabled() { return m_enableDebugXMLFile; }
bool profilingEnabled() { return m_enableProfiling; }

unsigned int VersionMajor() { return 1; }
unsigned int VersionMinor() { return 0; }
unsigned int VersionBuild() { return 1; }
unsigned int VersionExternal() { return 100; }
unsigned int VersionInternal() { return 1; }

namespace {

// __DATE__ is "Mmm dd yyyy".
struct BuildDateText {
    char text[16];
    BuildDateText() {
        static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
        const char* d = __DATE__;
        int month = 1;
        for (int m = 0; m < 12; ++m)
            if (std::strncmp(months + 3 * m, d, 3) == 0)
                month = m + 1;
        unsigned int day = static_cast<unsigned int>((d[4] == ' ' ? 0 : d[4] - '0') * 10 + (d[5] - '0')) % 100u;
        std::snprintf(text, sizeof(text), "%.4s-%02u-%02u", d + 7, static_cast<unsigned int>(month) % 100u, day);
    }
};

} // namespace

const char* BuildDate() {
    static const BuildDateText date;
    return date.text;
}

const char* SCMRevision() { return VEK_SCM_REVISION; }

} // namespace ZELTMod
} // namespace Interface
