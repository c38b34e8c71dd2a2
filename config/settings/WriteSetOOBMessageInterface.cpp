#include "config/settings/WriteSetOOBMessageInterface.h"

#include <functional>
#include <iterator>

#include "command/DeviceCommandReturn.h"
#include "command/ReaderCommands.h"
#include "config/settings/ControllerSettingNames.h"
#include "config/settings/OutOfBandCommands.h"
#include "config/settings/ParameterCapabilities.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ControllerInfoNames.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_OOB_MESSAGE_INTERFACE O;
using namespace ParameterCapabilities;

const unsigned char kPBSI = 0x01;
const unsigned char kMCTP = 0x02;
const unsigned char kDisabled = 0xFF;

// One bus setting: the argument's values and the bits each sets within
// `mask` of the pending configuration byte.
struct Choice {
    const char* value;
    unsigned char bits;
};
struct Setting {
    const char* argument;
    unsigned char mask;
    std::initializer_list<Choice> choices;
};

const Setting kMctpSettings[] = {
    {CAC::ATTR_NAME_MCTP_SMBUS_DEVICE_TYPE, 0x03,
     {{CAC::ATTR_VALUE_MCTP_SMBUS_DEVICE_TYPE_DEFAULT, 0x00}, {CAC::ATTR_VALUE_MCTP_SMBUS_DEVICE_TYPE_FIXED, 0x01},
      {CAC::ATTR_VALUE_MCTP_SMBUS_DEVICE_TYPE_ARP, 0x02}}},
    {CAC::ATTR_NAME_MCTP_VDM_DISCOVERY_NOTIFY, 0x04,
     {{CAC::ATTR_VALUE_MCTP_VDM_DISCOVERY_NOTIFY_ENABLE, 0x04}, {CAC::ATTR_VALUE_MCTP_VDM_DISCOVERY_NOTIFY_DISABLE, 0x00}}},
    {CAC::ATTR_NAME_MCTP_USE_STATIC_EIDS, 0x08,
     {{CAC::ATTR_VALUE_MCTP_USE_STATIC_EIDS_ENABLE, 0x08}, {CAC::ATTR_VALUE_MCTP_USE_STATIC_EIDS_DISABLE, 0x00}}},
    // Inverted sense: the bit set means the channel is disabled.
    {CAC::ATTR_NAME_MCTP_SMBUS, 0x10, {{CAC::ATTR_VALUE_MCTP_SMBUS_ENABLE, 0x00}, {CAC::ATTR_VALUE_MCTP_SMBUS_DISABLE, 0x10}}},
};
const Setting kPbsiSettings[] = {
    {CAC::ATTR_NAME_PBSI_CLOCK_SPEED, 0x07,
     {{CAC::ATTR_VALUE_PBSI_CLOCK_SPEED_DISABLED, 0}, {CAC::ATTR_VALUE_PBSI_CLOCK_SPEED_10KHZ, 1},
      {CAC::ATTR_VALUE_PBSI_CLOCK_SPEED_100KHZ, 2}, {CAC::ATTR_VALUE_PBSI_CLOCK_SPEED_400KHZ, 3},
      {CAC::ATTR_VALUE_PBSI_CLOCK_SPEED_800KHZ, 4}}},
    {CAC::ATTR_NAME_PBSI_CLOCK_STRETCH, 0x08,
     {{CAC::ATTR_VALUE_PBSI_CLOCK_STRETCH_ENABLE, 0x08}, {CAC::ATTR_VALUE_PBSI_CLOCK_STRETCH_DISABLE, 0x00}}},
};

// An interface's settings, the bits its configuration byte keeps and its code.
struct Interface {
    const Setting* begin;
    const Setting* end;
    unsigned char keep;
    unsigned char code;
};
const Interface kMctp = {std::begin(kMctpSettings), std::end(kMctpSettings), 0x1F, kMCTP};
const Interface kPbsi = {std::begin(kPbsiSettings), std::end(kPbsiSettings), 0x0F, kPBSI};

// Applies each setting to `config`; false, with the refused argument in
// `ret`, at the first unknown value. With `emptyKeeps` an empty setting
// leaves its bits as they are; without it an empty text is unknown.
bool applySettings(const Interface& face, const std::function<std::string(const char*)>& text, bool emptyKeeps,
                   std::uint64_t& config, Core::OperationReturn& ret) {
    for (const Setting* s = face.begin; s != face.end; ++s) {
        const std::string value = text(s->argument);
        if (value.empty() && emptyKeeps)
            continue;
        bool known = false;
        for (const Choice& c : s->choices) {
            if (value == c.value) {
                config = (config & ~std::uint64_t(s->mask)) | c.bits;
                known = true;
            }
        }
        if (!known) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, s->argument, ret);
            return false;
        }
    }
    return true;
}

