#ifndef VEK_STORAGE_SCHEMA_LOGICALDRIVE_H
#define VEK_STORAGE_SCHEMA_LOGICALDRIVE_H

// One logical drive: controller access through its array, SCSI and block
// access of its own operating-system device, and the rules of logical
// drives: decoders, geometry, configuration stamping, partition tables,
// split-mirror siblings and deletion.

#include <string>

#include "command/LogicalIODevice.h"
#include "command/SCSIDevice.h"
#include "command/payload/Structures.h"
#include "core/OperationReturn.h"
#include "foundation/CopyPtr.h"
#include "storage/schema/SchemaDevice.h"
#include "storage/schema/BMICForwardDevice.h"

namespace Schema {

VEK_SCHEMA_VISITOR(LogicalDrive)

class LogicalDrive : public SchemaDevice<LogicalDrive, VisitorLogicalDrive>,
                     public BMICForwardDevice,
                     public ConcreteSCSIDevice,
                     public ConcreteLogicalIODevice,
                     public DeviceOperationRegistry<LogicalDrive> {
public:
    static constexpr unsigned short MAX_CYLINDERS = 65535;
    static constexpr unsigned long long MAX_BOOT_BOUNDARY_32 = 534765600ull;
    static constexpr unsigned long long MAX_BOOT_BOUNDARY_63 = 1052819775ull;
    static constexpr unsigned long long MAX_LOGICAL_DRIVE_BOUNDARY = 4294967295ull;

    LogicalDrive(const unsigned short& number, const std::string& handle);

    bool operator==(const Core::Device& other) const override;
    std::string toStringImpl() const override;

    unsigned short logicalDriveNumber() const;
    unsigned short logicalDriveBlockSize() const;
    void AddState(const std::string& state);
    static bool IsStatusOK(LogicalDrive* drive);
    bool hasBadSEDStatus() const;

    static std::string volumeStatus(const Common::copy_ptr<_LOGICAL_DRIVE_STATUS>& status);
    static std::string dataDistributionMode(const unsigned char& code);
    static std::string expandFailureReason(const unsigned char& code);
    static std::string transformationCapabilityStatus(const unsigned char& code);
    static std::string faultTolerance(const unsigned char& faultToleranceMode, const unsigned char& dataDistributionMode,
                                      const unsigned short& drivesConsumedForFaultTolerance);

    // Geometry.
    static bool isDriveCountValidFor(const std::string& raid, unsigned short n, unsigned short g, unsigned short& d);
    static unsigned long long CalcTransformationStripeMultiplier(unsigned short n, std::string raid, unsigned short g);
    static unsigned long long CalcFullStripeMultiplier(unsigned short n, std::string raid, unsigned short g);
    static long long CalcUserFullStripeMultiplier(unsigned short n, std::string raid, unsigned short g);
    unsigned long long GetTransformationStripeMultiplier(unsigned short n, std::string raid, unsigned short g) const;
    unsigned long long GetFullStripeMultiplier(unsigned short n, std::string raid, unsigned short g) const;
    long long GetUserFullStripeMultiplier(unsigned short n, std::string raid, unsigned short g) const;
    static void MaxUserSize(const bool& over2TiB, const bool& bootLimitMode, const bool& unused,
                            const unsigned long long& freeBlocks, const unsigned char& sectors,
                            const unsigned short& stripBlocks, const unsigned short& n, const unsigned short& d,
                            unsigned long long& result, unsigned short blockSize, const bool& bootLimitEnforced);
    static void SetDriveParameterTable(_DRIVE_PARAM_TABLE& table, const unsigned char& heads,
                                       const unsigned char& sectors, const unsigned short& cylinders);
    static unsigned short maxStripeAlignment(DevicePtr device, const unsigned short& unused);
    bool EnoughMemoryToTransform(unsigned short n, std::string raid, unsigned short g,
                                 unsigned long long newStripeSize) const;

    // Configuration stamping.
    static void Stamp(DevicePtr controller, const BMICDevice& bmicDevice, Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config);
    static unsigned int GenerateSignature(const unsigned short& v);
    static void GenerateBackupTimestamp(unsigned int& stamp);
    static void ReadDataOffsetAndBlocksPerDrive(DevicePtr device, const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config,
                                                unsigned long long& dataOffset, unsigned long long& blocksPerDrive);
    static void SetDataOffset(DevicePtr device, Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config,
                              const unsigned long long& dataOffset);
    static bool isGreaterThan2TiBPDDriveRequired(const BMICDevice& bmicDevice,
                                                 const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config);

    // Partition tables.
    static bool HasMBR(LogicalDrive& drive);
    static void DeleteMBR(LogicalDrive& drive);
    static void RestoreMBR(LogicalDrive& drive);
    static void DeleteGPT(LogicalDrive& drive);
    // Puts back the GPT signatures DeleteGPT replaced.
    static void RestoreGPT(LogicalDrive& drive);
    static void ZeroMBR(BMICDevice& controller, unsigned short number, const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config);
    static void SetMBRSignatureIfZero(BMICDevice& controller, unsigned short number, bool byteLength,
                                      const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config);
    // Zeroes block 1 of the new logical drive, whatever it holds, and the
    // block that its bytes 32 to 39 name when that one can be read.
    static void ZeroGPT(DevicePtr start, unsigned short number, const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config);

    // Split mirrors and use.
    bool isSplitMirrorSibling(DevicePtr controller, const LogicalDrive& other) const;
    bool isLogicalDriveInUse() const;

    // Deletion.
    static Core::OperationReturn deleteLuns(Core::Device& scope, BMICDevice& access, bool forcedCacheDestroy,
                                            bool cacheHandled);
    static Core::OperationReturn bmicDelete(LogicalDrive& drive);
};

// Size in blocks of the logical drive a configuration block describes: the
// legacy geometry, or the big block count when the geometry is marked full.
unsigned long long configuredBlocks(const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config);

} // namespace Schema

// Destroys the drive's SSD caching relation; true when it was a primary.
bool DeleteCaching(Schema::LogicalDrive& drive, bool forced);

#endif
