#include "cli/helpers/DriveOffer.h"

#include "cli/strings/CLIStringMapper.h"
#include "cli/facade/FacadeNames.h"
#include "core/CapabilityFinder.h"
#include "foundation/Conversion.h"

namespace N = FacadeNames;

DriveOffer::DriveOffer(CMFacade& facade, CMFacade::DevicePtr controller, CMFacade::OperationPtr operation,
                       const std::string& interface)
    : text("\n\"drives\" Available options are:\n") {
    CMFacade::CapabilityPtr root = operation->getCapabilityPtr(controller);
    CMFacade::CapabilityPtr groups;
    if (root)
        groups = Core::CapabilityFinder(root).find();
    if (!groups)
        return;
    for (Core::Capability::ChildIterator group = groups->beginChild(); group != groups->endChild(); ++group) {
        const std::string groupInterface = (*group)->getValueFor(N::ATTR_NAME_INTERFACE);
        if (!interface.empty() && interface != "?" && interface != groupInterface)
            continue;
        text += "\n" + defaultStringMapper->LoadStr(groupInterface) + "\n";
        for (Core::Capability::ChildIterator node = (*group)->beginChild(); node != (*group)->endChild(); ++node) {
            text += facade.pdCapOptions(controller, *node);
            ++lists;
            if (!(*node)->hasAttribute(Interface::ZELTMod::Capability::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM))
                continue;
            maximumText = (*node)->getValueFor(Interface::ZELTMod::Capability::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM);
            maximum = Conversion::toNumber<int>(maximumText);
        }
    }
}
