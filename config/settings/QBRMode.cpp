#include "config/settings/QBRMode.h"

#include "command/DeviceCommandReturn.h"
#include "command/ModeLogCommands.h"
#include "config/settings/PowerSettingNames.h"
#include "core/DeviceFinder.h"
#include "core/Filter.h"
#include "storage/discovery/DiscoveryNames.h"

namespace Operations {

namespace {

namespace TD = Interface::StorageMod::TapeDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

const unsigned char kQBRPage = 0x3E;
const unsigned char kListLength = 8;

// The mode value that offers the operation and the one that refuses it with its reason.
struct Availability {
    const char* offered;
    const char* refused;
    const char* reason;
};

const Availability kEnable = {TD::ATTR_VALUE_QBR_MODE_SUPPORTED_DISABLED, TD::ATTR_VALUE_QBR_MODE_SUPPORTED_ENABLED,
                              Reason::ATTR_VALUE_UNAVAILABLE_REASON_QBR_IS_ENABLED};
const Availability kDisable = {TD::ATTR_VALUE_QBR_MODE_SUPPORTED_ENABLED, TD::ATTR_VALUE_QBR_MODE_SUPPORTED_DISABLED,
                               Reason::ATTR_VALUE_UNAVAILABLE_REASON_QBR_IS_DISABLED};

// A drive without the feature, or with a mode other than the two
// supported ones, is told QBR is not supported.
Core::FilterReturn qbrFilter(Common::shared_ptr<Core::Device> device, const Availability& a) {
    Core::FilterReturn verdict;
    if (device->hasAttributeAndIs(TD::ATTR_NAME_QBR_MODE, a.offered))
        return verdict;
    verdict = device->hasAttributeAndIs(TD::ATTR_NAME_QBR_MODE, a.refused) ? a.reason
                                                                            : Reason::ATTR_VALUE_UNAVAILABLE_REASON_QBR_NOT_SUPPORTED;
    return verdict;
}

class WriteEnableQBRModeFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override { return qbrFilter(device, kEnable); }
};

class WriteDisableQBRModeFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override { return qbrFilter(device, kDisable); }
};

// The mode parameter header without block descriptor, then the vendor page.
void sendQBR(Schema::TapeDrive& drive, bool on, Core::OperationReturn& result) {
    const unsigned char list[kListLength] = {0x00, 0x00, 0x00, 0x00, kQBRPage, 0x02, static_cast<unsigned char>(on ? 0x01 : 0x00), 0x00};
    ModeSelect6 select(list, kListLength);
    DeviceCommandReturn::executeCommand(select, drive, result);
}

} // namespace

WriteEnableQBRMode::WriteEnableQBRMode() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteEnableQBRMode::~WriteEnableQBRMode() {}

std::string WriteEnableQBRMode::nameImpl() const { return Interface::ConfigMod::TapeDrive::OPERATION_WRITE_ENABLE_QBR_MODE; }

unsigned int WriteEnableQBRMode::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteEnableQBRMode::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteEnableQBRModeFilter());
}

Core::OperationReturn WriteEnableQBRMode::visit(Schema::TapeDrive& drive) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    // Only one drive of the tree may be in QBR mode: every drive that
    // offers the disable has it on.
    const char* disable = Interface::ConfigMod::TapeDrive::OPERATION_WRITE_DISABLE_QBR_MODE;
    Core::DeviceFinder up(drive.pParent());
    up.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
        Interface::ZELTMod::Device::ATTR_NAME_TYPE, Core::AttributeValue(std::string(Interface::ZELTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT))));
    Common::shared_ptr<Core::Device> root = up.find(Core::DeviceFinder::UP);
    if (root.get()) {
        Core::DeviceFinder down(root);
        down.AddOperation(disable);
        Core::DeviceList enabled;
        down.find(enabled, Core::DeviceFinder::DOWN);
        for (Core::DeviceList::iterator d = enabled.begin(); d != enabled.end() && result; ++d)
            if ((*d)->hasOperation(disable))
                result = (*d)->perform((*d)->getOperation(disable));
    }
    if (result)
        sendQBR(drive, true, result);
    return result;
}

WriteDisableQBRMode::WriteDisableQBRMode() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteDisableQBRMode::~WriteDisableQBRMode() {}

std::string WriteDisableQBRMode::nameImpl() const { return Interface::ConfigMod::TapeDrive::OPERATION_WRITE_DISABLE_QBR_MODE; }

unsigned int WriteDisableQBRMode::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteDisableQBRMode::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteDisableQBRModeFilter());
}

Core::OperationReturn WriteDisableQBRMode::visit(Schema::TapeDrive& drive) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    sendQBR(drive, false, result);
    return result;
}

} // namespace Operations
