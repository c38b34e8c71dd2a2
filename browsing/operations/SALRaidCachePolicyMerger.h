#ifndef VEK_BROWSING_OPERATIONS_SALRAIDCACHEPOLICYMERGER_H
#define VEK_BROWSING_OPERATIONS_SALRAIDCACHEPOLICYMERGER_H

// Folds the cache-write-policy choice shown under each RAID level into the
// RAID-level control: every (policy, RAID level) pair becomes one value,
// the policy value, "_WITH_" and the RAID value.

#include "browsing/operations/SALOperationModel.h"

namespace VEKSAL_PRIVATE {

class LocalMerger {
public:
    void MergeRaidCachePolicyControls(VEKSAL::OperationControl& control);
};

} // namespace VEKSAL_PRIVATE

#endif
