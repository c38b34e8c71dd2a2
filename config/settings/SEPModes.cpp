#include "config/settings/SEPModes.h"

#include "config/settings/SEPSettingNames.h"

namespace Operations {
namespace SEPModes {

namespace SM = Interface::StorageMod::SEP;
namespace CS = Interface::ConfigMod::SEP;

Core::FilterReturn filter(Common::shared_ptr<Core::Device> device, SupportTest test) {
    Core::FilterReturn verdict;
    if (device.get() && !device->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, SM::ATTR_VALUE_TYPE_SEP))
        return verdict;
    const Schema::SEP* sep = dynamic_cast<const Schema::SEP*>(device.get());
    if (sep == nullptr || !(sep->*test)())
        verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
    return verdict;
}

const Mode kModes[8] = {
    {0, CS::ATTR_VALUE_CONFIGURATION_MODE_0, SM::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_0, SM::ATTR_VALUE_CURRENT_CONFIGURATION_MODE_0},
    {1, CS::ATTR_VALUE_CONFIGURATION_MODE_1, SM::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_1, SM::ATTR_VALUE_CURRENT_CONFIGURATION_MODE_1},
    {2, CS::ATTR_VALUE_CONFIGURATION_MODE_2, SM::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_2, SM::ATTR_VALUE_CURRENT_CONFIGURATION_MODE_2},
    {3, CS::ATTR_VALUE_CONFIGURATION_MODE_3, SM::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_3, SM::ATTR_VALUE_CURRENT_CONFIGURATION_MODE_3},
    {4, CS::ATTR_VALUE_CONFIGURATION_MODE_4, SM::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_4, SM::ATTR_VALUE_CURRENT_CONFIGURATION_MODE_4},
    {5, CS::ATTR_VALUE_CONFIGURATION_MODE_5, SM::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_5, SM::ATTR_VALUE_CURRENT_CONFIGURATION_MODE_5},
    {6, CS::ATTR_VALUE_CONFIGURATION_MODE_6, SM::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_6, SM::ATTR_VALUE_CURRENT_CONFIGURATION_MODE_6},
    {7, CS::ATTR_VALUE_CONFIGURATION_MODE_7, SM::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_7, SM::ATTR_VALUE_CURRENT_CONFIGURATION_MODE_7},
};

const Mode* byByte(unsigned char byte) {
    for (const Mode& m : kModes)
        if (m.byte == byte)
            return &m;
    return nullptr;
}

const Mode* byArgument(const std::string& text) {
    for (const Mode& m : kModes)
        if (text == m.argument)
            return &m;
    return nullptr;
}

} // namespace SEPModes
} // namespace Operations