// The byte written for an address text: the low 8 bits of its decimal read.
unsigned char lowByte(const std::string& text) { return static_cast<unsigned char>(Common::toWord(text) & 0xFF); }

class WriteSetOOBMessageInterfaceFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        FilterControllerStatus status;
        FilterOFAStatus activation(1);
        Core::FilterReturn verdict = chainFilters({&status, &activation}, device);
        if (!verdict)
            return verdict;
        if (!device->hasAttributeAndIsTrue(AC::ATTR_NAME_OOB_MESSAGING_INTERFACE_SUPPORTED)) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
            verdict.Comment("The controller reports it does not support setting the OOB message interface");
        } else if (device->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_OEM_ID, AC::ATTR_VALUE_CONTROLLER_OEM_ID_QRX)) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
            verdict.Comment("Not supported on QRX controllers");
        }
        return verdict;
    }
};

// A class of named values, current by the controller's pending attribute.
CapabilityPtr pendingClass(const Common::shared_ptr<Core::Device>& device, const char* name, const char* published,
                           std::initializer_list<std::pair<const char*, const char*> > values) {
    CapabilityPtr cls = argumentClass(name, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING, CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    const bool known = device->hasAttribute(published);
    const std::string current = device->getValueFor(published);
    for (const auto& v : values)
        offer(cls, Core::AttributeValue(std::string(v.first)), false, known && current == v.second);
    return cls;
}

} // namespace

WriteSetOOBMessageInterface::WriteSetOOBMessageInterface() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetOOBMessageInterface::~WriteSetOOBMessageInterface() {}

std::string WriteSetOOBMessageInterface::nameImpl() const { return CAC::OPERATION_WRITE_SET_OUT_OF_BAND_MESSAGE_INTERFACE; }

unsigned int WriteSetOOBMessageInterface::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetOOBMessageInterface::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetOOBMessageInterfaceFilter());
}

