// The heal's shared rules, its offered drives and its availability filter.

#include "config/mirror/WriteHealArray.h"

#include <algorithm>
#include <vector>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "config/erase/ArrayRepairHelpers.h"
#include "config/erase/ArrayRepairNames.h"
#include "config/DeviceKindFilters.h"
#include "config/encryption/Encryption.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/SharedTransformationFilters.h"
#include "config/transform/VirtualArray.h"
#include "config/create/WriteCreateArray.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

namespace {

namespace SAC = Interface::StorageMod::ArrayController;
namespace SA = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CA = Interface::ConfigMod::Array;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Generic = Interface::ZELTMod::UnavailableOperationReason;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;
typedef Payload::Layout::_LOGICAL_DRIVE_STATUS S;
using Transformation::numberOf;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
const char* const UNIQUE_ID = Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID;
const std::uint64_t ALL_ONES = ~0ull;

const char* const kTransitions[] = {
    LD::ATTR_VALUE_STATUS_RECOVERING,           LD::ATTR_VALUE_STATUS_EXPANDING,
    LD::ATTR_VALUE_STATUS_RPI_IN_PROGRESS,      LD::ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION,
    LD::ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION, LD::ATTR_VALUE_STATUS_VOLUME_ENCODE_REQUESTED,
    LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEY_REQUESTED, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING,
};

Core::DeviceList logicalDrivesBelow(DevicePtr array) {
    Core::DeviceList drives;
    Schema::findDown(array, TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, drives);
    return drives;
}

bool isMissingPlaceholder(const Core::Device& drive) {
    return drive.hasAttributeAndIs(PD::ATTR_NAME_MEDIA_TYPE, PD::ATTR_VALUE_MEDIA_TYPE_OTHER) &&
           drive.hasAttributeAndIs(PD::ATTR_NAME_DEVICE_NUMBER, "254");
}

std::uint64_t usableSize(const Core::Device& drive) {
    return numberOf(drive, PD::ATTR_NAME_TOTAL_BLOCKS) - numberOf(drive, PD::ATTR_NAME_RIS_BLOCKS);
}

// Each logical drive's status sensed in turn through one shared return:
// after a failed sense nothing more is sent and every later logical drive
// reads its zeroed buffer. `each` answers false to stop.
template <class Each>
void senseEachStatus(Schema::Array& array, Each each) {
    const LogicalDriveMap& map = array.logicalDriveMap();
    Core::OperationReturn shared;
    for (unsigned short n = 0; n < map.size(); ++n) {
        if (!map.isSet(n))
            continue;
        SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> sense(n);
        if (!DeviceCommandReturn::executeCommand(sense, array, shared))
            continue;
        if (!each(sense.payload()))
            return;
    }
}

void refuse(Core::FilterReturn& verdict, const char* reason, const char* comment, const char* advice = nullptr) {
    verdict = reason;
    if (comment != nullptr)
        verdict.Comment(comment);
    if (advice != nullptr)
        verdict.Advice(advice);
}

// Tests 16a to 16e on one logical drive.
void encryptionTests(const Core::Device& ld, DevicePtr controller, Core::FilterReturn& verdict) {
    const std::string status = ld.getValueFor(LD::ATTR_NAME_STATUS);
    if (status == LD::ATTR_VALUE_STATUS_SED_LOCKED || status == LD::ATTR_VALUE_STATUS_SED_QUAL_IN_PROGRESS ||
        status == LD::ATTR_VALUE_STATUS_SED_QUAL_FAILED) {
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_VOLUME_SED_LOCKED, "The array has a locked SED",
               "Unlock the SED and warm boot (not cold boot) to recover");
        return;
    }
    const bool failed = status == LD::ATTR_VALUE_STATUS_FAILED;
    if (controller->hasAttributeAndIs(SAC::ATTR_NAME_ENCRYPTION_ENABLED, SAC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE) &&
        ld.hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF)) {
        if (failed) {
            Encryption encryption(controller);
            if (!encryption.IsLoggedIn())
                refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_LOGGED_IN,
                       "There is no encryption user logged in on this controller", "Log in to the controller");
            else if (!encryption.CheckTimeoutNotExpired())
                refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT,
                       "There is an encryption user logged in on this controller but the login has timed out",
                       "Log in to the controller");
        }
        if (controller->hasAttributeAndIs(SAC::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED,
                                          SAC::ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_FALSE)) {
            Core::FilterReturn plaintext;
            refuse(plaintext, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_PLAINTEXT_VOLUMES_NOT_ENABLED,
                   "One or more failed volumes are plaintext but the encryption is enabled and the controller mode does "
                   "not allow plaintext volumes",
                   "Enabled plaintext volumes in the encryption configuration");
            verdict = plaintext;
        }
        if (!verdict)
            return;
    }
    if (controller->hasAttributeAndIs(SAC::ATTR_NAME_ENCRYPTION_ENABLED, SAC::ATTR_VALUE_ENCRYPTION_ENABLED_FALSE) &&
        ld.hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON)) {
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED,
               "There is an encrypted volume in this array but encryption is disabled", "Enable encryption");
        return;
    }
    if (status == LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY) {
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_HAS_MISSING_KEYS,
               "There is an encrypted volume in this array with missing keys - ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY",
               "Import the volume with the correct keys");
        return;
    }
    if (ld.hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_TRUE) &&
        !failed)
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_HAS_MISSING_KEYS,
               "There is an encrypted volume in this array with missing keys - ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_TRUE",
               "Import the volume with the correct keys");
}

