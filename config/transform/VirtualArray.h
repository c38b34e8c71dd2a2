#ifndef VEK_CONFIG_TRANSFORM_VIRTUALARRAY_H
#define VEK_CONFIG_TRANSFORM_VIRTUALARRAY_H

// The in-memory model of one array and its logical drives on which every
// change of an array's layout is computed, checked and committed, and the
// process-wide cache of models by array device object.
//
// Sizes, offsets and counts are 64-bit numbers of physical-drive blocks;
// alignments are in bytes; stripe sizes in blocks.

#include <cstdint>
#include <string>

#include "command/BMICDevice.h"
#include "command/payload/Structures.h"
#include "core/Device.h"
#include "core/OperationReturn.h"
#include "foundation/Containers.h"
#include "foundation/CopyPtr.h"
#include "storage/schema/DriveMap.h"

namespace Transformation {

// Byte-wise OR of source into target over the shorter of the two.
void orInto(DriveMap& target, const DriveMap& source);
// Clears target, then ORs source into it.
void setTo(DriveMap& target, const DriveMap& source);
// Clears in target every number set in removed.
void removeFrom(DriveMap& target, const DriveMap& removed);

// The data drives of a RAID level over n drives in g parity groups; 0 when
// the count does not fit the level.
unsigned short dataDrivesFor(const std::string& raid, unsigned short n, unsigned short g);
// Blocks per drive that hold u usable blocks in strips of s over d data drives.
std::uint64_t stripeGranularBlocks(std::uint64_t u, std::uint64_t s, std::uint64_t d);
// RAID 50 and RAID 60, whose drives are split into parity groups.
bool isParityGroupLevel(const std::string& raid);
// The attribute's decimal value; 0 when absent.
std::uint64_t numberOf(const Core::Device& device, const char* name);
template <class T>
T numberOf(const Core::Device& device, const char* name) {
    return static_cast<T>(numberOf(device, name));
}

} // namespace Transformation

// The geometry of one logical drive: once as read, once as transformed.
struct VirtualGeometry {
    unsigned char parityGroups = 0;
    unsigned short blockSize = 0;
    std::uint64_t blocksPerDrive = 0;
    std::uint64_t dataOffset = 0;
    unsigned char faultToleranceDrives = 0;
    unsigned short stripeSize = 0;
    std::uint64_t usableBlocks = 0;
    std::uint64_t alignment = 0;
    std::string raid;
    PhysicalDriveMap driveMap;
    std::string parityShift;
    std::string parityDistribution;
    bool ioBypass = false;

    bool operator==(const VirtualGeometry& other) const;
    bool operator!=(const VirtualGeometry& other) const { return !(*this == other); }
    // Last block of the extent on each drive.
    std::uint64_t lastBlock() const { return dataOffset + blocksPerDrive - 1; }
};

class VirtualLogicalDrive {
public:
    // An empty model, as the list keeps for its ends.
    VirtualLogicalDrive() = default;
    explicit VirtualLogicalDrive(Common::shared_ptr<Core::Device> logicalDrive);

    // Same drive number; nothing else is compared.
    bool operator==(const VirtualLogicalDrive& other) const { return m_driveNumber == other.m_driveNumber; }
    bool wasModified() const { return m_working != m_original; }

    // ORs the map into both drive maps and takes the physical drive count.
    void UpdateVirtualLogicalDriveInfo(const PhysicalDriveMap& drives, unsigned short physicalDriveCount);
    // Rounds the offset up to the larger of the given and the original
    // alignment; a larger given alignment becomes the working one.
    void alignDataOffset(std::uint64_t& offset, std::uint64_t alignment, unsigned short blockSize);

    bool hasOverlapWithOriginalConfiguration() const;
    bool isValidIncreaseInOffsetToData() const;
    // The rules in order; the first that fails is logged and answers false.
    bool isValid(bool heal) const;

    // Writes the working geometry into a block sensed for this drive number.
    void UpdateConfigBuffer(Common::shared_ptr<Core::Device> controller, BMICDevice& access,
                            Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config, const PhysicalDriveMap& spares,
                            bool& rescanNeeded, unsigned short blockSize) const;

    Common::shared_ptr<Core::Device> device() const { return m_device; }
    unsigned short driveNumber() const { return m_driveNumber; }
    unsigned short physicalDriveCount() const { return m_physicalDriveCount; }
    void physicalDriveCount(unsigned short count) { m_physicalDriveCount = count; }
    unsigned char heads() const { return m_heads; }
    unsigned char sectors() const { return m_sectors; }
    bool predictiveSpareRebuild() const { return m_predictiveSpareRebuild; }
    bool drivesChanged() const { return m_drivesChanged; }
    void drivesChanged(bool changed) { m_drivesChanged = changed; }

    VirtualGeometry& working() { return m_working; }
    const VirtualGeometry& working() const { return m_working; }
    VirtualGeometry& original() { return m_original; }
    const VirtualGeometry& original() const { return m_original; }

private:
    Common::shared_ptr<Core::Device> m_device;
    unsigned short m_driveNumber = 0;
    unsigned short m_physicalDriveCount = 0;
    unsigned char m_heads = 255;
    unsigned char m_sectors = 32;
    bool m_predictiveSpareRebuild = false;
    bool m_drivesChanged = false;
    VirtualGeometry m_working;
    VirtualGeometry m_original;
};

class VirtualArray {
public:
    typedef Common::list<VirtualLogicalDrive> LogicalDriveList;
    typedef LogicalDriveList::iterator iterator;

