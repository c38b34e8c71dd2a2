#ifndef VEK_SYSTEM_SYSTEMVARIABLES_H
#define VEK_SYSTEM_SYSTEMVARIABLES_H

// Legacy firmware variables of a server without UEFI, reached through the
// vendor's server-management library when it is installed.

#include <string>

namespace Interface {
namespace SysMod {
namespace System {

class LegacyEVInterface {
public:
    // The request record of the library's variable commands.
    struct _EV_IOCTL_STRUCT {
        char name[256];
        unsigned char reserved[4];
        unsigned int length;
        unsigned char data[256];
    };

    static constexpr unsigned int COMMAND_READ = 1;
    static constexpr unsigned int COMMAND_WRITE = 2;

    LegacyEVInterface();

    // Loads the library on first use; false (for good) when it is missing or
    // its version cannot be told.
    bool isSupported();

    // Reads a variable: length gives the bytes wanted (0 or above 256: 256)
    // and returns the bytes copied into buffer, never more than were wanted.
    bool ReadEV(const std::string& name, unsigned char* buffer, int& length);
    // Writes a variable that exists; data beginning with "0x" is hexadecimal text.
    bool WriteEV(const std::string& name, unsigned char* buffer, int& length);
    bool WriteEVToHardware(const std::string& name, unsigned char* buffer, int& length);

    int LegacyEVIOCTL(unsigned int descriptor, unsigned int command, _EV_IOCTL_STRUCT* request);

    int majorVersion() const { return m_major; }
    int minorVersion() const { return m_minor; }

private:
    bool m_loaded;
    bool m_failed;
    int m_major;
    int m_minor;
};

static_assert(sizeof(LegacyEVInterface::_EV_IOCTL_STRUCT) == 520, "library request record");

} // namespace System
} // namespace SysMod
} // namespace Interface

#endif
