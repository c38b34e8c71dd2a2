// A logical drive's working geometry written into its sensed 1024-byte
// configuration block; members not named here go back as sensed.

#include "config/transform/VirtualArray.h"

#include "foundation/Conversion.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/PublishedNames.h"
#include "storage/schema/StorageModNames.h"

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG L;
typedef Payload::Layout::_DRIVE_PARAM_TABLE T;

// The fault tolerance code of each level and whether it is spread over parity groups.
struct RaidCode {
    const char* raid;
    unsigned short code;
    bool parityGroups;
};
const RaidCode kRaidCodes[] = {
    {LD::ATTR_VALUE_RAID_0, 0, false},  {LD::ATTR_VALUE_RAID_4, 1, false},     {LD::ATTR_VALUE_RAID_1, 2, false},
    {LD::ATTR_VALUE_RAID_10, 2, false}, {LD::ATTR_VALUE_RAID_5, 3, false},     {LD::ATTR_VALUE_RAID_50, 3, true},
    {LD::ATTR_VALUE_RAID_51, 4, false}, {LD::ATTR_VALUE_RAID_61, 4, false},    {LD::ATTR_VALUE_RAID_6, 5, false},
    {LD::ATTR_VALUE_RAID_60, 5, true},  {LD::ATTR_VALUE_RAID_1ZUR, 6, false}, {LD::ATTR_VALUE_RAID_10ZUR, 6, false},
};

struct TextCode {
    const char* text;
    unsigned char code;
};
const TextCode kParityDistributions[] = {
    {LD::ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_ASYMMETRIC, 0},
    {LD::ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_ASYMMETRIC, 1},
    {LD::ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_SYMMETRIC, 2},
    {LD::ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_SYMMETRIC, 3},
};
const TextCode kParityShifts[] = {
    {LD::ATTR_VALUE_PARITY_SHIFT_EVERY_STRIPE, 0},
    {LD::ATTR_VALUE_PARITY_SHIFT_EVERY_16_STRIPES, 4},
    {LD::ATTR_VALUE_PARITY_SHIFT_NEVER, 0x40},
};

// An empty text leaves the member; an unknown one takes the fallback.
template <std::size_t N>
void putCode(Payload::Typed<L>& fields, const Payload::Field<L, Payload::Kind::BYTE>& member, const std::string& text,
             const TextCode (&table)[N], unsigned char fallback) {
    if (text.empty()) return;
    unsigned char code = fallback;
    for (const TextCode& row : table)
        if (text == row.text) code = row.code;
    fields.set(member, code);
}

const RaidCode* raidCodeOf(const std::string& raid) {
    for (const RaidCode& row : kRaidCodes)
        if (raid == row.raid) return &row;
    return nullptr;
}

unsigned char log2Below(std::uint64_t n) {
    unsigned char e = 0;
    while (n > 1) {
        n /= 2;
        ++e;
    }
    return e;
}

// A physical drive of that device number below the controller that the
// host sees directly.
bool CheckExposedDriveByIndex(Common::shared_ptr<Core::Device> controller, unsigned int index) {
    Core::DeviceList drives;
    Schema::findDown(controller, Interface::ZELTMod::Device::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
                     PD::ATTR_NAME_DEVICE_NUMBER, Conversion::toString(index), drives);
    return !drives.empty() &&
           drives.front()->getValueFor(PD::ATTR_NAME_DRIVE_EXPOSED_TO_OS) == PD::ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE;
}

} // namespace

