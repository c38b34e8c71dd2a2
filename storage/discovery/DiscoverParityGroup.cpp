#include "storage/discovery/DiscoverParityGroup.h"

#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/discovery/DrivePairTable.h"
#include "storage/schema/ParityGroup.h"

namespace Operations {

namespace {
namespace LD = Interface::StorageMod::LogicalDrive;
typedef Common::map<unsigned char, Schema::DriveNumberList> GroupMap;

void add(GroupMap& groups, unsigned char group, unsigned short drive) {
    GroupMap::iterator g = groups.find(group);
    if (g == groups.end())
        g = groups.insert(GroupMap::value_type(group, Schema::DriveNumberList())).first;
    g->second.push_back(drive);
}
} // namespace

DiscoverParityGroup::DiscoverParityGroup() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

DiscoverParityGroup::~DiscoverParityGroup() {}

std::string DiscoverParityGroup::nameImpl() const { return LD::OPERATION_DISCOVER_PARITY_GROUPS; }

unsigned int DiscoverParityGroup::eTypeImpl() const { return TYPE_DISCOVER; }

Common::shared_ptr<Core::Filter> DiscoverParityGroup::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new Discovery::StandardDiscoveryFilter());
}

Core::OperationReturn DiscoverParityGroup::visit(Schema::LogicalDrive& logicalDrive) {
    const Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    const bool pairs = Discovery::raidIsOneOf(logicalDrive, {LD::ATTR_VALUE_RAID_10});
    const bool numbered =
        Discovery::raidIsOneOf(logicalDrive, {LD::ATTR_VALUE_RAID_50, LD::ATTR_VALUE_RAID_60, LD::ATTR_VALUE_RAID_10ZUR});
    Discovery::DrivePairTable table;
    if ((!pairs && !numbered) || !Discovery::readDrivePairTable(logicalDrive, table))
        return result;
    GroupMap groups;
    if (pairs) {
        PhysicalDriveMap ungrouped = table.data;
        unsigned char k = 0;
        for (unsigned int i = 0; i < table.data.size(); ++i) {
            if (!ungrouped.isSet(i))
                continue;
            const unsigned short partner = table.entries[i];
            add(groups, k, static_cast<unsigned short>(i));
            add(groups, k, partner);
            ungrouped.clear(i);
            if (partner < ungrouped.size())
                ungrouped.clear(partner);
            ++k;
        }
    } else {
        for (unsigned int i = 0; i < table.data.size(); ++i)
            if (table.data.isSet(i))
                add(groups, static_cast<unsigned char>(table.entries[i] & 0xFF), static_cast<unsigned short>(i));
    }
    for (GroupMap::iterator g = groups.begin(); g != groups.end(); ++g)
        Discovery::handOver(logicalDrive, new Schema::ParityGroup(g->first, g->second));
    return result;
}

} // namespace Operations
