#ifndef VEK_SIM_SCENARIO_HOSTPARTS_H
#define VEK_SIM_SCENARIO_HOSTPARTS_H

// What the scenario places on the host beside its controllers: files,
// firmware images, a legacy system firmware and removable devices.

#include <cstdint>
#include <string>
#include <vector>

namespace Sim {

// A firmware image the scenario places on the host, made by the image
// builder (sim/emulator/firmware/FirmwareImage.h): `size` bytes in all, for a device
// kind and model ("" any model), carrying `version`; a corrupt image fails
// its checksum.
struct FirmwareFile {
    std::string path;
    std::string kind = "controller";
    std::string model;
    std::string version;
    std::uint32_t size = 0;
    bool corrupt = false;
};

// A file the scenario places on the host (an absolute path).
struct HostFile {
    std::string path;
    std::string contents;
    std::uint32_t mode = 0644;
};

// A server whose system firmware keeps legacy variables instead of UEFI:
// the vendor's management library is installed (the program only tests
// whether it loads; no variable is read or written through it), and the
// BIOS segment holds the firmware's IPL table.
struct IplEntry {
    std::uint16_t deviceType = 0;
    std::uint8_t location = 0;
    std::string description;
};

struct LegacyFirmware {
    std::string library = "libqrasmintrfc.so.3.4";   // the name the library's path links to
    std::vector<IplEntry> ipl;
};

// A file or folder a removable medium holds before it is first mounted: its
// path below the medium's root.
struct MediumEntry {
    std::string path;
    std::string contents;
    bool folder = false;
};

// A removable device of the host: its persistent name below
// /dev/disk/by-id/, the node it links to below /dev/, for the host's own
// boot partition where the host mounted it, and what its medium holds.
struct RemovableDevice {
    std::string name;
    std::string node;
    std::string mountedAt;
    std::vector<MediumEntry> files;
};

} // namespace Sim

#endif
