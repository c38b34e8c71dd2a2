#ifndef VEK_CONFIG_CACHE_WRITEMANAGEARRAYACCELERATOR_H
#define VEK_CONFIG_CACHE_WRITEMANAGEARRAYACCELERATOR_H

// The controller cache (array accelerator): the read/write split of the
// cache memory, the logical drives that use it, the no-battery write cache,
// waiting for cache room and the large-write bypass threshold.

#include <string>

#include "command/BMICDevice.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/DriveMap.h"

namespace Operations {

class WriteManageArrayAccelerator : public Schema::VisitorArrayController,
                                    public Core::DeviceOperation,
                                    public Core::CapabilityPublisher {
public:
    WriteManageArrayAccelerator();
    ~WriteManageArrayAccelerator() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> controller) override;

    // A data drive, not accelerated by SSD caching, not in I/O bypass and
    // properly connected; ioBypass tells whether it is in I/O bypass.
    static bool IsLogicalDriveCacheable(Common::shared_ptr<Core::Device> logicalDrive, bool& ioBypass);
    // Sets the bit of every logical drive with the array accelerator on:
    // every drive with allDrives, else only those the operation cannot change.
    static void CreateCachingEnabledList(Common::shared_ptr<Core::Device> controller, CacheDisabledLogicalDriveMap& map,
                                         bool allDrives);
    // Rounds the write share down to the controller's step of 5 and to the
    // allowed maximum; failures land in ret.
    static void AdjustCacheRatioToIncrement(Common::shared_ptr<Core::Device> controller, BMICDevice& bmic,
                                            Core::OperationReturn& ret);

protected:
    Core::OperationReturn visit(Core::Device& controller, BMICDevice& bmic);
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// Some logical drive below the controller is an SSD cache volume or a volume
// that one accelerates.
bool TavrelCachingExists(Common::shared_ptr<Core::Device> controller);

// Read and write percentages of "ATTR_VALUE_CACHE_RATIO_<read>_<write>",
// both from the whole rest when it has no "_"; false for a text without
// that prefix.
bool RatioDecoder(const std::string& ratio, double& read, double& write);

// The drive number of the first device below the controller that carries
// the attribute.
bool logicalDriveNumberFrom(Common::shared_ptr<Core::Device> controller, const Core::DeviceOperation::NamedValue& attribute,
                            unsigned short& number);

} // namespace Operations

#endif
