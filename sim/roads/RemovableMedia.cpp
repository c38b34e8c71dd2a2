// The scenario's removable devices: a persistent name below /dev/disk/by-id/
// linking to a block node below /dev/, and the mount table with the host's
// boot partition and what is mounted now.

#include "sim/host/Host.h"

namespace Sim {

namespace {

const unsigned kDiskMajor = 8;

bool plainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

std::string mountTable(Host& host) {
    std::string table;
    for (const RemovableDevice& device : host.Model().removableDevices)
        if (!device.mountedAt.empty())
            table += "/dev/" + device.node + " " + device.mountedAt + " vfat rw 0 0\n";
    for (const Host::MountRecord& mount : host.Mounts())
        table += mount.device + " " + mount.directory + " " + mount.type + " rw 0 0\n";
    return table;
}

} // namespace

void BuildRemovableMedia(Host& host) {
    const std::vector<RemovableDevice>& devices = host.Model().removableDevices;
    if (devices.empty())
        return;
    unsigned minor = 16;
    for (const RemovableDevice& device : devices) {
        if (!plainName(device.name) || !plainName(device.node))
            continue;
        if (!host.Exists("/dev/" + device.node))
            host.AddBlockDevice("/dev/" + device.node, kDiskMajor, minor++);
        host.AddSymlink("/dev/disk/by-id/" + device.name, "../../" + device.node);
    }
    host.AddGeneratedFile("/proc/mounts", mountTable);
}

} // namespace Sim
