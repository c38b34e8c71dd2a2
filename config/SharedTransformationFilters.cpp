/*
 * Decides whether an array or logical drive may be transformed by reading attributes of the
 * device, its array, its controller and the drives around it. Each filter starts with a default
 * verdict, which means available, and fills in a reason at the first obstacle, so the order of the
 * tests decides which reason is reported. Some filters end by handing the device to another: the
 * general capability test finishes with the locked drive test, and the logical drive status test
 * with the abnormal state test. Nothing is changed on the devices.
 */
#include "config/SharedTransformationFilters.h"

#include "config/TransformationNames.h"
#include "core/DeviceAssociation.h"
#include "foundation/Conversion.h"
#include "storage/schema/Finders.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Generic = Interface::ZELTMod::UnavailableOperationReason;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;

typedef Common::shared_ptr<Core::Device> DevicePtr;

// A null device is of no type, so the result of a search that found nothing can be passed in
// directly.
bool isType(const DevicePtr& device, const char* type) { return device.get() && device->hasAttributeAndIs(TYPE, type); }

// The array length is deduced from the table, so a value can be added to a table without touching
// a count.
template <std::size_t N>
bool isOneOf(const DevicePtr& device, const char* name, const char* const (&values)[N]) {
    for (const char* value : values)
        if (device->hasAttributeAndIs(name, value))
            return true;
    return false;
}

// An encrypted logical drive whose encryption work waits or runs.
bool encryptionUnsettled(const DevicePtr& drive) {
    // One pending flag or one listed status is enough. Whether the drive is encrypted at all is
    // not tested here; the caller checks that first.
    static const char* const pending[] = {
        LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT, LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT,
        LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING, LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING,
        LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING};
    static const char* const statuses[] = {
        LD::ATTR_VALUE_STATUS_VOLUME_ENCODE_REQUESTED, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEY_REQUESTED,
        LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING, LD::ATTR_VALUE_STATUS_NOT_YET_AVAILABLE,
        LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY};
    for (const char* name : pending)
        if (drive->hasAttributeAndIsTrue(name))
            return true;
    return isOneOf(drive, LD::ATTR_NAME_STATUS, statuses);
}

// The first logical drive at or below the device with a stripe too large
// for the transformation memory refuses with the comment.
Core::FilterReturn stripeVerdict(const DevicePtr& device, const char* comment) {
    Core::FilterReturn verdict;
    Core::DeviceList drives = logicalDriveFinder(device);
    for (const DevicePtr& drive : drives) {
        if (!drive->hasAttributeAndIsTrue(LD::ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM))
            continue;
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM;
        verdict.Comment(comment);
        break;
    }
    return verdict;
}

// Assigning the reason is what turns a passing verdict into a refusal. Without advice the
// verdict's advice is not touched.
void refuse(Core::FilterReturn& verdict, const char* reason, const char* comment, const char* advice = nullptr) {
    verdict = reason;
    verdict.Comment(comment);
    if (advice != nullptr)
        verdict.Advice(advice);
}

// Only OK and NOT_CONFIGURED count as good, so a controller that publishes no cache status is
// treated as bad.
bool cacheStatusBad(const DevicePtr& controller) {
    return !controller->hasAttributeAndIs(AC::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_OK) &&
           !controller->hasAttributeAndIs(AC::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED);
}

const char* const NOT_FOUND_COMMENT = "Cannot find the array or logical drive.";
const char* const CACHE_STATUS_COMMENT = "The cache status is bad - ATTR_NAME_CACHE_STATUS is not (OK | NOT_CONFIGURED)";

// A missing association, a null one and null entries in it all count as not locked.
bool anyLocked(const DevicePtr& array, const char* association) {
    if (!array->hasAssociation(association))
        return false;
    Common::shared_ptr<Core::DeviceAssociation> drives = array->getAssociation(association);
    if (!drives.get())
        return false;
    for (Core::DeviceList::iterator d = drives->beginDevice(); d != drives->endDevice(); ++d)
        if (d->get() && (*d)->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS,
                                                PD::ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED))
            return true;
    return false;
}

} // namespace

