// The identify LEDs of a device's drives and the label of a logical drive,
// as the modify command sets them.

#include "cli/helpers/StorageUTILS.h"

#include "cli/console/CError.h"
#include "cli/facade/CapabilityLookup.h"
#include "config/ConfigModNames.h"
#include "storage/registration/StorageModOperationNames.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
typedef Common::pair<std::string, std::string> Pair;

const char kDefaultDuration[] = "3600";

} // namespace

// Performs the blink operation with an interval that also encodes the off state. Returns without
// performing anything when offeredOperation gives no operation for the device.
void StorageUTILS::BlinkDevice(const Common::shared_ptr<Core::Device>& device, bool on, const std::string& duration) {
    // Every device kind names its blink operation with this one text.
    const char* operation = AC::OPERATION_WRITE_DEVICE_BLINK;
    Common::shared_ptr<Core::DeviceOperation> op = offeredOperation(device, operation);
    if (!op.get())
        return;
    // Switching off sends "0" whatever duration was passed. Switching on with an empty duration
    // sends "3600", and with "60" it sends "60".
    const std::string interval = !on ? std::string("0") : duration.empty() ? std::string(kDefaultDuration) : duration;
    CMFacade::ParameterPairs arguments;
    arguments.push_back(Pair(AC::ATTR_NAME_BLINK_INTERVAL, interval));
    arguments.push_back(Pair(AC::ATTR_NAME_CONCATENATE, AC::ATTR_VALUE_CONCATENATE_TRUE));
    arguments.push_back(Pair(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID,
                             device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID)));
    performWith(device, op, arguments);
}

// Sends the label to the logical drive after comparing its length with the offered maximum. An
// empty label skips the comparison and is sent too.
void StorageUTILS::SetLDLabel(const Common::shared_ptr<Core::Device>& logicalDrive, const std::string& label) {
    const char* operation = Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_SET_LOGICAL_DRIVE_NAME;
    Common::shared_ptr<Core::DeviceOperation> op = offeredOperation(logicalDrive, operation);
    if (!op.get())
        return;
    if (!label.empty()) {
        const Common::shared_ptr<Core::Capability> node =
            CapabilityLookup::classNamed(op->getCapabilityPtr(logicalDrive), LD::ATTR_NAME_LOGICAL_DRIVE_NAME);
        // A "-" maximum wraps to a huge one; no digits give 0.
        if (node.get() &&
            label.size() > Common::toQWord(node->getValueFor(Interface::ZELTMod::Capability::ATTR_NAME_MAXIMUM_VALUE)))
            m_printer.print_ln("Warning: The logicaldrivelabel specified has been truncated. Use the \"modify "
                               "logicaldrivelabel\" command to modify it.");
    }
    performWith(logicalDrive, op, CMFacade::ParameterPairs(1, Pair(LD::ATTR_NAME_LOGICAL_DRIVE_NAME, label)));
}
