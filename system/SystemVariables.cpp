#include "system/SystemVariables.h"

#include <cstdio>
#include <cstring>

#include "foundation/BoundedCopy.h"
#include "foundation/Conversion.h"
#include "system/host/Seam.h"

namespace Interface {
namespace SysMod {
namespace System {
namespace {

const char* const kLibraryPath = "/usr/lib/libqrasmintrfc.so";
const char* const kDeviceNode = "/dev/qvxhealth/crom";
const unsigned int kMaxData = 256;
const int kOpenMode = 2;
const int kRequestFlags = 0x208;

// Fills the name and length of a request whose bytes are already set.
bool fillRequest(LegacyEVInterface::_EV_IOCTL_STRUCT& request, const std::string& name, unsigned int length) {
    if (name.size() >= sizeof request.name)
        return false;
    std::memset(request.name, 0, sizeof request.name);
    _DV_strcpy(request.name, sizeof request.name, name.c_str());
    std::memset(request.reserved, 0, sizeof request.reserved);
    request.length = length;
    return true;
}

} // namespace

LegacyEVInterface::LegacyEVInterface() : m_loaded(false), m_failed(false), m_major(3), m_minor(0) {}

bool LegacyEVInterface::isSupported() {
    if (m_loaded)
        return true;
    if (m_failed)
        return false;
    std::string link;
    if (!Core::SysMod::Host::host().VendorLibraryLoad(kLibraryPath, link)) {
        m_failed = true;
        return false;
    }
    if (link.size() > 80)
        link.resize(80);
    int major = 0, minor = 0;
    if (std::sscanf(link.c_str(), "libqrasmintrfc.so.%d.%d", &major, &minor) != 2) {
        m_failed = true;
        return false;
    }
    m_major = major;
    m_minor = minor;
    m_loaded = true;
    return true;
}

int LegacyEVInterface::LegacyEVIOCTL(unsigned int descriptor, unsigned int command, _EV_IOCTL_STRUCT* request) {
    Core::SysMod::Host::Seam& host = Core::SysMod::Host::host();
    // Libraries before version 3 take no flags.
    int flags = (m_major > 2 && request) ? kRequestFlags : 0;
    return host.VendorIoctlRequest(static_cast<int>(descriptor), static_cast<int>(command), request, flags);
}

bool LegacyEVInterface::ReadEV(const std::string& name, unsigned char* buffer, int& length) {
    if (buffer == nullptr)
        return false;
    Core::SysMod::Host::Seam& host = Core::SysMod::Host::host();
    unsigned int wanted = (length <= 0 || static_cast<unsigned int>(length) > kMaxData)
                              ? kMaxData
                              : static_cast<unsigned int>(length);

    _EV_IOCTL_STRUCT first;
    std::memset(&first, 0, sizeof first);
    if (!fillRequest(first, name, wanted))
        return false;
    int fd = host.VendorOpenRequest(kDeviceNode, kOpenMode);
    if (fd == -1)
        return false;
    if (LegacyEVIOCTL(static_cast<unsigned int>(fd), COMMAND_READ, &first) != 0) {
        host.VendorCloseRequest(fd);
        return false;
    }

    unsigned int result = first.length;
    if (first.length == wanted) {
        // The library answers with the length asked for: read again over a
        // record of 0xFF bytes and find where the two answers part.
        _EV_IOCTL_STRUCT second;
        std::memset(&second, 0xFF, sizeof second);
        _DV_memcpy(second.name, sizeof second.name, name.c_str(), name.size() + 1);
        std::memset(second.reserved, 0, sizeof second.reserved);
        second.length = wanted;
        if (LegacyEVIOCTL(static_cast<unsigned int>(fd), COMMAND_READ, &second) == 0) {
            if (std::memcmp(first.data, second.data, 4) != 0) {
                result = 0;
            } else {
                result = 255;
                for (unsigned int i = 1; i < 255; ++i)
                    if (first.data[i] != second.data[i]) {
                        result = i;
                        break;
                    }
            }
        }
    }
    // Never more than the caller asked for.
    if (result > wanted)
        result = wanted;
    if (result > 0)
        _DV_memcpy(buffer, wanted, first.data, result);
    length = static_cast<int>(result);
    host.VendorCloseRequest(fd);
    return true;
}

bool LegacyEVInterface::WriteEVToHardware(const std::string& name, unsigned char* buffer, int& length) {
    if (buffer == nullptr || length < 0)
        return false;
    Core::SysMod::Host::Seam& host = Core::SysMod::Host::host();
    unsigned int count = static_cast<unsigned int>(length) > kMaxData ? kMaxData : static_cast<unsigned int>(length);
    _EV_IOCTL_STRUCT request;
    std::memset(&request, 0, sizeof request);
    if (!fillRequest(request, name, count))
        return false;
    if (count > 0)
        _DV_memcpy(request.data, sizeof request.data, buffer, count);
    int fd = host.VendorOpenRequest(kDeviceNode, kOpenMode);
    if (fd == -1)
        return false;
    int rc = LegacyEVIOCTL(static_cast<unsigned int>(fd), COMMAND_WRITE, &request);
    host.VendorCloseRequest(fd);
    return rc == 0;
}

bool LegacyEVInterface::WriteEV(const std::string& name, unsigned char* buffer, int& length) {
    if (buffer == nullptr || length < 0)
        return false;
    unsigned char probe[kMaxData];
    int probeLength = 1;
    if (!ReadEV(name, probe, probeLength))
        return false;
    if (length < 2 || buffer[0] != '0' || buffer[1] != 'x')
        return WriteEVToHardware(name, buffer, length);

    // Hexadecimal text after "0x", two digits a byte; the last may have one.
    std::string text(reinterpret_cast<const char*>(buffer) + 2, static_cast<std::size_t>(length) - 2);
    unsigned char bytes[kMaxData];
    int count = 0;
    for (std::size_t i = 0; i < text.size() && count < static_cast<int>(kMaxData); i += 2)
        bytes[count++] = Conversion::hexStringToByte(text.substr(i, 2));
    return WriteEVToHardware(name, bytes, count);
}

} // namespace System
} // namespace SysMod
} // namespace Interface
