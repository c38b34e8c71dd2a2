/*
 * Binds the DriveGroup template to parity groups. ParityGroupNames supplies the type value, number
 * attribute name and separator as compile-time constants, and the class adds its own operation
 * registry.
 */
#ifndef VEK_STORAGE_SCHEMA_PARITYGROUP_H
#define VEK_STORAGE_SCHEMA_PARITYGROUP_H

// A parity group of drives inside one logical drive.

#include "storage/schema/DriveGroup.h"

namespace Schema {

VEK_SCHEMA_VISITOR(ParityGroup)

struct ParityGroupNames {
    static constexpr const char* TYPE_VALUE = Interface::StorageMod::ParityGroup::ATTR_VALUE_TYPE_PARITY_GROUP;
    static constexpr const char* NUMBER_NAME = Interface::StorageMod::ParityGroup::ATTR_NAME_PARITY_GROUP_NUMBER;
    // Differs from the ",MG:" of mirror groups, which keeps the two kinds apart.
    static constexpr const char* SEPARATOR = ",PG:";
};

class ParityGroup : public DriveGroup<ParityGroup, VisitorParityGroup, ParityGroupNames>,
                  public DeviceOperationRegistry<ParityGroup> {
public:
    ParityGroup(const unsigned char& number, const DriveNumberList& drives);
    ~ParityGroup() override;
};

} // namespace Schema

#endif
