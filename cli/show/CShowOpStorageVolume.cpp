// The operating-system volume view nested in the drive views: the host's
// disk for the drive, its mount points and partitions.

#include "cli/show/CShowOp.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "cli/strings/CLIStringMapper.h"
#include "cli/show/DriveViewNames.h"
#include "common/DeviceDetails.h"
#include "core/DeviceAssociation.h"
#include "foundation/CompoundList.h"
#include "foundation/Conversion.h"

namespace {

using namespace FacadeNames;
using namespace TargetNames;
using namespace ShowNames;

// The disk line's segments after the name.
struct Segment {
    const char* label;
    const char* attribute;
    const char* suffix;
};
const Segment kDiskSegments[] = {
    {"(Disk ", ATTR_NAME_VOLUME_DISK_ID, ") "},
    {"(Bus: ", ATTR_NAME_VOLUME_BUS_ID, ","},
    {"Target: ", ATTR_NAME_VOLUME_TARGET_ID, ","},
    {"Lun: ", ATTR_NAME_VOLUME_LUN_ID, ")"},
};

std::string partitionLabel(const CShowOp::DevicePtr& extent) {
    char number[16];
    std::snprintf(number, sizeof number, "%3d", Conversion::toNumber<int>(extent->getValueFor(ATTR_NAME_DISK_EXTENT_NUMBER)));
    return defaultStringMapper->LoadStr(ATTR_NAME_DISK_EXTENT_NUMBER) + " " + number;
}

// Binary units, truncated.
std::string partitionSize(const CShowOp::DevicePtr& extent) {
    const long double kib = std::strtod(extent->getValueFor(ATTR_NAME_DISK_EXTENT_SIZE).c_str(), nullptr) * (1.0L / 1024);
    const std::string unit = VEKCOMMON::SizeBracket(kib, false, true);
    return VEKCOMMON::GuiSizeConvert(kib, unit) + " " + unit;
}

void append(std::string& list, const std::string& item) {
    if (!list.empty())
        list += ", ";
    list += item;
}

} // namespace

void CShowOp::ShowStorageVolumeInfo(DevicePtr drive, const unsigned int& level, const std::string& indent) {
    if (!drive->hasAssociation(ASSOCIATION_STORAGE_VOLUME_DEVICE))
        return;
    Common::shared_ptr<Core::DeviceAssociation> association = drive->getAssociation(ASSOCIATION_STORAGE_VOLUME_DEVICE);
    if (!association)
        return;
    Core::DeviceList volumes;
    for (Core::DeviceList::iterator it = association->beginDevice(); it != association->endDevice(); ++it)
        volumes.push_back(*it);
    for (const DevicePtr& volume : volumes) {
        if (volume->hasAttribute(ATTR_NAME_DRIVE_ACCESS_NAME)) {
            Show(volume, ATTR_NAME_DRIVE_ACCESS_NAME, "Disk Name: ", " ", level, 0);
            for (const Segment& segment : kDiskSegments)
                Show(volume, segment.attribute, segment.label, segment.suffix, 0, 0);
            m_printer.print_ln("");
        }
        std::multimap<std::string, std::string> partitions;
        std::string mounts;
        std::string sizes;
        for (Core::DeviceList::iterator child = volume->beginChild(); child != volume->endChild(); ++child) {
            const DevicePtr extent = *child;
            if (!extent->hasAttributeAndIs(ATTR_NAME_TYPE, ATTR_VALUE_TYPE_DISK_EXTENT))
                continue;
            const std::string label = partitionLabel(extent);
            std::string text = label + (extent->hasAttributeAndIsTrue(ATTR_NAME_DISK_EXTENT_WINDOWS_DYNAMIC_DISK)
                                            ? ": Dynamic"
                                            : ": Basic");
            if (extent->hasAttribute(ATTR_NAME_DISK_EXTENT_SIZE)) {
                const std::string size = partitionSize(extent);
                text += ", " + size;
                append(sizes, size + " " + label);
            }
            if (extent->hasAttribute(ATTR_NAME_DISK_EXTENT_MOUNT_POINT)) {
                Common::CompoundList points(extent->getValueFor(ATTR_NAME_DISK_EXTENT_MOUNT_POINT), false);
                for (const std::string& point : points) {
                    text += ", " + point;
                    append(mounts, point);
                }
            } else {
                text += ", Unknown";
            }
            partitions.insert(std::make_pair(label, indent + "   " + text));
        }
        if (mounts.empty()) {
            m_printer.print_ln(indent + "Mount Points: None");
            continue;
        }
        m_printer.print_ln(indent + "Mount Points: " + sizes + " " + mounts);
        m_printer.print_ln(indent + "Disk Partition Information");
        for (const auto& partition : partitions)
            m_printer.print_ln(partition.second);
    }
}
