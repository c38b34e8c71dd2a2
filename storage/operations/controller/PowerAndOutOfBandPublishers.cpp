// Power modes and survival mode, the out-of-band management support and
// settings, and the reboot status gathered from both and the identify data.

#include "command/DeviceCommandReturn.h"
#include "command/ReaderCommands.h"
#include "storage/operations/controller/ControllerInfoPublishing.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace PortNames = Interface::StorageMod::Port;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace L = Payload::Layout;
using namespace ControllerInfo;

// Sends a sense on the controller with an operation return of its own.
template <class Command>
bool answered(Command& command, Schema::ArrayController& c) {
    Core::OperationReturn own(Status::ATTR_VALUE_STATUS_SUCCESS);
    DeviceCommandReturn::executeCommand(command, c, own);
    return static_cast<bool>(own);
}

// Power mode codes 0, 1, 2 and 4; the others have no text.
std::string powerModeText(std::uint64_t code) {
    static const char* const texts[] = {AC::ATTR_VALUE_POWER_MODE_INVALID, AC::ATTR_VALUE_POWER_MODE_LOW,
                                        AC::ATTR_VALUE_POWER_MODE_LOW_AUTOMATED, "", AC::ATTR_VALUE_POWER_MODE_PERFORMANT};
    return code < 5 ? texts[code] : "";
}

struct PowerSupport {
    bool performant = false, low = false, lowAutomated = false;
    bool survival = false, survivalConfigurable = false, survivalEnabled = false;
    bool defaultCommand = false;
    std::uint64_t survivalFlags = 0;
    bool any() const { return performant || low || lowAutomated; }
};

PowerSupport powerSupport(const ReadArrayControllerInfo::Identify& identify, const ReadArrayControllerInfo::Features& sf,
                          bool flag) {
    typedef L::_SENSE_FEATURE_PAGE_9_POWER_MANAGEMENT_SUB_PAGE_1 P;
    PowerSupport p;
    std::uint64_t bitmap = 0;
    if (flag) {
        Page page(sf, 9, 1);
        if (!page.found())
            return p;
        // Members beyond the page length read as zero.
        Payload::Typed<P> d = page.data<P>();
        bitmap = d.value(P::bPowerModeSupportBitmap);
        p.survivalFlags = d.value(P::bSurvivalModeFlag);
        p.survival = bit(p.survivalFlags, 0);
        p.survivalConfigurable = bit(p.survivalFlags, 1) && !bit(p.survivalFlags, 2);
        p.survivalEnabled = bit(p.survivalFlags, 2);
        p.defaultCommand = bit(d.value(P::bPowerModeSubCommandSupportBitmap), 3);
    } else {
        bitmap = identifyOf(identify).valueAt(ID::pbFeaturesSupported, 10);
        p.survival = p.survivalEnabled = bitmap != 0;
    }
    p.performant = bit(bitmap, 0);
    p.low = bit(bitmap, 1);
    p.lowAutomated = bit(bitmap, 2);
    return p;
}

std::string rebootWarning(std::uint64_t warnings) {
    const bool cold = bit(warnings, 6);
    if (!bit(warnings, 0) && !cold)
        return AC::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_NOT_REQUIRED;
    if (bit(warnings, 4))
        return cold ? AC::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_POWER_SAVINGS
                    : AC::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_POWER_SAVINGS;
    if (bit(warnings, 5))
        return cold ? AC::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_PERFORMANCE
                    : AC::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_PERFORMANCE;
    return cold ? AC::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_NO_REASON
                : AC::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_NO_REASON;
}

// The default power mode when the controller names none.
std::string defaultFallback(const PowerSupport& p) {
    return p.lowAutomated ? AC::ATTR_VALUE_POWER_MODE_LOW_AUTOMATED
           : p.performant ? AC::ATTR_VALUE_POWER_MODE_PERFORMANT
           : p.low        ? AC::ATTR_VALUE_POWER_MODE_LOW
                          : "";
}

