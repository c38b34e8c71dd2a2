#ifndef VEK_CONFIG_ERASE_ERASESTATEREQUEST_H
#define VEK_CONFIG_ERASE_ERASESTATEREQUEST_H

// One drive's request in the controller's erase-state table: the table is
// read, every entry of both arrays zeroed, the drive's entry set and the
// table written back with Erase Drive.

#include "command/BMICDevice.h"
#include "command/PayloadStructures.h"
#include "core/Device.h"
#include "core/OperationReturn.h"
#include "foundation/Containers.h"

namespace Operations {

// The status a request that cannot be placed fails with.
inline constexpr const char* kEraseStatusFailed = "ATTR_VALUE_STATUS_FAILED";

// The entries of an erase-state payload, one word per drive in each of its
// two arrays. An array outside the payload counts as absent.
class EraseStateEntries {
public:
    enum Layout {
        // Each array at the offset and with the count its header gives.
        kHeaderFields,
        // As the stop sees them: the physical-drive array while the fixed
        // structure length is not 0, the logical-drive array while it is
        // greater than 4; an array at offset 0 counts as absent.
        kFixedLengthViews,
    };
    EraseStateEntries(const Common::copy_ptr<PayloadStructure::_ERASE_STATE>& payload, Layout layout);

    unsigned int count(bool logical) const { return logical ? m_logical.count : m_physical.count; }
    // Zeroes both arrays and sets entry n of one; false, with the payload
    // unchanged, when that array has no entry n.
    bool place(bool logical, unsigned short n, unsigned short value);
    const Common::copy_ptr<PayloadStructure::_ERASE_STATE>& payload() const { return m_payload; }

private:
    struct Entries {
        unsigned int offset = 0;
        unsigned int count = 0;
    };
    Entries locate(unsigned long long offset, unsigned long long count, bool present, bool zeroIsAbsent) const;
    void zero(const Entries& entries);

    Common::copy_ptr<PayloadStructure::_ERASE_STATE> m_payload;
    Entries m_physical;
    Entries m_logical;
};

// Reads the table through bmic without examining the read, places value at
// the drive's entry by the header's offsets and counts, and sends it through
// the command-execution template into result. An entry that cannot be
// placed fails the result with kEraseStatusFailed and sends nothing.
void requestErase(BMICDevice& bmic, bool logical, unsigned short number, unsigned short value,
                  Core::OperationReturn& result);
// The same for the stop, with the read through the command-execution
// template and the entry placed in the stop's views: nothing is sent after
// a failed read or when the entry cannot be placed, so a stop request never
// goes out without its entry.
void requestStop(BMICDevice& bmic, bool logical, unsigned short number, unsigned short value,
                 Core::OperationReturn& result);

// An empty spare-drive map written into a logical drive's configuration.
void emptySpareMap(const BMICDevice& bmic, Common::copy_ptr<PayloadStructure::_LOGICAL_DRIVE_CONFIG>& config);
// Asks the operating system to rescan the storage system's bus, when bus
// rescans are allowed and it has one.
void rescanAfterChange(Common::shared_ptr<Core::Device> storageSystem);

} // namespace Operations

#endif
