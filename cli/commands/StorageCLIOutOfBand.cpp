// The eight out-of-band keywords of the modify command, taken together
// whichever comes first: the message interface (reset, disable, a switch
// that needs every setting of the new interface, or a change of the running
// one that fills what is not given from the controller) and, on controllers
// without an active interface, the I2C address alone.

#include "cli/commands/ModifyKeywordHandlers.h"

#include <cctype>
#include <cstdio>

#include "cli/console/CError.h"
#include "cli/console/CFormatter.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/facade/CapabilityLookup.h"
#include "cli/helpers/StorageUTILS.h"

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::DeviceOperation> OperationPtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

const char kInterfaceOperation[] = "OPERATION_WRITE_SET_OUT_OF_BAND_MESSAGE_INTERFACE";
const char kAddressOperation[] = "OPERATION_WRITE_SET_I2C";
const char kInterface[] = "ATTR_NAME_CONTROLLER_OOB_MESSAGE_INTERFACE";
const char kActiveInterface[] = "ATTR_NAME_OOB_ACTIVE_MESSAGING_INTERFACE";
const char kControllerAddress[] = "ATTR_NAME_CONTROLLER_I2C_ADDRESS";
const char kSlaveAddress[] = "ATTR_NAME_OOB_I2C_SLAVE_ADDRESS";
const char kActiveAddress[] = "ATTR_NAME_OOB_I2C_ACTIVE_SLAVE_ADDRESS";
const char kNotSupported[] =
    "This operation is not supported with the current configuration. Use the \"show\" command on devices to show "
    "additional details about the configuration.";

// The parameters in the order they are popped.
enum Parameter { OutOfBand, Address, ClockSpeed, ClockStretching, SmbusType, SmbusChannel, VdmNotify, StaticEids, Count };
const char* const kKeywords[Count] = {"outofband",   "i2caddress",   "clockspeed",         "clockstretching",
                                      "smbustype",   "smbuschannel", "vdmdiscoverynotify", "initeids"};

// A setting of an interface: its parameter, the argument it sets and the
// attribute the controller reports it in.
struct Setting {
    Parameter parameter;
    const char* argument;
    const char* current;
};

const Setting kMctp[] = {
    {SmbusType, "ATTR_NAME_MCTP_SMBUS_DEVICE_TYPE", "ATTR_NAME_OOB_I2C_ACTIVE_MCTP_SMBUS_DEVICE_TYPE"},
    {SmbusChannel, "ATTR_NAME_MCTP_SMBUS", "ATTR_NAME_OOB_I2C_ACTIVE_MCTP_SMBUS_CHANNEL_ENABLED"},
    {VdmNotify, "ATTR_NAME_MCTP_VDM_DISCOVERY_NOTIFY", "ATTR_NAME_OOB_I2C_ACTIVE_MCTP_VDM_DISCOVERY_NOTIFY"},
    {StaticEids, "ATTR_NAME_MCTP_USE_STATIC_EIDS", "ATTR_NAME_OOB_I2C_ACTIVE_MCTP_USE_STATIC_EIDS"},
    {Address, kSlaveAddress, kActiveAddress},
};
const Setting kPbsi[] = {
    {ClockSpeed, "ATTR_NAME_PBSI_CLOCK_SPEED", "ATTR_NAME_OOB_I2C_ACTIVE_PBSI_CLOCK_SPEED"},
    {ClockStretching, "ATTR_NAME_PBSI_CLOCK_STRETCH", "ATTR_NAME_OOB_I2C_ACTIVE_PBSI_CLOCK_STRETCHING"},
    {Address, kSlaveAddress, kActiveAddress},
};

struct Interface {
    const char* keyword;
    const char* instance;
    const Setting* settings;
    unsigned int count;
};

const Interface kInterfaces[] = {
    {"mctp", "ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_MCTP", kMctp, sizeof kMctp / sizeof kMctp[0]},
    {"pbsi", "ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_PBSI", kPbsi, sizeof kPbsi / sizeof kPbsi[0]},
};