// Tests 17a to 17d on one logical drive.
void stateTests(const Core::Device& ld, Core::FilterReturn& verdict) {
    if (ld.hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_FAILED))
        return;
    if (ld.hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED))
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE,
               "The array has a logical volume with a missing or misconnected cable.");
    else if (ld.hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_WRONG_DRIVE_REPLACED))
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE,
               "The array has a logical volume with the wrong drive replaced, causing an abnormal status.");
    else if (ld.hasAttributeAndIsTrue(LD::ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM))
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM,
               "The array has a logical volume with a stripe size too large to transform");
}

bool splitPrimaryWithOtherLevel(DevicePtr array) {
    if (!array->hasAttributeAndIs(SA::ATTR_NAME_ARRAY_TYPE, SA::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY))
        return false;
    for (const DevicePtr& ld : logicalDrivesBelow(array))
        if (!ld->hasAttributeAndIs(LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_1) && !ld->hasAttributeAndIs(LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_10))
            return true;
    return false;
}

class WriteHealArrayFilter : public Core::Filter {
public:
    explicit WriteHealArrayFilter(WriteHealArray* operation) : m_operation(operation) {}

protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict;
        const DevicePtr controller = Schema::findFirstDown(storageSystemFinder(device), TYPE, SAC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
        Schema::Array* array = dynamic_cast<Schema::Array*>(device.get());
        if (controller.get() == nullptr || array == nullptr) {
            verdict = false;
            return verdict;
        }
        verdict = FilterIsNotCaching().apply(device);
        if (verdict)
            verdict = FilterEncryptionCheckControllerLockout().apply(controller);
        if (verdict && (!controller->hasAttribute(SAC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE) ||
                        controller->getValueFor(SAC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE) == "0"))
            refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO,
                   "There is no cache memory - ATTR_NAME_TRANSFORMATION_CACHE_SIZE = 0 or doesn't exist", "Repair or add a cache board");
        if (verdict && device->hasAttributeAndIs(SA::ATTR_NAME_STATUS, SA::ATTR_VALUE_STATUS_OK))
            refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_OK, "There are no failed or degraded arrays to heal");
        if (verdict && device->hasAttributeAndIsTrue(SA::ATTR_NAME_ARRAY_HAS_HOTPLUG_ERROR_DRIVE))
            refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_HAS_HOTPLUG_ERROR,
                   "There is an invalid hot plugged physical drive in this array");
        if (verdict && device->hasAttributeAndIs(SA::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE, "0"))
            refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NO_VALID_DRIVES_IN_ARRAY,
                   "There are no good physical drives in the array - unable to determine proper block size. Just create a new array");
        if (verdict)
            verdict = array->logicalDriveMap().count() > 0;
        if (verdict && !WriteHealArray::CheckVolumeStatusAcceptable(array))
            refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING, "The array has a transformation in progress",
                   "Wait for the transformation to complete");
        if (verdict)
            verdict = FilterIsNotBackupLogicalDevice().apply(device);
        if (verdict && splitPrimaryWithOtherLevel(device))
            refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE,
                   "Heal Array only supports RAID1 or RAID10 on array type  SPLIT_MIRROR_SET_PRIMARY");
        if (verdict)
            verdict = FilterControllerStatus().apply(controller);
        if (verdict)
            verdict = FilterOFAStatus(1).apply(controller);
        if (verdict)
            verdict = FilterExpansionMarketingFeature().apply(controller);
        if (verdict)
            verdict = FilterCacheStatus(false).apply(controller);
        if (verdict) {
            const CapabilityPtr tree = m_operation->getCapabilityPtr(device);
            if (tree->hasAttribute(Generic::ATTR_NAME_UNAVAILABLE_REASON)) {
                const std::string reason = tree->getValueFor(Generic::ATTR_NAME_UNAVAILABLE_REASON);
                verdict = reason.c_str();
            }
        }
        for (const DevicePtr& ld : logicalDriveFinder(device))
            if (verdict)
                encryptionTests(*ld, controller, verdict);
        for (const DevicePtr& ld : logicalDrivesBelow(device))
            if (verdict)
                stateTests(*ld, verdict);
        return verdict;
    }

