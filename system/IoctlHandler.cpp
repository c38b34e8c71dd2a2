#include "system/IoctlHandler.h"

#include <cerrno>

#include "foundation/host/Clock.h"
#include "system/host/Seam.h"

namespace Core {
namespace SysMod {

bool SendIOCTL(int descriptor, int request, void* argument, unsigned int& error, unsigned int maximumTries) {
    // Request codes are 32-bit; keep the high half of the long clear.
    unsigned long code = static_cast<unsigned int>(request);
    error = 0;
    for (unsigned int n = 0;; ++n) {
        errno = 0;
        int result = Host::host().Ioctl(descriptor, code, argument);
        if (result >= 0) {
            if (code == NVME_ADMIN_IOCTL) {
                error = static_cast<unsigned int>(result) & 0x3FF;
                return error == 0;
            }
            return true;
        }
        error = static_cast<unsigned int>(errno);
        if (errno != EBUSY && errno != EAGAIN)
            return false;
        if (n + 1 >= maximumTries)
            return false;
        unsigned int seconds = n < 4 ? (1u << n) : 10u;
        Common::Host::clock().SleepMilliseconds(seconds * 1000u);
        error = 0;
    }
}

} // namespace SysMod
} // namespace Core
