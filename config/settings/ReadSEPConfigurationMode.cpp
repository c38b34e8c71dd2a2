#include "config/settings/ReadSEPConfigurationMode.h"

#include "command/DeviceCommandReturn.h"
#include "command/EnclosureCommands.h"
#include "config/settings/SEPModes.h"
#include "config/settings/SEPSettingNames.h"

namespace Operations {

namespace {

namespace SM = Interface::StorageMod::SEP;

class ReadSEPConfigurationModeFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        return SEPModes::filter(device, &Schema::SEP::SupportsStaticZoningModes);
    }
};

// A byte without a mode publishes nothing: the attribute keeps its value.
void publishMode(Schema::SEP& sep, const char* name, unsigned char byte, const char* SEPModes::Mode::*text) {
    const SEPModes::Mode* mode = SEPModes::byByte(byte);
    if (mode != nullptr)
        sep.Receive(Core::Attribute(name, Core::AttributeValue(std::string(mode->*text))));
}

} // namespace

ReadSEPConfigurationMode::ReadSEPConfigurationMode() : Core::DeviceOperation(TYPE_MODIFIER_NONE) {}

ReadSEPConfigurationMode::~ReadSEPConfigurationMode() {}

std::string ReadSEPConfigurationMode::nameImpl() const {
    return Interface::ConfigMod::SEP::OPERATION_READ_SEP_CONFIGURATION_MODE;
}

unsigned int ReadSEPConfigurationMode::eTypeImpl() const { return TYPE_READ; }

Common::shared_ptr<Core::Filter> ReadSEPConfigurationMode::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new ReadSEPConfigurationModeFilter());
}

Core::OperationReturn ReadSEPConfigurationMode::visit(Schema::SEP& sep) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    _SEP_CONFIGURATION_MODE_BUFFER buffer = {};
    ::ReadSEPConfigurationMode read(buffer);
    if (!DeviceCommandReturn::executeCommand(read, sep, result) || !result)
        return result;
    publishMode(sep, SM::ATTR_NAME_NVRAM_CONFIGURATION_MODE, buffer.bNVRAMConfigurationMode, &SEPModes::Mode::nvram);
    publishMode(sep, SM::ATTR_NAME_CURRENT_CONFIGURATION_MODE, buffer.bCurrentConfigurationMode, &SEPModes::Mode::current);
    return result;
}

} // namespace Operations