private:
    WriteHealArray* m_operation;
};

} // namespace

Common::shared_ptr<Core::Filter> WriteHealArray::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteHealArrayFilter(const_cast<WriteHealArray*>(this)));
}

std::uint64_t WriteHealArray::minimumDriveSize(DevicePtr array) {
    std::uint64_t offset = 0;
    std::uint64_t blocks = 0;
    for (const DevicePtr& ld : logicalDrivesBelow(array)) {
        const std::uint64_t o = numberOf(*ld, LD::ATTR_NAME_DATA_OFFSET);
        if (offset <= o) {
            offset = o;
            blocks = numberOf(*ld, LD::ATTR_NAME_BLOCKS_PER_DRIVE);
        }
    }
    return offset + blocks;
}

std::uint64_t WriteHealArray::maximumDriveSize(DevicePtr array) {
    std::uint64_t result = ALL_ONES;
    if (array.get() == nullptr)
        return result;
    for (const DevicePtr& spare : associatedDevices(*array, SA::ASSOCIATION_SPARE_DRIVE)) {
        if (!spare->hasAttribute(PD::ATTR_NAME_TOTAL_BLOCKS))
            continue;
        const std::uint64_t total = numberOf(*spare, PD::ATTR_NAME_TOTAL_BLOCKS);
        if (total != 0 && total < result)
            result = total;
    }
    return result;
}

bool WriteHealArray::hasGoodSize(DevicePtr drive, DevicePtr array) {
    const std::uint64_t usable = usableSize(*drive);
    return minimumDriveSize(array) <= usable && usable <= maximumDriveSize(array);
}

unsigned short WriteHealArray::getVerifiedMissingDriveCount(Schema::Array* array) {
    if (array == nullptr)
        return 0;
    const DevicePtr controller = arrayControllerFinder(array->getDevicePtr());
    if (controller.get() == nullptr || !controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_MISSING_DRIVE_COUNT_SUPPORTED) ||
        array->logicalDriveMap().count() == 0)
        return 0;
    bool read = false;
    unsigned short count = 0;
    senseEachStatus(*array, [&](const Common::copy_ptr<_LOGICAL_DRIVE_STATUS>& status) {
        const unsigned short value = static_cast<unsigned short>(Payload::typed(status).value(S::wMissingDriveCount));
        if (read && value != count) {
            count = 0;
            return false;
        }
        read = true;
        count = value;
        return true;
    });
    return count;
}