Common::shared_ptr<Core::Capability> WriteSetOOBMessageInterface::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    CapabilityPtr root(new Core::Capability());
    if (!device.get())
        return root;
    CapabilityPtr face = argumentClass(CAC::ATTR_NAME_CONTROLLER_OOB_MESSAGE_INTERFACE, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                       CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    const bool known = device->hasAttribute(AC::ATTR_NAME_OOB_PENDING_MESSAGING_INTERFACE);
    const std::string pending = device->getValueFor(AC::ATTR_NAME_OOB_PENDING_MESSAGING_INTERFACE);
    const auto instance = [&](const char* value, const char* when) {
        return CapabilityPtr(new CapabilityInstance(Core::AttributeValue(std::string(value)), false,
                                                    known && when != nullptr && pending == when));
    };
    CapabilityPtr reset = instance(CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_RESET, nullptr);
    CapabilityPtr disable =
        instance(CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_DISABLE, CAC::ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_DISABLE);
    CapabilityPtr pbsi = instance(CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_PBSI, CAC::ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_PBSI);
    CapabilityPtr mctp = instance(CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_MCTP, CAC::ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_MCTP);
    CapabilityPtr address =
        argumentClass(CAC::ATTR_NAME_OOB_I2C_SLAVE_ADDRESS, CAP::ATTR_VALUE_INSTANCE_TYPE_BLOCK, CAP::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    address->Receive(Core::Attribute(CAP::ATTR_NAME_MINIMUM_VALUE, Core::AttributeValue(std::string("0"))));
    address->Receive(Core::Attribute(CAP::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue(std::string("255"))));
    offer(address,
          Core::AttributeValue(device->hasAttribute(CAC::ATTR_NAME_OOB_I2C_PENDING_SLAVE_ADDRESS)
                                   ? device->getValueFor(CAC::ATTR_NAME_OOB_I2C_PENDING_SLAVE_ADDRESS)
                                   : std::string("208")),
          false, false);
    pbsi->Subscribe(pendingClass(device, CAC::ATTR_NAME_PBSI_CLOCK_SPEED, CAC::ATTR_NAME_OOB_I2C_PENDING_PBSI_CLOCK_SPEED,
                                 {{CAC::ATTR_VALUE_PBSI_CLOCK_SPEED_DISABLED, CAC::ATTR_VALUE_OOB_I2C_PENDING_PBSI_CLOCK_SPEED_DISABLED},
                                  {CAC::ATTR_VALUE_PBSI_CLOCK_SPEED_10KHZ, CAC::ATTR_VALUE_OOB_I2C_PENDING_PBSI_CLOCK_SPEED_10KHZ},
                                  {CAC::ATTR_VALUE_PBSI_CLOCK_SPEED_100KHZ, CAC::ATTR_VALUE_OOB_I2C_PENDING_PBSI_CLOCK_SPEED_100KHZ},
                                  {CAC::ATTR_VALUE_PBSI_CLOCK_SPEED_400KHZ, CAC::ATTR_VALUE_OOB_I2C_PENDING_PBSI_CLOCK_SPEED_400KHZ},
                                  {CAC::ATTR_VALUE_PBSI_CLOCK_SPEED_800KHZ, CAC::ATTR_VALUE_OOB_I2C_PENDING_PBSI_CLOCK_SPEED_800KHZ}}));
    pbsi->Subscribe(pendingClass(device, CAC::ATTR_NAME_PBSI_CLOCK_STRETCH, CAC::ATTR_NAME_OOB_I2C_PENDING_PBSI_CLOCK_STRETCHING,
                                 {{CAC::ATTR_VALUE_PBSI_CLOCK_STRETCH_ENABLE, "ATTR_VALUE_OOB_I2C_PENDING_PBSI_CLOCK_STRETCHING_TRUE"},
                                  {CAC::ATTR_VALUE_PBSI_CLOCK_STRETCH_DISABLE, "ATTR_VALUE_OOB_I2C_PENDING_PBSI_CLOCK_STRETCHING_FALSE"}}));
    mctp->Subscribe(pendingClass(device, CAC::ATTR_NAME_MCTP_SMBUS_DEVICE_TYPE, CAC::ATTR_NAME_OOB_I2C_PENDING_MCTP_SMBUS_DEVICE_TYPE,
                                 {{CAC::ATTR_VALUE_MCTP_SMBUS_DEVICE_TYPE_DEFAULT, CAC::ATTR_VALUE_OOB_I2C_PENDING_MCTP_SMBUS_DEVICE_TYPE_DEFAULT},
                                  {CAC::ATTR_VALUE_MCTP_SMBUS_DEVICE_TYPE_FIXED, CAC::ATTR_VALUE_OOB_I2C_PENDING_MCTP_SMBUS_DEVICE_TYPE_FIXED},
                                  {CAC::ATTR_VALUE_MCTP_SMBUS_DEVICE_TYPE_ARP, CAC::ATTR_VALUE_OOB_I2C_PENDING_MCTP_SMBUS_DEVICE_TYPE_ARP}}));
    mctp->Subscribe(pendingClass(device, CAC::ATTR_NAME_MCTP_VDM_DISCOVERY_NOTIFY, CAC::ATTR_NAME_OOB_I2C_PENDING_MCTP_VDM_DISCOVERY_NOTIFY,
                                 {{CAC::ATTR_VALUE_MCTP_VDM_DISCOVERY_NOTIFY_ENABLE, "ATTR_VALUE_OOB_I2C_PENDING_MCTP_VDM_DISCOVERY_NOTIFY_TRUE"},
                                  {CAC::ATTR_VALUE_MCTP_VDM_DISCOVERY_NOTIFY_DISABLE, "ATTR_VALUE_OOB_I2C_PENDING_MCTP_VDM_DISCOVERY_NOTIFY_FALSE"}}));
    mctp->Subscribe(pendingClass(device, CAC::ATTR_NAME_MCTP_USE_STATIC_EIDS, CAC::ATTR_NAME_OOB_I2C_PENDING_MCTP_USE_STATIC_EIDS,
                                 {{CAC::ATTR_VALUE_MCTP_USE_STATIC_EIDS_ENABLE, "ATTR_VALUE_OOB_I2C_PENDING_MCTP_USE_STATIC_EIDS_TRUE"},
                                  {CAC::ATTR_VALUE_MCTP_USE_STATIC_EIDS_DISABLE, "ATTR_VALUE_OOB_I2C_PENDING_MCTP_USE_STATIC_EIDS_FALSE"}}));
    mctp->Subscribe(pendingClass(device, CAC::ATTR_NAME_MCTP_SMBUS, CAC::ATTR_NAME_OOB_I2C_PENDING_MCTP_SMBUS_CHANNEL_ENABLED,
                                 {{CAC::ATTR_VALUE_MCTP_SMBUS_ENABLE, "ATTR_VALUE_OOB_I2C_PENDING_MCTP_SMBUS_CHANNEL_ENABLED_TRUE"},
                                  {CAC::ATTR_VALUE_MCTP_SMBUS_DISABLE, "ATTR_VALUE_OOB_I2C_PENDING_MCTP_SMBUS_CHANNEL_ENABLED_FALSE"}}));
    // One address class under both interfaces.
    mctp->Subscribe(address);
    pbsi->Subscribe(address);
    face->Subscribe(reset);
    face->Subscribe(disable);
    face->Subscribe(pbsi);
    face->Subscribe(mctp);
    root->Subscribe(face);
    return root;
}

std::string WriteSetOOBMessageInterface::text(const char* name) const { return hasArgument(name) ? getArgValue(name) : std::string(); }

bool WriteSetOOBMessageInterface::sense(Schema::ArrayController& controller, Record& record, Core::OperationReturn& ret) {
    SenseOOBMessageInterface command;
    if (!DeviceCommandReturn::executeCommand(command, controller, ret) || !ret)
        return false;
    record = command.payload();
    return true;
}

void WriteSetOOBMessageInterface::send(Schema::ArrayController& controller, const Record& record, Core::OperationReturn& ret) {
    SetOOBMessageInterface command(*record);
    DeviceCommandReturn::executeCommand(command, controller, ret);
}

Core::OperationReturn WriteSetOOBMessageInterface::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(CAC::ATTR_NAME_CONTROLLER_OOB_MESSAGE_INTERFACE)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, "ATTR_NAME_CONTROLLER_OOB_MESSAGE_INTERFACE", ret);
        return ret;
    }
    const std::string request = getArgValue(CAC::ATTR_NAME_CONTROLLER_OOB_MESSAGE_INTERFACE);
    const std::string address = text(CAC::ATTR_NAME_OOB_I2C_SLAVE_ADDRESS);
    const bool addressed = request != CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_DISABLE &&
                           request != CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_RESET;
    // A lenient decimal read: "0x10" is 0, " 16" is 16.
    if (addressed && !address.empty() && Common::toWord(address) > 255) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, "ATTR_NAME_OOB_I2C_SLAVE_ADDRESS", ret);
        return ret;
    }
    static const std::pair<const char*, const char*> vocabulary[] = {
        {CAC::ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_PBSI, CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_PBSI},
        {CAC::ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_MCTP, CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_MCTP},
        {CAC::ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_DISABLE, CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_DISABLE}};
    std::string pending = controller.getValueFor(AC::ATTR_NAME_OOB_PENDING_MESSAGING_INTERFACE);
    for (const auto& v : vocabulary)
        if (pending == v.first)
            pending = v.second;
    if (request == CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_DISABLE) {
        if (pending != request)
            DoDisableInterface(controller, ret);
    } else if (request == CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_RESET) {
        DoResetInterface(controller, ret);
    } else if (request == pending) {
        DoModifyCurrentInterface(controller, ret);
    } else {
        DoSwitchInterface(controller, ret);
    }
    return ret;
}