// Sends the power senses while power modes are supported; survival-enabled
// can follow the thresholds of the answer.
void publishPowerModes(Schema::ArrayController& c, PowerSupport& p, bool flag) {
    ControllerInfo::flag(c, AC::ATTR_NAME_POWER_MODE_PERFORMANT_SUPPORTED, p.performant);
    ControllerInfo::flag(c, AC::ATTR_NAME_POWER_MODE_LOW_SUPPORTED, p.low);
    ControllerInfo::flag(c, AC::ATTR_NAME_POWER_MODE_LOW_AUTOMATED_SUPPORTED, p.lowAutomated);
    GetTotalBoardPower board;
    if (answered(board, c)) {
        const std::uint64_t power = Payload::typed(board.payload()).value(L::_TOTAL_BOARD_POWER::dwTotalBoardPower);
        store(c, AC::ATTR_NAME_POWER_CONSUMPTION,
              Core::AttributeValue(static_cast<std::uint32_t>(power == 0xFFFFFFFFu ? 0 : power)));
    }
    typedef L::_GET_POWER_MODE PM;
    GetPowerMode mode;
    if (!answered(mode, c))
        return;
    Payload::Typed<PM> m = Payload::typed(mode.payload());
    publishText(c, AC::ATTR_NAME_POWER_MODE_CONFIGURED, powerModeText(m.value(PM::dwPowerModeConfigured)));
    publishText(c, AC::ATTR_NAME_POWER_MODE_OPERATIONAL, powerModeText(m.value(PM::dwPowerModeOperational)));
    if (p.survival && flag)
        p.survivalEnabled = bit(p.survivalFlags, 2) || bit(m.value(PM::dwSurvivalModeThresholds), 1);
    std::string fallback = AC::ATTR_VALUE_POWER_MODE_PERFORMANT;
    if (p.defaultCommand) {
        GetDefaultPowerMode defaultMode;
        fallback = answered(defaultMode, c)
                       ? powerModeText(Payload::typed(defaultMode.payload()).value(L::_GET_DEFAULT_POWER_MODE::bDefaultPowerMode))
                       : std::string();
        if (fallback.empty())
            fallback = defaultFallback(p);
    }
    publishText(c, AC::ATTR_NAME_POWER_MODE_DEFAULT, fallback);
    const std::uint64_t warnings = m.value(PM::dwWarningMap);
    ControllerInfo::flag(c, AC::ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE, bit(warnings, 1));
    ControllerInfo::flag(c, AC::ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE, bit(warnings, 2));
    ControllerInfo::flag(c, AC::ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE, bit(warnings, 3));
    store(c, AC::ATTR_NAME_POWER_MODE_WARNING_REBOOT, Core::AttributeValue(rebootWarning(warnings)));
}

} // namespace

void ReadArrayControllerInfo::publishPowerMode(Schema::ArrayController& c, const Identify& id, const Features& sf,
                                               bool flag) {
    PowerSupport p = powerSupport(id, sf, flag);
    ControllerInfo::flag(c, AC::ATTR_NAME_POWER_MODE_SUPPORTED, p.any());
    if (p.any())
        publishPowerModes(c, p, flag);
    ControllerInfo::flag(c, AC::ATTR_NAME_SURVIVAL_MODE_SUPPORTED, p.survival);
    if (!p.survival)
        return;
    ControllerInfo::flag(c, AC::ATTR_NAME_SURVIVAL_MODE_CONFIGURABLE, p.survivalConfigurable);
    ControllerInfo::flag(c, AC::ATTR_NAME_SURVIVAL_MODE_ENABLED, p.survivalEnabled);
}

void ReadArrayControllerInfo::publishOOBSupport(Schema::ArrayController& c, const Identify&, const Features& sf,
                                                bool flag) {
    typedef L::_SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_3_OOB_COMMAND P;
    // I2C set, I2C get, MCTP get, MCTP set, switching; I2C and MCTP enabled.
    bool on[7] = {false, false, false, false, false, false, false};
    Page page(sf, 0x0E, 3);
    if (flag && page.found() && page.length() >= 2) {
        Payload::Typed<P> d = page.unbounded<P>();
        const std::uint64_t commands = d.value(P::bSubcommandsSupported), enabled = d.value(P::bInterfacesEnabled);
        for (unsigned int n = 0; n < 5; ++n)
            on[n] = bit(commands, n);
        on[5] = bit(enabled, 0);
        on[6] = bit(enabled, 1);
    }
    if (!on[1] && Schema::ArrayController::isVoskController(held(c))) {
        SenseI2CInfo probe;
        if (answered(probe, c))
            on[0] = on[1] = on[5] = true;
    }
    static const char* const names[] = {AC::ATTR_NAME_CONTROLLER_I2C_SET_SUPPORTED, AC::ATTR_NAME_CONTROLLER_I2C_GET_SUPPORTED,
                                        AC::ATTR_NAME_CONTROLLER_MCTP_GET_SUPPORTED, AC::ATTR_NAME_CONTROLLER_MCTP_SET_SUPPORTED,
                                        AC::ATTR_NAME_CONTROLLER_I2C_ENABLED,       AC::ATTR_NAME_CONTROLLER_MCTP_ENABLED,
                                        AC::ATTR_NAME_OOB_MESSAGING_INTERFACE_SUPPORTED};
    // The switching bit is published last, after the two enabled flags.
    const bool ordered[] = {on[0], on[1], on[2], on[3], on[5], on[6], on[4]};
    for (unsigned int n = 0; n < 7; ++n)
        ControllerInfo::flag(c, names[n], ordered[n]);
}

