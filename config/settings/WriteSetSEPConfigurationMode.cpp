/*
 * Offers an enclosure processor's configuration modes and sends the chosen one as a single byte.
 * The SEPModes table serves both directions: getCapabilityPtr walks it to list the argument texts,
 * and visit looks the argument up in it to find the byte to write. Availability is decided by the
 * filter function that SEPModes provides, given the support query that fits this operation.
 */
#include "config/settings/WriteSetSEPConfigurationMode.h"

#include "command/DeviceCommandReturn.h"
#include "command/EnclosureCommands.h"
#include "config/settings/SEPModes.h"
#include "config/settings/SEPSettingNames.h"
#include "storage/operations/root/ArgumentCapability.h"

namespace Operations {

namespace {

namespace CS = Interface::ConfigMod::SEP;
namespace SM = Interface::StorageMod::SEP;
namespace Status = Interface::ZELTMod::OperationReturn;

class WriteSetSEPConfigurationModeFilter : public Core::Filter {
protected:
    // The member pointer selects the question put to the SEP, here static zoning modes, which lets
    // the zoning operation reuse the same filter function with another query.
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        return SEPModes::filter(device, &Schema::SEP::SupportsStaticZoningModes);
    }
};

} // namespace

WriteSetSEPConfigurationMode::WriteSetSEPConfigurationMode() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetSEPConfigurationMode::~WriteSetSEPConfigurationMode() {}

std::string WriteSetSEPConfigurationMode::nameImpl() const { return CS::OPERATION_WRITE_SET_SEP_CONFIGURATION_MODE; }

unsigned int WriteSetSEPConfigurationMode::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetSEPConfigurationMode::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetSEPConfigurationModeFilter());
}

// A null device, or one without a stored mode, is treated as holding mode 0. The default mark goes
// by the byte and the current mark by the stored text, so a device that stores another mode shows
// the two marks on different rows.
Common::shared_ptr<Core::Capability> WriteSetSEPConfigurationMode::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    // The stored mode is current; the mode in effect plays no part.
    const std::string current = device.get() && device->hasAttribute(SM::ATTR_NAME_NVRAM_CONFIGURATION_MODE)
                                    ? device->getValueFor(SM::ATTR_NAME_NVRAM_CONFIGURATION_MODE)
                                    : std::string(SM::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_0);
    Common::shared_ptr<Core::Capability> mode = stringArgumentClass(CS::ATTR_NAME_CONFIGURATION_MODE);
    for (const SEPModes::Mode& m : SEPModes::kModes)
        offerValue(*mode, m.argument, m.byte == 0, current == m.nvram);
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(mode);
    return root;
}

Core::OperationReturn WriteSetSEPConfigurationMode::visit(Schema::SEP& sep) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    // A missing argument is refused before the command is built, so nothing reaches the processor.
    if (!hasArgument(CS::ATTR_NAME_CONFIGURATION_MODE)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CS::ATTR_NAME_CONFIGURATION_MODE, result);
        return result;
    }
    // Any text but the eight modes is sent as mode 0.
    const SEPModes::Mode* mode = SEPModes::byArgument(getArgValue(CS::ATTR_NAME_CONFIGURATION_MODE));
    ::WriteSEPConfigurationMode write(mode != nullptr ? mode->byte : static_cast<unsigned char>(0));
    DeviceCommandReturn::executeCommand(write, sep, result);
    return result;
}

} // namespace Operations