bool WriteHealArray::CheckVolumeStatusAcceptable(Schema::Array* array) {
    if (array == nullptr || array->logicalDriveMap().count() == 0)
        return true;
    bool acceptable = true;
    senseEachStatus(*array, [&](const Common::copy_ptr<_LOGICAL_DRIVE_STATUS>& status) {
        const std::string value = Schema::LogicalDrive::volumeStatus(status);
        for (const char* transition : kTransitions)
            if (value == transition)
                acceptable = false;
        return acceptable;
    });
    return acceptable;
}

CapabilityPtr WriteHealArray::getCapabilityPtr(DevicePtr device) {
    CapabilityPtr capability(new Core::Capability());
    Schema::Array* array = dynamic_cast<Schema::Array*>(device.get());
    if (array == nullptr)
        return capability;
    const DevicePtr controller = arrayControllerFinder(device);
    if (controller.get() == nullptr)
        return capability;
    WriteCreateArray::eBootConnectorFlag side = WriteCreateArray::eAnyConnectorDrives;
    if (controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_BOOT_CONNECTOR_SUPPORTED))
        side = device->hasAttributeAndIsTrue(SA::ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR) ? WriteCreateArray::eBootConnectorDrivesOnly
                                                                                     : WriteCreateArray::eNonBootConnectorDrivesOnly;
    const bool missingCounted = controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_MISSING_DRIVE_COUNT_SUPPORTED);
    unsigned short F = 0;
    unsigned short P = 0;
    unsigned short E = 0;
    for (const DevicePtr& d : associatedDevices(*device, SA::ASSOCIATION_DATA_DRIVE)) {
        if (isFailedDrive(*d)) {
            if (!(missingCounted && isMissingPlaceholder(*d))) {
                ++F;
                ++P;
            }
        } else if (d->hasAttributeAndIs(PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS)) {
            ++E;
        }
    }
    if (missingCounted)
        F = static_cast<unsigned short>(F + getVerifiedMissingDriveCount(array));
    const auto unavailable = [&](const char* reason) {
        capability->Receive(Core::Attribute(Generic::ATTR_NAME_UNAVAILABLE_REASON, Core::AttributeValue(std::string(reason))));
        return capability;
    };
    if (F == 0)
        return unavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NO_FAILED_DRIVES);
    if (E != 0)
        return unavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ERASING_LOGICAL_DRIVE);
    const Core::DeviceList found = WriteCreateArray::FindCompatibleUnassignedDrives(device, true, true, true, side);
    std::vector<DevicePtr> candidates(found.begin(), found.end());
    // Ascending total; equal totals in ascending drive number.
    std::stable_sort(candidates.begin(), candidates.end(), [](const DevicePtr& a, const DevicePtr& b) {
        const std::uint64_t ta = numberOf(*a, PD::ATTR_NAME_TOTAL_BLOCKS);
        const std::uint64_t tb = numberOf(*b, PD::ATTR_NAME_TOTAL_BLOCKS);
        if (ta != tb)
            return ta < tb;
        return numberOf(*a, PD::ATTR_NAME_DEVICE_NUMBER) < numberOf(*b, PD::ATTR_NAME_DEVICE_NUMBER);
    });
    const std::uint64_t minimum = minimumDriveSize(device);
    const std::uint64_t maximum = maximumDriveSize(device);
    CapabilityPtr cls = uniqueIdClass();
    cardinality(*cls, F, F);
    const bool refusePredictive =
        controller->hasAttributeAndIs(SAC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, SAC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
    unsigned short offered = 0;
    for (const DevicePtr& candidate : candidates) {
        if (!WriteCreateArray::PhysicalDriveHasGoodStatus(candidate, refusePredictive))
            continue;
        const std::uint64_t usable = usableSize(*candidate);
        if (usable < minimum || usable > maximum)
            continue;
        const bool chosen = P > 0;
        if (chosen)
            --P;
        cls->Subscribe(CapabilityPtr(new CapabilityInstance(Core::AttributeValue(candidate->getValueFor(UNIQUE_ID)), chosen, chosen)));
        ++offered;
    }
    if (offered < F)
        return unavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE);
    capability->Subscribe(cls);
    return capability;
}

} // namespace Operations
