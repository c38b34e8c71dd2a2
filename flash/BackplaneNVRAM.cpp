#include "flash/BackplaneNVRAM.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "command/BMICDevice.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Structures.h"
#include "command/payload/Typed.h"
#include "flash/FlashModNames.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/StorageModNames.h"

namespace Operations {

namespace BackplaneNVRAM {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace FR = Interface::FlashMod::UnavailableOperationReason;
namespace NV = Interface::FlashMod::NVRAM;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_SENSE_BUS_PARAMETERS Bus;

const unsigned int kProbeBytes = 1536;
const unsigned int kBoxes = 2;
const unsigned int kFirstBackplaneId = 4;
// The oldest firmware that reads NVRAM.
const float kFirstNvramFirmware = 0.02f;

bool familyIn(const Core::Device& controller, std::initializer_list<const char*> families) {
    for (const char* family : families)
        if (controller.hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, family))
            return true;
    return false;
}

// A backplane behind the box: its bus parameters answer a bay count.
bool backplaneAt(ConcreteBMICDevice& bmic, unsigned int box) {
    SenseControllerCommand<SenseBusParametersTrait> probe;
    probe.payload() = Common::copy_ptr<SenseBusParametersTrait::PayloadType>::Raw(kProbeBytes);
    probe.SetAddress(box);
    if (!probe(bmic))
        return false;
    return Payload::typed(probe.payload()).value(Bus::bBayCount) != 0;
}

} // namespace

bool FamilyCarriesNvram(const Core::Device& controller) {
    return familyIn(controller,
                    {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MILTROVA,
                     AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OEM1,
                     AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SORVANI});
}

bool FamilyTakesIdOne(const Core::Device& controller) {
    return familyIn(controller, {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SORVANI,
                                 AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN,
                                 AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OEM1});
}

bool FamilyTakesIdEight(const Core::Device& controller) {
    return familyIn(controller, {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH,
                                 AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN,
                                 AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OEM1});
}

std::vector<unsigned int> OfferedIds(Common::shared_ptr<Core::Device> controller, bool withEight) {
    std::vector<unsigned int> ids;
    ConcreteBMICDevice* bmic = dynamic_cast<ConcreteBMICDevice*>(controller.get());
    if (bmic == nullptr)
        return ids;
    if (FamilyTakesIdOne(*controller))
        ids.push_back(1);
    for (unsigned int box = 0; box < kBoxes; ++box)
        if (backplaneAt(*bmic, box))
            ids.push_back(kFirstBackplaneId + box);
    if (withEight && FamilyTakesIdEight(*controller))
        ids.push_back(8);
    return ids;
}

Common::shared_ptr<Core::Capability> Tree(const std::vector<Common::shared_ptr<Core::Capability>>& classes,
                                          const std::vector<unsigned int>& ids) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    if (ids.empty()) {
        root->Receive(Core::Attribute(
            Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
            Core::AttributeValue(std::string(
                Interface::FlashMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NVRAM_NOT_FOUND))));
        return root;
    }
    Common::shared_ptr<Core::Capability> id = stringArgumentClass(NV::ATTR_NAME_BMIC_I2C_ID);
    for (unsigned int value : ids)
        offerValue(*id, std::to_string(value), false, false);
    for (const Common::shared_ptr<Core::Capability>& c : classes)
        root->Subscribe(c);
    root->Subscribe(id);
    return root;
}

long long SignedNumber(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    unsigned long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = value * 10 + static_cast<unsigned long long>(text[at] - '0');
    return negative ? -static_cast<long long>(value) : static_cast<long long>(value);
}

bool CheckArguments(const Core::DeviceOperation& operation, const Core::Device& controller,
                    const std::vector<const char*>& names, Core::OperationReturn& result) {
    for (const char* name : names)
        if (!operation.hasArgument(name))
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, name, result);
    if (operation.hasArgument(NV::ATTR_NAME_BMIC_I2C_ID) && !FamilyTakesIdOne(controller) &&
        static_cast<std::uint16_t>(SignedNumber(operation.getArgValue(NV::ATTR_NAME_BMIC_I2C_ID))) == 1)
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, NV::ATTR_NAME_BMIC_I2C_ID, result);
    return static_cast<bool>(result);
}

Filter::Filter(Core::DeviceOperation& operation, bool refusePending, bool firmwareCheck)
    : m_operation(operation), m_refusePending(refusePending), m_firmwareCheck(firmwareCheck) {}

Core::FilterReturn Filter::applyImpl(Common::shared_ptr<Core::Device> device) const {
    FilterControllerStatus status;
    FilterOFAStatus activation(m_refusePending ? 1 : 0);
    Core::FilterReturn verdict = chainFilters({&status, &activation}, device);
    if (!verdict)
        return verdict;
    if (!FamilyCarriesNvram(*device)) {
        verdict = FR::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED;
        return verdict;
    }
    if (m_firmwareCheck && device->hasAttribute(AC::ATTR_NAME_FIRMWARE_VERSION) &&
        std::strtof(device->getValueFor(AC::ATTR_NAME_FIRMWARE_VERSION).c_str(), nullptr) < kFirstNvramFirmware) {
        verdict = FR::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE;
        return verdict;
    }
    Common::shared_ptr<Core::Capability> tree = m_operation.getCapabilityPtr(device);
    if (tree->hasAttribute(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON))
        verdict = tree->getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON).c_str();
    return verdict;
}

std::vector<unsigned char> Read(Schema::ArrayController& controller, unsigned int id, unsigned int length,
                                Core::OperationReturn& result) {
    SenseControllerCommand<NVRAMPassThroughTrait> read;
    read.payload() = Common::copy_ptr<NVRAMPassThroughTrait::PayloadType>::Raw(length);
    read.SetAddress((id & 0xFFu) << 24);
    read.SetTransferCount(length);
    if (!DeviceCommandReturn::executeCommand(read, controller, result) || !result)
        return std::vector<unsigned char>();
    const unsigned char* bytes = read.payload().bytes();
    return std::vector<unsigned char>(bytes, bytes + length);
}

void Fail(const char* reason, Core::OperationReturn& result) {
    result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    result.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON, Core::AttributeValue(std::string(reason))));
}

} // namespace BackplaneNVRAM

} // namespace Operations
