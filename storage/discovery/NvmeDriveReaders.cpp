// The NVMe identity readers of directly attached drives: through the
// host's NVMe management library (identity, capacity and health), and
// through the drive's own NVMe access (identity and capacity).

#include <cstdint>
#include <cstring>

#include "command/NVMECommand.h"
#include "storage/discovery/DirectDriveReaders.h"
#include "storage/discovery/DiscoverNonDravinPhysicalDrive.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "system/NvmeLib.h"
#include "system/SysModUtils.h"

namespace Operations {

namespace {

using namespace DirectDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace NDPD = Interface::StorageMod::NonDravinPhysicalDrive;
namespace HBA = Interface::StorageMod::HostBusAdapter;

const std::size_t kIdentifySize = 4096;
const std::size_t kHealthSize = 512;

// Works from the last byte down to the first, so the result does not depend on the host's byte
// order. The bytes 0x36, 0x01 give 0x01 and then 0x0136, which is 310. At most 8 bytes fit the
// result; with more, the highest would be shifted out.
std::uint64_t littleEndian(const unsigned char* bytes, std::size_t size) {
    std::uint64_t v = 0;
    for (std::size_t i = size; i-- > 0;)
        v = (v << 8) | bytes[i];
    return v;
}

const char* flag(bool set, const char* yes, const char* no) { return set ? yes : no; }

void publishNvmeKind(Core::Device& drive) {
    publishField(drive, PD::ATTR_NAME_PROTOCOL, PD::ATTR_VALUE_PROTOCOL_NVME);
    publishField(drive, PD::ATTR_NAME_MEDIA_TYPE, PD::ATTR_VALUE_MEDIA_TYPE_SSD);
}

// Slot count and slot 1 read-only from FRMW; activation without reset as
// the caller reads it.
void publishFirmwareSlots(Core::Device& drive, unsigned char frmw, bool withoutReset) {
    publishField(drive, NDPD::ATTR_NAME_NVME_FW_ACTIVATION_WITHOUT_RESET_SUPPORT,
            flag(withoutReset, NDPD::ATTR_VALUE_NVME_FW_ACTIVATION_WITHOUT_RESET_SUPPORT_TRUE,
                 NDPD::ATTR_VALUE_NVME_FW_ACTIVATION_WITHOUT_RESET_SUPPORT_FALSE));
    // For frmw 0x16 the shift gives 0x0B and the mask leaves 3 slots; bit 0 is clear, so slot 1 is
    // published as writable.
    publishField(drive, NDPD::ATTR_NAME_NVME_FW_SLOT_COUNT, std::to_string((frmw >> 1) & 0x07));
    publishField(drive, NDPD::ATTR_NAME_NVME_FW_SLOT_1_READ_ONLY,
            flag((frmw & 0x01) != 0, NDPD::ATTR_VALUE_NVME_FW_SLOT_1_READ_ONLY_TRUE,
                 NDPD::ATTR_VALUE_NVME_FW_SLOT_1_READ_ONLY_FALSE));
}

// Critical warning bits 0 to 4.
const struct {
    unsigned char bit;
    const char* name;
    const char* yes;
    const char* no;
} kWarnings[] = {
    {0, NDPD::ATTR_NAME_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD,
     NDPD::ATTR_VALUE_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD_TRUE,
     NDPD::ATTR_VALUE_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD_FALSE},
    {1, NDPD::ATTR_NAME_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD,
     NDPD::ATTR_VALUE_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD_TRUE,
     NDPD::ATTR_VALUE_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD_FALSE},
    {2, NDPD::ATTR_NAME_WARNING_DEVICE_RELIABILITY_DEGRADED, NDPD::ATTR_VALUE_WARNING_DEVICE_RELIABILITY_DEGRADED_TRUE,
     NDPD::ATTR_VALUE_WARNING_DEVICE_RELIABILITY_DEGRADED_FALSE},
    {3, NDPD::ATTR_NAME_WARNING_MEDIA_IN_READ_ONLY_MODE, NDPD::ATTR_VALUE_WARNING_MEDIA_IN_READ_ONLY_MODE_TRUE,
     NDPD::ATTR_VALUE_WARNING_MEDIA_IN_READ_ONLY_MODE_FALSE},
    {4, NDPD::ATTR_NAME_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED,
     NDPD::ATTR_VALUE_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED_TRUE,
     NDPD::ATTR_VALUE_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED_FALSE},
};

// Needs the full log buffer, since it reads up to byte 135. The raw values are published first;
// the wear estimate then follows from the used percentage and the power-on hours.
void publishHealth(Core::Device& drive, const unsigned char* log) {
    const unsigned char warning = log[0];
    // Bytes 1 and 2 hold kelvin; taking off 273 gives Celsius, so 310 becomes 37. The signed type
    // lets readings below freezing come out negative.
    const int temperature = static_cast<int>(littleEndian(log + 1, 2)) - 273;
    unsigned int used = log[5];
    const std::uint64_t hours = littleEndian(log + 128, 8);

    publishField(drive, PD::ATTR_NAME_EXINFO_SUPPORTED, PD::ATTR_VALUE_EXINFO_SUPPORTED_TRUE);
    publishField(drive, NDPD::ATTR_NAME_STATUS,
            flag((warning & 0x0F) != 0, NDPD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE, NDPD::ATTR_VALUE_STATUS_OK));
    for (const auto& w : kWarnings)
        publishField(drive, w.name, flag((warning >> w.bit) & 1, w.yes, w.no));
    publishField(drive, PD::ATTR_NAME_CURRENT_TEMPERATURE, std::to_string(temperature));
    publishField(drive, PD::ATTR_NAME_EXINFO_SSD_UTILIZATION, std::to_string(used));
    publishField(drive, PD::ATTR_NAME_EXINFO_POWER_ON_HOURS, std::to_string(hours));

    // A drive with the reliability bit set and its rated wear used up gets the wear-out trip
    // alone: the return leaves the remaining days and both early warnings unpublished.
    if ((warning & 0x04) != 0 && used > 99) {
        publishField(drive, PD::ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT, PD::ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE);
        return;
    }
    const char* fiftySixDays = PD::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE;
    const char* utilization = PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE;
    // With no hours or no wear there is no rate to work from. The remaining days are then not
    // published, and the two warnings keep their false and none values.
    if (hours != 0 && used != 0) {
        // The used percentage can pass 100 on a drive still in service. Without the cap the
        // remainder would turn negative, and a negative number does not convert to the unsigned
        // day count.
        if (used > 100)
            used = 100;
        // Wear per hour times 24 is percent per day, and the percent left divided by that is days.
        // With 50 used after 2400 hours, wear is 0.5 a day and 100 days remain, above the 56-day
        // limit.
        const double remaining = (100.0 - used) / ((static_cast<double>(used) / static_cast<double>(hours)) * 24.0);
        publishField(drive, PD::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT,
                std::to_string(static_cast<unsigned int>(remaining)));
        if (remaining <= 56.0)
            fiftySixDays = PD::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE;
        // The higher limit is tested first, since 98 also passes the test for 95.
        if (used >= 98)
            utilization = PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT;
        else if (used >= 95)
            utilization = PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT;
    }
    publishField(drive, PD::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, fiftySixDays);
    publishField(drive, PD::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, utilization);
    publishField(drive, PD::ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT, PD::ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_FALSE);
}

// Get Log Page of the SMART / health information, 512 bytes.
bool readHealthLog(NvmeAdapterHandle* handle, unsigned char* log) {
    NvmeIoctlRecord record;
    std::memset(&record, 0, sizeof record);
    record.command[0] = 0x02;
    const std::uint32_t allNamespaces = 0xFFFFFFFFu;
    std::memcpy(record.command + 4, &allNamespaces, 4);
    // The dword count is stored less one: 0x7F is 127 and stands for 128 dwords of 4 bytes, the
    // 512 bytes of the log buffer. The two values together fill command dword 10, which starts at
    // byte 40.
    const std::uint16_t logId = 0x0002, dwords = 0x007F;
    std::memcpy(record.command + 40, &logId, 2);
    std::memcpy(record.command + 42, &dwords, 2);
    record.direction = 1;
    record.length = kHealthSize;
    record.timeoutUs = 2000000;
    record.address = reinterpret_cast<std::uintptr_t>(log);
    return Nvme_AdminPassthru(handle, &record) == 0;
}

// Namespaces 1 to NN, NN a signed field of the device: none when it is 0 or
// less.
int namespacesToWalk(const unsigned char* controller) {
    const std::int32_t count = static_cast<std::int32_t>(littleEndian(controller + 516, 4));
    return count <= 0 ? 0 : count;
}

} // namespace

// The extraction method is published as none first and as native only once the controller has
// answered, so both early returns leave none on the adapter. After that the result is true,
// whatever the namespaces and the health log do. Each way out after a successful open closes the
// handle.
bool DiscoverNonDravinPhysicalDrive::ReadNVMEDeviceInfoForESXi60(DevicePtr adapter, DevicePtr drive,
                                                                 const std::string& driveHandle) {
    Core::SysMod::PropertyTable fields;
    Core::SysMod::toPropertyTable(driveHandle, fields);
    publishField(*adapter, HBA::ATTR_NAME_NVME_DATA_EXTRACTION_METHOD, HBA::ATTR_VALUE_NVME_DATA_EXTRACTION_METHOD_NONE);
    publishField(*drive, HBA::ATTR_NAME_DEVICE_NODE_NAME, fields[Core::SysMod::PROP_DEVICE_NODE]);

    const std::string& name = fields[Core::SysMod::PROP_VOLUME_OS_NAME];
    NvmeAdapterHandle* handle = Nvme_Open(&adapterList, name.c_str(), static_cast<int>(name.size() + 1));
    if (handle == nullptr)
        return false;
    unsigned char controller[kIdentifySize] = {};
    // The id -1 asks for the controller itself; the namespace walk below passes ids from 1 up.
    if (Nvme_Identify(handle, -1, controller) != 0) {
        Nvme_Close(handle);
        return false;
    }
    publishField(*adapter, HBA::ATTR_NAME_NVME_DATA_EXTRACTION_METHOD, HBA::ATTR_VALUE_NVME_DATA_EXTRACTION_METHOD_NATIVE);

    publishField(*drive, PD::ATTR_NAME_SERIAL_NUMBER, Discovery::fieldText(controller + 4, 20));
    publishField(*drive, PD::ATTR_NAME_DRIVE_MODEL, Discovery::fieldText(controller + 24, 40));
    publishField(*drive, PD::ATTR_NAME_FIRMWARE_REVISION, Discovery::fieldText(controller + 64, 8));
    publishField(*drive, PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_NVME_SSD);
    publishNvmeKind(*drive);
    const unsigned char frmw = controller[260];
    publishFirmwareSlots(*drive, frmw, (frmw & 0x10) != 0);

    const int namespaces = namespacesToWalk(controller);
    // Counted wider than the ids, so the step past the largest id ends the walk.
    for (long long id = 1; id <= namespaces; ++id) {
        unsigned char space[kIdentifySize] = {};
        // A namespace that does not answer is passed over, and the walk goes on with the next id.
        if (Nvme_Identify(handle, static_cast<int>(id), space) != 0)
            continue;
        publishField(*drive, PD::ATTR_NAME_TOTAL_BLOCKS, std::to_string(littleEndian(space, 8)));
        publishMarketingBlocks(*drive);
    }

    unsigned char log[kHealthSize] = {};
    if (readHealthLog(handle, log))
        publishHealth(*drive, log);
    Nvme_Close(handle);
    return true;
}

// The identify commands are given the concrete drive type, so a device of another type ends the
// read before a command is sent. The device node is published even when the controller does not
// answer. A failed namespace read costs only the capacity, the marketing blocks and the WWID.
bool DiscoverNonDravinPhysicalDrive::ReadNVMEDeviceInfo(DevicePtr adapter, DevicePtr drive, const std::string& driveHandle) {
    publishField(*adapter, HBA::ATTR_NAME_NVME_DATA_EXTRACTION_METHOD, HBA::ATTR_VALUE_NVME_DATA_EXTRACTION_METHOD_NONE);
    Schema::NonDravinPhysicalDrive* d = dynamic_cast<Schema::NonDravinPhysicalDrive*>(drive.get());
    if (d == nullptr)
        return false;
    Core::SysMod::PropertyTable fields;
    Core::SysMod::toPropertyTable(driveHandle, fields);
    NVMEIdentifyController identify;
    const bool identified = identify(*d);
    publishField(*d, HBA::ATTR_NAME_DEVICE_NODE_NAME, fields[Core::SysMod::PROP_DEVICE_NODE]);
    if (!identified)
        return false;
    publishField(*adapter, HBA::ATTR_NAME_NVME_DATA_EXTRACTION_METHOD, HBA::ATTR_VALUE_NVME_DATA_EXTRACTION_METHOD_NATIVE);
    // Published ahead of the namespace read, so the drive has an interface even if that read
    // fails. A namespace that answers publishes it again, with a suffix for 4096-byte blocks.
    publishField(*d, PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_NVME_SSD);
    publishNvmeKind(*d);

    const unsigned char* controller = identify.m_identify->bytes;
    publishField(*d, PD::ATTR_NAME_SERIAL_NUMBER, trimmedField(controller + 4, 20));
    publishField(*d, PD::ATTR_NAME_DRIVE_MODEL, trimmedField(controller + 24, 40));
    publishField(*d, PD::ATTR_NAME_FIRMWARE_REVISION, trimmedField(controller + 64, 8));
    const unsigned char frmw = controller[260];
    publishFirmwareSlots(*d, frmw, (frmw & 0xF0) != 0);

    NVMEIdentifyNamespace space;
    if (space(*d)) {
        const unsigned char* ns = space.m_identify->bytes;
        // The low four bits pick the LBA format in use. Formats take 4 bytes each from byte 128
        // on, with the block size as a power of two in the third byte. Format 1 is read at 128 + 4
        // + 2 = 134, and a 12 there means 4096-byte blocks.
        const unsigned char format = ns[26] & 0x0F;
        const unsigned char lbads = ns[128 + 4 * format + 2];
        // Shifting a 32-bit value by 32 or more is undefined, so such an exponent gives block size
        // 0 instead.
        const std::uint32_t blockSize = lbads < 32 ? (1u << lbads) : 0;
        publishCapacity(*d, littleEndian(ns, 8), blockSize);
        publishField(*d, PD::ATTR_NAME_INTERFACE,
                blockSize == 4096 ? std::string(PD::ATTR_VALUE_INTERFACE_NVME_SSD) + "_4K" : PD::ATTR_VALUE_INTERFACE_NVME_SSD);
        publishMarketingBlocks(*d);
        publishField(*d, PD::ATTR_NAME_WWID, hexBytes(ns + 120, 8));
    }
    return true;
}

} // namespace Operations