void WriteSetOOBMessageInterface::DoDisableInterface(Schema::ArrayController& controller, Core::OperationReturn& ret) {
    Record record;
    if (!sense(controller, record, ret))
        return;
    Payload::typed(record).set(O::bPendingInterface, kDisabled);
    send(controller, record, ret);
}

void WriteSetOOBMessageInterface::DoResetInterface(Schema::ArrayController& controller, Core::OperationReturn& ret) {
    Record record;
    if (!sense(controller, record, ret))
        return;
    Payload::Typed<O> fields = Payload::typed(record);
    fields.set(O::bPendingInterface, 0);
    fields.set(O::bPendingI2CConfig, 0);
    fields.set(O::bPendingI2CSlaveAddr, 0);
    fields.set(O::bPendingReserved, 0);
    send(controller, record, ret);
}

void WriteSetOOBMessageInterface::DoSwitchInterface(Schema::ArrayController& controller, Core::OperationReturn& ret) {
    const std::string request = getArgValue(CAC::ATTR_NAME_CONTROLLER_OOB_MESSAGE_INTERFACE);
    if (request == CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_PBSI)
        SetupInterfacePBSI(controller, ret);
    else if (request == CAC::ATTR_VALUE_CONTROLLER_OOB_MESSAGE_INTERFACE_MCTP)
        SetupInterfaceMCTP(controller, ret);
    else
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, "ATTR_NAME_CONTROLLER_OOB_MESSAGE_INTERFACE", ret);
}

