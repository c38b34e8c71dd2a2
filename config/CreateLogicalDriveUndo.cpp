#include "config/CreateLogicalDriveUndo.h"

#include <cstring>

namespace Operations {

CreateLogicalDriveUndoData::CreateLogicalDriveUndoData() : logicalDriveNumber(0), caching(false) {
    std::memset(driveConfiguration, 0, sizeof(driveConfiguration));
    std::memset(controllerIdentity, 0, sizeof(controllerIdentity));
}

std::string CreateLogicalDriveUndoData::toString() const {
    return "Create Logical Drive " + std::to_string(logicalDriveNumber) +
           (caching ? std::string(", Cachora, ") : ", RAID " + raidLevel) + ", Size Blocks " + usableBlocks;
}

} // namespace Operations
