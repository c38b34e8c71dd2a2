#include "config/settings/ReadBMICData.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "config/settings/ControllerParameterBlock.h"
#include "config/settings/ParameterCapabilities.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"

namespace Operations {

namespace {

namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
using namespace ParameterCapabilities;

// Plain names of this operation's own.
const char kOperation[] = "OPERATION_READ_BMIC_DATA";
const char kArgument[] = "ATTR_NAME_BMIC_COMMAND";
const char kIdentify[] = "ATTR_VALUE_BMIC_COMMAND_0X11_IDENTIFY_CONTROLLER";
const char kData[] = "ATTR_NAME_BMIC_DATA";

// The identify data's bytes that are published.
const std::size_t kPublishedBytes = 512;

class ReadBMICDataFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override { return FilterOFAStatus(0).apply(device); }
};

} // namespace

ReadBMICData::ReadBMICData() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

ReadBMICData::~ReadBMICData() {}

std::string ReadBMICData::nameImpl() const { return kOperation; }

unsigned int ReadBMICData::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> ReadBMICData::pFilterImpl() const { return Common::shared_ptr<Core::Filter>(new ReadBMICDataFilter()); }

Common::shared_ptr<Core::Capability> ReadBMICData::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    CapabilityPtr root(new Core::Capability());
    CapabilityPtr cls = argumentClass(kArgument, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING, CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    offer(cls, Core::AttributeValue(kIdentify), false, false);
    root->Subscribe(cls);
    return root;
}

Core::OperationReturn ReadBMICData::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!ControllerParameters::requireArgument(*this, kArgument, ret))
        return ret;
    SenseControllerCommand<IdentifyControllerTrait> identify;
    if (!DeviceCommandReturn::executeCommand(identify, controller, ret) || !ret)
        return ret;
    const unsigned char* bytes = identify.payload().bytes();
    std::string hex;
    hex.reserve(2 * kPublishedBytes);
    for (std::size_t i = 0; i < kPublishedBytes && i < identify.payload().getSize(); ++i)
        hex += Conversion::hexToString<unsigned char>(bytes[i]);
    ret.Receive(Core::Attribute(kData, Core::AttributeValue(hex)));
    return ret;
}

} // namespace Operations