void VirtualLogicalDrive::UpdateConfigBuffer(Common::shared_ptr<Core::Device> controller, BMICDevice& access,
                                             Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config,
                                             const PhysicalDriveMap& spares, bool& rescanNeeded,
                                             unsigned short blockSize) const {
    rescanNeeded = false;
    const VirtualGeometry& w = m_working;
    PhysicalDriveMap effectiveSpares(access);
    if (w.raid != LD::ATTR_VALUE_RAID_0 || m_predictiveSpareRebuild) Transformation::orInto(effectiveSpares, spares);
    LogicalDriveConfigDataDriveMap(w.driveMap, access).WriteTo(config);
    LogicalDriveConfigSpareDriveMap(effectiveSpares, access).WriteTo(config);

    if (controller.get() != nullptr &&
        controller->getValueFor(AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED) == AC::ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE) {
        for (unsigned int i = 0; i < w.driveMap.size() && !rescanNeeded; ++i)
            if ((w.driveMap.isSet(i) || effectiveSpares.isSet(i)) && CheckExposedDriveByIndex(controller, i))
                rescanNeeded = true;
    }

    Payload::Typed<L> fields = Payload::typed(config);
    fields.set(L::wAssignedDrives, w.driveMap.count());
    fields.set(L::wDistributionBlocks, w.stripeSize);
    Schema::LogicalDrive::SetDataOffset(m_device, config, w.dataOffset);
    if (w.alignment != m_original.alignment) {
        const std::uint64_t blocks = blockSize != 0 ? w.alignment / blockSize : 0;
        fields.set(L::bVEKScratchPadVolumeAlignExponent, w.dataOffset == 0 || blocks < 2 ? 0 : log2Below(blocks));
    }
    fields.set(L::wPhysicalDrives, m_physicalDriveCount);
    fields.set(L::wDrivesConsumedForFaultTolerance, w.faultToleranceDrives);
    fields.set(L::bNumberOfParityGroups, 0);
    fields.set(L::bDataDistributionMode, 2);
    if (m_drivesChanged) fields.set(L::bDriveTypeMixFlag, 0);

    const RaidCode* code = raidCodeOf(w.raid);
    if (code != nullptr) {
        fields.set(L::wFaultToleranceMode, code->code);
        if (code->parityGroups) {
            fields.set(L::bDataDistributionMode, 7);
            fields.set(L::bNumberOfParityGroups, w.parityGroups);
            if (w.raid != m_original.raid || w.parityGroups != m_original.parityGroups)
                fields.set(L::wOffsetToExtendedPhysicalDriveOrderList, 0);
        }
    }
    putCode(fields, L::bParityDistributionMode, w.parityDistribution, kParityDistributions, 0);
    putCode(fields, L::bParityShiftFactor, w.parityShift, kParityShifts, 4);

    const std::uint64_t perCylinder = std::uint64_t{m_sectors} * m_heads;
    const std::uint64_t cylinders = perCylinder != 0 ? w.usableBlocks / perCylinder : 0;
    Payload::Typed<T> table = fields.at(L::logicalDriveParamTable);
    if (cylinders < 65536) {
        // A size that is no whole number of cylinders travels in full too.
        fields.set(L::qwBigBlocksInLogicalDrive, cylinders * perCylinder == w.usableBlocks ? 0 : w.usableBlocks);
        _DRIVE_PARAM_TABLE geometry;
        fields.getBytes(L::logicalDriveParamTable, geometry.bytes, sizeof(geometry.bytes));
        Schema::LogicalDrive::SetDriveParameterTable(geometry, m_heads, m_sectors, static_cast<unsigned short>(cylinders));
        fields.setBytes(L::logicalDriveParamTable, geometry.bytes, sizeof(geometry.bytes));
    } else {
        fields.set(L::qwBigBlocksInLogicalDrive, w.usableBlocks);
        table.set(T::wMaxCylinders, 0xFFFF);
        table.set(T::wLandingZone, 0xFFFF);
    }

    const bool advanced = controller.get() != nullptr && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_IO_ACCEL_ADVANCED_WRITES_SUPPORTED);
    const std::uint64_t mask = advanced ? 0x28 : 0x08;
    const std::uint64_t flags = fields.value(L::bMoreUnitFlags);
    fields.set(L::bMoreUnitFlags, w.ioBypass ? (flags | mask) : (flags & ~mask));
    Schema::LogicalDrive::Stamp(controller, access, config);
}