// A null return goes together with a verdict already filled in, so callers have only to return
// that verdict. When a controller is found the verdict is left as it was.
DevicePtr controllerOrNotApplicable(DevicePtr device, Core::FilterReturn& verdict) {
    DevicePtr controller = arrayControllerFinder(device);
    if (!controller.get())
        refuse(verdict, Generic::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, NOT_FOUND_COMMENT);
    return controller;
}

// The tests run from the general to the particular: placement in an array and below a controller,
// a running transformation, encryption work, the logical drive's own status, transformation memory
// and finally locked drives. Moving a test changes the reason reported for a device with several
// obstacles.
Core::FilterReturn FilterTransformationCapable::applyImpl(DevicePtr device) const {
    Core::FilterReturn verdict;
    // Array tests apply to both kinds of device; this flag only opens the status tests further
    // down.
    const bool logical = isType(device, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    DevicePtr array = arrayFinderUp(device);
    // A logical drive outside an array is refused like any other device.
    if (!array.get()) {
        refuse(verdict, Generic::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, NOT_FOUND_COMMENT);
        return verdict;
    }
    DevicePtr controller = controllerOrNotApplicable(device, verdict);
    if (!controller.get())
        return verdict;
    if (array->hasAttributeAndIs(AR::ATTR_NAME_IS_ARRAY_TRANSFORMING, AR::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE)) {
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING,
               "The array is transforming - ATTR_NAME_IS_ARRAY_TRANSFORMING is TRUE", "Wait for the transformation to complete");
        return verdict;
    }
    // The scan covers all logical drives the finder returns for the array, not just the device
    // asked about. A request for drive 1 is refused when drive 2 of the same array is still being
    // rekeyed.
    if (controller->hasAttributeAndIs(AC::ATTR_NAME_ENCRYPTION_SUPPORTED, AC::ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE)) {
        Core::DeviceList drives = logicalDriveFinder(array);
        for (const DevicePtr& drive : drives) {
            // Both conditions must hold to refuse: a drive whose encryption is not ON is skipped
            // even if one of the pending flags is set.
            if (!drive->hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON) ||
                !encryptionUnsettled(drive))
                continue;
            refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_NOT_OK,
                   "The logical drive status is not OK");
            return verdict;
        }
    }
    // These two statuses are read from the requested logical drive alone. A sibling in the same
    // state, or a request made for the array itself, is not refused here.
    if (logical) {
        if (device->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_ENCRYPTION_OFF)) {
            refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT,
                   "The logical drive is encrypted but controller encryption is OFF", "Enable encryption on the controller");
            return verdict;
        }
        if (device->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_NOT_CONFIGURED)) {
            refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED,
                   "The logical drive status is bad - ATTR_NAME_STATUS = NOT_CONFIGURED",
                   "Can occur when a logical drive is deleted after an erase");
            return verdict;
        }
    }
    // Only the exact text "0" (or no size at all) is no memory.
    if ((!controller->hasAttribute(AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE) ||
         controller->getValueFor(AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE) == "0") &&
        !controller->hasAttributeAndIsTrue(AC::ATTR_NAME_POWERLESS_TRANSFORMATION_SUPPORT)) {
        // A controller with powerless transformation support never gets here, even with a size of
        // 0, since that support waives the need for cache memory.
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO,
               "There is no cache memory - ATTR_NAME_TRANSFORMATION_CACHE_SIZE = 0 or doesn't exist",
               "Repair or add a cache board");
        return verdict;
    }
    // The original device is passed on, not the array, because FilterSEDIssues climbs from a
    // logical drive to its array itself.
    return FilterSEDIssues().apply(device);
}

Core::FilterReturn FilterArrayTransformationCapable::applyImpl(DevicePtr device) const {
    return stripeVerdict(device, "A logical drive in the array has a stripe size too large to transform");
}

Core::FilterReturn FilterArrayLDTransformStatus::applyImpl(DevicePtr device) const {
    return stripeVerdict(device, "The volume full stripe size is larger than the controller transformation memory");
}

