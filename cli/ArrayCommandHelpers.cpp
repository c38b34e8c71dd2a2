#include "cli/ArrayCommandHelpers.h"

#include "cli/SizeConvert.h"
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

double sizeMB(const Common::shared_ptr<Core::Device>& drive) {
    return Conversion::SizeConvert::blocksToMB(Common::toQWord(drive->getValueFor("ATTR_NAME_TOTAL_BLOCKS")));
}

} // namespace ArrayCommand
