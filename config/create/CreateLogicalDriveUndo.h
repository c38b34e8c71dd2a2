#ifndef VEK_CONFIG_CREATE_CREATELOGICALDRIVEUNDO_H
#define VEK_CONFIG_CREATE_CREATELOGICALDRIVEUNDO_H

// What a created logical drive's undo and redo need: the controller, the
// drive, its creation arguments and byte copies of its configuration and of
// the controller's identify data right after the creation.

#include <cstdint>
#include <string>

namespace Operations {

struct CreateLogicalDriveUndoData {
    enum { PAYLOAD_SIZE = 1024 };

    CreateLogicalDriveUndoData();

    std::string controllerUniqueId;
    std::string raidLevel;
    std::string useableBlocks;
    std::string volumeSizeKB;
    std::uint32_t logicalDriveNumber;
    bool isCachingVolume;
    unsigned char logicalDriveConfig[PAYLOAD_SIZE];
    unsigned char identifyController[PAYLOAD_SIZE];

    // "Create Logical Drive <n>, RAID <level>, Size Blocks <blocks>"; a
    // caching drive has ", Cachora, " in place of the RAID part.
    std::string toString() const;
};

// Zeroes the identify controller members that change without a change of
// configuration (revisions, clock, drive presence, ports, names), so that two
// identify answers compare by configuration alone.
void SetupIDBufferForCompare(unsigned char* identify);

} // namespace Operations

#endif