Core::FilterReturn FilterArrayLDStatus::applyImpl(DevicePtr device) const {
    static const char* const lockout[] = {
        LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_ENCRYPTION_OFF, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY,
        LD::ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION,          LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING,
        LD::ATTR_VALUE_STATUS_UNKNOWN,                       LD::ATTR_VALUE_STATUS_PLAINTEXT_VOLUME_REJECTED_IN_ENCRYPTING_MODE};
    Core::FilterReturn verdict;
    Core::DeviceList failed;
    // Failed drives are looked for in a pass of their own, before the loop, so that they outrank
    // the other reasons. With drive 0 rekeying and drive 1 failed, the failure is reported.
    Schema::findDown(device, TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_FAILED, failed);
    if (!failed.empty()) {
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE,
               "One or more logical drives have failed - ATTR_NAME_STATUS = FAILED",
               "Replace the failed physical drives or perform Heal Array");
        return verdict;
    }
    Core::DeviceList drives = logicalDriveFinder(device);
    // Each drive gets both tests before the next one is looked at, so the first drive with either
    // problem sets the reason.
    for (const DevicePtr& drive : drives) {
        if (isOneOf(drive, LD::ATTR_NAME_STATUS, lockout)) {
            refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT,
                   "The ATTR_NAME_STATUS attribute is ENCRYPTED_VOLUME_ENCRYPTION_OFF or ENCRYPTED_VOLUME_WITHOUT_KEY or "
                   "ENCRYPTION_MIGRATION or ENCRYPTED_VOLUME_REKEYING or PLAINTEXT_VOLUME_REJECTED_IN_ENCRYPTING_MODE or "
                   "UNKNOWN");
            return verdict;
        }
        // A drive that does not publish this attribute passes. Once it is published, any value
        // other than NO_OP refuses.
        if (drive->hasAttribute(LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS) &&
            !drive->hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS,
                                      LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP)) {
            refuse(verdict, Generic::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, "DEK backup/restore is in progress");
            return verdict;
        }
    }
    // Reached only when each drive below the device has passed. This last test looks at the
    // controller, so a device without one is refused here as not applicable.
    return FilterAbnormalVolumeState().apply(device);
}

FilterCacheStatus::FilterCacheStatus(bool requireBatteryBackup) : m_requireBatteryBackup(requireBatteryBackup) {}

