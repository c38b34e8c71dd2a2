// Narrowing the target list to the unassigned physical drives that offer a
// choice of an operation or report a support value.

#include "cli/helpers/StorageUTILS.h"

#include "cli/facade/CapabilityLookup.h"
#include "cli/facade/FacadeNames.h"

namespace N = FacadeNames;

namespace {

bool isUnassignedDrive(const Common::shared_ptr<Core::Device>& device) {
    return device->hasAttributeAndIs(N::ATTR_NAME_TYPE, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) &&
           device->hasAttributeAndIs(N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
}

// Keeps the unassigned physical drives of the list that the test accepts.
template <typename Keep>
void keepDrives(StorageUTILS::TargetList& targets, Keep keep) {
    StorageUTILS::TargetList kept;
    for (const StorageUTILS::Target& target : targets)
        if (isUnassignedDrive(target.first) && keep(target.first))
            kept.push_back(StorageUTILS::Target(target.first, false));
    targets = kept;
}

} // namespace

void StorageUTILS::FilterTargetListByAttr(const std::string& name, const std::string& operation,
                                          const std::string& word) {
    const std::string value = CMFacade::toConfigMod(name, word);
    keepDrives(m_targetList, [&](const Common::shared_ptr<Core::Device>& drive) {
        if (!drive->hasOperation(operation))
            return false;
        const Common::shared_ptr<Core::Capability> node =
            CapabilityLookup::classNamed(drive->getOperation(operation)->getCapabilityPtr(drive), name);
        return m_facade.hasCapOption2(node, name, value).get() != nullptr;
    });
}

void StorageUTILS::FilterTargetListBySupport(const std::string& name, const std::string& value) {
    keepDrives(m_targetList, [&](const Common::shared_ptr<Core::Device>& drive) { return drive->hasAttributeAndIs(name, value); });
}
