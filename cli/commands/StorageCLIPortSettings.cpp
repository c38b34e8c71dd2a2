// The per-port modify keywords "discoveryprotocol" and "portmaxphyratelimit":
// a selection of every port of the controller becomes one controller-wide
// request; otherwise each selected port is set and announced by its name.
// Also the listing of the target counts a direct-attached cable offers.

#include "cli/commands/ModifyKeywordHandlers.h"

#include "cli/console/CError.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/facade/CapabilityLookup.h"
#include "cli/commands/StorageCLI.h"
#include "cli/helpers/StorageUTILS.h"

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::DeviceOperation> OperationPtr;

const char kController[] = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
const char kPort[] = "ATTR_VALUE_TYPE_PORT";
const char kProtocolOperation[] = "OPERATION_WRITE_SET_BACKPLANE_DISCOVERY_PROTOCOL";
const char kNextProtocol[] = "ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL";
const char kCurrentProtocol[] = "ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL";
const char kDirectAttach[] = "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_DIRECT_ATTACH";
const char kTargetCount[] = "ATTR_NAME_TARGET_COUNT";
const char kLimitOperation[] = "OPERATION_WRITE_SET_PORT_PHY_LIMIT";
const char kLimit[] = "ATTR_NAME_PORT_PHY_LIMIT";
const char kEncryptionReason[] = "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_CONFIGURED";
const char kRebootNotice[] = "A reboot is required for the discovery protocol settings to take affect.\n";

const char* const kTargetCounts[] = {"1", "2", "4", "8"};

// The selection seen against the controller's ports: when it holds as
// many targets as the controller has ports it is replaced by the controller.
struct PortSelection {
    DevicePtr controller;
    Core::DeviceList ports;
    bool allPorts = false;
};

PortSelection selectPorts(StorageUTILS& utils, bool collapse) {
    PortSelection s;
    if (utils.m_targetList.empty())
        return s;
    s.controller = CMFacade::controller(utils.m_targetList[0].first);
    if (!s.controller.get())
        return s;
    s.ports = StorageUTILS::FindBelow(s.controller, kPort);
    s.allPorts = s.ports.size() == utils.m_targetList.size();
    if (s.allPorts && collapse) {
        utils.m_targetList.clear();
        utils.m_targetList.push_back(StorageUTILS::Target(s.controller, false));
    }
    return s;
}

void setArgument(const OperationPtr& op, const std::string& name, const std::string& value) {
    op->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET, Core::DeviceOperation::NamedValue(name, Core::AttributeValue(value))));
}

// A value the capability does not offer: "?" lists the offer, anything
// else is refused with it. True when the value may go on; a capability
// without the argument checks nothing.
bool offered(StorageUTILS& utils, const DevicePtr& target, const OperationPtr& op, const char* name,
             const std::string& attributeValue, const std::string& typed, const std::string& keyword) {
    const Common::shared_ptr<Core::Capability> node = CapabilityLookup::classNamed(op->getCapabilityPtr(target), name);
    if (!node.get() || utils.m_facade.hasCapInstanceOption(node, name, attributeValue))
        return true;
    const std::string options = utils.m_facade.capOptionsEx(target, op, name);
    if (typed == "?")
        utils.m_printer.print_ln(options);
    else
        CError::logError(utils.m_printer, "Invalid parameters. " + keyword + options, "", 1);
    return false;
}

// The operation performed; a failure reported, with the reason line when
// the reason is one the caller names (any reason when none is named).
bool performed(StorageUTILS& utils, const DevicePtr& target, const OperationPtr& op, const char* onlyReason) {
    const Core::OperationReturn result = target->perform(op);
    op->ClearArgumentList();
    if (result)
        return true;
    utils.m_facade.opErrMsg(result);
    const std::string reason =
        result.getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_OPERATION_FAILURE_REASON);
    if (result.hasAttribute(Interface::ZELTMod::OperationReturn::ATTR_NAME_OPERATION_FAILURE_REASON) &&
        (onlyReason == nullptr || reason == onlyReason))
        utils.m_printer.print("Reason: " + CLIStringMapper::getDisplayName(reason) + "\n");
    return false;
}

// True when the port reports both protocols and their texts differ.
bool protocolPending(const DevicePtr& port) {
    port->Refresh();
    return port->hasAttribute(kCurrentProtocol) && port->hasAttribute(kNextProtocol) &&
           CLIStringMapper::getDisplayName(port->getValueFor(kCurrentProtocol)) !=
               CLIStringMapper::getDisplayName(port->getValueFor(kNextProtocol));
}

// The target count of a direct-attached cable, checked; false after the
// report or the listing.
bool targetCount(StorageCLI& cli, StorageUTILS& utils, const DevicePtr& target, const std::string& count,
                 std::string& countValue) {
    if (count.empty()) {
        utils.m_printer.print(
            "\nError: \"numberoftargets=\" must be supplied when DiscoveryProtocol is set to directattachedcable.\n");
        CError::setErrorCode(1);
        return false;
    }
    if (count == "?") {
        utils.m_printer.print_ln(cli.ShowTargetCountOptions(target));
        return false;
    }
    const std::string number = std::to_string(static_cast<unsigned int>(Common::toByte(count)));
    for (const char* allowed : kTargetCounts)
        if (number == allowed) {
            countValue = std::string("ATTR_VALUE_TARGET_COUNT_") + allowed;
            return true;
        }
    CError::logError(utils.m_printer, "Invalid parameters. numberoftargets" + cli.ShowTargetCountOptions(target), "",
                     1);
    return false;
}

} // namespace

