/*
 * Lists USB media and the floppy drive, and mounts or unmounts one of them on a temporary
 * directory. GetRemovableDevices takes the names from GetFilenamesFor, drops the management
 * processor's media and whole disks that have partitions, and has IsSpecialMount keep out the boot
 * device. MountDevice creates the directory and leaves the mount to MountFatFileSystem; the path
 * it hands back is what UnmountRemovableDevice needs later. Access to the host goes through the
 * seam, so no state is kept here between calls.
 */
#include "common/RemovableMedia.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <regex.h>
#include <vector>

#include "system/host/Seam.h"

namespace VEKCOMMON {

namespace Host = Core::SysMod::Host;

const std::string sDISK_BY_ID = "/dev/disk/by-id/";

namespace {

const char* const kBootDeviceMount = "/mnt/bootdevice";
const char* const kMountTable = "/proc/mounts";
// MountDevice copies this text into its directory argument, and the seam replaces it there with
// the path of the directory it made.
const char* const kMountTemplate = "/tmp/vekmnt.XXXXXX";

// Names of the management processor's own media, never offered.
const char* const kSkippedNames[] = {"QR_QLM_Internal_SD-CARD", "KVM_vmDisk", "QR_Virtual_DVD-ROM"};
const char* const kVirtualMediaLun = "QR_QLM_LUN_";
const char* const kVirtualMediaSuffixes[] = {"_Media_0", "_Media_1"};

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Expects the description with its underscores still in place, because the names compared contain
// them. A name with the LUN text is skipped only if it also holds one of the two media suffixes.
bool skippedName(const std::string& description) {
    for (const char* name : kSkippedNames)
        if (contains(description, name))
            return true;
    if (!contains(description, kVirtualMediaLun))
        return false;
    for (const char* suffix : kVirtualMediaSuffixes)
        if (contains(description, suffix))
            return true;
    return false;
}

std::string lastComponent(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Runs of spaces count as one gap, so no empty words arise. After the last word start becomes
// npos, from which the next search finds nothing, and the loop ends.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> words;
    std::string::size_type start = 0;
    while ((start = line.find_first_not_of(' ', start)) != std::string::npos) {
        const std::string::size_type end = line.find(' ', start);
        words.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end;
    }
    return words;
}

// A candidate enters the list unless it is the host's boot device.
void offer(Common::map<std::string, std::string>& devices, const std::string& path, const std::string& description) {
    if (!path.empty() && !IsSpecialMount(path))
        devices[path] = description;
}

} // namespace

Common::list<std::string> GetFilenamesFor(const std::string& directory, const std::string& pattern) {
    Common::list<std::string> result;
    regex_t expression;
    // A pattern that fails to compile leaves nothing to free, hence the direct return; every later
    // path goes through regfree.
    if (::regcomp(&expression, pattern.c_str(), REG_NOSUB) != 0)
        return result;
    std::vector<std::string> names;
    if (Host::host().ListDirectory(directory, names)) {
        std::vector<std::string> matching;
        for (const std::string& name : names)
            if (::regexec(&expression, name.c_str(), 0, nullptr, 0) == 0)
                matching.push_back(name);
        // GetRemovableDevices relies on this order: a whole disk's name must come directly before
        // the longer names of its partitions.
        std::sort(matching.begin(), matching.end(), [](const std::string& a, const std::string& b) {
            return std::strcoll(a.c_str(), b.c_str()) < 0;
        });
        for (const std::string& name : matching)
            result.push_back(name);
    }
    ::regfree(&expression);
    return result;
}

// The link's target "../../sdb1" is cut to "sdb1" and compared with the last part of the device in
// each mount line, so "/dev/sdb1 /mnt/bootdevice vfat" matches. LStat looks at the link itself,
// not at what it leads to. A path that is no link, or a mount table that cannot be read, gives
// false, and the device is then offered like any other.
bool IsSpecialMount(const std::string& path) {
    Host::Seam& host = Host::host();
    Host::FileStatus status;
    std::string target;
    if (host.LStat(path, status) != 0 || status.kind != Host::FileKind::Symlink || !host.ReadLink(path, target))
        return false;
    const std::string device = lastComponent(target);
    std::vector<std::string> lines;
    if (!host.ReadLines(kMountTable, lines))
        return false;
    for (const std::string& line : lines) {
        const std::vector<std::string> words = fields(line.substr(0, 511));
        if (words.size() >= 2 && words[1] == kBootDeviceMount && lastComponent(words[0]) == device)
            return true;
    }
    return false;
}

bool GetRemovableDevices(Common::map<std::string, std::string>& devices) {
    const Common::list<std::string> floppy = GetFilenamesFor("/dev/", "^fd0$");
    if (std::find(floppy.begin(), floppy.end(), std::string("fd0")) != floppy.end())
        devices["/dev/fd0"] = "Floppy Disk Drive";
    // Each entry is held back until the next name shows whether it is a disk with partitions.
    // After "usb-Acme_Disk-0:0" comes "usb-Acme_Disk-0:0-part1", whose path contains the first, so
    // the disk is dropped and the partition waits in its place. On the first round the pending
    // path is empty; find then returns 0, and nothing is offered.
    std::string pendingPath, pendingDescription;
    for (const std::string& name : GetFilenamesFor(sDISK_BY_ID, "^usb-")) {
        std::string description = name.substr(4);
        const std::string path = sDISK_BY_ID + name;
        if (skippedName(description))
            continue;
        std::replace(description.begin(), description.end(), '_', ' ');
        // A whole disk comes just before its partitions, whose names extend it.
        if (path.find(pendingPath) == std::string::npos)
            offer(devices, pendingPath, pendingDescription);
        pendingPath = path;
        pendingDescription = description;
    }
    // The last entry has no successor to release it. Without any USB entry the path is still
    // empty, and offer ignores it.
    offer(devices, pendingPath, pendingDescription);
    return !devices.empty();
}

int MountFatFileSystem(const std::string& device, const std::string& directory) {
    Host::Seam& host = Host::host();
    if (host.Mount(device, directory, "vfat") == 0)
        return 0;
    // errno is saved at once, since the mount check that follows could overwrite it.
    const int code = errno;
    return code == EBUSY && host.IsMountedOn(device, directory) ? 0 : code;
}

bool MountDevice(const std::string& device, std::string& directory, std::string& error) {
    error.clear();
    Host::Seam& host = Host::host();
    directory = kMountTemplate;
    if (host.MakeTemporaryDirectory(directory) != 0) {
        directory.clear();
        error = "ERROR: could not create temporary mount point";
        return false;
    }
    const int code = MountFatFileSystem(device, directory);
    if (code == 0)
        return true;
    // The failed mount leaves an empty directory, which is removed here; directory is cleared so
    // that the caller is not left with a path that is gone.
    host.RemoveDirectory(directory);
    directory.clear();
    error = "ERROR: could not mount device\nerrno=" + std::to_string(code) + "\n";
    return false;
}

bool UnmountRemovableDevice(const std::string& directory) {
    Host::Seam& host = Host::host();
    const bool unmounted = host.Unmount(directory) == 0;
    // After a failed unmount the directory is still the mount point, so it stays.
    if (unmounted)
        host.RemoveDirectory(directory);
    return unmounted;
}

} // namespace VEKCOMMON
