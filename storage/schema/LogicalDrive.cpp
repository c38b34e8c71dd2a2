#include "storage/schema/LogicalDrive.h"

#include "foundation/Conversion.h"
#include "storage/schema/CodeNames.h"
#include "storage/schema/Finders.h"

namespace Schema {

namespace LD = Interface::StorageMod::LogicalDrive;

LogicalDrive::LogicalDrive(const unsigned short& number, const std::string& handle)
    : ConcreteSCSIDevice(handle), ConcreteLogicalIODevice(handle) {
    publishType(LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    publish(LD::ATTR_NAME_DRIVE_NUMBER, Conversion::toString<unsigned short>(number));
}

bool LogicalDrive::operator==(const Core::Device& other) const {
    return other.getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE) == LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE &&
           other.getValueFor(LD::ATTR_NAME_DRIVE_NUMBER) == getValueFor(LD::ATTR_NAME_DRIVE_NUMBER);
}

std::string LogicalDrive::toStringImpl() const {
    return ownerText() + ",LD:" + getValueFor(LD::ATTR_NAME_DRIVE_NUMBER);
}

unsigned short LogicalDrive::logicalDriveNumber() const {
    unsigned short number = 0;
    Conversion::toNumber<unsigned short>(number, getValueFor(LD::ATTR_NAME_DRIVE_NUMBER));
    return number;
}

unsigned short LogicalDrive::logicalDriveBlockSize() const {
    if (!hasAttribute(LD::ATTR_NAME_BLOCK_SIZE))
        return 512;
    return Conversion::toNumber<unsigned short>(getValueFor(LD::ATTR_NAME_BLOCK_SIZE));
}

void LogicalDrive::AddState(const std::string& state) {
    Common::list<Core::AttributeValue> states;
    if (hasAttribute(LD::ATTR_NAME_STATE)) {
        Core::AttributeValue stored = getPublicValueFor(LD::ATTR_NAME_STATE);
        const Common::list<Core::AttributeValue>* held = stored.any().get<Common::list<Core::AttributeValue> >();
        if (held != nullptr)
            states = *held;
    }
    states.push_back(Core::AttributeValue(state));
    Receive(Core::Attribute(LD::ATTR_NAME_STATE, Core::AttributeValue(states)));
}

bool LogicalDrive::IsStatusOK(LogicalDrive* drive) {
    if (drive == nullptr)
        return false;
    static const char* const bad[] = {"ATTR_VALUE_STATUS_FAILED",
                                      "ATTR_VALUE_STATUS_NOT_CONFIGURED",
                                      "ATTR_VALUE_STATUS_WRONG_DRIVE_REPLACED",
                                      "ATTR_VALUE_STATUS_NOT_YET_AVAILABLE",
                                      "ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED",
                                      "ATTR_VALUE_STATUS_EJECTED",
                                      "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS",
                                      "ATTR_VALUE_STATUS_RPI_IN_PROGRESS"};
    const std::string status = drive->getValueFor(LD::ATTR_NAME_STATUS);
    for (const char* b : bad)
        if (status == b)
            return false;
    return true;
}

bool LogicalDrive::hasBadSEDStatus() const {
    const std::string status = getValueFor(LD::ATTR_NAME_STATUS);
    return status == "ATTR_VALUE_STATUS_SED_LOCKED" || status == "ATTR_VALUE_STATUS_SED_QUAL_IN_PROGRESS" ||
           status == "ATTR_VALUE_STATUS_SED_QUAL_FAILED";
}

std::string LogicalDrive::volumeStatus(const Common::copy_ptr<_LOGICAL_DRIVE_STATUS>& status) {
    static const char* const names[] = {"ATTR_VALUE_STATUS_OK",
                                        "ATTR_VALUE_STATUS_FAILED",
                                        "ATTR_VALUE_STATUS_NOT_CONFIGURED",
                                        "ATTR_VALUE_STATUS_INTERIM_RECOVERY",
                                        "ATTR_VALUE_STATUS_READY_FOR_RECOVERY",
                                        "ATTR_VALUE_STATUS_RECOVERING",
                                        "ATTR_VALUE_STATUS_WRONG_DRIVE_REPLACED",
                                        "ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED",
                                        "ATTR_VALUE_STATUS_HARDWARE_IS_OVERHEATING",
                                        "ATTR_VALUE_STATUS_HARDWARE_HAS_OVERHEATED",
                                        "ATTR_VALUE_STATUS_EXPANDING",
                                        "ATTR_VALUE_STATUS_NOT_YET_AVAILABLE",
                                        "ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION",
                                        "ATTR_VALUE_STATUS_DISABLED_FROM_SCSI_ID_CONFLICT",
                                        "ATTR_VALUE_STATUS_EJECTED",
                                        "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS",
                                        "ATTR_VALUE_STATUS_UNKNOWN",
                                        "ATTR_VALUE_STATUS_UNKNOWN",
                                        "ATTR_VALUE_STATUS_RPI_IN_PROGRESS",
                                        "ATTR_VALUE_STATUS_RPI_QUEUED",
                                        "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY",
                                        "ATTR_VALUE_STATUS_PLAINTEXT_VOLUME_REJECTED_IN_ENCRYPTING_MODE",
                                        "ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION",
                                        "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING",
                                        "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_ENCRYPTION_OFF",
                                        "ATTR_VALUE_STATUS_VOLUME_ENCODE_REQUESTED",
                                        "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEY_REQUESTED",
                                        "ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER",
                                        "ATTR_VALUE_STATUS_SED_LOCKED",
                                        "ATTR_VALUE_STATUS_SED_QUAL_IN_PROGRESS",
                                        "ATTR_VALUE_STATUS_SED_QUAL_FAILED"};
    typedef Payload::Layout::_LOGICAL_DRIVE_STATUS L;
    Payload::Typed<L> fields = Payload::typed(status);
    const unsigned int code = static_cast<unsigned int>(fields.value(L::bUnitStatus));
    std::string result = CodeNames::at(names, code, "ATTR_VALUE_STATUS_UNKNOWN");
    if (code == 0 && (fields.value(L::bUnitFlags) & 0x80) != 0)
        result = "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS";
    return result;
}

std::string LogicalDrive::dataDistributionMode(const unsigned char& code) {
    static const CodeNames::Entry modes[] = {
        {0, "ATTR_VALUE_DATA_DISTRIBUTION_MODE_OS_MAPPING"},
        {1, "ATTR_VALUE_DATA_DISTRIBUTION_MODE_DIRECT_MAPPING"},
        {2, "ATTR_VALUE_DATA_DISTRIBUTION_MODE_MULTIPLE_BLOCK_INTERLEAVE_MAPPING"},
        {3, "ATTR_VALUE_DATA_DISTRIBUTION_MODE_BLOCK_INTERLEAVE_MAPPING"},
        {4, "ATTR_VALUE_DATA_DISTRIBUTION_MODE_DUAL_PARITY_BLOCK_INTERLEAVE_MAPPING"},
        {5, "ATTR_VALUE_DATA_DISTRIBUTION_MODE_DUAL_PARITY_MULTI_BLOCK_INTERLEAVE_MAPPING"},
        {6, "ATTR_VALUE_DATA_DISTRIBUTION_MODE_MIXED_DRIVE_CAPACITY_MAPPING"},
        {7, "ATTR_VALUE_DATA_DISTRIBUTION_MODE_MULTIPLE_PARITY_GROUP_MAPPING"},
        {10, "ATTR_VALUE_DATA_DISTRIBUTION_MODE_DUAL_PARITY_GROUP_INTERLEAVE_MAPPING"},
    };
    return CodeNames::find(modes, code, "ATTR_VALUE_DATA_DISTRIBUTION_MODE_UNKNOWN");
}

std::string LogicalDrive::expandFailureReason(const unsigned char& code) {
    static const CodeNames::Entry reasons[] = {
        {0, "ATTR_VALUE_EXPAND_FAILURE_REASON_SUCCESS"},
        {129, "ATTR_VALUE_EXPAND_FAILURE_REASON_CACHE_BOARD_MISSING"},
        {130, "ATTR_VALUE_EXPAND_FAILURE_REASON_PROGRESS_DATA_INVALID"},
        {131, "ATTR_VALUE_EXPAND_FAILURE_REASON_FATAL_ERROR"},
        {132, "ATTR_VALUE_EXPAND_FAILURE_REASON_SET_CONFIG_ISSUED"},
        {133, "ATTR_VALUE_EXPAND_FAILURE_REASON_FATAL_CACHE_ERROR"},
    };
    return CodeNames::find(reasons, code, "ATTR_VALUE_EXPAND_FAILURE_REASON_ANY");
}

std::string LogicalDrive::transformationCapabilityStatus(const unsigned char& code) {
    static const char* const statuses[] = {"ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK",
                                           "ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_DRIVE_NOT_CONFIGURED",
                                           "ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_DRIVE_FAILED",
                                           "ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_NO_RESERVED_SECTORS"};
    return CodeNames::at(statuses, code, statuses[0]);
}

std::string LogicalDrive::faultTolerance(const unsigned char& mode, const unsigned char& distribution,
                                         const unsigned short& consumed) {
    switch (mode) {
    case 0: return LD::ATTR_VALUE_RAID_0;
    case 1: return LD::ATTR_VALUE_RAID_4;
    case 2: return consumed == 1 ? LD::ATTR_VALUE_RAID_1 : LD::ATTR_VALUE_RAID_10;
    case 3: return distribution == 2 ? LD::ATTR_VALUE_RAID_5 : LD::ATTR_VALUE_RAID_50;
    case 4: return LD::ATTR_VALUE_RAID_51;
    case 5: return distribution == 2 ? LD::ATTR_VALUE_RAID_6 : LD::ATTR_VALUE_RAID_60;
    case 6:
        if (distribution != 2)
            return "";
        return consumed <= 2 ? LD::ATTR_VALUE_RAID_1ZUR : LD::ATTR_VALUE_RAID_10ZUR;
    default: return "";
    }
}

} // namespace Schema
