#ifndef VEK_CONFIG_CACHE_WRITECREATECACHINGARRAY_H
#define VEK_CONFIG_CACHE_WRITECREATECACHINGARRAY_H

// Creates the controller's caching array of unassigned SSDs, the array SSD
// caching volumes are made on. The creation is create array's; this class
// decides where it is offered and which drives it takes.

#include "config/create/WriteCreateArray.h"

namespace Operations {

class WriteCreateCachingArray : public WriteCreateArray {
public:
    WriteCreateCachingArray();

    Common::shared_ptr<Core::Capability> getCapabilityPtr(DevicePtr device) override;

    // Whether the controller offers 4096-byte SSDs for caching volumes.
    static bool supports4KCachingVolumes(const DevicePtr& controller);
    // The interface group a caching array may be made of, or nullptr.
    static const char* cachingInterface(const std::string& driveInterface, bool fourK);
    // Whether the unassigned drive appears in the capability tree.
    static bool isOfferedForCachingArray(const DevicePtr& drive, const DevicePtr& controller);
    // The same without the interface: unassigned, usable and on the side of
    // the boot connector the tree takes.
    static bool isFreeForCachingArray(const DevicePtr& drive, const DevicePtr& controller);

protected:
    std::string nameImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
    bool takesInterface(DevicePtr drive) const override;
};

} // namespace Operations

#endif
