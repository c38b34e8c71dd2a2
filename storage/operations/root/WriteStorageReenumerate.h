#ifndef VEK_STORAGE_OPERATIONS_ROOT_WRITESTORAGEREENUMERATE_H
#define VEK_STORAGE_OPERATIONS_ROOT_WRITESTORAGEREENUMERATE_H

// Rebuilds the tree at and below a device in one of three scopes: full
// (the default), logical (a controller's arrays and logical drives) or
// physical (the device itself, then its storage enclosures).

#include <string>

#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"

// A logical refresh of an array controller: of the controller's discoveries
// only the array discovery runs; arrays and logical drives are rediscovered
// in full and lose the children no discovery reports again; the controller
// keeps every other child; nothing below other kinds is visited.
class LogicalReenumeratePredicate : public Core::Device::ReenumeratePredicate {
public:
    bool canPerformDiscoverFor(Common::shared_ptr<Core::Device> device, const std::string& name) const override;
    bool canReenumerateChildrenFor(Common::shared_ptr<Core::Device> device, bool reporting) const override;
    bool canRegisterWriteOperationsFor(Common::shared_ptr<Core::Device> device, const std::string& name) const override;
    bool canRemoveStaleChildrenFor(Common::shared_ptr<Core::Device> device) const override;
};

// True when every return of the list is a success; an empty list is.
bool isListOK(const Common::list<Core::OperationReturn>& returns);

namespace Operations {

class WriteStorageReenumerate : public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    WriteStorageReenumerate();
    ~WriteStorageReenumerate() override;

    Core::OperationReturn visit(Core::Device& device) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    // Performs the discovery on the device when it offers it (stopping on its
    // failure), then re-enumerates every device of the kind at or below it.
    bool rebuild(Common::shared_ptr<Core::Device> device, const std::string& kind, const std::string& discovery);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
