#ifndef VEK_SYSTEM_HOST_MGMTCALLBACKINFO_H
#define VEK_SYSTEM_HOST_MGMTCALLBACKINFO_H

// Callback description of the host's user-world management interface: one
// record per callback that a driver's management API offers.

#include <cstdint>

#include "system/host/Seam.h"

enum { VMK_MGMT_MAX_CALLBACK_PARAMS = 4 };

struct vmk_MgmtCallbackInfo {
    std::uint32_t location;          // 1: handled in the kernel
    void* callback;                  // user-world handler; none here
    std::uint32_t synchronous;
    std::uint32_t numParams;
    std::uint32_t paramSizes[VMK_MGMT_MAX_CALLBACK_PARAMS];
    std::uint32_t paramTypes[VMK_MGMT_MAX_CALLBACK_PARAMS];
    std::uint64_t callbackId;
};

// The records carry an address, so their size follows the word size.
static_assert(sizeof(void*) != 8 || sizeof(vmk_MgmtCallbackInfo) == 64, "callback description layout");
static_assert(sizeof(void*) != 8 || sizeof(vmk_MgmtApiSignature) == 80, "management signature layout");

// A kernel-side, synchronous callback with count parameters (at most four
// are kept): their sizes and kinds (0 in, 1 out, 2 in-out).
vmk_MgmtCallbackInfo MakeMgmtCallbackInfo(std::uint64_t id, std::uint32_t count, const std::uint32_t* sizes,
                                          const std::uint32_t* kinds);
// Signature version 0x01000000 of a management API; the texts are cut to fit.
vmk_MgmtApiSignature MakeMgmtApiSignature(const char* name, const char* vendor, std::uint32_t count,
                                          vmk_MgmtCallbackInfo* callbacks);

#endif
