// "modify arrayaccelerator=" (or "caching="): the controller caching of
// each selected logical drive, after the question for the last cached
// drive of a controller without caching volumes.

#include "cli/commands/StorageCLI.h"

#include <cstdlib>

#include "cli/facade/FacadeNames.h"
#include "cli/operations/OperationNames.h"
#include "cli/show/ShowNames.h"

namespace N = FacadeNames;

void StorageCLI::ExecuteModifyCaching(bool forced) {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    std::string value = CLI_HELPERS::popValue(parameters, "arrayaccelerator", "");
    if (value.empty())
        value = CLI_HELPERS::popValue(parameters, "caching", "");
    bool failed = false;
    m_storUtils->targetCheck(failed, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "The specified target must be a logicaldrive.");
    m_storUtils->extraneousCheck(failed);
    if (failed)
        return;
    StorageUTILS::TargetList& targets = m_storUtils->m_targetList;
    const Common::shared_ptr<Core::Device> controller = CMFacade::controller(targets[0].first);
    unsigned int cached = 0;
    for (const Common::shared_ptr<Core::Device>& drive :
         StorageUTILS::FindBelow(controller, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE))
        if (!drive->hasAttributeAndIs(N::ATTR_NAME_CACHING_ASSOCIATION, "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN") &&
            drive->hasAttributeAndIs(N::ATTR_NAME_ARRAY_ACCELERATOR, N::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED))
            ++cached;
    // Without a cached drive left the controller gives the whole cache to reads.
    if (cached == targets.size() && value == "disable" &&
        std::atoi(controller->getValueFor(ShowNames::ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT).c_str()) == 0)
        m_storUtils->forcedCheck(failed, forced,
                                 "If no logical drives are enabled for caching, the cache ratio will be set to 100% "
                                 "Read/0% Write. Continue? (y/n)");
    if (failed)
        return;
    for (StorageUTILS::Target& target : targets) {
        m_storUtils->ChangeArrayAccel(target.first, value);
        target.first->Refresh();
    }
}
