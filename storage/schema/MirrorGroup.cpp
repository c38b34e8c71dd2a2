/*
 * Passes the number and drives unchanged to DriveGroup, where the group's behaviour comes from.
 */
#include "storage/schema/MirrorGroup.h"

namespace Schema {

MirrorGroup::MirrorGroup(const unsigned char& number, const DriveNumberList& drives)
    : DriveGroup<MirrorGroup, VisitorMirrorGroup, MirrorGroupNames>(number, drives) {}

MirrorGroup::~MirrorGroup() {}

} // namespace Schema
