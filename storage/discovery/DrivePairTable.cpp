#include "storage/discovery/DrivePairTable.h"

#include "command/ControllerTraits.h"
#include "command/payload/Structures.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/Array.h"

namespace Discovery {

bool raidIsOneOf(const Core::Device& logicalDrive, std::initializer_list<const char*> levels) {
    for (const char* level : levels)
        if (logicalDrive.hasAttributeAndIs(Interface::StorageMod::LogicalDrive::ATTR_NAME_RAID, level))
            return true;
    return false;
}

bool readDrivePairTable(Schema::LogicalDrive& logicalDrive, DrivePairTable& table) {
    Common::shared_ptr<Core::Device> found = Schema::findUp(logicalDrive.getDevicePtr(), Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                                            Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
    const Schema::Array* array = dynamic_cast<const Schema::Array*>(found.get());
    if (array == nullptr)
        return false;
    SenseLogicalDriveCommand<MirrorDrivePairInfoTrait> pairs(logicalDrive.logicalDriveNumber());
    if (!pairs(logicalDrive))
        return false;
    table.data = array->dataDriveList();
    const unsigned char* bytes = pairs.payload().bytes();
    const unsigned int entries = pairs.payload().getSize() / 2;
    // A data drive without an entry leaves the grouping unknown.
    for (unsigned int n = entries; n < table.data.size(); ++n)
        if (table.data.isSet(n))
            return false;
    table.entries.assign(entries, 0);
    for (unsigned int i = 0; i < entries; ++i)
        table.entries[i] = static_cast<unsigned short>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return true;
}

} // namespace Discovery
