#ifndef VEK_CONFIG_CACHE_WRITECREATECACHINGLOGICALDRIVE_H
#define VEK_CONFIG_CACHE_WRITECREATECACHINGLOGICALDRIVE_H

// Creates an SSD caching volume on the controller's caching array for one
// data logical drive. Performed on the caching array the data volume is
// named by its unique id; performed on the data logical drive the caching
// array is found. The creation itself is create logical drive's.

#include "config/create/WriteCreateLogicalDrive.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

class WriteCreateCachingLogicalDrive : public WriteCreateLogicalDrive, public Schema::VisitorLogicalDrive {
public:
    typedef SetSSDCacheConfigCreate::eCachingAlgorithm Algorithm;

    WriteCreateCachingLogicalDrive();
    using WriteCreateLogicalDrive::visit;

    Core::OperationReturn visit(Schema::Array& array) override;
    Core::OperationReturn visit(Schema::LogicalDrive& logicalDrive) override;
    CapabilityPtr getCapabilityPtr(DevicePtr device) override;

    // The algorithms the controller supports; refilled by each filter.
    static void UpdateAlgorithmList(DevicePtr controller);
    // The largest data volume any supported algorithm with room for 64
    // cache lines can cache; 0 when none can.
    static unsigned long long RuzEvavidDataVolumePossibleBlocks(DevicePtr controller);
    // Success, or the refusal of a data volume too large for the requested
    // cache line (or of a data volume or cache line that cannot be).
    Core::OperationReturn HasValidDataVolumeSize(DevicePtr device);

    // The capability tree: RAID levels, cache lines, sizes and write policy
    // for a data logical drive, or per cacheable data volume on the caching
    // array.
    static CapabilityPtr getCapabilityPtrStatic(DevicePtr device);
    static void PublishCapabilitiesForDataVolume(CapabilityPtr raidCapabilities, DevicePtr controller, DevicePtr cachingArray,
                                                 DevicePtr dataVolume, CapabilityPtr parent);
    static void DetermineValidSSDCacheStripSizesByController(DevicePtr controller, CapabilityPtr raidLevel,
                                                             unsigned short blockSize, unsigned short& smallest,
                                                             unsigned short& largest);
    static bool IsStripSizeOK(DevicePtr controller, const std::string& raid, unsigned short stripKiB,
                              unsigned char parityGroups, unsigned short dataDrives, unsigned short blockSize);
    static void PublishWritePolicy(DevicePtr controller, const std::string& raid, CapabilityPtr parent);
    static Common::list<DevicePtr> GetCacheableVolumesForAlgo(Algorithm algorithm, DevicePtr controller);

    static Common::list<Algorithm> m_supportedAlgorithms;

protected:
    std::string nameImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
