#include "cli/commands/ArrayCommandHelpers.h"

#include <cstdlib>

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

void setArgument(Core::DeviceOperation& operation, const char* name, const std::string& value) {
    operation.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                          Core::DeviceOperation::NamedValue(name, Core::AttributeValue(value))));
}

double sizeMB(const Common::shared_ptr<Core::Device>& drive) {
    return Conversion::SizeConvert::blocksToMB(Common::toQWord(drive->getValueFor("ATTR_NAME_TOTAL_BLOCKS")));
}

} // namespace ArrayCommand
