// The scenario field tables of physical drives: their identify options, phys and read faults.

#include "sim/scenario/ScenarioFields.h"

namespace Sim {
namespace Fields {

// Describes physical drives as tables that pair a scenario name with a member, its limits and the
// way its value is stored. The drive table is the outermost: its phys list and its options object
// point to the other two table functions, and the options draw their read-fault words from one
// shared list. Each table is a function-local static, built on the first call and returned by
// reference afterwards. The nested tables are named by function address, so no table relies on
// another file's static having been set up earlier.
const Table<DevicePhy>& DevicePhyFields() {
    static const Table<DevicePhy> t = {
        Number("attachedType", &DevicePhy::attachedType, 0, 255),
        Number("attachedIndex", &DevicePhy::attachedIndex, 0, 0xFFFF),
        Number("negotiated", &DevicePhy::negotiated, 0, 255),
        Number("physical", &DevicePhy::physical, 0, 255),
        Number("maximum", &DevicePhy::maximum, 0, 255),
    };
    return t;
}

// ReadFault::None has no word here, because it is what the three fault fields hold when the
// scenario leaves them out. The list is returned by value, so each Choice gets its own copy, and a
// word added here reaches the statistics, recent statistics and error log faults together.
std::vector<std::pair<const char*, ReadFault>> ReadFaults() {
    return {{"cached", ReadFault::Cached}, {"sense", ReadFault::Sense}, {"transport", ReadFault::Transport}};
}

// The upper limits follow the width of the members: 255 for one byte, 0xFFFF for two, 0xFFFFFFFF
// for four, and kAny for the 64-bit counters. Raising a limit without widening its member would
// admit values the member can't hold. Some limits are tighter than the type, such as 15 for
// blockExponent and 64 for errorLogEntries. Hex limits count bytes, not digits: connectors takes
// exactly 4 bytes, which is 8 hex digits.
const Table<DriveOptions>& DriveOptionFields() {
    typedef DriveOptions O;
    // Members declared optional, such as rpm and presentMap, keep absent apart from a given 0.
    // eraseReads starts at 1, so an erase takes at least one progress read to complete.
    static const Table<O> t = {
        Number("deviceFlags", &O::deviceFlags, 0, 255),
        Number("moreFlags", &O::moreFlags, 0, 255),
        Number("evenMoreFlags", &O::evenMoreFlags, 0, 255),
        Number("extraFlags", &O::extraFlags, 0, 0xFFFF),
        Number("miscFlags", &O::miscFlags, 0, 0xFFFFFFFFull),
        Number("featureFlags", &O::featureFlags, 0, 0xFFFFFFFFull),
        Number("rpm", &O::rpm, 0, 0xFFFFFFFFull),
        Hex("uniqueId", &O::uniqueId, 1, 16),
        Number("temperatureThreshold", &O::temperatureThreshold, 0, 255),
        Number("stamped", &O::stamped, 0, 255),
        Number("lastFailure", &O::lastFailure, 0, 255),
        Number("blockExponent", &O::blockExponent, 0, 15),
        Number("reservedBlocks", &O::reservedBlocks, 0, 0xFFFFFFFFull),
        Ascii("minimumFirmware", &O::minimumFirmware, 8),
        Ascii("longProductId", &O::longProductId, 48),
        Ascii("longBoxName", &O::longBoxName, 8),
        Number("connectorMode", &O::connectorMode, 0, 255),
        Hex("connectors", &O::connectors, 4, 4),
        Number("presentMap", &O::presentMap, 0, 255),
        Number("failureMap", &O::failureMap, 0, 255),
        Number("driveAuthentication", &O::driveAuthentication, 0, 255),
        Number("carrierAuthentication", &O::carrierAuthentication, 0, 255),
        Number("carrierApplication", &O::carrierApplication, 0, 255),
        Number("carrierBootloader", &O::carrierBootloader, 0, 255),
        Number("encryptionFlags", &O::encryptionFlags, 0, 255),
        Ascii("keyName", &O::keyName, 64),
        Number("driveEncryptionFlags", &O::driveEncryptionFlags, 0, 0xFFFF),
        Number("sanitizeSupport", &O::sanitizeSupport, 0, 255),
        Number("sanitizePolicy", &O::sanitizePolicy, 0, 255),
        Number("overwriteTime", &O::overwriteTime, 0, 0xFFFF),
        Number("blockEraseTime", &O::blockEraseTime, 0, 0xFFFF),
        Number("cryptoTime", &O::cryptoTime, 0, 0xFFFF),
        Number("unsupportedReason", &O::unsupportedReason, 0, 0xFFFF),
        Number("powerOnHours", &O::powerOnHours, 0, 0xFFFF),
        Number("enduranceUsed", &O::enduranceUsed, 0, 0xFFFF),
        Number("oemId", &O::oemId, 0, 255),
        Ascii("sku", &O::sku, 13),
        Ascii("partNumber", &O::partNumber, 13),
        Number("eraseWord", &O::eraseWord, 0, 0xFFFF),
        Number("mnpMinutes", &O::mnpMinutes, 0, 0xFFFFFFFFull),
        Number("mnpPredictive", &O::mnpPredictive, 0, 0xFFFFFFFFull),
        Number("mnpSectorsRead", &O::mnpSectorsRead, 0, kAny),
        Number("mnpSectorsWritten", &O::mnpSectorsWritten, 0, kAny),
        Number("mnpSpinRetries", &O::mnpSpinRetries, 0, 0xFFFF),
        Flag("withoutStatistics", &O::withoutStatistics),
        Flag("vendorWearLog", &O::vendorWearLog),
        Flag("wearLogFull", &O::wearLogFull),
        Number("eraseReads", &O::eraseReads, 1, 0xFFFFFFFFull),
        Number("mnpRecentPredictive", &O::mnpRecentPredictive, 0, 0xFFFFFFFFull),
        Number("mnpRecentSectorsRead", &O::mnpRecentSectorsRead, 0, kAny),
        Number("mnpRecentSectorsWritten", &O::mnpRecentSectorsWritten, 0, kAny),
        Number("ratedTerabytesPerYear", &O::ratedTerabytesPerYear, 0, 0xFFFF),
        Number("lifetimeReads", &O::lifetimeReads, 0, kAny),
        Number("lifetimeWrites", &O::lifetimeWrites, 0, kAny),
        Number("yetMoreFlags", &O::yetMoreFlags, 0, 255),
        Flag("unlocksOnRefresh", &O::unlocksOnRefresh),
        Number("errorLogEntries", &O::errorLogEntries, 0, 64),
        Choice("statisticsFault", &O::statisticsFault, ReadFaults()),
        Choice("recentStatisticsFault", &O::recentStatisticsFault, ReadFaults()),
        Choice("errorLogFault", &O::errorLogFault, ReadFaults()),
    };
    return t;
}

// The run-time members, such as media, eraseReadsSeen and risCleared, have no entry in the list
// below. A new member that commands change should stay out of it too, unless a scenario is meant
// to set its starting value.
const Table<PhysicalDrive>& DriveFields() {
    // The table is put together in steps, which a plain initializer list can't do, so a lambda
    // called on the spot builds it once and its result becomes the static. The t inside is a
    // separate local that hides the static of the same name.
    static const Table<PhysicalDrive> t = [] {
        Table<PhysicalDrive> t;
        // The target fields go in first, through the same call the enclosure table makes. Port,
        // box and firmware, for instance, are PhysicalDrive members with no entry in the list
        // below.
        AddTargetFields(t);
        // Bays start at 1 here, while the struct's default is 0. The two block limits belong
        // together: 2^48 blocks of 32768 bytes are 2^63 bytes, which Bytes() can still multiply
        // out in 64 bits. The top of nativeBlockSize is 32768 shifted by 15, or 2^30, the largest
        // block size with the largest blockExponent. The range alone doesn't prove a power-of-two
        // ratio: 1536 lies within it but is three times 512.
        t.insert(t.end(), {
            Number("bay", &PhysicalDrive::bay, 1, 255, true),
            Choice<PhysicalDrive, DriveKind>("kind", &PhysicalDrive::kind,
                                             {{"HDD", DriveKind::HDD}, {"SSD", DriveKind::SSD}, {"NVMe", DriveKind::NVMe}}),
            Choice<PhysicalDrive, std::string>("interface", &PhysicalDrive::interface,
                                               {{"SAS", "SAS"}, {"SATA", "SATA"}, {"NVMe", "NVMe"}}),
            // At most 2^48 blocks, so that a drive's bytes fit 64 bits.
            Number("blocks", &PhysicalDrive::blocks, 1, 1ull << 48, true),
            {"blockSize", Kind::Number, 512, 32768, false,
             [](Context& cx, const Value& v, PhysicalDrive& d, const std::string& at) {
                 // A range can't express a step, so this field has its own setter instead of the
                 // Number helper. 4096 leaves no remainder and is stored; 520 leaves 8 and fails,
                 // with blockSize untouched. 0 would also leave no remainder, so it is the entry's
                 // lower limit of 512 that rules it out.
                 if (v.number % 512 != 0) return cx.Fail(at, "must be a multiple of 512");
                 // The narrowing loses nothing within the entry's limits, as 32768 is far below
                 // what 32 bits hold.
                 d.blockSize = static_cast<std::uint32_t>(v.number);
                 return true;
             }},
            // A power of two times the block size: 512e, 4Kn and the like.
            Number("nativeBlockSize", &PhysicalDrive::nativeBlockSize, 512, 32768u << 15),
            Ascii("model", &PhysicalDrive::model, 40),
            Ascii("serial", &PhysicalDrive::serial, 40),
            Hex("wwid", &PhysicalDrive::wwid, 1, 20),
            Text("state", &PhysicalDrive::state, 64),
            Number("temperature", &PhysicalDrive::temperature, 0, 255),
            Number("maximumTemperature", &PhysicalDrive::maximumTemperature, 0, 255),
            Flag("tape", &PhysicalDrive::tape),
            Number("lunType", &PhysicalDrive::lunType, 0, 255),
            Number("capacityBlockSize", &PhysicalDrive::capacityBlockSize, 0, 0xFFFFFFFFull),
            Number("failReadAt", &PhysicalDrive::failReadAt, 0, kAny),
            Number("risStart", &PhysicalDrive::risStart, 0, kAny),
            Number("risBlocks", &PhysicalDrive::risBlocks, 0, 0xFFFFFFFFull),
            Number("zjm", &PhysicalDrive::zjm, 0, 255),
            // The identify answer's phy tables hold 256 phys.
            ListOf("phys", &PhysicalDrive::phys, 256, &DevicePhyFields),
            Number("phyCount", &PhysicalDrive::phyCount, 0, 0xFFFF),
            Number("deviceType", &PhysicalDrive::deviceType, 0, 31),
            Flag("quickBootRestore", &PhysicalDrive::quickBootRestore),
            ObjectOf("options", &PhysicalDrive::options, &DriveOptionFields),
            Number("rotationRate", &PhysicalDrive::rotationRate, 0, 0xFFFF),
            Flag("withoutPageB1", &PhysicalDrive::withoutPageB1),
            Flag("readCapacity16Fails", &PhysicalDrive::readCapacity16Fails),
            // Sixteen bytes in the sector.
            Ascii("creatingController", &PhysicalDrive::creatingController, 15),
            Hex("risImage", &PhysicalDrive::risImage, 0, 16u << 20),
            Number("inquiryVersion", &PhysicalDrive::inquiryVersion, 0, 255),
            Number("activateMicrocode", &PhysicalDrive::activateMicrocode, 0, 3),
        });
        // The raw answers sit in a nested RawAnswers, so they are added through a pointer to that
        // member. The enclosure table has no such step, because Enclosure has no raw member.
        AddRawAnswers(t, &PhysicalDrive::raw);
        return t;
    }();
    return t;
}

} // namespace Fields
} // namespace Sim
