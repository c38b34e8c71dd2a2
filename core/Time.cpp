#include "core/Time.h"

#include <cstdio>
#include <cstring>

#include "foundation/host/Clock.h"

namespace Common {

time::time() : m_time(Host::clock().Now()) {
    std::memset(&m_local, 0, sizeof(m_local));
    std::tm local;
    std::memset(&local, 0, sizeof(local));
    if (Host::clock().LocalTime(m_time, local)) m_local = local;
}

std::string time::toString() const {
    char buffer[24] = {0};
    int n = std::snprintf(buffer, sizeof(buffer), "%04d:%02d:%02d:%02d:%02d:%02d", m_local.tm_year + 1900,
                          m_local.tm_mon + 1, m_local.tm_mday, m_local.tm_hour, m_local.tm_min, m_local.tm_sec);
    if (n < 0) return std::string();
    return std::string(buffer);
}

} // namespace Common
