#include "flash/WriteResetSEP.h"

#include "command/DeviceCommandReturn.h"
#include "command/FirmwareCommands.h"
#include "core/Filter.h"
#include "flash/EnclosureFlashChecks.h"
#include "flash/FlashModNames.h"
#include "flash/WriteFlashSEPFirmware.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Common::shared_ptr<Core::Device> DevicePtr;

const char* const NAME = AC::ATTR_NAME_CONTROLLER_NAME;
const char* const FAMILY = AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY;

const ControllerFirmwareRule kResetFirmwareRules[] = {
    {NAME, AC::ATTR_VALUE_CONTROLLER_NAME_MDL008, 1.94f},
    {NAME, AC::ATTR_VALUE_CONTROLLER_NAME_MDL025, 1.72f},
    {NAME, AC::ATTR_VALUE_CONTROLLER_NAME_MDL028, 1.94f},
    {NAME, AC::ATTR_VALUE_CONTROLLER_NAME_MDL030, 1.94f},
    {NAME, AC::ATTR_VALUE_CONTROLLER_NAME_MDL042, 1.94f},
    {NAME, AC::ATTR_VALUE_CONTROLLER_NAME_MDL015, 1.94f},
    {NAME, AC::ATTR_VALUE_CONTROLLER_NAME_MDL047, 1.54f},
    {NAME, AC::ATTR_VALUE_CONTROLLER_NAME_MDL044, 1.54f},
    {NAME, AC::ATTR_VALUE_CONTROLLER_NAME_MDL043, 1.54f},
    {NAME, AC::ATTR_VALUE_CONTROLLER_NAME_MDL046, 1.54f},
    {NAME, AC::ATTR_VALUE_CONTROLLER_NAME_MDL045, 2.49f},
    {NAME, AC::ATTR_VALUE_CONTROLLER_NAME_MDL018, 1.54f},
    {NAME, AC::ATTR_VALUE_CONTROLLER_NAME_MDL010, 1.54f},
    {FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZJM_QUELLOR, 1.54f},
    {FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX, 0.02f},
    {FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MILTROVA, 0.01f},
    {FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH, kAnyControllerFirmware},
    {FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN, kAnyControllerFirmware},
    {FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OEM1, kAnyControllerFirmware},
    {FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SORVANI, kAnyControllerFirmware},
};

class WriteResetSEPFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict;
        const DevicePtr system = storageSystemFinder(device);
        const bool adapter = isAdapterSystem(system);
        if (system) {
            // Above an adapter the activation test finds no controller and passes.
            FilterOFAStatus activation(1);
            FilterControllerStatus status;
            verdict = adapter ? activation.apply(system) : chainFilters({&activation, &status}, system);
            if (!verdict)
                return verdict;
        }
        if (!device->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                       Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP))
            return verdict;
        if (!WriteFlashSEPFirmware::checkIsSEPModelRegisteredForFlashing(device) ||
            !WriteFlashSEPFirmware::checkIsSEPModelResetable(device))
            verdict = Interface::FlashMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_SEP_CANNOT_BE_RESET;
        if (adapter || !verdict)
            return verdict;
        judgeControllerFirmware(system, kResetFirmwareRules, sizeof kResetFirmwareRules / sizeof kResetFirmwareRules[0],
                                verdict);
        return verdict;
    }
};

} // namespace

WriteResetSEP::WriteResetSEP() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteResetSEP::~WriteResetSEP() {}

std::string WriteResetSEP::nameImpl() const { return Interface::FlashMod::SEP::OPERATION_WRITE_RESET_SEP; }

unsigned int WriteResetSEP::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteResetSEP::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteResetSEPFilter());
}

Core::OperationReturn WriteResetSEP::visit(Schema::SEP& sep) {
    const DevicePtr system = storageSystemFinder(sep.getDevicePtr());
    if (!isArrayControllerSystem(system) && !isAdapterSystem(system))
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    const unsigned int unusedTransferSize = 4096;
    FlashSESFirmware reset(FlashSESFirmware::ACTIVATE_DEFERRED, nullptr, 0, unusedTransferSize, 0);
    DeviceCommandReturn::executeCommand(reset, static_cast<ConcreteSCSIDevice&>(sep), result);
    return result;
}

} // namespace Operations