namespace {

// A switch: every setting of the interface and the address are required
// (the first absent is named); the interface's settings are written over
// the sensed configuration byte with the interface code and the address.
template <class Sense, class Send>
void switchTo(const Interface& face, const WriteSetOOBMessageInterface& op, const Sense& sense, const Send& send,
              Core::OperationReturn& ret) {
    for (const Setting* s = face.begin; s != face.end; ++s) {
        if (!op.hasArgument(s->argument)) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, s->argument, ret);
            return;
        }
    }
    if (!op.hasArgument(CAC::ATTR_NAME_OOB_I2C_SLAVE_ADDRESS)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CAC::ATTR_NAME_OOB_I2C_SLAVE_ADDRESS, ret);
        return;
    }
    Common::copy_ptr<PayloadStructure::_OOB_MESSAGE_INTERFACE> record;
    if (!sense(record))
        return;
    Payload::Typed<O> fields = Payload::typed(record);
    std::uint64_t config = fields.value(O::bPendingI2CConfig);
    const auto text = [&op](const char* name) { return op.getArgValue(name); };
    if (!applySettings(face, text, false, config, ret))
        return;
    fields.set(O::bPendingInterface, face.code);
    fields.set(O::bPendingI2CSlaveAddr, lowByte(op.getArgValue(CAC::ATTR_NAME_OOB_I2C_SLAVE_ADDRESS)));
    fields.set(O::bPendingI2CConfig, config & face.keep);
    send(record);
}

} // namespace

void WriteSetOOBMessageInterface::SetupInterfaceMCTP(Schema::ArrayController& controller, Core::OperationReturn& ret) {
    switchTo(kMctp, *this, [&](Record& r) { return sense(controller, r, ret); }, [&](const Record& r) { send(controller, r, ret); }, ret);
}

void WriteSetOOBMessageInterface::SetupInterfacePBSI(Schema::ArrayController& controller, Core::OperationReturn& ret) {
    switchTo(kPbsi, *this, [&](Record& r) { return sense(controller, r, ret); }, [&](const Record& r) { send(controller, r, ret); }, ret);
}

void WriteSetOOBMessageInterface::DoModifyCurrentInterface(Schema::ArrayController& controller, Core::OperationReturn& ret) {
    Record record;
    if (!sense(controller, record, ret))
        return;
    const std::uint64_t code = Payload::typed(record).value(O::bPendingInterface);
    if (code == kPBSI)
        DoModifyCurrentInterfacePBSI(controller, record, ret);
    else if (code == kMCTP)
        DoModifyCurrentInterfaceMCTP(controller, record, ret);
}

namespace {

// A modify: every setting optional, an empty one keeps its sensed bits. An
// absent address writes 0: the callers pass the address.
template <class Send>
void modify(const Interface& face, const WriteSetOOBMessageInterface& op, Common::copy_ptr<PayloadStructure::_OOB_MESSAGE_INTERFACE>& record,
            const Send& send, Core::OperationReturn& ret) {
    Payload::Typed<O> fields = Payload::typed(record);
    std::uint64_t config = fields.value(O::bPendingI2CConfig);
    const auto text = [&op](const char* name) { return op.hasArgument(name) ? op.getArgValue(name) : std::string(); };
    if (!applySettings(face, text, true, config, ret))
        return;
    fields.set(O::bPendingI2CSlaveAddr, lowByte(text(CAC::ATTR_NAME_OOB_I2C_SLAVE_ADDRESS)));
    fields.set(O::bPendingI2CConfig, config & face.keep);
    send(record);
}

} // namespace

void WriteSetOOBMessageInterface::DoModifyCurrentInterfaceMCTP(Schema::ArrayController& controller, Record& record,
                                                               Core::OperationReturn& ret) {
    modify(kMctp, *this, record, [&](const Record& r) { send(controller, r, ret); }, ret);
}

void WriteSetOOBMessageInterface::DoModifyCurrentInterfacePBSI(Schema::ArrayController& controller, Record& record,
                                                               Core::OperationReturn& ret) {
    modify(kPbsi, *this, record, [&](const Record& r) { send(controller, r, ret); }, ret);
}

} // namespace Operations
