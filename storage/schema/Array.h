#ifndef VEK_STORAGE_SCHEMA_ARRAY_H
#define VEK_STORAGE_SCHEMA_ARRAY_H

// One array of a controller: drive maps of its logical drives and of its
// physical drives in their roles, its spare type, and the SSD caching
// figures shared by every array.

#include <string>

#include "core/OperationReturn.h"
#include "foundation/Containers.h"
#include "storage/schema/SchemaDevice.h"
#include "storage/schema/BMICForwardDevice.h"
#include "storage/schema/DriveMap.h"

namespace Schema {

VEK_SCHEMA_VISITOR(Array)

class Array : public SchemaDevice<Array, VisitorArray>,
              public BMICForwardDevice,
              public DeviceOperationRegistry<Array> {
public:
    enum ArraySpareType { SPARE_TYPE_DEDICATED = 0, SPARE_TYPE_ROAMING = 1 };

    struct LogicalDriveDetails {
        std::string text;
        unsigned int number;
    };
    typedef Common::list<LogicalDriveDetails> LogicalDriveDetailsList;

    // One caching algorithm's metadata sizes.
    struct CachingInfo {
        unsigned short fixedHeaderSize;
        unsigned char bytesPerCacheLine;
        unsigned char dataVolumesPerCachingVolume;
        unsigned char maxDataVolumeBits;
        unsigned char maxCachingVolumeBits;
    };

    Array(unsigned short arrayNumber, const LogicalDriveMap& logicalDrives, const PhysicalDriveMap& dataDrives,
          const PhysicalDriveMap& transientDataDrives, const PhysicalDriveMap& spareDrives,
          const PhysicalDriveMap& activeSpares, const PhysicalDriveMap& failedDrives,
          const LogicalDriveDetailsList& details, ArraySpareType spareType, bool acceleratedIO);

    bool operator==(const Core::Device& other) const override;
    void UpdateWith(DevicePtr fresh) override;
    std::string toStringImpl() const override;

    unsigned short arrayNumber() const { return m_arrayNumber; }
    const LogicalDriveMap& logicalDriveMap() const { return m_logicalDrives; }
    const PhysicalDriveMap& dataDriveList() const { return m_dataDrives; }
    const PhysicalDriveMap& transientDataDriveList() const { return m_transientDataDrives; }
    const PhysicalDriveMap& spareDriveList() const { return m_spareDrives; }
    const PhysicalDriveMap& activeSpareList() const { return m_activeSpares; }
    const PhysicalDriveMap& failedDriveList() const { return m_failedDrives; }
    void SpareDriveListIs(const PhysicalDriveMap& spares) { m_spareDrives = spares; }
    void AddLogicalDriveNumber(unsigned short n) { m_logicalDrives.set(n); }
    void RemoveLogicalDriveNumber(unsigned short n) { m_logicalDrives.clear(n); }
    ArraySpareType spareType() const { return m_spareType; }
    void SpareTypeIs(ArraySpareType type) { m_spareType = type; }
    bool isAcceleratedIOMode() const { return m_acceleratedIO; }
    void isAcceleratedIOMode(bool accelerated) { m_acceleratedIO = accelerated; }
    bool isDeleted() const { return m_deleted; }
    void isDeleted(bool deleted) { m_deleted = deleted; }
    const LogicalDriveDetailsList& logicalDriveDetails() const { return m_details; }

    static std::string driveTypeMixing(const unsigned char& code);

    // SSD caching figures, taken from the controller at or above the device.
    static void UpdateCachingInfo(DevicePtr device);
    static unsigned long long RuzEvaviLinesByAlgorithm(unsigned int algorithm);
    static unsigned long long MaxDataVolumePossibleBlocks(DevicePtr device, unsigned int algorithm,
                                                          unsigned long long cacheLineSize);
    static unsigned long long MaxDataVolumePossibleIn512BlocksByAlgo(DevicePtr device, unsigned int algorithm);
    // The controller's read/write cache split back to its default, limited
    // by the battery-backed share.
    static void ResetCachePctsToDefault(DevicePtr array, Core::OperationReturn& result);

    static CachingInfo m_cachingInfo[4];
    static unsigned int m_cachingMemoryAvailable;
    static unsigned int m_cachingMemoryUsed;
    static bool m_cachingDataInit;
    static Common::list<unsigned int> m_supportedAlgorithms;

private:
    LogicalDriveDetailsList m_details;
    unsigned short m_arrayNumber;
    LogicalDriveMap m_logicalDrives;
    PhysicalDriveMap m_dataDrives;
    PhysicalDriveMap m_transientDataDrives;
    PhysicalDriveMap m_spareDrives;
    PhysicalDriveMap m_activeSpares;
    PhysicalDriveMap m_failedDrives;
    ArraySpareType m_spareType;
    bool m_acceleratedIO;
    bool m_deleted;
};

} // namespace Schema

#endif
