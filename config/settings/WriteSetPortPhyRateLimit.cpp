#include "config/settings/WriteSetPortPhyRateLimit.h"

#include "command/DeviceCommandReturn.h"
#include "config/settings/ControllerParameterBlock.h"
#include "config/ConfigModNames.h"
#include "config/settings/ParameterCapabilities.h"
#include "config/settings/PortSettings.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace Status = Interface::ZELTMod::OperationReturn;
using namespace ParameterCapabilities;
typedef ControllerParameters::Layout P;

const char kArgument[] = "ATTR_NAME_PORT_PHY_LIMIT";
const char kBitmap[] = "ATTR_NAME_CONTROLLER_PORT_RATE_LIMIT_BITMAP";

const unsigned char RATE_6G = 10;
const unsigned char RATE_12G = 11;
const unsigned char RATE_24G = 12;

// An argument value, the rate code written, the bitmap bit that offers it
// (0: always) and the port's value it stands for.
struct Rate {
    const char* value;
    unsigned char code;
    unsigned int bit;
    const char* portValue;
};

const Rate kRates[] = {
    {"ATTR_VALUE_PORT_PHY_LIMIT_DISABLE", 0, 0, "ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_DISABLE"},
    {"ATTR_VALUE_PORT_PHY_LIMIT_6GB", RATE_6G, 4, "ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_6GB"},
    {"ATTR_VALUE_PORT_PHY_LIMIT_12GB", RATE_12G, 8, "ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_12GB"},
    {"ATTR_VALUE_PORT_PHY_LIMIT_24GB", RATE_24G, 16, "ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_24GB"},
};

bool offered(const Rate& rate, unsigned int bitmap) { return rate.bit == 0 || (bitmap & rate.bit) != 0; }

class WriteSetPortPhyRateLimitFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Common::shared_ptr<Core::Device> controller = ::arrayControllerFinder(device);
        FilterOFAStatus activation(1);
        Core::FilterReturn verdict = activation.apply(device);
        if (verdict && !(controller.get() && controller->hasAttributeAndIsTrue("ATTR_NAME_CONTROLLER_PORT_RATE_LIMIT_SUPPORTED"))) {
            verdict = Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
            verdict.Comment("Controller does not support setting the port rate limit");
        }
        return verdict;
    }
};

} // namespace

WriteSetPortPhyRateLimit::WriteSetPortPhyRateLimit() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetPortPhyRateLimit::~WriteSetPortPhyRateLimit() {}

std::string WriteSetPortPhyRateLimit::nameImpl() const { return "OPERATION_WRITE_SET_PORT_PHY_LIMIT"; }

unsigned int WriteSetPortPhyRateLimit::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetPortPhyRateLimit::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetPortPhyRateLimitFilter());
}

Common::shared_ptr<Core::Capability> WriteSetPortPhyRateLimit::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    CapabilityPtr root(new Core::Capability());
    if (!device.get())
        return root;
    Common::shared_ptr<Core::Device> controller = ::arrayControllerFinder(device);
    const std::string current = device->getValueFor("ATTR_NAME_TYPE") == "ATTR_VALUE_TYPE_PORT"
                                    ? device->getValueFor("ATTR_NAME_PORT_PHY_RATE_MAX_LIMIT")
                                    : std::string();
    const unsigned int bitmap = controller.get() ? Common::toDWord(controller->getValueFor(kBitmap)) : 0;
    CapabilityPtr cls = argumentClass(kArgument, "ATTR_VALUE_INSTANCE_TYPE_STRING", "ATTR_VALUE_INSTANCE_RANGE_CLOSED");
    for (const Rate& rate : kRates)
        if (offered(rate, bitmap))
            offer(cls, Core::AttributeValue(std::string(rate.value)), rate.code == 0, current == rate.portValue);
    root->Subscribe(cls);
    return root;
}

unsigned char WriteSetPortPhyRateLimit::selectRate(const Core::Device& controller, Core::OperationReturn& ret) const {
    if (!ControllerParameters::requireArgument(*this, kArgument, ret))
        return 0;
    const std::string value = getArgValue(kArgument);
    const unsigned int bitmap = Common::toDWord(controller.getValueFor(kBitmap));
    for (const Rate& rate : kRates)
        if (value == rate.value) {
            if (!offered(rate, bitmap))
                break;
            return rate.code;
        }
    DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, kArgument, ret);
    return 0;
}

Core::OperationReturn WriteSetPortPhyRateLimit::write(BMICDevice& bmic, Common::shared_ptr<Core::Device> controller,
                                                      const Core::DeviceList& ports) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!controller.get())
        return Core::OperationReturn("ATTR_VALUE_STATUS_FAILED");
    const unsigned char code = selectRate(*controller, ret);
    if (!ret)
        return ret;
    // Every port needs an entry of its own before anything is written; one
    // without a connection number is connector 0.
    std::vector<unsigned int> connectors;
    for (const Common::shared_ptr<Core::Device>& port : ports) {
        const unsigned int connector = Common::toWord(port->getValueFor("ATTR_NAME_PORT_CONNECTION_NUMBER"));
        if (connector >= PortSettings::kConnectors) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, kArgument, ret);
            return ret;
        }
        connectors.push_back(connector);
    }
    ControllerParameters::Modify(bmic, [&](ControllerParameters::Block& block, Core::OperationReturn&) {
        for (unsigned int connector : connectors)
            block.setAt(P::bConnectorMaxPhyRateLimit, connector, code);
        return true;
    }, ret);
    return ret;
}

Core::OperationReturn WriteSetPortPhyRateLimit::visit(Schema::ArrayController& controller) {
    const Common::shared_ptr<Core::Device> self = controller.getDevicePtr();
    return write(controller, self, controllerPortFinder(self));
}

Core::OperationReturn WriteSetPortPhyRateLimit::visit(Schema::Port& port) {
    const Common::shared_ptr<Core::Device> self = port.getDevicePtr();
    Core::DeviceList ports;
    ports.push_back(self);
    return write(port, ::arrayControllerFinder(self), ports);
}

} // namespace Operations