namespace {

typedef L::_OOB_MESSAGE_INTERFACE OOB;

std::string interfaceValue(const char* side, std::uint64_t code) {
    static const char* const names[] = {"UNKNOWN", "PBSI", "MCTP"};
    const std::string stem = std::string("ATTR_VALUE_OOB_") + side + "_MESSAGING_INTERFACE_";
    if (code == 0xFF)
        return stem + "DISABLE";
    return code < 3 ? stem + names[code] : "";
}

// The detail attributes of one side (ACTIVE or PENDING) of the interface.
void publishInterfaceDetails(Schema::ArrayController& c, const char* side, std::uint64_t code, std::uint64_t config,
                             std::uint64_t address) {
    const std::string stem = std::string("OOB_I2C_") + side + "_";
    const auto name = [&stem](const char* tail) { return "ATTR_NAME_" + stem + tail; };
    const auto value = [&stem](const char* tail) { return "ATTR_VALUE_" + stem + tail; };
    if (code == 1) {
        static const char* const speeds[] = {"DISABLED", "10KHZ", "100KHZ", "400KHZ", "800KHZ"};
        const std::uint64_t speed = config & 7;
        store(c, name("PBSI_CLOCK_SPEED"),
              Core::AttributeValue(value("PBSI_CLOCK_SPEED_") + (speed < 5 ? speeds[speed] : "UNKNOWN")));
        flag(c, name("PBSI_CLOCK_STRETCHING"), bit(config, 3));
    } else if (code == 2) {
        static const char* const types[] = {"DEFAULT", "FIXED", "ARP", "UNKNOWN"};
        store(c, name("MCTP_SMBUS_DEVICE_TYPE"), Core::AttributeValue(value("MCTP_SMBUS_DEVICE_TYPE_") + types[config & 3]));
        flag(c, name("MCTP_VDM_DISCOVERY_NOTIFY"), bit(config, 2));
        flag(c, name("MCTP_USE_STATIC_EIDS"), bit(config, 3));
        flag(c, name("MCTP_SMBUS_CHANNEL_ENABLED"), !bit(config, 4));
    } else {
        return;
    }
    store(c, name("SLAVE_ADDRESS"), Core::AttributeValue(static_cast<std::uint8_t>(address)));
}

void publishMessageInterface(Schema::ArrayController& c) {
    SenseOOBMessageInterface sense;
    if (!answered(sense, c))
        return;
    static const char* const details[] = {"PBSI_CLOCK_SPEED", "PBSI_CLOCK_STRETCHING", "MCTP_SMBUS_DEVICE_TYPE",
                                          "MCTP_VDM_DISCOVERY_NOTIFY", "MCTP_USE_STATIC_EIDS",
                                          "MCTP_SMBUS_CHANNEL_ENABLED"};
    for (const char* side : {"ACTIVE", "PENDING"})
        for (const char* tail : details)
            c.Clear(std::string("ATTR_NAME_OOB_I2C_") + side + "_" + tail);
    Payload::Typed<OOB> m = Payload::typed(sense.payload());
    publishText(c, AC::ATTR_NAME_OOB_ACTIVE_MESSAGING_INTERFACE, interfaceValue("ACTIVE", m.value(OOB::bActiveInterface)));
    publishText(c, AC::ATTR_NAME_OOB_PENDING_MESSAGING_INTERFACE,
                interfaceValue("PENDING", m.value(OOB::bPendingInterface)));
    publishInterfaceDetails(c, "ACTIVE", m.value(OOB::bActiveInterface), m.value(OOB::bActiveI2CConfig),
                            m.value(OOB::bActiveI2CSlaveAddr));
    publishInterfaceDetails(c, "PENDING", m.value(OOB::bPendingInterface), m.value(OOB::bPendingI2CConfig),
                            m.value(OOB::bPendingI2CSlaveAddr));
}

} // namespace

