#ifndef VEK_CONFIG_CREATELOGICALDRIVEUNDO_H
#define VEK_CONFIG_CREATELOGICALDRIVEUNDO_H

// What a created logical drive's undo and redo need: the controller, the
// drive, its creation arguments and byte copies of its configuration and of
// the controller's identify data right after the creation.

#include <cstdint>
#include <string>

namespace Operations {

struct CreateLogicalDriveUndoData {
    enum { PAYLOAD_SIZE = 1024 };

    CreateLogicalDriveUndoData();

    std::string controllerId;
    std::string raidLevel;
    std::string usableBlocks;
    std::string volumeSizeKB;
    std::uint32_t logicalDriveNumber;
    bool caching;
    unsigned char driveConfiguration[PAYLOAD_SIZE];
    unsigned char controllerIdentity[PAYLOAD_SIZE];

    // "Create Logical Drive <n>, RAID <level>, Size Blocks <blocks>", with
    // ", Cachora, " in place of the RAID part for a caching drive.
    std::string toString() const;
};

} // namespace Operations

#endif
