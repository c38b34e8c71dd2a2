#include "system/host/MgmtCallbackInfo.h"

#include <cstring>

vmk_MgmtCallbackInfo MakeMgmtCallbackInfo(std::uint64_t id, std::uint32_t count, const std::uint32_t* sizes,
                                          const std::uint32_t* kinds) {
    vmk_MgmtCallbackInfo info;
    std::memset(&info, 0, sizeof info);
    info.location = 1;
    info.callback = nullptr;
    info.synchronous = 1;
    info.numParams = count;
    for (std::uint32_t i = 0; i < count && i < VMK_MGMT_MAX_CALLBACK_PARAMS; ++i) {
        info.paramSizes[i] = sizes[i];
        info.paramTypes[i] = kinds[i];
    }
    info.callbackId = id;
    return info;
}

vmk_MgmtApiSignature MakeMgmtApiSignature(const char* name, const char* vendor, std::uint32_t count,
                                          vmk_MgmtCallbackInfo* callbacks) {
    vmk_MgmtApiSignature s;
    std::memset(&s, 0, sizeof s);
    s.version = 0x01000000u;
    std::strncpy(s.name, name, sizeof s.name - 1);
    std::strncpy(s.vendor, vendor, sizeof s.vendor - 1);
    s.numCallbacks = count;
    s.callbacks = callbacks;
    return s;
}