void ReadArrayControllerInfo::publishOOBInfo(Schema::ArrayController& c) {
    const bool i2cGet = c.hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_I2C_GET_SUPPORTED);
    const bool i2cEnabled = c.hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_I2C_ENABLED);
    const bool mctpGet = c.hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_MCTP_GET_SUPPORTED);
    const bool mctpEnabled = c.hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_MCTP_ENABLED);
    if (c.hasAttributeAndIsTrue(AC::ATTR_NAME_OOB_MESSAGING_INTERFACE_SUPPORTED))
        publishMessageInterface(c);
    if ((i2cGet && i2cEnabled) || Schema::ArrayController::isVoskController(held(c))) {
        typedef L::_I2C_INFO I;
        SenseI2CInfo sense;
        if (answered(sense, c)) {
            static const char* const speeds[] = {
                AC::ATTR_VALUE_CONTROLLER_I2C_CLOCK_SPEED_DISABLED, AC::ATTR_VALUE_CONTROLLER_I2C_CLOCK_SPEED_10KHZ,
                AC::ATTR_VALUE_CONTROLLER_I2C_CLOCK_SPEED_100KHZ, AC::ATTR_VALUE_CONTROLLER_I2C_CLOCK_SPEED_400KHZ,
                AC::ATTR_VALUE_CONTROLLER_I2C_CLOCK_SPEED_800KHZ};
            Payload::Typed<I> i = Payload::typed(sense.payload());
            const std::uint64_t config = i.value(I::bConfiguration);
            if ((config & 7) < 5)
                store(c, AC::ATTR_NAME_CONTROLLER_I2C_CLOCK_SPEED, Core::AttributeValue(std::string(speeds[config & 7])));
            store(c, AC::ATTR_NAME_CONTROLLER_I2C_ADDRESS,
                  Core::AttributeValue(static_cast<std::uint8_t>(i.value(I::bSlaveAddress))));
            store(c, AC::ATTR_NAME_CONTROLLER_I2C_CLOCK_STRETCHING,
                  Core::AttributeValue(std::string(bit(config, 3) ? AC::ATTR_VALUE_CONTROLLER_I2C_CLOCK_STRETCHING_ENABLED
                                                                  : AC::ATTR_VALUE_CONTROLLER_I2C_CLOCK_STRETCHING_DISABLED)));
        }
    }
    if (!mctpGet || !mctpEnabled)
        return;
    typedef L::_MCTP_INFO M;
    SenseMCTPInfo sense;
    if (!answered(sense, c))
        return;
    Payload::Typed<M> m = Payload::typed(sense.payload());
    const std::pair<const char*, const Payload::Field<M, Payload::Kind::BYTE>*> fields[] = {
        {AC::ATTR_NAME_CONTROLLER_MCTP_EID, &M::bEID},
        {AC::ATTR_NAME_CONTROLLER_MCTP_BUS, &M::bBus},
        {AC::ATTR_NAME_CONTROLLER_MCTP_DEVICE, &M::bDevice},
        {AC::ATTR_NAME_CONTROLLER_MCTP_FUNCTION, &M::bFunction}};
    for (const auto& f : fields)
        store(c, f.first, Core::AttributeValue(static_cast<std::uint8_t>(m.value(*f.second))));
}

