#ifndef VEK_SYSTEM_IOCTLHANDLER_H
#define VEK_SYSTEM_IOCTLHANDLER_H

// The one place where the system layer issues a device ioctl.

namespace Core {
namespace SysMod {

// The host's NVMe admin-command request: its result carries the completion status.
const unsigned int NVME_ADMIN_IOCTL = 0xC0484E41u;

// Issues the request on the descriptor (without an argument when it is null).
// A driver that answers busy (EBUSY) or try-again (EAGAIN) is asked again
// after 1, 2, 4, 8, then 10 seconds, up to maximumTries attempts in all.
// error: 0 on success, else the errno of the last attempt (for the NVMe
// admin request: the low 10 bits of its result).
bool SendIOCTL(int descriptor, int request, void* argument, unsigned int& error, unsigned int maximumTries);

} // namespace SysMod
} // namespace Core

#endif
