#include "config/settings/WriteSetI2C.h"

#include "command/DeviceCommandReturn.h"
#include "command/ReaderCommands.h"
#include "config/settings/ControllerSettingNames.h"
#include "config/encryption/EncryptionNames.h"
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
typedef Payload::Layout::_I2C_INFO I;
using namespace ParameterCapabilities;

const unsigned char kSpeedBits = 0x07;
const unsigned char kStretchBit = 0x08;
const char* const kSpeeds[] = {CAC::ATTR_VALUE_CONTROLLER_I2C_CLOCK_SPEED_DISABLED, CAC::ATTR_VALUE_CONTROLLER_I2C_CLOCK_SPEED_10KHZ,
                               CAC::ATTR_VALUE_CONTROLLER_I2C_CLOCK_SPEED_100KHZ, CAC::ATTR_VALUE_CONTROLLER_I2C_CLOCK_SPEED_400KHZ,
                               CAC::ATTR_VALUE_CONTROLLER_I2C_CLOCK_SPEED_800KHZ};

void fail(Core::OperationReturn& ret, const char* reason) {
    ret = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    DeviceCommandReturn::Detail::publish(ret, Status::ATTR_NAME_OPERATION_FAILURE_REASON, reason);
}

class WriteSetI2CFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        FilterControllerStatus status;
        FilterOFAStatus activation(1);
        Core::FilterReturn verdict = chainFilters({&status, &activation}, device);
        if (!verdict)
            return verdict;
        if (!(device->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_I2C_SET_SUPPORTED) &&
              device->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_I2C_ENABLED))) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_OOB_INTERFACE_NOT_SUPPORTED;
            verdict.Comment("The controller reports it does not support setting the I2C configuration");
            verdict.Advice("Upgrade the controller or its FW");
        } else if (device->hasAttributeAndIs(AC::ATTR_NAME_OOB_PENDING_MESSAGING_INTERFACE,
                                             CAC::ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_MCTP)) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_OOB_INTERFACE_NOT_SUPPORTED;
            verdict.Comment("The controller currently has a pending out of band interface change to MCTP. Changing the I2C "
                            "address is not allowed until this change is complete via a reboot.");
            verdict.Advice("Reboot the server for the pending out of band inteface change to complete.");
        }
        return verdict;
    }
};

} // namespace

WriteSetI2C::WriteSetI2C() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetI2C::~WriteSetI2C() {}

std::string WriteSetI2C::nameImpl() const { return CAC::OPERATION_WRITE_SET_I2C; }

unsigned int WriteSetI2C::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetI2C::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetI2CFilter());
}

Common::shared_ptr<Core::Capability> WriteSetI2C::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    CapabilityPtr root(new Core::Capability());
    const bool known = device.get() && device->hasAttribute(AC::ATTR_NAME_CONTROLLER_I2C_ADDRESS);
    CapabilityPtr address =
        argumentClass(CAC::ATTR_NAME_CONTROLLER_I2C_ADDRESS, CAP::ATTR_VALUE_INSTANCE_TYPE_BLOCK, CAP::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    limits(address, "0", "255");
    address->Receive(Core::Attribute(CAP::ATTR_NAME_DEFAULT_VALUE, Core::AttributeValue(std::string("222"))));
    offer(address, Core::AttributeValue(known ? device->getValueFor(AC::ATTR_NAME_CONTROLLER_I2C_ADDRESS) : std::string("222")), true,
          false);
    root->Subscribe(address);
    const std::string speed = known ? device->getValueFor(AC::ATTR_NAME_CONTROLLER_I2C_CLOCK_SPEED) : std::string();
    root->Subscribe(namedClass(CAC::ATTR_NAME_CONTROLLER_I2C_CLOCK_SPEED,
                               {{kSpeeds[0], false}, {kSpeeds[1], false}, {kSpeeds[2], false}, {kSpeeds[3], true}, {kSpeeds[4], false}},
                               speed));
    const std::string stretching = known ? device->getValueFor(AC::ATTR_NAME_CONTROLLER_I2C_CLOCK_STRETCHING) : std::string();
    root->Subscribe(namedClass(CAC::ATTR_NAME_CONTROLLER_I2C_CLOCK_STRETCHING,
                               {{CAC::ATTR_VALUE_CONTROLLER_I2C_CLOCK_STRETCHING_ENABLED, true},
                                {CAC::ATTR_VALUE_CONTROLLER_I2C_CLOCK_STRETCHING_DISABLED, false}},
                               stretching));
    return root;
}

// The arguments are judged on the sensed information: each refusal
// replaces the return, so the last refused argument's reason stands, and
// nothing is written back after one.
Core::OperationReturn WriteSetI2C::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    SenseI2CInfo sense;
    if (!DeviceCommandReturn::executeCommand(sense, controller, ret) || !ret)
        return ret;
    Common::copy_ptr<PayloadStructure::_I2C_INFO> info = sense.payload();
    Payload::Typed<I> fields = Payload::typed(info);
    if (hasArgument(CAC::ATTR_NAME_CONTROLLER_I2C_ADDRESS)) {
        // A lenient decimal read; a negative number wraps above 255.
        const unsigned int address = Common::toDWord(getArgValue(CAC::ATTR_NAME_CONTROLLER_I2C_ADDRESS));
        if (address > 255)
            fail(ret, CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_I2C_ADDRESS_OUT_OF_RANGE);
        else
            fields.set(I::bSlaveAddress, address);
    }
    std::uint64_t configuration = fields.value(I::bConfiguration);
    if (hasArgument(CAC::ATTR_NAME_CONTROLLER_I2C_CLOCK_SPEED)) {
        const std::string text = getArgValue(CAC::ATTR_NAME_CONTROLLER_I2C_CLOCK_SPEED);
        int speed = -1;
        for (int code = 0; code < 5; ++code)
            speed = text == kSpeeds[code] ? code : speed;
        configuration &= ~std::uint64_t(kSpeedBits);
        if (speed < 0)
            fail(ret, CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT);
        else
            configuration |= static_cast<unsigned int>(speed);
    }
    if (hasArgument(CAC::ATTR_NAME_CONTROLLER_I2C_CLOCK_STRETCHING)) {
        const std::string text = getArgValue(CAC::ATTR_NAME_CONTROLLER_I2C_CLOCK_STRETCHING);
        if (text == CAC::ATTR_VALUE_CONTROLLER_I2C_CLOCK_STRETCHING_ENABLED)
            configuration |= kStretchBit;
        else if (text == CAC::ATTR_VALUE_CONTROLLER_I2C_CLOCK_STRETCHING_DISABLED)
            configuration &= ~std::uint64_t(kStretchBit);
        else
            fail(ret, CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT);
    }
    if (!ret)
        return ret;
    fields.set(I::bConfiguration, configuration);
    SetI2CInfo set(*info);
    DeviceCommandReturn::executeCommand(set, controller, ret);
    return ret;
}

} // namespace Operations