namespace {

// The reboot reasons in the order of the published list.
enum Reason { FW_UPDATE, CPLD_UPDATE, POWER_MODE, PORT_MODE, BACKPLANE, OOB_CHANGE, UNLOCKED_SED, SAVINGS, PERFORMANCE,
              RELAXED_ORDERING, SANITIZE_LOCK, REASONS };
const char* const kReasonValues[REASONS] = {
    AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_FW_UPDATE,
    AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_CPLD_UPDATE,
    AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE,
    AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_PORT_MODE_CHANGE,
    AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_BACKPLANE_DISCOVERY_PROTOCOL,
    AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_OOB_MESSAGING_CHANGE,
    AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_UNLOCKED_SED_WITH_RIS,
    AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE_SAVINGS,
    AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE_PERFORMANCE,
    AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_PCIE_RELAXED_ORDERING,
    AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_SANITIZE_LOCK_CHANGED};
// dwRebootReasons bits 0 to 6.
const Reason kReasonBits[] = {FW_UPDATE, CPLD_UPDATE, POWER_MODE, BACKPLANE, OOB_CHANGE, UNLOCKED_SED, RELAXED_ORDERING};

// A port below the controller whose mode has changed.
bool portModeChanged(const Schema::ArrayController& c) {
    const Core::DeviceList ports = below(c, PortNames::ATTR_VALUE_TYPE_PORT);
    for (const Common::shared_ptr<Core::Device>& port : ports)
        if (port->hasAttributeAndIsTrue(PortNames::ATTR_NAME_PORT_MODE_CHANGED))
            return true;
    return false;
}

bool outOfBandPending(Schema::ArrayController& c) {
    SenseOOBMessageInterface sense;
    if (!answered(sense, c))
        return false;
    Payload::Typed<OOB> m = Payload::typed(sense.payload());
    return m.value(OOB::bActiveInterface) != m.value(OOB::bPendingInterface) ||
           m.value(OOB::bActiveI2CConfig) != m.value(OOB::bPendingI2CConfig) ||
           m.value(OOB::bActiveI2CSlaveAddr) != m.value(OOB::bPendingI2CSlaveAddr);
}

} // namespace

void ReadArrayControllerInfo::publishRebootStatus(Schema::ArrayController& c, const Identify& identify) {
    c.Clear(AC::ATTR_NAME_CONTROLLER_REBOOT_STATUS);
    c.Clear(AC::ATTR_NAME_CONTROLLER_COLD_REBOOT_REQUIRED);
    bool reasons[REASONS] = {};
    bool cold = false;
    if (c.hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_SUPPORTS_REBOOT_REASONS)) {
        const std::uint64_t word = identifyOf(identify).value(ID::dwRebootReasons);
        for (unsigned int n = 0; n < 7; ++n)
            reasons[kReasonBits[n]] = bit(word, n);
        cold = bit(word, 31);
    }
    reasons[PORT_MODE] = portModeChanged(c) && c.hasAttributeAndIsFalse(AC::ATTR_NAME_CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED);
    reasons[BACKPLANE] = reasons[BACKPLANE] || c.hasAttributeAndIsTrue(AC::ATTR_NAME_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL);
    if (c.hasAttributeAndIsTrue(AC::ATTR_NAME_OOB_MESSAGING_INTERFACE_SUPPORTED) && outOfBandPending(c))
        reasons[OOB_CHANGE] = true;
    if (c.hasAttribute(AC::ATTR_NAME_POWER_MODE_WARNING_REBOOT)) {
        const std::string warning = c.getValueFor(AC::ATTR_NAME_POWER_MODE_WARNING_REBOOT);
        if (warning.find("COLD_") != std::string::npos)
            cold = true;
        if (warning.find("PERFORMANCE") != std::string::npos) {
            reasons[PERFORMANCE] = true;
            reasons[POWER_MODE] = false;
        } else if (warning.find("POWER_SAVINGS") != std::string::npos) {
            reasons[SAVINGS] = true;
            reasons[POWER_MODE] = false;
        } else if (warning != AC::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_NOT_REQUIRED) {
            reasons[POWER_MODE] = true;
        }
    }
    reasons[SANITIZE_LOCK] = c.hasAttributeAndIsTrue(AC::ATTR_NAME_SANITIZE_LOCK_CHANGED);
    Common::list<Core::AttributeValue> list;
    for (unsigned int n = 0; n < REASONS; ++n)
        if (reasons[n])
            list.push_back(Core::AttributeValue(std::string(kReasonValues[n])));
    if (list.empty())
        list.push_back(Core::AttributeValue(std::string(cold ? AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_UNKNOWN
                                                             : AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_NOT_REQUIRED)));
    Core::AttributePublisher::Publish(c, Core::Attribute(AC::ATTR_NAME_CONTROLLER_REBOOT_STATUS, Core::AttributeValue(list)),
                                      true);
    ControllerInfo::flag(c, AC::ATTR_NAME_CONTROLLER_COLD_REBOOT_REQUIRED, cold);
}

} // namespace Operations