std::string StorageCLI::ShowTargetCountOptions(Common::shared_ptr<Core::Device> device) {
    const OperationPtr op = device->getOperation(kProtocolOperation);
    std::string text;
    if (op.get())
        text = m_facade.showCapOptionForInstanceString(
            CapabilityLookup::classNamed(op->getCapabilityPtr(device), kNextProtocol), kNextProtocol, kDirectAttach,
            kTargetCount, CMFacade::toConfigMod(kTargetCount, "?"), false);
    return text.empty() ? "There are no options currently available." : text;
}

namespace ModifyKeywords {

void discoveryProtocol(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool) {
    const std::string value = CLI_HELPERS::popValue(utils.m_paramList, keyword, "");
    std::string attributeValue = CMFacade::toConfigMod(kNextProtocol, value);
    const PortSelection s = selectPorts(utils, value != "?");
    if (!s.controller.get())
        return;
    if (s.allPorts && value != "?") {
        if (!s.controller->hasOperation(kProtocolOperation))
            return;
        const std::string options =
            utils.m_facade.capOptionsEx(s.controller, s.controller->getOperation(kProtocolOperation), kNextProtocol);
        if (options.find(value) == std::string::npos) {
            CError::logError(utils.m_printer,
                             "One or more ports on this controller is incompatible with discoveryprotocol=" + CError::typed(value),
                             "", 1);
            return;
        }
        utils.m_printer.print("\nSetting all ports to discoveryprotocol=" + value);
    }
    const bool directAttach = value == "directattachedcable" || value == "dac";
    const std::string count = directAttach ? CLI_HELPERS::popValue(utils.m_paramList, "numberoftargets", "") : "";
    for (unsigned int i = 0; i < utils.m_targetList.size(); ++i) {
        const DevicePtr target = utils.m_targetList[i].first;
        if (!target->hasOperation(kProtocolOperation)) {
            CError::logOperationError(utils.m_printer, target, kProtocolOperation);
            continue;
        }
        const OperationPtr op = target->getOperation(kProtocolOperation);
        if (value == "default") {
            const std::string chosen = utils.m_facade.getDefaultOption(op->getCapabilityPtr(target), kNextProtocol);
            if (!chosen.empty())
                attributeValue = chosen;
        }
        std::string countValue;
        if (directAttach && !targetCount(cli, utils, target, count, countValue))
            return;
        if (!offered(utils, target, op, kNextProtocol, attributeValue, value, keyword))
            return;
        setArgument(op, kNextProtocol, attributeValue);
        const bool isPort = CMFacade::isTargetType(target, kPort);
        if (!s.allPorts)
            utils.m_printer.print(isPort ? "\nSetting port " + target->getValueFor("ATTR_NAME_PORT_NAME") +
                                               " to discoveryprotocol=" + value + "\n"
                                         : "\nSetting all ports to discoveryprotocol=" + value + "\n");
        if (!countValue.empty()) {
            setArgument(op, kTargetCount, countValue);
            utils.m_printer.print("The connector has been set to support " +
                                  std::to_string(static_cast<unsigned int>(Common::toByte(count))) + " targets.\n");
        }
        if (!performed(utils, target, op, kEncryptionReason))
            return;
        if (s.allPorts)
            continue;
        Core::DeviceList refreshed;
        if (isPort)
            refreshed.push_back(target);
        else
            refreshed = StorageUTILS::FindBelow(target, kPort);
        for (const DevicePtr& port : refreshed)
            if (protocolPending(port)) {
                utils.m_printer.print(kRebootNotice);
                break;
            }
    }
}

void phyRateLimit(StorageCLI&, StorageUTILS& utils, const std::string& keyword, bool) {
    std::string value = CLI_HELPERS::popValue(utils.m_paramList, keyword, "");
    if (value == "default")
        value = "disable";
    const PortSelection s = selectPorts(utils, true);
    const std::string attributeValue = CMFacade::toConfigMod(kLimit, value);
    for (unsigned int i = 0; i < utils.m_targetList.size(); ++i) {
        const DevicePtr target = utils.m_targetList[i].first;
        const bool isPort = CMFacade::isTargetType(target, kPort);
        if (!isPort && !CMFacade::isTargetType(target, kController)) {
            CError::logError(utils.m_printer, "The specified target must be a controller or a controller port.", "", 1);
            return;
        }
        if (!target->hasOperation(kLimitOperation)) {
            CError::logOperationError(utils.m_printer, target, kLimitOperation);
            continue;
        }
        const OperationPtr op = target->getOperation(kLimitOperation);
        if (!offered(utils, target, op, kLimit, attributeValue, value, keyword))
            return;
        setArgument(op, kLimit, attributeValue);
        utils.m_printer.print(isPort ? "Setting port phy rate limit on port " +
                                           target->getValueFor("ATTR_NAME_PORT_NAME") + " to portphyratelimit=" + value
                                     : "Setting all ports to portphyratelimit=" + value);
        if (!performed(utils, target, op, nullptr))
            return;
    }
}

} // namespace ModifyKeywords
