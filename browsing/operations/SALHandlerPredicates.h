#ifndef VEK_BROWSING_OPERATIONS_SALHANDLERPREDICATES_H
#define VEK_BROWSING_OPERATIONS_SALHANDLERPREDICATES_H

// Read-only questions an operation handler asks about the devices involved
// before it builds notes, confirmations or hidden controls or hands
// arguments on: failed, self-encrypting or boot drives, sizes, the boot
// connector, RAID counts and array members. Ids name devices of the layer's
// device manager; an id it does not hold matches no test.

#include <string>

#include "core/Capability.h"
#include "core/Device.h"
#include "foundation/Containers.h"

namespace VEKSAL {

class SALHandlerPredicates {
public:
    typedef Common::vector<std::string> IdList;

    // True at the first device of the list that passes the test.
    static bool HasDravinConfigOnDrive(IdList& ids);
    static bool IsHBADriveSelected(IdList& ids);
    static bool IsSanitizeCapableDriveSelected(IdList& ids);
    static bool IsSEDSelected(IdList& ids);
    static bool FailedDriveSelected(IdList& ids);
    static bool PredictiveFailureDriveSelected(IdList& ids);
    static bool BootDriveSelected(IdList& ids);

    // The drives that tell whether they sit on the boot connector disagree.
    static bool DrivesAcrossBootConnector(IdList& ids);
    // The drives are not all of one size (leading zero sizes passed over).
    static bool IsSizeMismatch(IdList& ids);
    // A drive differs from the array's smallest data drive; without one,
    // the list form.
    static bool IsSizeMismatch(IdList& ids, Common::shared_ptr<Core::Device> array);

    static bool hasSEDAsDataDrive(Common::shared_ptr<Core::Device> array);
    static bool hasSEDAsSpareDrive(Common::shared_ptr<Core::Device> array);
    static bool hasSEDInArray(Common::shared_ptr<Core::Device> array);
    // The unique ids of the array's data drives, in association order.
    static IdList GetDriveIDsFromArray(Common::shared_ptr<Core::Device> array);
    // Logical drives at or below the device that are not RAID 0.
    static int CountNonRAID0LD(Common::shared_ptr<Core::Device> device);
    // Logical drives at or below the device of exactly that RAID value.
    static int CountLDRAID(Common::shared_ptr<Core::Device> device, const std::string& raid);

    // The layer's variables hold ("SanitizeSupport", "YES").
    static bool IsSanitizeSupported();
    static bool IsEqual(IdList& a, IdList& b);
    // The capability's own attribute of the name; children are not searched.
    static std::string GetCapAttributeValue(Common::shared_ptr<Core::Capability> capability, const std::string& name);
    // A printable outline of the capability's children, four blanks per level.
    static void GetCapabilityStrings(Common::shared_ptr<Core::Capability> capability, IdList& lines, int level);
};

} // namespace VEKSAL

#endif
