/*
 * Decides whether a logical drive can be created in an array, or, in extend mode, whether one can
 * be extended there. The checks run from the general to the particular: device kind and controller
 * state, array status, encryption keys, free space, and at last the size that could be made. The
 * first one to fail ends the run, and its reason, often with a comment, is the answer. Their order
 * therefore settles which reason is reported when several apply.
 */
#include "config/create/FilterCreateLogicalDrive.h"

#include "command/BMICDevice.h"
#include "config/create/CreateNames.h"
#include "config/DeviceKindFilters.h"
#include "config/SharedTransformationFilters.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Array.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace SA = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

typedef Common::shared_ptr<Core::Device> DevicePtr;

// Assigning the reason turns the fresh verdict, which by itself means a pass, into a refusal.
// Comment and advice are left out when null.
Core::FilterReturn refuse(const char* reason, const char* comment, const char* advice = nullptr) {
    Core::FilterReturn verdict;
    verdict = reason;
    if (comment != nullptr)
        verdict.Comment(comment);
    if (advice != nullptr)
        verdict.Receive(Core::Attribute(Core::FilterReturn::ATTR_NAME_FIX_ADVICE, Core::AttributeValue(std::string(advice))));
    return verdict;
}

// The first refusal among the array's logical drives: a missing key, else
// (with `sedChecks`) a locked self-encrypting drive; with `keyWait`, a drive
// waiting for its key.
Core::FilterReturn logicalDriveKeys(const DevicePtr& array, bool sedChecks) {
    const Core::DeviceList drives = logicalDriveFinder(array);
    // Each drive gets all its tests before the next one, so a locked first drive is reported ahead
    // of a missing key on the second.
    for (Core::DeviceList::const_iterator d = drives.begin(); d != drives.end(); ++d) {
        if ((*d)->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY))
            return sedChecks ? refuse(Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_NOT_OK,
                                      "One or more encrypted logical drives is missing its encryption key")
                             : refuse(Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_NOT_OK,
                                      "Encryption is enabled and one or more logical volumes are missing an encryption key - "
                                      "ATTR_NAME_STATUS = ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY ");
        if (sedChecks) {
            Core::FilterReturn verdict = FilterSEDIssues().apply(*d);
            if (!verdict)
                return verdict;
        } else if ((*d)->hasAttributeAndIsTrue(LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT)) {
            return refuse(Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_NOT_OK,
                          "There is an encrypted volume in this array with missing keys - "
                          "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_TRUE",
                          "Import the volume with the correct keys");
        }
    }
    return Core::FilterReturn();
}

} // namespace

// Extend mode lifts the limit on the number of logical drives. A caching volume adds the cache
// status check and has a much larger minimum size.
FilterCreateLogicalDrive::FilterCreateLogicalDrive(bool extendMode, bool cachingVolume)
    : m_bExtendMode(extendMode), m_bCachingVolume(cachingVolume) {}

