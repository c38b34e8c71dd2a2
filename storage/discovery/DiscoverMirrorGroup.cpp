#include "storage/discovery/DiscoverMirrorGroup.h"

#include <deque>
#include <vector>

#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/discovery/DrivePairTable.h"
#include "storage/schema/MirrorGroup.h"

namespace Operations {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
const unsigned int kMirrorSets = 96;

void publishGroups(Schema::LogicalDrive& logicalDrive, const std::vector<Schema::DriveNumberList>& groups) {
    for (std::size_t g = 0; g < groups.size(); ++g)
        Discovery::handOver(logicalDrive, new Schema::MirrorGroup(static_cast<unsigned char>(g), groups[g]));
}

bool contains(const Schema::DriveNumberList& list, unsigned short n) {
    for (Schema::DriveNumberList::const_iterator i = list.begin(); i != list.end(); ++i)
        if (*i == n)
            return true;
    return false;
}

} // namespace

DiscoverMirrorGroup::DiscoverMirrorGroup() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

DiscoverMirrorGroup::~DiscoverMirrorGroup() {}

std::string DiscoverMirrorGroup::nameImpl() const { return LD::OPERATION_DISCOVER_MIRROR_GROUPS; }

unsigned int DiscoverMirrorGroup::eTypeImpl() const { return TYPE_DISCOVER; }

Core::OperationReturn DiscoverMirrorGroup::visit(Schema::LogicalDrive& logicalDrive) {
    const Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    const bool pairs = Discovery::raidIsOneOf(logicalDrive, {LD::ATTR_VALUE_RAID_1, LD::ATTR_VALUE_RAID_10});
    const bool triple = Discovery::raidIsOneOf(logicalDrive, {LD::ATTR_VALUE_RAID_1ZUR, LD::ATTR_VALUE_RAID_10ZUR});
    Discovery::DrivePairTable table;
    if ((!pairs && !triple) || !Discovery::readDrivePairTable(logicalDrive, table))
        return result;
    if (pairs) {
        std::vector<Schema::DriveNumberList> groups(2);
        for (unsigned int i = 0; i < table.data.size(); ++i) {
            if (!table.data.isSet(i) || contains(groups[1], static_cast<unsigned short>(i)))
                continue;
            groups[0].push_back(static_cast<unsigned short>(i));
            groups[1].push_back(table.entries[i]);
        }
        publishGroups(logicalDrive, groups);
        return result;
    }
    std::vector<std::deque<unsigned short> > sets(kMirrorSets);
    unsigned int count = 0;
    for (unsigned int i = 0; i < table.data.size(); ++i) {
        if (!table.data.isSet(i))
            continue;
        if (table.entries[i] >= kMirrorSets)
            return result;
        sets[table.entries[i]].push_back(static_cast<unsigned short>(i));
        ++count;
    }
    if (count % 3 != 0)
        return result;
    // Each set gives its lowest drive to group 2, the next to 1, the third to 0.
    std::vector<Schema::DriveNumberList> groups(3);
    for (unsigned int k = 0; k < count / 3; ++k) {
        for (int g = 2; g >= 0; --g) {
            if (sets[k].empty())
                return result;
            groups[static_cast<std::size_t>(g)].push_back(sets[k].front());
            sets[k].pop_front();
        }
    }
    publishGroups(logicalDrive, groups);
    return result;
}

} // namespace Operations