// The tests up to the battery flag apply to both modes, and the stricter mode then adds battery
// tests on top. The controller is found from the device, so each array below one controller gets
// the same answer.
Core::FilterReturn FilterCacheStatus::applyImpl(DevicePtr device) const {
    static const char* const runKdx[] = {AC::ATTR_VALUE_CACHE_STATE_ERROR_DETECTED_RUN_KDX,
                                         AC::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KDX};
    Core::FilterReturn verdict;
    DevicePtr controller = controllerOrNotApplicable(device, verdict);
    if (!controller.get())
        return verdict;
    // Powerless transformation support excuses a bad cache status at this point, but not a
    // disabled cache or a RUN_KDX state, which are tested next regardless.
    if (!controller->hasAttributeAndIs(AC::ATTR_NAME_POWERLESS_TRANSFORMATION_SUPPORT,
                                       AC::ATTR_VALUE_POWERLESS_TRANSFORMATION_SUPPORT_TRUE) &&
        cacheStatusBad(controller)) {
        // A running expansion disables the cache by itself, so it is reported as a transformation
        // in progress instead of a cache fault. The state is looked at here only once the status
        // is known to be bad.
        if (controller->hasAttributeAndIs(AC::ATTR_NAME_CACHE_STATE, AC::ATTR_VALUE_CACHE_STATE_DISABLED_EXPAND_IN_PROGRESS))
            refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_IN_PROGRESS,
                   "The cache is disabled - ATTR_VALUE_CACHE_STATE_DISABLED_EXPAND_IN_PROGRESS is TRUE");
        else
            refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK, CACHE_STATUS_COMMENT);
        return verdict;
    }
    if (controller->hasAttributeAndIs(AC::ATTR_NAME_CACHE_DISABLED, AC::ATTR_VALUE_CACHE_DISABLED_TRUE)) {
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK,
               "The cache is disabled - ATTR_NAME_CACHE_DISABLED is TRUE");
        return verdict;
    }
    if (isOneOf(controller, AC::ATTR_NAME_CACHE_STATE, runKdx)) {
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATE_NOT_OK,
               "The cache state is bad - ATTR_NAME_CACHE_STATE is RUN_KDX");
        return verdict;
    }
    // Without the battery requirement, a controller that got this far is accepted.
    if (!m_requireBatteryBackup)
        return verdict;
    // A missing pack count is treated like the text "0".
    if (!controller->hasAttribute(AC::ATTR_NAME_BATTERY_PACK_COUNT) ||
        controller->getValueFor(AC::ATTR_NAME_BATTERY_PACK_COUNT) == "0") {
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK, "The Battery Pack Count is 0");
        return verdict;
    }
    // Only controllers with powerless transformation support can fail here, because the others
    // were already refused above for the same status. The support excuses a bad cache status only
    // while no battery backup is required.
    if (cacheStatusBad(controller)) {
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK, CACHE_STATUS_COMMENT);
        return verdict;
    }
    // The count of good batteries is preferred, and the pack count stands in where it is not
    // published. Two packs with a good count of 0 are refused, while two packs with no good count
    // are accepted on the 2.
    const char* const goodName = controller->hasAttribute(AC::ATTR_NAME_BATTERY_GOOD_COUNT) ? AC::ATTR_NAME_BATTERY_GOOD_COUNT
                                                                                             : AC::ATTR_NAME_BATTERY_PACK_COUNT;
    if (Common::toWord(controller->getValueFor(goodName)) == 0)
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK, "No cache backup battery found");
    return verdict;
}

// The device is ignored, and the default verdict stands for available.
Core::FilterReturn FilterExpansionMarketingFeature::applyImpl(DevicePtr) const { return Core::FilterReturn(); }

// A null pointer or a device of another type answers false, which applyImpl relies on for a
// logical drive with no array above it. Spare drives are examined only when no data drive is
// locked.
bool FilterSEDIssues::CheckArrayDrives(DevicePtr array) const {
    if (!isType(array, AR::ATTR_VALUE_TYPE_ARRAY))
        return false;
    return anyLocked(array, PD::ASSOCIATION_DATA_DRIVE) || anyLocked(array, PD::ASSOCIATION_SPARE_DRIVE);
}

// The device type decides where to look: an array and a logical drive are judged by the drives of
// the array, a physical drive by its own security status. Devices of other types, such as a
// controller, pass.
Core::FilterReturn FilterSEDIssues::applyImpl(DevicePtr device) const {
    Core::FilterReturn verdict;
    bool locked = false;
    if (isType(device, AR::ATTR_VALUE_TYPE_ARRAY))
        locked = CheckArrayDrives(device);
    else if (isType(device, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE))
        locked = CheckArrayDrives(arrayFinderUp(device));
    else if (isType(device, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))
        locked = device->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS, PD::ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED);
    if (locked)
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_VOLUME_SED_LOCKED, "The array or physical drive is a locked SED",
               "Unlock the SED and warm boot (not cold boot)");
    return verdict;
}

// The flag belongs to the controller, so one abnormal logical drive refuses the devices below that
// controller, including arrays that do not hold it.
Core::FilterReturn FilterAbnormalVolumeState::applyImpl(DevicePtr device) const {
    Core::FilterReturn verdict;
    DevicePtr controller = controllerOrNotApplicable(device, verdict);
    // Without a controller the condition stops at the null test, and the not applicable verdict
    // set by the lookup is returned.
    if (controller.get() && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE))
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_HAS_ABNORMAL_STATE,
               "A logical drive has an abnormal state - normally caused by an incorrect failed drive replacement.",
               "Remove the incorrectly replaced drive");
    return verdict;
}
