#include "storage/schema/WriteBusRescanType.h"

#include "command/DeviceCommandReturn.h"
#include "foundation/DebugLogger.h"

namespace Operations {

bool s_allowBusScans = true;
bool s_allowDiscoveryBusScans = true;

namespace MR = Interface::StorageMod::ModRoot;
namespace CAP = Interface::ZELTMod::Capability;

WriteBusRescanType::WriteBusRescanType() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteBusRescanType::~WriteBusRescanType() {}

std::string WriteBusRescanType::nameImpl() const { return MR::OPERATION_WRITE_BUS_RESCAN_TYPE; }

unsigned int WriteBusRescanType::eTypeImpl() const { return TYPE_WRITE; }

bool WriteBusRescanType::isBusScanAllowed() { return s_allowBusScans; }

bool WriteBusRescanType::isDiscoveryBusScanAllowed() { return s_allowDiscoveryBusScans; }

Core::OperationReturn WriteBusRescanType::visit(Schema::ModRoot&) {
    Core::OperationReturn result;
    if (!hasArgument(MR::ATTR_NAME_BUS_RESCAN_TYPE)) {
        DeviceCommandReturn::ArgumentProblem(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                                             MR::ATTR_NAME_BUS_RESCAN_TYPE, result);
        return result;
    }
    const std::string value = getArgValue(MR::ATTR_NAME_BUS_RESCAN_TYPE);
    if (value == MR::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_ENABLED) {
        s_allowBusScans = true;
        s_allowDiscoveryBusScans = true;
    } else if (value == MR::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED) {
        s_allowBusScans = false;
        s_allowDiscoveryBusScans = false;
    } else if (value == MR::ATTR_VALUE_BUS_RESCAN_TYPE_DISCOVERY_DISABLED) {
        s_allowBusScans = true;
        s_allowDiscoveryBusScans = false;
    } else {
        DeviceCommandReturn::ArgumentProblem(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                             MR::ATTR_NAME_BUS_RESCAN_TYPE, result);
    }
    Common::DebugLogger::Log(1, "Rescan flags updated. AllowBusScans: %s, AllowDiscoveryBusScans: %s",
                             s_allowBusScans ? "Enabled" : "Disabled", s_allowDiscoveryBusScans ? "Enabled" : "Disabled");
    return result;
}

Common::shared_ptr<Core::Capability> WriteBusRescanType::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> type(new CapabilityClass(
        Core::AttributeValue(std::string(MR::ATTR_NAME_BUS_RESCAN_TYPE)),
        Core::AttributeValue(std::string(CAP::ATTR_VALUE_INSTANCE_TYPE_STRING)),
        Core::AttributeValue(std::string(CAP::ATTR_VALUE_CARDINALITY_SINGLE)),
        Core::AttributeValue(std::string(CAP::ATTR_VALUE_ACTION_ABSOLUTE)),
        Core::AttributeValue(std::string(CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED))));
    Core::CapabilityPublisher::Publish(*root, type);
    const bool allOff = !s_allowBusScans && !s_allowDiscoveryBusScans;
    const bool allOn = s_allowBusScans && s_allowDiscoveryBusScans;
    const bool discoveryOff = s_allowBusScans && !s_allowDiscoveryBusScans;
    Core::CapabilityPublisher::Publish(*type, Common::shared_ptr<Core::Capability>(new CapabilityInstance(
                       Core::AttributeValue(std::string(MR::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED)), false, allOff)));
    Core::CapabilityPublisher::Publish(*type, Common::shared_ptr<Core::Capability>(new CapabilityInstance(
                       Core::AttributeValue(std::string(MR::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_ENABLED)), true, allOn)));
    Core::CapabilityPublisher::Publish(*type, Common::shared_ptr<Core::Capability>(new CapabilityInstance(
                       Core::AttributeValue(std::string(MR::ATTR_VALUE_BUS_RESCAN_TYPE_DISCOVERY_DISABLED)), false,
                       discoveryOff)));
    return root;
}

} // namespace Operations
