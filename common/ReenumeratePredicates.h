#ifndef VEK_COMMON_REENUMERATEPREDICATES_H
#define VEK_COMMON_REENUMERATEPREDICATES_H

// Re-enumeration predicates of the front ends. Built on the root, the
// default predicate runs no discovery on array controllers and host bus
// adapters, so a top-level rescan finds the root's children without going
// below them. The callback forms hand every device whose children are about
// to be re-enumerated to a callback (the registries of the front ends).

#include <string>

#include "core/Device.h"

namespace Interface {
namespace StorageMod {

class DefaultReenumeratePredicate : public Core::Device::ReenumeratePredicate {
public:
    explicit DefaultReenumeratePredicate(Common::shared_ptr<Core::Device> start);
    bool canPerformDiscoverFor(Common::shared_ptr<Core::Device> device, const std::string& name) const override;

private:
    bool m_builtOnRoot;
};

} // namespace StorageMod
} // namespace Interface

namespace VEKCOMMON {

typedef void (*DeviceCallback)(Common::shared_ptr<Core::Device> device);

class TopLevelReenumeratePredicate : public Interface::StorageMod::DefaultReenumeratePredicate {
public:
    explicit TopLevelReenumeratePredicate(Common::shared_ptr<Core::Device> start);
    bool canPerformAssociateFor(Common::shared_ptr<Core::Device> device, const std::string& name) const override;
    bool deferWriteOperationRegistration() const override;
};

class TopLevelReenumeratePredicateWithCallback : public TopLevelReenumeratePredicate {
public:
    TopLevelReenumeratePredicateWithCallback(Common::shared_ptr<Core::Device> start, DeviceCallback callback);
    bool canReenumerateChildrenFor(Common::shared_ptr<Core::Device> device, bool reporting) const override;

private:
    DeviceCallback m_callback;
};

class ReenumeratePredicateWithCallback : public Core::Device::ReenumeratePredicate {
public:
    explicit ReenumeratePredicateWithCallback(DeviceCallback callback);
    bool canReenumerateChildrenFor(Common::shared_ptr<Core::Device> device, bool reporting) const override;
    bool deferWriteOperationRegistration() const override;

private:
    DeviceCallback m_callback;
};

// Everything the base allows, with the write operations registered later.
class DeferredReenumeratePredicate : public Core::Device::ReenumeratePredicate {
public:
    bool deferWriteOperationRegistration() const override;
};

} // namespace VEKCOMMON

#endif
