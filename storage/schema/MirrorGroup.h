/*
 * Binds the DriveGroup template to mirror groups. MirrorGroupNames supplies the type value, number
 * attribute name and separator as compile-time constants, and the class adds its own operation
 * registry.
 */
#ifndef VEK_STORAGE_SCHEMA_MIRRORGROUP_H
#define VEK_STORAGE_SCHEMA_MIRRORGROUP_H

// A mirror group of drives inside one logical drive.

#include "storage/schema/DriveGroup.h"

namespace Schema {

VEK_SCHEMA_VISITOR(MirrorGroup)

struct MirrorGroupNames {
    static constexpr const char* TYPE_VALUE = Interface::StorageMod::MirrorGroup::ATTR_VALUE_TYPE_MIRROR_GROUP;
    static constexpr const char* NUMBER_NAME = Interface::StorageMod::MirrorGroup::ATTR_NAME_MIRROR_GROUP_NUMBER;
    // Differs from the ",PG:" of parity groups, which keeps the two kinds apart.
    static constexpr const char* SEPARATOR = ",MG:";
};

class MirrorGroup : public DriveGroup<MirrorGroup, VisitorMirrorGroup, MirrorGroupNames>,
                  public DeviceOperationRegistry<MirrorGroup> {
public:
    MirrorGroup(const unsigned char& number, const DriveNumberList& drives);
    ~MirrorGroup() override;
};

} // namespace Schema

#endif
