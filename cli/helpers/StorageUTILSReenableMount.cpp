// Re-enabling a failed logical drive, and mounting a device node's FAT file
// system on a directory made for it, through the host seam.

#include "cli/helpers/StorageUTILS.h"

#include <cerrno>
#include <iostream>

#include "cli/console/CError.h"
#include "common/RemovableMedia.h"
#include "config/ConfigModNames.h"
#include "system/host/Seam.h"

namespace {

namespace Host = Core::SysMod::Host;

const std::uint32_t kMountPointMode = 0700;

// Every component of the path exists as a real directory, the missing ones
// made here; a symbolic link or any other kind of file refuses the path.
bool makeMountPoint(const std::string& path) {
    Host::Seam& host = Host::host();
    std::string prefix = path.compare(0, 1, "/") == 0 ? "/" : "";
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string component = path.substr(start, end - start);
        start = end + 1;
        if (component.empty())
            continue;
        prefix += (prefix.empty() || prefix == "/" ? "" : "/") + component;
        Host::FileStatus status;
        if (host.LStat(prefix, status) != 0) {
            if (errno != ENOENT || host.MakeDirectory(prefix, kMountPointMode) != 0)
                return false;
            continue;
        }
        if (status.kind != Host::FileKind::Directory)
            return false;
    }
    return !prefix.empty();
}

} // namespace

void StorageUTILS::ReenableLD(const Common::shared_ptr<Core::Device>& device) {
    if (!CMFacade::isTargetType(device, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        CError::logError(m_printer, "The specified target must be a logicaldrive.", "", 1);
        return;
    }
    const char* operation = Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_REENABLE_LOGICAL_DRIVE;
    Common::shared_ptr<Core::DeviceOperation> op = offeredOperation(device, operation);
    if (!op.get())
        return;
    if (m_stop)
        return;
    performWith(device, op, CMFacade::ParameterPairs());
}

bool StorageUTILS::mountDevice(std::string& device, const char* mountPoint) {
    const std::string directory = mountPoint ? mountPoint : "";
    if (!makeMountPoint(directory)) {
        m_printer.print_ln("ERROR: could not create temporary mount point");
        return false;
    }
    const int error = VEKCOMMON::MountFatFileSystem(device, directory);
    if (error == 0)
        return true;
    m_printer.print_ln("ERROR could not mount device");
    std::cout << "errno=" << error << std::endl;
    return false;
}
