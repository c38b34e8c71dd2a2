#include "config/settings/WriteSetHBAMode.h"

#include <cstdlib>
#include <map>

#include "command/DeviceCommandReturn.h"
#include "config/settings/ControllerParameterBlock.h"
#include "config/settings/ControllerSettingNames.h"
#include "config/settings/ParameterCapabilities.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
using namespace ParameterCapabilities;

const unsigned char kHbaBit = 0x08;
const unsigned char kHbaAndMixedBits = 0x0C;

// The lowest firmware version of a family that allows HBA mode; 0 is none.
float minimumFirmware(const std::string& family) {
    const std::map<std::string, float> minimum = {{AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX, 4.86f}};
    const auto row = minimum.find(family);
    return row == minimum.end() ? 0.0f : row->second;
}

class WriteSetHBAModeFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        if (!device->hasAttributeAndIs(AC::ATTR_NAME_HBA_MODE_SUPPORTED, AC::ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE)) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
            verdict.Comment("The controller is reporting it does not support HBA mode - (pIDControllerBuffer->dwYetMoreControllerFlags & BIT25)");
            verdict.Advice("Upgrade the controller and/or FW");
            return verdict;
        }
        FilterOFAStatus activation(1);
        verdict = activation.apply(device);
        if (!verdict)
            return verdict;
        if (device->hasAttributeAndIs(AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED, AC::ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE)) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
            verdict.Comment("The controller is reporting it supports Mixed mode\n");
            verdict.Advice("Use the WriteSetPortMode operation.");
            return verdict;
        }
        const std::string family = device->getValueFor(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY);
        static const char* const families[] = {
            AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MILTROVA, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH,
            AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN,   AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SORVANI,
            AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OEM1,     AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX};
        bool known = false;
        for (const char* f : families)
            known = known || (device->hasAttribute(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY) && family == f);
        if (!known) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
            verdict.Comment("The operation is only supported on ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY: OMBRIX and newer");
            return verdict;
        }
        if (family == AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX) {
            const float minimum = minimumFirmware(family);
            // Compared as single-precision numbers: 4.100 reads as 4.1.
            const float version = device->hasAttribute(AC::ATTR_NAME_FIRMWARE_VERSION)
                                      ? static_cast<float>(std::strtod(device->getValueFor(AC::ATTR_NAME_FIRMWARE_VERSION).c_str(), nullptr))
                                      : 0.0f;
            if (version < minimum && minimum != 0.0f) {
                verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
                verdict.Comment("This Ombrix controller does not support HBA mode");
                verdict.Advice("Upgrade the FW to 4.86 or later");
                return verdict;
            }
        }
        if (device->hasAttributeAndIs(AC::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET,
                                      AC::ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE)) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT;
            verdict.Comment("Encryption is configured on the controller");
            verdict.Advice("Clear Encryption Configuration");
            return verdict;
        }
        if (device->hasAttribute(AC::ATTR_NAME_LOGICAL_DRIVE_COUNT) && device->getValueFor(AC::ATTR_NAME_LOGICAL_DRIVE_COUNT) != "0") {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_HAS_LOGICAL_VOLUMES;
            verdict.Comment("There are existing logical volumes on the controller");
            verdict.Advice("Delete all arrays and volumes prior to switching to HBA mode");
        }
        return verdict;
    }
};

} // namespace

WriteSetHBAMode::WriteSetHBAMode() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetHBAMode::~WriteSetHBAMode() {}

std::string WriteSetHBAMode::nameImpl() const { return CAC::OPERATION_WRITE_SET_HBA_MODE; }

unsigned int WriteSetHBAMode::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetHBAMode::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetHBAModeFilter());
}

Common::shared_ptr<Core::Capability> WriteSetHBAMode::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    CapabilityPtr root(new Core::Capability());
    if (!device.get() || !device->hasAttributeAndIs(AC::ATTR_NAME_HBA_MODE_SUPPORTED, AC::ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE))
        return root;
    const bool hba = device->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA);
    root->Subscribe(switchClass(CAC::ATTR_NAME_HBA_MODE, {CAC::ATTR_VALUE_HBA_MODE_ENABLE, false},
                                {CAC::ATTR_VALUE_HBA_MODE_DISABLE, true}, hba ? CAC::ATTR_VALUE_HBA_MODE_ENABLE : ""));
    return root;
}

Core::OperationReturn WriteSetHBAMode::visit(Schema::ArrayController& controller) { return visitBMICDevice(controller); }

Core::OperationReturn WriteSetHBAMode::visitBMICDevice(BMICDevice& device) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    Schema::ArrayController* controller = dynamic_cast<Schema::ArrayController*>(&device);
    const unsigned char mask =
        controller != nullptr && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_KOR_HBA_MODE_SUPPORTED) ? kHbaBit : kHbaAndMixedBits;
    const bool present = hasArgument(CAC::ATTR_NAME_HBA_MODE);
    const std::string text = getArgValue(CAC::ATTR_NAME_HBA_MODE);
    ControllerParameters::Modify(device, [&](ControllerParameters::Block& block, Core::OperationReturn& r) {
        if (!present)
            return false;
        if (text != CAC::ATTR_VALUE_HBA_MODE_ENABLE && text != CAC::ATTR_VALUE_HBA_MODE_DISABLE) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, "ATTR_NAME_HBA_MODE", r);
            return false;
        }
        ControllerParameters::setBits(block, ControllerParameters::Layout::bNVRAMFlags, mask, text == CAC::ATTR_VALUE_HBA_MODE_ENABLE);
        return true;
    }, ret);
    return ret;
}

} // namespace Operations
