#include "system/SystemMemory.h"

#include <fcntl.h>
#include <limits>
#include <sys/mman.h>
#include <unistd.h>

#include "foundation/BoundedCopy.h"
#include "system/host/Seam.h"

namespace Core {
namespace SysMod {
namespace System {
namespace {

const char* const kSmbiosDevice = "/dev/char/mem/smbios";
const char* const kMemoryDevice = "/dev/mem";

unsigned long long pageSize() {
    long p = ::sysconf(_SC_PAGESIZE);
    return p > 0 ? static_cast<unsigned long long>(p) : 4096ULL;
}

// The table device holds the table alone: fewer bytes than asked for are
// all there is, and the read still succeeds once the seek did.
bool readSmbios(Host::Seam& host, unsigned char* buffer, std::size_t length) {
    int fd = host.Open(kSmbiosDevice, O_RDONLY);
    if (fd < 0)
        return false;
    bool ok = host.Seek(fd, 0, SEEK_SET) == 0;
    std::size_t done = 0;
    while (ok && done < length) {
        ssize_t n = host.Read(fd, buffer + done, length - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    host.Close(fd);
    return ok;
}

bool readPhysical(Host::Seam& host, unsigned long long address, unsigned char* buffer, std::size_t length) {
    const unsigned long long page = pageSize();
    const unsigned long long offset = address % page;
    const unsigned long long start = address - offset;
    // Whole pages from the one holding address to the one holding its last byte.
    const unsigned long long span = offset + length;
    if (span < length || span > std::numeric_limits<unsigned long long>::max() - page)
        return false;
    const unsigned long long mapped = (span + page - 1) / page * page;
    if (mapped > std::numeric_limits<std::size_t>::max() ||
        start > static_cast<unsigned long long>(std::numeric_limits<off_t>::max()))
        return false;

    int fd = host.Open(kMemoryDevice, O_RDONLY);
    if (fd < 0)
        return false;
    void* map = host.Map(static_cast<std::size_t>(mapped), PROT_READ, MAP_SHARED, fd, static_cast<off_t>(start));
    bool ok = false;
    if (map != MAP_FAILED && map != nullptr) {
        ok = _DV_memcpy(buffer, length, static_cast<const unsigned char*>(map) + offset, length) == 0;
        host.Unmap(map, static_cast<std::size_t>(mapped));
    }
    host.Close(fd);
    return ok;
}

} // namespace

bool Memory::Read(const unsigned long long& address, unsigned char* buffer, const unsigned long long& length, bool,
                  unsigned long long bufferSize) {
    if (length > bufferSize)
        return false;
    if (length == 0)
        return true;
    if (buffer == nullptr || length > static_cast<unsigned long long>(std::numeric_limits<ssize_t>::max()) ||
        address + length < address)
        return false;
    Host::Seam& host = Host::host();
    if (address == 0)
        return readSmbios(host, buffer, static_cast<std::size_t>(length));
    return readPhysical(host, address, buffer, static_cast<std::size_t>(length));
}

} // namespace System
} // namespace SysMod
} // namespace Core
