/*
 * Offers zoning on and off for an enclosure processor and sends the chosen state as a boolean
 * command. A small table pairs each argument text with its state and feeds both the capability and
 * the write. The same attribute name serves as the argument of the operation and as the SEP state
 * from which the current value is marked.
 */
#include "config/settings/WriteSetSEPZoning.h"

#include "command/DeviceCommandReturn.h"
#include "command/EnclosureCommands.h"
#include "config/settings/SEPModes.h"
#include "config/settings/SEPSettingNames.h"
#include "storage/operations/root/ArgumentCapability.h"

namespace Operations {

namespace {

namespace CS = Interface::ConfigMod::SEP;
namespace Status = Interface::ZELTMod::OperationReturn;

struct Zoning {
    const char* value;
    bool on;
};

// In the order the capability offers them; the first is the default.
const Zoning kZoning[] = {
    {CS::ATTR_VALUE_ENABLE_SEP_ZONING_TRUE, true},
    {CS::ATTR_VALUE_ENABLE_SEP_ZONING_FALSE, false},
};

class WriteSetSEPZoningFilter : public Core::Filter {
protected:
    // Differs from the configuration mode filter only in the query it passes, which asks the SEP
    // about zoning support.
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        return SEPModes::filter(device, &Schema::SEP::SupportSEPZoning);
    }
};

} // namespace

WriteSetSEPZoning::WriteSetSEPZoning() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetSEPZoning::~WriteSetSEPZoning() {}

std::string WriteSetSEPZoning::nameImpl() const { return CS::OPERATION_WRITE_SET_SEP_ZONING; }

unsigned int WriteSetSEPZoning::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetSEPZoning::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetSEPZoningFilter());
}

// A null device, or one without the attribute, counts as zoning off: the off row is then marked as
// current while the on row stays the default.
Common::shared_ptr<Core::Capability> WriteSetSEPZoning::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    const std::string current = device.get() && device->hasAttribute(CS::ATTR_NAME_ENABLE_SEP_ZONING)
                                    ? device->getValueFor(CS::ATTR_NAME_ENABLE_SEP_ZONING)
                                    : std::string(CS::ATTR_VALUE_ENABLE_SEP_ZONING_FALSE);
    Common::shared_ptr<Core::Capability> zoning = stringArgumentClass(CS::ATTR_NAME_ENABLE_SEP_ZONING);
    // The default is found by address, as `&z == kZoning` holds for the first row alone. The loop
    // variable has to stay a reference: a copy would have its own address and no row would be the
    // default. Reordering the table moves the default with it.
    for (const Zoning& z : kZoning)
        offerValue(*zoning, z.value, &z == kZoning, current == z.value);
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(zoning);
    return root;
}

Core::OperationReturn WriteSetSEPZoning::visit(Schema::SEP& sep) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    // Refused before any command is built, so a call without the argument leaves the processor's
    // zoning as it is.
    if (!hasArgument(CS::ATTR_NAME_ENABLE_SEP_ZONING)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CS::ATTR_NAME_ENABLE_SEP_ZONING, result);
        return result;
    }
    // Any text but the two values switches zoning off.
    const std::string text = getArgValue(CS::ATTR_NAME_ENABLE_SEP_ZONING);
    bool on = false;
    for (const Zoning& z : kZoning)
        if (text == z.value)
            on = z.on;
    ::WriteSEPZoning write(on);
    DeviceCommandReturn::executeCommand(write, sep, result);
    // The requested text is kept whatever the processor answered.
    if (!text.empty())
        sep.Receive(Core::Attribute(CS::ATTR_NAME_ENABLE_SEP_ZONING, Core::AttributeValue(text)));
    return result;
}

} // namespace Operations
