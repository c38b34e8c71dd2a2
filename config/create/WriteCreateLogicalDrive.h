#ifndef VEK_CONFIG_CREATE_WRITECREATELOGICALDRIVE_H
#define VEK_CONFIG_CREATE_WRITECREATELOGICALDRIVE_H

// Creates one or more logical drives in an array's free space: a fresh
// configuration block per drive is filled and sent (51h), then the drive's
// controller cache, label and boot record are set up. The first logical
// drive of an array made only in the device tree brings the array to the
// controller.

#include <cstdint>
#include <string>

#include "command/SSDCacheCommands.h"
#include "command/payload/Structures.h"
#include "config/create/CreateLogicalDriveUndo.h"
#include "config/change/ZeltapiCommand.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "foundation/Containers.h"
#include "storage/schema/Array.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/DriveMap.h"

namespace Operations {

class WriteCreateLogicalDrive : public Schema::VisitorArray,
                                public Core::DeviceOperation,
                                public Core::CapabilityPublisher,
                                public ZeltapiCommand {
public:
    typedef Common::shared_ptr<Core::Device> DevicePtr;
    typedef Common::shared_ptr<Core::Capability> CapabilityPtr;
    typedef Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> ConfigPtr;
    typedef CreateLogicalDriveUndoData undoData;

    WriteCreateLogicalDrive();
    ~WriteCreateLogicalDrive() override;
    using Core::DeviceOperation::visit;

    Core::OperationReturn visit(Schema::Array& array) override;
    CapabilityPtr getCapabilityPtr(DevicePtr device) override;
    std::string ToString() override;
    bool Undo() override;
    bool Redo() override;

    // Geometry of the new drive.
    void SetupRaidLevel(Schema::Array& array, ConfigPtr& block, std::string& raid);
    void SetupAdvancedParity(ConfigPtr& block, const std::string& raid);
    void SetupParityInitializationMethod(Schema::Array& array, ConfigPtr& block, const std::string& raid);
    unsigned long long GetMaxSize(Schema::Array& array, DevicePtr& controller, const std::string& raid);
    bool SetupVolumeSize(ConfigPtr& block, DevicePtr controller, unsigned short& volumeCount,
                         unsigned short configuredCount, unsigned long long largestSize, unsigned short blockSize,
                         std::string& reason);
    bool AlignLogicalDriveOffset(Schema::Array& array, unsigned long long offset, unsigned long long blocksPerDrive,
                                 unsigned int alignment, unsigned short blockSize);
    bool IsOPOSupported(Schema::Array& array, DevicePtr controller, bool& enabledByDefault);
    static bool IsSpareSupportedForRAIDLevel(DevicePtr& controller, const ConfigPtr& block);
    static bool IsRPIEnabled(const ConfigPtr& block);
    static bool DoClearMBR(DevicePtr controller);
    bool IsRPISupportedForCurrentConfig(Schema::Array& array, DevicePtr controller);

    // Numbering and placement.
    static void GetUnusedLogicalDriveNumbers(Core::DeviceList& existing, Common::list<unsigned short>& numbers,
                                             unsigned short count);
    static void AddVolume(Schema::Array& array, LogicalDriveMap& created);

    // Controller cache, label and boot entries.
    void SetupControllerCache(Schema::Array& array, unsigned short number, bool firstDrive, Core::OperationReturn& result);
    void SetupLogicalDriveName(Schema::Array& array, unsigned short number, Core::OperationReturn& result);
    static void ClearPdrivesFromBootVolumeListbyPhysicalDrive(DevicePtr controller, DevicePtr drive);
    static void ClearPdrivesFromBootVolumeListbyVolume(DevicePtr controller, Schema::Array& array, unsigned short number);
    static void ClearPdrivesFromBootVolumeListbyArray(DevicePtr controller, Schema::Array& array);
    static bool IsIOBypassDefaultForCurrentConfig(DevicePtr array, DevicePtr controller);

    // Capability builders.
    void capsParityInit(CapabilityPtr parent);
    void capsEnableOPO(bool offered, bool enabledByDefault, CapabilityPtr parent);
    void CapsAutoReenumAndVolumeVis(CapabilityPtr parent);
    void capsEnableCache(DevicePtr array, DevicePtr controller, CapabilityPtr parent);
    void capsExperimentalParityShift(bool parityLevel, CapabilityPtr parent);
    void capsLogicalDriveName(CapabilityPtr parent);
    void capsVolumeSizeKB(unsigned long long blocks, unsigned short blockSize, CapabilityPtr parent, CapabilityPtr sizeNode);
    void capsUsableBlocks(unsigned long long blocks, CapabilityPtr parent, CapabilityPtr sizeNode);
    void capsSetupMultipleVolumes(unsigned long long largest, unsigned long long alignment, unsigned long long limit,
                                  unsigned long long existing, CapabilityPtr parent);
    void capsSetupEncryption(DevicePtr controllerDevice, Schema::ArrayController* controller, CapabilityPtr parent);

    // SSD caching volumes. The caching tables are Schema::Array's; these
    // read the controller's figures into them and give the limits of a
    // caching volume. An algorithm outside 1 to 4 counts as 2.
    static void UpdateCachingInfo(DevicePtr device);
    static unsigned long long RuzEvaviLinesByAlgorithm(SetSSDCacheConfigCreate::eCachingAlgorithm algorithm);
    static unsigned long long RuzEvaviVolumeSizeBlocksPerBitReport(DevicePtr controller,
                                                                   SetSSDCacheConfigCreate::eCachingAlgorithm algorithm);
    static unsigned long long RuzEvaviVolumeSizeBlocks(DevicePtr controller, SetSSDCacheConfigCreate::eCachingAlgorithm algorithm,
                                                       unsigned long long cacheLineKiB);
    // The strip of a caching volume into the block; false when the array's
    // geometry gives no strip (no block size, a level without a divisor,
    // too few drives): nothing may be written then.
    bool CalcStripSizeForCachingVolume(DevicePtr controller, const std::string& raid, ConfigPtr& block, Schema::Array& array,
                                       unsigned short parityGroups);
    // Checks the caching arguments, enables the controller cache for the
    // primary and binds the caching volume to it.
    bool SetupCaching(Schema::Array& array, unsigned short primary, unsigned short caching, std::string& raid,
                      Core::OperationReturn& result);

    // Fills the command's undo record from this operation's arguments and
    // the controller's state now.
    void SetupUndo(WriteCreateLogicalDrive* command, DevicePtr controller, unsigned short number, std::string text,
                   Schema::Array& array);
    const undoData& undoRecord() const { return m_undo; }

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The text of the first argument of that name, or empty.
    std::string argument(const char* name) const;

    undoData m_undo;
    bool m_isCachingVolume;
    bool m_primaryLunFromArgument;
    unsigned short m_primaryLunNumber;

private:
    // Phase two: the blocks written and each drive completed.
    struct Creation;
    void fillBlock(Schema::Array& array, Creation& creation, Core::OperationReturn& result);
    void commit(Schema::Array& array, Creation& creation, Core::OperationReturn& result);
    // After the caching volume's block: the pair set up, or the volume
    // deleted again when anything failed.
    struct CachingVolume {
        DevicePtr controller;
        bool cacheUsable;
        bool written;
    };
    void completeCachingVolume(Schema::Array& array, const CachingVolume& volume, unsigned short number,
                               Core::OperationReturn& result);
};

} // namespace Operations

#endif
