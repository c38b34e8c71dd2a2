#include "cli/commands/ArrayCommandHelpers.h"

#include <cstdlib>

#include "cli/facade/CMFacade.h"
#include "cli/helpers/DriveCheckMessages.h"
#include "cli/language/CLIHelpers.h"
#include "cli/strings/SizeConvert.h"
#include "core/CapabilityFinder.h"
#include "foundation/Conversion.h"

namespace ArrayCommand {

Common::shared_ptr<Core::Capability> capabilityClass(const Common::shared_ptr<Core::Capability>& root, const char* name) {
    if (!root.get())
        return root;
    Core::CapabilityFinder finder(root);
    finder.Add(Core::Attribute("ATTR_NAME_ATTRIBUTE_NAME", Core::AttributeValue(name)));
    return finder.find();
}

unsigned int cardinality(const Common::shared_ptr<Core::Capability>& node, const char* name) {
    unsigned int value = 0;
    Conversion::toNumber<unsigned int>(value, node->getValueFor(name));
    return value;
}

void offeredDrives(const Common::shared_ptr<Core::Capability>& driveType, std::vector<std::string>& ids, int& minimum) {
    for (Core::Capability::ChildIterator c = driveType->beginChild(); c != driveType->endChild(); ++c) {
        if ((*c)->hasAttribute("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM"))
            minimum = static_cast<int>(std::strtol((*c)->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM").c_str(), nullptr, 10));
        for (Core::Capability::ChildIterator d = (*c)->beginChild(); d != (*c)->endChild(); ++d)
            if ((*d)->hasAttribute("ATTR_NAME_UNIQUE_ID"))
                ids.push_back((*d)->getValueFor("ATTR_NAME_UNIQUE_ID"));
    }
}

bool confirmed(const std::string& question) {
    std::string answer;
    return CLI_HELPERS::userResponse(question, false, true, answer);
}

bool bootTargetConfirmed(const Common::shared_ptr<Core::Device>& drive, bool& exposed, bool& sed) {
    const bool visible = drive->hasAttributeAndIs("ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE");
    exposed = exposed || visible;
    sed = sed || drive->hasAttributeAndIsTrue("ATTR_NAME_DRIVE_FEATURE_SED");
    return !visible || !drive->hasAttributeAndIs("ATTR_NAME_BOOT_TARGET", "ATTR_VALUE_BOOT_TARGET_TRUE") ||
           confirmed(CMFacade::deviceName(drive, 0) +
                     " This drive is visible to the OS and has been set as a boot target. This may result in data might be "
                     "lost. Continue? (y/n)");
}

bool exposedAndSedConfirmed(bool exposed, bool sed) {
    if (exposed && !confirmed("One or more selected drives are currently exposed to the OS. This action will cause the "
                              "physical drive(s) to be removed from the operating system. Continue? (y/n)"))
        return false;
    return !sed || confirmed(DriveCheckMessages::kSedQuestion);
}

void setArgument(Core::DeviceOperation& operation, const char* name, const std::string& value) {
    operation.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                          Core::DeviceOperation::NamedValue(name, Core::AttributeValue(value))));
}

double sizeMB(const Common::shared_ptr<Core::Device>& drive) {
    return Conversion::SizeConvert::blocksToMB(Common::toQWord(drive->getValueFor("ATTR_NAME_TOTAL_BLOCKS")));
}

} // namespace ArrayCommand
