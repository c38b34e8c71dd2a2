#include "storage/operations/logical/ReadArrayInfo.h"

#include "foundation/Conversion.h"
#include "storage/operations/controller/ControllerInfoPublishing.h"
#include "storage/operations/logical/ReaderNames.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace AR = Interface::StorageMod::Array;
namespace AC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace Status = Interface::ZELTMod::OperationReturn;

using ControllerInfo::publishText;

bool isLogicalDrive(const Core::Device& device) {
    return device.hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
}

// The array type a logical-drive type stands for: the part after the two
// prefixes is the same.
struct TypePair {
    const char* logical;
    const char* array;
};
const TypePair kTypes[] = {
    {LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA, AR::ATTR_VALUE_ARRAY_TYPE_DATA},
    {LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY},
    {LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP},
    {LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN,
     AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN},
    {LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE, AR::ATTR_VALUE_ARRAY_TYPE_CACHE},
};

const char* arrayTypeOf(const std::string& logicalType) {
    for (const TypePair& t : kTypes)
        if (logicalType == t.logical)
            return t.array;
    return nullptr;
}

// The array status: the first rule that holds.
struct StatusRule {
    bool holds;
    const char* value;
};

} // namespace

ReadArrayInfo::ReadArrayInfo() : Core::DeviceOperation(TYPE_MODIFIER_ALL) {}

ReadArrayInfo::~ReadArrayInfo() {}

std::string ReadArrayInfo::nameImpl() const { return AR::OPERATION_READ_ARRAY_INFO; }

unsigned int ReadArrayInfo::eTypeImpl() const { return TYPE_READ; }

Core::OperationReturn ReadArrayInfo::visit(Schema::Array& array) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    // Performed by name, without a pass, it reads as the top-down pass does.
    Common::shared_ptr<Core::OperationContext> context = getOperationContext();
    if (context.get() && context->isBottomUpReenumerateContext()) {
        publishArrayType(array);
        return result;
    }
    bool erasing = false;
    bool initializing = false;
    bool sedQualification = false;
    const bool commonSizeFailure = !publishCommonDriveSize(array, erasing, result);
    publishArrayNumber(array);
    if (!static_cast<bool>(result))
        return result;
    publishLogicalDriveInfo(array, commonSizeFailure, erasing, initializing, sedQualification, result);
    const bool sparesFit = checkSpareDriveSize(array);
    if (static_cast<bool>(result)) {
        const StatusRule rules[] = {
            {array.failedDriveList().count() > 0 || commonSizeFailure, AR::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE},
            {erasing, AR::ATTR_VALUE_STATUS_HAS_ERASING_DRIVE},
            {array.hasAttributeAndIs(AR::ATTR_NAME_ARRAY_HAS_GAPS, AR::ATTR_VALUE_ARRAY_HAS_GAPS_TRUE),
             AR::ATTR_VALUE_STATUS_LOGICAL_DRIVES_NOT_CONTIGUOUS},
            {!sparesFit, AR::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL},
            {initializing, AR::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE},
            {sedQualification, AR::ATTR_VALUE_STATUS_HAS_LOGICAL_DRIVE_WITH_SED_QUAL_STATUS},
            {true, AR::ATTR_VALUE_STATUS_OK},
        };
        for (const StatusRule& rule : rules)
            if (rule.holds) {
                publishText(array, AR::ATTR_NAME_STATUS, rule.value);
                break;
            }
    }
    Common::shared_ptr<Core::Device> system = storageSystemFinder(array.getDevicePtr());
    if (system.get() &&
        system->hasAttributeAndIs(AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED))
        publishText(array, AR::ATTR_NAME_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD,
                    checkForPredictiveFailedDataDrive(array)
                        ? AR::ATTR_VALUE_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD_TRUE
                        : AR::ATTR_VALUE_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD_FALSE);
    publishText(array, AR::ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR,
                arrayIsOnBootconnector(array) ? AR::ATTR_VALUE_ARRAY_ON_BOOT_CONNECTOR_TRUE
                                              : AR::ATTR_VALUE_ARRAY_ON_BOOT_CONNECTOR_FALSE);
    return result;
}

Common::shared_ptr<Core::Device> ReadArrayInfo::controllerOf(Schema::Array& array) {
    Common::shared_ptr<Core::Device> system = storageSystemFinder(array.getDevicePtr());
    if (!system.get())
        return system;
    return Schema::findFirstDown(system, Interface::ZELTMod::Device::ATTR_NAME_TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
}

std::string ReadArrayInfo::arrayLabel(unsigned short number) {
    unsigned int n = number;
    std::string label;
    for (;;) {
        label.insert(label.begin(), static_cast<char>('A' + n % 26));
        if (n <= 25)
            break;
        n = n / 26 - 1;
    }
    return label;
}

void ReadArrayInfo::publishArrayNumber(Schema::Array& array) {
    if (!array.hasAttribute(AR::ATTR_NAME_ARRAY_NUMBER))
        return;
    publishText(array, AR::ATTR_NAME_ARRAY_LABEL, arrayLabel(Common::toWord(array.getValueFor(AR::ATTR_NAME_ARRAY_NUMBER))));
}

void ReadArrayInfo::publishArrayType(Schema::Array& array) {
    if (array.hasAttributeAndIs(AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_CACHE))
        return;
    array.Clear(AR::ATTR_NAME_ARRAY_TYPE);
    const std::string DATA = AR::ATTR_VALUE_ARRAY_TYPE_DATA;
    const std::string PRIMARY = AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY;
    const std::string BACKUP = AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP;
    const std::string ORPHAN = AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN;
    std::string type = DATA;
    bool first = true;
    bool mixed = false;
    for (Core::DeviceList::iterator child = array.beginChild(); child != array.endChild(); ++child) {
        if (!isLogicalDrive(**child))
            continue;
        if (!(*child)->hasAttribute(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE)) {
            type = DATA;
            break;
        }
        const char* mapped = arrayTypeOf((*child)->getValueFor(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE));
        const std::string seen = mapped ? mapped : "";
        if (first) {
            if (mapped)
                type = seen;
            if (seen == PRIMARY)
                mixed = true;
        } else if (seen == ORPHAN) {
            type = ORPHAN;
        } else if (seen == BACKUP) {
            if (type != ORPHAN)
                type = BACKUP;
        } else if (seen == PRIMARY && type != PRIMARY && type != BACKUP && type != ORPHAN) {
            type = DATA;
            mixed = true;
        }
        first = false;
    }
    const Core::DeviceList drives = logicalDriveFinder(array.getDevicePtr());
    bool demote = false;
    if (mixed && type == DATA) {
        demote = true;
    } else if ((type == PRIMARY || type == BACKUP) && !drives.empty()) {
        Common::shared_ptr<Core::Device> peer = ::mirrorPeerLogicalDriveFinder(drives.front());
        const std::size_t peers = peer.get() && peer->hasParent() ? logicalDriveFinder(peer->pParent()).size() : 0;
        demote = peers != drives.size();
    }
    if (demote) {
        type = type == BACKUP ? ORPHAN : DATA;
        const char* logicalType = type == ORPHAN ? LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN
                                                 : LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA;
        for (const Common::shared_ptr<Core::Device>& drive : drives)
            publishText(*drive, LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, logicalType);
    }
    publishText(array, AR::ATTR_NAME_ARRAY_TYPE, type);
}

} // namespace Operations
