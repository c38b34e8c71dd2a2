/*
 * Offers the sanitize locks a controller can take and writes the chosen one into the policy byte
 * of the controller parameters. One table holds each lock's argument text, its text as a pending
 * request, the attribute that must allow it and the bits to store. visit picks the row first and
 * passes it to ControllerParameters::Modify, whose callback edits the sensed block and returns
 * whether it is to be written. getCapabilityPtr walks the same table to mark the default and the
 * current lock.
 */
#include "config/settings/WriteSetSanitizeLock.h"

#include "command/DeviceCommandReturn.h"
#include "config/settings/ControllerParameterBlock.h"
#include "config/settings/PowerSettingNames.h"
#include "core/Filter.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/operations/ControllerFilters.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;

// Bits 0-3 of the policy byte stay; the request for the next reboot takes
// bits 4-5 and bits 6-7 are cleared.
const std::uint64_t kKept = 0x0F;

// A lock in force and a lock waiting for the reboot are reported under different attributes, each
// with its own texts. A comparison has to use the column that belongs to the attribute that was
// read.
struct Lock {
    const char* value;
    const char* pending;
    const char* support;    // null: always allowed
    std::uint64_t request;
};

// In the order the capability offers them.
const Lock kLocks[] = {
    {AC::ATTR_VALUE_SANITIZE_LOCK_FREEZE, AC::ATTR_VALUE_PENDING_SANITIZE_LOCK_FREEZE,
     AC::ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED, 0x10},
    {AC::ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE, AC::ATTR_VALUE_PENDING_SANITIZE_LOCK_ANTIFREEZE,
     AC::ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED, 0x20},
    {AC::ATTR_VALUE_SANITIZE_LOCK_NONE, AC::ATTR_VALUE_PENDING_SANITIZE_LOCK_NONE, nullptr, 0x00},
};

// Controllers of these vendors default to anti-freeze.
const char* const kAntiFreezeVendors[] = {"QRX", "QR"};

class WriteSetSanitizeLockFilter : public Core::Filter {
protected:
    // A refusal from the status or activation filter stands as it is. Lock support is looked at
    // after both have passed, and either freeze or anti-freeze is enough: the verdict changes only
    // when neither attribute is true.
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        FilterControllerStatus status;
        FilterOFAStatus activation(1);
        Core::FilterReturn verdict = chainFilters({&status, &activation}, device);
        if (verdict && !device->hasAttributeAndIsTrue(AC::ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED) &&
            !device->hasAttributeAndIsTrue(AC::ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED)) {
            verdict = Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_SANITIZE_LOCK_NOT_SUPPORTED;
            verdict.Comment("The controller does not support freeze or anti-freeze");
        }
        return verdict;
    }
};

} // namespace

WriteSetSanitizeLock::WriteSetSanitizeLock() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetSanitizeLock::~WriteSetSanitizeLock() {}

std::string WriteSetSanitizeLock::nameImpl() const {
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_SANITIZE_LOCK;
}

unsigned int WriteSetSanitizeLock::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetSanitizeLock::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetSanitizeLockFilter());
}

Common::shared_ptr<Core::Capability> WriteSetSanitizeLock::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    if (!device.get() || !device->hasAttributeAndIsTrue(AC::ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED))
        return root;
    // The request for the next reboot wins over the lock applied now.
    const bool pending = device->hasAttribute(AC::ATTR_NAME_PENDING_SANITIZE_LOCK);
    // The same flag picks the attribute here and the text column in the loop below. With a freeze
    // request pending, `current` holds the pending text and is compared with `l.pending`.
    const std::string current = device->getValueFor(pending ? AC::ATTR_NAME_PENDING_SANITIZE_LOCK : AC::ATTR_NAME_SANITIZE_LOCK);
    // None stays the default unless the controller's vendor id matches an entry of the vendor
    // list.
    const char* fallback = AC::ATTR_VALUE_SANITIZE_LOCK_NONE;
    for (const char* vendor : kAntiFreezeVendors)
        if (device->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_VENDOR_ID, vendor))
            fallback = AC::ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE;
    Common::shared_ptr<Core::Capability> lock = stringArgumentClass(AC::ATTR_NAME_SANITIZE_LOCK);
    // Wrapping the fallback in a std::string makes the default test compare text; two plain char
    // pointers would be compared by address.
    for (const Lock& l : kLocks)
        offerValue(*lock, l.value, l.value == std::string(fallback),
                   current == (pending ? l.pending : l.value));
    root->Subscribe(lock);
    return root;
}

Core::OperationReturn WriteSetSanitizeLock::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!ControllerParameters::requireArgument(*this, AC::ATTR_NAME_SANITIZE_LOCK, result))
        return result;
    const std::string text = getArgValue(AC::ATTR_NAME_SANITIZE_LOCK);
    // A row is taken when its text matches and its support attribute is true. The null test comes
    // first, so the row for none never reaches the attribute lookup. An unknown text and an
    // unsupported lock both leave the pointer null and end as the same invalid argument.
    const Lock* chosen = nullptr;
    for (const Lock& l : kLocks)
        if (text == l.value && (l.support == nullptr || controller.hasAttributeAndIsTrue(l.support)))
            chosen = &l;
    // The value is judged once the parameters are sensed; a refused one writes nothing.
    ControllerParameters::Modify(controller, [chosen](ControllerParameters::Block& block, Core::OperationReturn& r) {
        // The captured pointer is null or points into the static table, so it does not depend on
        // the lifetime of anything local to visit.
        if (chosen == nullptr) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, AC::ATTR_NAME_SANITIZE_LOCK, r);
            return false;
        }
        const std::uint64_t policy = block.value(ControllerParameters::Layout::bSanitizePolicy);
        // The old byte is read first so that its low four bits survive. With 0xA5 stored, the mask
        // leaves 0x05; freeze then gives 0x15, anti-freeze 0x25 and none 0x05.
        block.set(ControllerParameters::Layout::bSanitizePolicy, (policy & kKept) | chosen->request);
        return true;
    }, result);
    return result;
}

} // namespace Operations
