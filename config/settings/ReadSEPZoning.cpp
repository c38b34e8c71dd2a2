#include "config/settings/ReadSEPZoning.h"

#include "command/DeviceCommandReturn.h"
#include "command/EnclosureCommands.h"
#include "config/settings/SEPModes.h"
#include "config/settings/SEPSettingNames.h"

namespace Operations {

namespace {

namespace CS = Interface::ConfigMod::SEP;

// Zoning is the stored mode 2 while mode 0 is in effect.
const unsigned char kZonedStored = 2;
const unsigned char kZonedCurrent = 0;

class ReadSEPZoningFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        return SEPModes::filter(device, &Schema::SEP::SupportSEPZoning);
    }
};

} // namespace

ReadSEPZoning::ReadSEPZoning() : Core::DeviceOperation(TYPE_MODIFIER_NONE) {}

ReadSEPZoning::~ReadSEPZoning() {}

std::string ReadSEPZoning::nameImpl() const { return CS::OPERATION_READ_SEP_ZONING; }

unsigned int ReadSEPZoning::eTypeImpl() const { return TYPE_READ; }

Common::shared_ptr<Core::Filter> ReadSEPZoning::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new ReadSEPZoningFilter());
}

Core::OperationReturn ReadSEPZoning::visit(Schema::SEP& sep) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    _SEP_ZONING_BUFFER buffer = {};
    ::ReadSEPZoning read(buffer);
    if (!DeviceCommandReturn::executeCommand(read, sep, result) || !result)
        return result;
    const bool zoned = buffer.bNVRAMConfigurationMode == kZonedStored && buffer.bCurrentConfigurationMode == kZonedCurrent;
    sep.Receive(Core::Attribute(CS::ATTR_NAME_ENABLE_SEP_ZONING,
                                Core::AttributeValue(std::string(zoned ? CS::ATTR_VALUE_ENABLE_SEP_ZONING_TRUE
                                                                       : CS::ATTR_VALUE_ENABLE_SEP_ZONING_FALSE))));
    return result;
}

} // namespace Operations
