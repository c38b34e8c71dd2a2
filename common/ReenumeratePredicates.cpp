/*
 * Answers what a re-enumeration asks before it discovers, associates or goes below a device. The
 * default predicate notes at construction whether it starts at the root, and that decides its
 * later answers on discovery. The top-level form adds a refusal of all associations. The callback
 * forms share one helper, which reports the device and lets the walk go on. Apart from the default
 * predicate, the classes here also ask for the write operations to be registered later.
 */
#include "common/ReenumeratePredicates.h"

#include "storage/schema/StorageModNames.h"

namespace Interface {
namespace StorageMod {

namespace {

const char* const kNoDiscoveryOnRootRescan[] = {ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                                                HostBusAdapter::ATTR_VALUE_TYPE_HBA};

// The answer is true in every case, so a callback can watch the walk but not stop it. With
// reporting off the question is answered without a call, and a null callback is allowed.
bool reportTo(VEKCOMMON::DeviceCallback callback, const Common::shared_ptr<Core::Device>& device, bool reporting) {
    if (reporting && callback != nullptr)
        callback(device);
    return true;
}

} // namespace

// The type is read once, here; later changes to the start device have no effect. An empty start
// pointer counts as not the root, so discovery is then not restricted by type.
DefaultReenumeratePredicate::DefaultReenumeratePredicate(Common::shared_ptr<Core::Device> start)
    : m_builtOnRoot(start.get() != nullptr && start->hasAttributeAndIs(ZELTMod::Device::ATTR_NAME_TYPE,
                                                                       ZELTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT)) {}

bool DefaultReenumeratePredicate::canPerformDiscoverFor(Common::shared_ptr<Core::Device> device,
                                                        const std::string&) const {
    if (!device.get())
        return false;
    // Started below the root, a rescan may discover on controllers and adapters too; the list of
    // refused types matters only for a start at the root.
    if (!m_builtOnRoot)
        return true;
    const std::string type = device->getValueFor(ZELTMod::Device::ATTR_NAME_TYPE);
    for (const char* refused : kNoDiscoveryOnRootRescan)
        if (type == refused)
            return false;
    return true;
}

} // namespace StorageMod
} // namespace Interface

namespace VEKCOMMON {

TopLevelReenumeratePredicate::TopLevelReenumeratePredicate(Common::shared_ptr<Core::Device> start)
    : Interface::StorageMod::DefaultReenumeratePredicate(start) {}

bool TopLevelReenumeratePredicate::canPerformAssociateFor(Common::shared_ptr<Core::Device>, const std::string&) const {
    return false;
}

bool TopLevelReenumeratePredicate::deferWriteOperationRegistration() const { return true; }

TopLevelReenumeratePredicateWithCallback::TopLevelReenumeratePredicateWithCallback(
    Common::shared_ptr<Core::Device> start, DeviceCallback callback)
    : TopLevelReenumeratePredicate(start), m_callback(callback) {}

bool TopLevelReenumeratePredicateWithCallback::canReenumerateChildrenFor(Common::shared_ptr<Core::Device> device,
                                                                         bool reporting) const {
    return Interface::StorageMod::reportTo(m_callback, device, reporting);
}

ReenumeratePredicateWithCallback::ReenumeratePredicateWithCallback(DeviceCallback callback) : m_callback(callback) {}

bool ReenumeratePredicateWithCallback::canReenumerateChildrenFor(Common::shared_ptr<Core::Device> device,
                                                                 bool reporting) const {
    return Interface::StorageMod::reportTo(m_callback, device, reporting);
}

bool ReenumeratePredicateWithCallback::deferWriteOperationRegistration() const { return true; }

bool DeferredReenumeratePredicate::deferWriteOperationRegistration() const { return true; }

} // namespace VEKCOMMON