Core::FilterReturn FilterCreateLogicalDrive::applyImpl(DevicePtr device) const {
    const Schema::Array* array = dynamic_cast<const Schema::Array*>(device.get());
    DevicePtr controller = arrayControllerFinder(device);
    if (array == nullptr || controller.get() == nullptr)
        return refuse(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK, nullptr);
    // Each filter below runs only while the verdict is still a pass, so a refusal is kept and not
    // overwritten by a later filter's answer.
    Core::FilterReturn verdict = FilterIsDataLogicalDevice(m_bCachingVolume).apply(device);
    if (verdict)
        verdict = FilterAbnormalVolumeState().apply(controller);
    if (verdict && m_bCachingVolume)
        verdict = FilterCacheStatus(true).apply(device);
    const bool largeDrives = controller->hasAttributeAndIs(AC::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED,
                                                           AC::ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE);
    const bool enhancedRPI = controller->hasAttributeAndIs(AC::ATTR_NAME_ENHANCED_RPI_SUPPORTED, AC::ATTR_VALUE_ENHANCED_RPI_SUPPORTED_TRUE);
    if (verdict)
        verdict = FilterControllerStatus().apply(controller);
    if (verdict)
        verdict = FilterOFAStatus(1).apply(controller);
    if (verdict)
        verdict = FilterControllerStatusHBAMode().apply(controller);
    if (!verdict)
        return verdict;

    // An array that publishes no status counts as OK.
    const std::string status = device->hasAttribute(SA::ATTR_NAME_STATUS) ? device->getValueFor(SA::ATTR_NAME_STATUS)
                                                                         : std::string(SA::ATTR_VALUE_STATUS_OK);
    // An initializing array goes on only if the controller supports enhanced RPI. It then passes
    // the next test as well, which stops every other status but OK.
    if (status == SA::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE && !enhancedRPI)
        return refuse(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE,
                      "The array status is initializing but the controller does not support enhanced RPI");
    if (status != SA::ATTR_VALUE_STATUS_OK && status != SA::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE)
        return refuse(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK, "The array status is not OK - ATTR_NAME_STATUS != OK");
    verdict = logicalDriveKeys(device, true);
    if (!verdict)
        return verdict;
    const bool encryption = controller->hasAttributeAndIs(AC::ATTR_NAME_ENCRYPTION_ENABLED, AC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE);
    if (encryption && controller->hasAttributeAndIs(AC::ATTR_NAME_ENCRYPTION_VOLUME_CREATION_ENABLED,
                                                    AC::ATTR_VALUE_ENCRYPTION_VOLUME_CREATION_ENABLED_FALSE))
        return refuse(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT,
                      "Encryption is enabled but encrypted volume creation is disabled - (dwEncryptionStatus & BIT24)");
    // Both values are read further down, the offset for the 2 TB limit and the free blocks for the
    // largest size, so they must be present from here on.
    if (!device->hasAttribute(SA::ATTR_NAME_NEXT_DATA_OFFSET) || !device->hasAttribute(SA::ATTR_NAME_FREE_BLOCKS))
        return refuse(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK,
                      "There is no space in the array - attributes ATTR_NAME_NEXT_DATA_OFFSET and ATTR_NAME_FREE_BLOCKS are "
                      "not published");
    const BMICDevice* access = dynamic_cast<const BMICDevice*>(controller.get());
    // The test is on reaching the limit: with a maximum of 64, a controller holding 63 drives
    // passes and one holding 64 is refused. It is left out for a controller that is no BMICDevice.
    if (!m_bExtendMode && access != nullptr && logicalDriveFinder(controller).size() >= access->maxLogicalUnits())
        return refuse(Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED,
                      "The maximum number of logical drives has been reached on this controller");
    if (encryption) {
        // The first pass over the drives looked for locked self-encrypting drives; this one adds
        // the key wait test, which matters only with encryption enabled.
        verdict = logicalDriveKeys(device, false);
        if (!verdict)
            return verdict;
    }
    // 4294967295 is the largest 32-bit value. An offset equal to it passes and 4294967296 is
    // refused; at 512 bytes a block, that is exactly 2 TiB.
    if (!largeDrives && Common::toQWord(device->getValueFor(SA::ATTR_NAME_NEXT_DATA_OFFSET)) > 4294967295ull)
        return refuse(Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_CREATEABLE_OFFSET_REACHED,
                      "The maximum data offset in the array has been reached (>2TB not supported)");
    const unsigned short alignment = Schema::LogicalDrive::maxStripeAlignment(device, 16);
    const unsigned short drives = static_cast<unsigned short>(array->dataDriveList().count());
    // MaxUserSize leaves its answer in size, worked out from the free blocks, the alignment and
    // the number of data drives. A size still at 0 fails whichever minimum applies below.
    unsigned long long size = 0;
    Schema::LogicalDrive::MaxUserSize(true, true, m_bCachingVolume, Common::toQWord(device->getValueFor(SA::ATTR_NAME_FREE_BLOCKS)),
                                      63, alignment, drives, drives, size,
                                      Common::toWord(device->getValueFor(SA::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE)), false);
    // The minimum itself is allowed: 32129 is refused and 32130 passes.
    if (!m_bCachingVolume && size < 32130)
        return refuse(Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_CREATION_NOT_AVAILABLE,
                      "The size available is smaller than the minimum allowable data volume size");
    // Likewise 33554431 is refused for a caching volume and 33554432 passes.
    if (m_bCachingVolume && size < 33554432ull)
        return refuse(Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_CREATION_NOT_AVAILABLE,
                      "The caching volume size available is smaller than the minimum allowable size");
    // Being last, this lockout is reported only for an array that passes all the other checks. It
    // carries the same reason as disabled encrypted volume creation above, but no comment, which
    // tells the two apart.
    if (controller->hasAttributeAndIs(AC::ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT, AC::ATTR_VALUE_ENCRYPTION_CONFIG_LOCKOUT_TRUE))
        return refuse(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT, nullptr);
    return Core::FilterReturn();
}
