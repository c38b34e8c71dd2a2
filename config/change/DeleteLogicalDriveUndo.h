#ifndef VEK_CONFIG_CHANGE_DELETELOGICALDRIVEUNDO_H
#define VEK_CONFIG_CHANGE_DELETELOGICALDRIVEUNDO_H

// What a deleted logical drive's undo needs to build it again on its array:
// the controller, the array, the drive's creation settings and whether its
// first block carried a boot record signature.

#include <cstdint>
#include <string>

namespace Operations {

struct DeleteLogicalDriveUndoData {
    std::string controllerId;
    std::uint32_t driveNumber = 0;
    std::string arrayId;
    std::string volumeVisible;
    std::string raid;
    std::string stripeSize;
    std::string sectors;
    std::string useableBlocks;
    std::string arrayAccelerator;
    bool hadMBR = false;
};

} // namespace Operations

#endif
