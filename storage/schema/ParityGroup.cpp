/*
 * Passes the number and drives unchanged to DriveGroup, where the group's behaviour comes from.
 */
#include "storage/schema/ParityGroup.h"

namespace Schema {

ParityGroup::ParityGroup(const unsigned char& number, const DriveNumberList& drives)
    : DriveGroup<ParityGroup, VisitorParityGroup, ParityGroupNames>(number, drives) {}

ParityGroup::~ParityGroup() {}

} // namespace Schema