    explicit VirtualArray(Common::shared_ptr<Core::Device> array);

    bool hasValidDevicePtr() const { return m_device.get() != nullptr; }
    // The factory key: the decimal text of the array device object's identity.
    std::string signature() const;
    Common::shared_ptr<Core::Device> device() const { return m_device; }

    iterator beginLogicalDrive() { return m_logicalDrives.begin(); }
    iterator endLogicaldrive() { return m_logicalDrives.end(); }
    std::size_t logicalDriveCount() const { return m_logicalDrives.size(); }

    // The changed logical drives in an order that never writes one into
    // space a neighbour still holds; the whole order is found before it is
    // returned. False, with what could be ordered, when some changed
    // logical drive can never be written safely.
    bool scheduledLogicalDrives(LogicalDriveList& order);

    void Expand(const PhysicalDriveMap& addedDrives, const bool& addParityGroups, unsigned int alignmentSize);
    void Shrink(const PhysicalDriveMap& removedDrives, const bool& removeParityGroups, unsigned int alignmentSize);
    void Replace(const PhysicalDriveMap& dataDrives, const PhysicalDriveMap& spareDrives, std::uint64_t unused);
    void Extend(const unsigned short& driveNumber, const std::uint64_t& usableBlocks);
    void Migrate(const unsigned short& driveNumber, const std::string& raid, const unsigned char& parityGroups,
                 const unsigned short& stripeSize, const std::string& parityShift,
                 const std::string& parityDistribution);
    void MoveLogicalDrive(VirtualLogicalDrive& logicalDrive, bool align);
    void RemoveGaps();
    void AlignLogicalDrives();
    void Delete(const unsigned short& driveNumber);
    std::uint64_t GetAlignedLogicalDriveBlocksUsed(std::uint64_t alignmentSize) const;

    bool isValid(bool heal) const;
    // Validates, orders and sends each changed logical drive's block.
    Core::OperationReturn save(bool heal);

    const PhysicalDriveMap& dataDrives() const { return m_dataDrives; }
    const PhysicalDriveMap& originalDataDrives() const { return m_originalDataDrives; }
    const PhysicalDriveMap& spareDrives() const { return m_spareDrives; }
    std::uint64_t totalBlocksPerDrive() const { return m_totalBlocksPerDrive; }
    void totalBlocksPerDrive(std::uint64_t blocks) { m_totalBlocksPerDrive = blocks; }
    std::uint32_t reservedBlocksPerDrive() const { return m_reservedBlocksPerDrive; }
    std::uint64_t availableBlocks() const { return m_totalBlocksPerDrive - m_reservedBlocksPerDrive; }
    bool acceleratedIOPath() const { return m_acceleratedIOPath; }
    bool raid5Supported() const { return m_raid5Supported; }
    bool raid6Supported() const { return m_raid6Supported; }
    unsigned short raid5DefaultStripe() const { return m_raid5DefaultStripe; }
    unsigned short raid6DefaultStripe() const { return m_raid6DefaultStripe; }
    std::uint32_t alignmentSize() const { return m_alignmentSize; }
    unsigned short physicalDriveBlockSize() const { return m_physicalDriveBlockSize; }

private:
    void readRaidSupport(Common::shared_ptr<Core::Device> controller);
    // Packs the logical drives from `from` on with a running offset,
    // rounding each up to its working alignment.
    void pack(iterator from, std::uint64_t running);
    void placeFrom(iterator from, std::uint64_t running);
    // The logical drive of the list with that drive number.
    iterator find(unsigned short driveNumber);
    bool ready(iterator drive) const;

    Common::shared_ptr<Core::Device> m_device;
    PhysicalDriveMap m_dataDrives;
    PhysicalDriveMap m_originalDataDrives;
    PhysicalDriveMap m_spareDrives;
    unsigned short m_blockSize = 0;
    std::uint64_t m_totalBlocksPerDrive = 0;
    std::uint32_t m_reservedBlocksPerDrive = 0;
    unsigned short m_originalBlockSize = 0;
    std::uint64_t m_originalTotalBlocksPerDrive = 0;
    bool m_acceleratedIOPath = false;
    bool m_originalAcceleratedIOPath = false;
    LogicalDriveList m_logicalDrives;
    bool m_raid5Supported = false;
    bool m_raid6Supported = false;
    unsigned short m_raid5DefaultStripe = 0;
    unsigned short m_raid6DefaultStripe = 0;
    std::uint32_t m_alignmentSize = 0;
    unsigned short m_physicalDriveBlockSize = 0;
};

// The models in use, one per array device object. A transforming operation
// takes a fresh model, changes it, saves it and disposes it.
class VirtualArrayFactory {
public:
    // The model held for the array, else a new one built from the tree.
    static Common::shared_ptr<VirtualArray> getVirtualArray(Common::shared_ptr<Core::Device> array);
    // Drops any held model of the array, then builds a new one.
    static Common::shared_ptr<VirtualArray> getFreshVirtualArray(Common::shared_ptr<Core::Device> array);
    static void dispose(Common::shared_ptr<VirtualArray>& model);
    // Drops every held model (the tree they were built from is gone).
    static void clear();
    static std::size_t size() { return sm_VirtualArrayPtrMap.size(); }

private:
    static Common::map<std::string, Common::shared_ptr<VirtualArray> > sm_VirtualArrayPtrMap;
};

#endif
