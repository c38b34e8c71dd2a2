// The out-of-band messaging interface decoder of the diagnostic read: the
// generic members, the active and pending interfaces named, and each one's
// I2C configuration byte decoded field by field in the layout of its
// interface (PBSI or MCTP).

#include "command/ReaderCommands.h"
#include "diagnostics/controller/ControllerStatusMeanings.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "diagnostics/controller/ReturnedSense.h"
#include "foundation/Conversion.h"

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace DA = Interface::DiagnosticMod::ArrayController;
namespace AC = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_OOB_MESSAGE_INTERFACE O;

const char kInvalid[] = "Invalid";

// A field of an I2C configuration byte: its bits and the meaning of each
// value (values past the list are invalid).
struct I2CField {
    unsigned int low;
    unsigned int high;
    const char* const* meanings;
    std::size_t count;
};

const char* const kClockSpeeds[] = {DA::ATTR_VALUE_I2C_CONFIG_CLOCK_SPEED_DISABLED, DA::ATTR_VALUE_I2C_CONFIG_CLOCK_SPEED_10KHZ,
                                    DA::ATTR_VALUE_I2C_CONFIG_CLOCK_SPEED_100KHZ, DA::ATTR_VALUE_I2C_CONFIG_CLOCK_SPEED_400KHZ,
                                    DA::ATTR_VALUE_I2C_CONFIG_CLOCK_SPEED_800KHZ};
const char* const kClockStretching[] = {DA::ATTR_VALUE_I2C_CONFIG_CLOCK_STRETCHING_DISABLED,
                                        DA::ATTR_VALUE_I2C_CONFIG_CLOCK_STRETCHING_ENABLED};
const char* const kDeviceTypes[] = {DA::ATTR_VALUE_I2C_CONFIG_SMBUS_DEVICE_TYPE_DEFAULT,
                                    DA::ATTR_VALUE_I2C_CONFIG_SMBUS_DEVICE_TYPE_FIXED,
                                    DA::ATTR_VALUE_I2C_CONFIG_SMBUS_DEVICE_TYPE_ARP};
const char* const kDiscoveryNotify[] = {DA::ATTR_VALUE_I2C_CONFIG_VDM_DISCOVERY_NOTIFY_FALSE,
                                        DA::ATTR_VALUE_I2C_CONFIG_VDM_DISCOVERY_NOTIFY_TRUE};
const char* const kStaticEids[] = {DA::ATTR_VALUE_I2C_CONFIG_USE_STATIC_EIDS_FALSE,
                                   DA::ATTR_VALUE_I2C_CONFIG_USE_STATIC_EIDS_TRUE};
const char* const kChannel[] = {DA::ATTR_VALUE_I2C_CONFIG_SMBUS_CHANNEL_ENABLED_FALSE,
                                DA::ATTR_VALUE_I2C_CONFIG_SMBUS_CHANNEL_ENABLED_TRUE};

#define VEK_I2C_FIELD(LOW, HIGH, MEANINGS) {LOW, HIGH, MEANINGS, sizeof MEANINGS / sizeof MEANINGS[0]}
const I2CField kPbsiFields[] = {VEK_I2C_FIELD(0, 2, kClockSpeeds), VEK_I2C_FIELD(3, 3, kClockStretching)};
const I2CField kMctpFields[] = {VEK_I2C_FIELD(0, 1, kDeviceTypes), VEK_I2C_FIELD(2, 2, kDiscoveryNotify),
                                VEK_I2C_FIELD(3, 3, kStaticEids), VEK_I2C_FIELD(4, 4, kChannel)};
#undef VEK_I2C_FIELD

// An interface code, its names as active and as pending interface, and
// the layout of its configuration byte (none: not decoded).
struct InterfaceCode {
    unsigned char code;
    const char* active;
    const char* pending;
    const I2CField* fields;
    std::size_t count;
};
const InterfaceCode kInterfaces[] = {
    {0x01, AC::ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_PBSI, AC::ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_PBSI,
     kPbsiFields, sizeof kPbsiFields / sizeof kPbsiFields[0]},
    {0x02, AC::ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_MCTP, AC::ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_MCTP,
     kMctpFields, sizeof kMctpFields / sizeof kMctpFields[0]},
    {0xFF, AC::ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_DISABLE, AC::ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_DISABLE,
     nullptr, 0},
};
const InterfaceCode kInvalidInterface = {0, kInvalid, kInvalid, nullptr, 0};

// One side (active or pending) of the payload.
struct InterfaceSide {
    Payload::Field<O, Payload::Kind::BYTE> interface;
    Payload::Field<O, Payload::Kind::BYTE> configuration;
    const char* attribute;
    const char* InterfaceCode::*name;
};
const InterfaceSide kSides[] = {
    {O::bActiveInterface, O::bActiveI2CConfig, AC::ATTR_NAME_OOB_ACTIVE_MESSAGING_INTERFACE, &InterfaceCode::active},
    {O::bPendingInterface, O::bPendingI2CConfig, AC::ATTR_NAME_OOB_PENDING_MESSAGING_INTERFACE, &InterfaceCode::pending},
};

const InterfaceCode& interfaceOf(unsigned char code) {
    for (const InterfaceCode& known : kInterfaces)
        if (known.code == code)
            return known;
    return kInvalidInterface;
}

DiagnosticNode fieldEntry(const I2CField& field, unsigned char configuration) {
    const unsigned int width = field.high - field.low + 1;
    const int value = static_cast<int>((configuration >> field.low) & ((1u << width) - 1u));
    DiagnosticMap keys = meaningKeys(DA::ATTR_NAME_I2C_CONFIG, static_cast<std::size_t>(value) < field.count
                                                                   ? field.meanings[value]
                                                                   : kInvalid);
    keys[Tree::ATTR_NAME_BIT_VALUE] = value;
    if (width == 1)
        keys[Tree::ATTR_NAME_VALUE] = static_cast<unsigned char>(field.low);
    else
        keys[Tree::ATTR_NAME_VALUE] = Conversion::toString(static_cast<int>(field.low)) + "-" +
                                      Conversion::toString(static_cast<int>(field.high));
    return diagnosticNode(Tree::ATTR_NAME_BIT_POSITION, keys);
}

void decodeSide(DiagnosticNode structure, const Payload::Typed<O>& payload, const InterfaceSide& side) {
    const InterfaceCode& code = interfaceOf(static_cast<unsigned char>(payload.value(side.interface)));
    enrichMember(structure, side.interface.name, meaningKeys(side.attribute, code.*side.name));
    if (code.fields == nullptr)
        return;
    DiagnosticNode configuration = ReadDeviceDiagnosticInfo::findComposite(structure, side.configuration.name);
    const unsigned char byte = static_cast<unsigned char>(payload.value(side.configuration));
    for (std::size_t i = 0; i < code.count; ++i)
        configuration->Receive(fieldEntry(code.fields[i], byte));
}

} // namespace

void ReadDeviceDiagnosticInfo::GetOOBMessagingInterface(Core::Device& device, DiagnosticNode tree) {
    BMICDevice* bmic = dynamic_cast<BMICDevice*>(&device);
    if (bmic == nullptr)
        return;
    SenseOOBMessageInterface sense;
    DiagnosticNode structure = senseReturnedStructure(*this, sense, *bmic, O::structureName, tree);
    if (!structure.get())
        return;
    const Payload::Typed<O> payload(static_cast<const void*>(sense.payload().bytes()), sense.payloadSize());
    for (const InterfaceSide& side : kSides)
        decodeSide(structure, payload, side);
}

} // namespace Operations