// One command's texts and the address derived from them.
struct Request {
    std::string values[Count];
    std::string addressText;      // the two hexadecimal digits
    std::string addressArgument;  // the same as a decimal number
    unsigned int addressByte = 0;
};

void notice(StorageUTILS& utils, const std::string& text) {
    utils.m_printer.print_ln(CFormatter().format(CLIStringMapper::getDisplayName(text) + "\n", "", 79));
}

void setArgument(const OperationPtr& op, const std::string& name, const std::string& value) {
    op->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET, Core::DeviceOperation::NamedValue(name, Core::AttributeValue(value))));
}

// The address syntax: "0x" and two hexadecimal digits; false after the report.
bool addressAccepted(StorageUTILS& utils, Request& r, bool failed) {
    const std::string& typed = r.values[Address];
    if (typed.empty() || typed == "?")
        return true;
    if (typed.size() != 4 || typed.compare(0, 2, "0x") != 0) {
        CError::logError(utils.m_printer,
                         "Invalid parameters. i2caddress\nThis parameter must be entered in hexadecimal notation with a "
                         "leading '0x' and must be 4 chars long (i.e. 0xDE).",
                         "", 1);
        return false;
    }
    if (failed)
        return true;
    r.addressText = typed.substr(2);
    for (const char c : r.addressText)
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            CError::logError(utils.m_printer, "Invalid parameters. i2caddress\nThis parameter has an invalid hexadecimal digit.",
                             "", 1);
            return false;
        }
    r.addressByte = Conversion::hexStringToByte(r.addressText);
    r.addressArgument = std::to_string(r.addressByte);
    return true;
}

unsigned int numberOf(const DevicePtr& controller, const char* attribute) {
    unsigned int number = 0;
    Conversion::toNumber(number, controller->getValueFor(attribute));
    return number;
}

void addressOnly(StorageUTILS& utils, const DevicePtr& controller, const Request& r) {
    if (!controller->hasOperation(kAddressOperation)) {
        CError::logOperationError(utils.m_printer, controller, kAddressOperation);
        return;
    }
    const OperationPtr op = controller->getOperation(kAddressOperation);
    const bool query = r.values[Address] == "?";
    bool accepted = false;
    if (!query) {
        const CapabilityPtr node = CapabilityLookup::classNamed(op->getCapabilityPtr(controller), kControllerAddress);
        accepted = utils.m_facade.hasCapOption2(node, kControllerAddress,
                                                CMFacade::toConfigMod(kControllerAddress, r.addressText)).get() != nullptr;
    }
    if (!accepted) {
        const std::string listing = utils.m_facade.capOptionsEx(controller, op, kControllerAddress);
        if (query)
            utils.m_printer.print_ln("i2caddress" + listing);
        else
            CError::logError(utils.m_printer, "Invalid parameters. i2caddress" + listing, "", 1);
        return;
    }
    if (r.addressByte == numberOf(controller, kControllerAddress))
        return;
    setArgument(op, kControllerAddress, r.addressArgument);
    const Core::OperationReturn result = controller->perform(op);
    op->ClearArgumentList();
    if (result)
        notice(utils, "A reboot is required to apply the changes.");
    else
        utils.m_facade.opErrMsg(result);
}

// The value the setting is given: what was typed, or for a change of the
// running interface what the controller holds. Sets changed when a given
// value differs from the held one.
std::string settingValue(const DevicePtr& controller, const Setting& s, Request& r, bool fill, bool& changed) {
    const std::string& typed = r.values[s.parameter];
    if (s.parameter == Address) {
        const unsigned int held = numberOf(controller, kActiveAddress);
        if (typed.empty() && fill) {
            char text[8];
            std::snprintf(text, sizeof text, "%x", held);
            r.addressText = text;
            r.addressArgument = controller->getValueFor(kActiveAddress);
        } else if (fill && r.addressByte != held) {
            changed = true;
        }
        return r.addressText;
    }
    const std::string current = CMFacade::attrNameToKeyword(controller, controller->getValueFor(s.current));
    if (typed.empty())
        return fill ? CMFacade::toConfigMod(s.argument, current) : std::string();
    if (fill && typed != current)
        changed = true;
    return CMFacade::toConfigMod(s.argument, typed);
}

