#include "flash/WriteFlashFBWC.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "core/Filter.h"
#include "flash/FlashArguments.h"
#include "flash/FlashImage.h"
#include "flash/FlashModNames.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/PublishedNames.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace Cap = Interface::ZELTMod::Capability;
namespace FB = Interface::FlashMod::FBWC;
namespace FR = Interface::FlashMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

// The transfer length field is 16 bits wide.
const std::uint64_t kLargestImage = 65535;

// The size as this operation reads it: the decimal digits after leading
// white space, up to the first other character; a count too large for 64
// bits stays at the largest value.
std::uint64_t sizeOf(const std::string& text) {
    std::size_t at = text.find_first_not_of(" \t\n\v\f\r");
    std::uint64_t value = 0;
    for (; at != std::string::npos && at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const std::uint64_t digit = static_cast<std::uint64_t>(text[at] - '0');
        value = value > (UINT64_MAX - digit) / 10 ? UINT64_MAX : value * 10 + digit;
    }
    return value;
}

struct Requirement {
    const char* name;
    std::initializer_list<const char*> accepted;
    const char* reason;
};

class WriteFlashFBWCFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        FilterControllerStatus status;
        FilterOFAStatus activation(1);
        Core::FilterReturn verdict = chainFilters({&status, &activation}, device);
        if (!verdict)
            return verdict;
        static const Requirement kRequirements[] = {
            {AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
             {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSTREL, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_JUVREL},
             FR::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED},
            {AC::ATTR_NAME_OSTREL_CACHE_SUPPORTED, {AC::ATTR_VALUE_OSTREL_CACHE_SUPPORTED_TRUE},
             FR::ATTR_VALUE_UNAVAILABLE_REASON_WRITE_CACHE_NOT_SUPPORTED},
            {AC::ATTR_NAME_OSTREL_CACHE_INSTALLED, {AC::ATTR_VALUE_OSTREL_CACHE_INSTALLED_TRUE},
             FR::ATTR_VALUE_UNAVAILABLE_REASON_WRITE_CACHE_NOT_INSTALLED},
        };
        for (const Requirement& r : kRequirements) {
            bool met = false;
            for (const char* value : r.accepted)
                met = met || device->hasAttributeAndIs(r.name, value);
            if (!met) {
                verdict = r.reason;
                return verdict;
            }
        }
        return verdict;
    }
};

} // namespace

WriteFlashFBWC::WriteFlashFBWC() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteFlashFBWC::~WriteFlashFBWC() {}

std::string WriteFlashFBWC::nameImpl() const { return FB::OPERATION_WRITE_FLASH_FBWC; }

unsigned int WriteFlashFBWC::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteFlashFBWC::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteFlashFBWCFilter());
}

Common::shared_ptr<Core::Capability> WriteFlashFBWC::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(OpenArgumentClass(FB::ATTR_NAME_FIRMWARE_FILE_NAME, Cap::ATTR_VALUE_INSTANCE_TYPE_FILE, "", true));
    return root;
}

Core::OperationReturn WriteFlashFBWC::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    for (const char* name : {FB::ATTR_NAME_BUFFER_ADDRESS, FB::ATTR_NAME_BUFFER_SIZE})
        if (!hasArgument(name))
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, name, result);
    if (!result)
        return result;
    FlashImage image;
    if (!TakeImageBytes(*this, sizeOf(getArgValue(FB::ATTR_NAME_BUFFER_SIZE)), kLargestImage, image, result))
        return result;
    const unsigned int size = static_cast<unsigned int>(image.length);
    SetControllerCommand<FlashFBWCTrait> flash;
    flash.payload() = Common::copy_ptr<FlashFBWCTrait::PayloadType>::Raw(size);
    if (size != 0)
        std::memcpy(flash.payload().bytes(), image.data, size);
    DeviceCommandReturn::executeCommand(flash, controller, result);
    return result;
}

} // namespace Operations