void messageInterface(StorageUTILS& utils, const DevicePtr& controller, Request& r) {
    const std::string current = CMFacade::attrNameToKeyword(controller, controller->getValueFor(kActiveInterface));
    if (!controller->hasOperation(kInterfaceOperation)) {
        CError::logOperationError(utils.m_printer, controller, kInterfaceOperation);
        return;
    }
    const OperationPtr op = controller->getOperation(kInterfaceOperation);
    const std::string& requested = r.values[OutOfBand];
    if (!utils.m_facade.hasCapOptionAndShowMessage(controller, op, kInterface, requested, CError::typed(requested)))
        return;
    const Interface* chosen = nullptr;
    for (const Interface& i : kInterfaces)
        if (requested == i.keyword)
            chosen = &i;
    const CapabilityPtr interfaceNode = CapabilityLookup::classNamed(op->getCapabilityPtr(controller), kInterface);
    CMFacade::ParameterPairs arguments(
        1, Common::pair<std::string, std::string>(kInterface, CMFacade::toConfigMod(kInterface, requested)));
    bool changed = false;
    if (chosen != nullptr) {
        for (unsigned int i = 0; i < chosen->count; ++i) {
            const Setting& s = chosen->settings[i];
            if (r.values[s.parameter] != "?")
                continue;
            // Silent when the tree has no node for the setting.
            utils.m_facade.showCapOptionForInstance(interfaceNode, kInterface, chosen->instance, s.argument,
                                                    CMFacade::toConfigMod(s.argument, "?"));
            return;
        }
        const bool modify = requested == current;
        for (unsigned int i = 0; i < chosen->count && !modify; ++i)
            if (r.values[chosen->settings[i].parameter].empty()) {
                CError::logError(utils.m_printer, "All parameters must be specified.", "", 1);
                return;
            }
        for (unsigned int i = 0; i < chosen->count; ++i) {
            const Setting& s = chosen->settings[i];
            const std::string value = settingValue(controller, s, r, modify, changed);
            if (!utils.m_facade.showCapOptionForInstance(interfaceNode, kInterface, chosen->instance, s.argument, value))
                return;
            arguments.push_back(Common::pair<std::string, std::string>(
                s.argument, s.parameter == Address ? r.addressArgument : value));
        }
    }
    for (const Common::pair<std::string, std::string>& a : arguments)
        setArgument(op, a.first, a.second);
    const Core::OperationReturn result = controller->perform(op);
    op->ClearArgumentList();
    utils.m_facade.opErrMsg(result);
    if (result && (requested != current || changed))
        notice(utils, "A reboot is required to complete switching the Out Of Band Message Interface.");
}

} // namespace

namespace ModifyKeywords {

void outOfBand(StorageCLI&, StorageUTILS& utils, const std::string&, bool) {
    bool failed = false;
    utils.targetCheck(failed, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "The specified target must be a controller.");
    Request r;
    for (unsigned int p = 0; p < Count; ++p)
        r.values[p] = CLI_HELPERS::popValue(utils.m_paramList, kKeywords[p], "");
    utils.extraneousCheck(failed);
    if (!addressAccepted(utils, r, failed))
        failed = true;
    if (failed || utils.m_targetList.empty())
        return;
    const DevicePtr controller = utils.m_targetList[0].first;
    if (!r.values[OutOfBand].empty() && controller->hasAttribute(kActiveInterface))
        messageInterface(utils, controller, r);
    else if (!r.values[Address].empty())
        addressOnly(utils, controller, r);
    else
        CError::logError(utils.m_printer, kNotSupported, "", 1);
}

} // namespace ModifyKeywords
