#include "system/nativecommandhandler.h"

#include <algorithm>
#include <cstring>

#include "foundation/Mutex.h"
#if __has_include("system/host/MgmtCallbackInfo.h")
#include "system/host/MgmtCallbackInfo.h"
#define VEK_HAVE_CALLBACK_INFO 1
#endif
#include "system/host/Seam.h"
#include "system/sysmodlog.h"

using namespace Interface::SysMod::Command;

namespace Core {
namespace SysMod {

namespace {

const int kNativeLog = 0x2000;

#ifdef VEK_HAVE_CALLBACK_INFO
vmk_MgmtCallbackInfo callback(std::uint64_t id, std::uint32_t count, const std::uint32_t* sizes,
                              const std::uint32_t* kinds) {
    vmk_MgmtCallbackInfo info;
    std::memset(&info, 0, sizeof info);
    info.location = 1;
    info.synchronous = 1;
    info.numParams = count;
    for (std::uint32_t i = 0; i < count && i < VMK_MGMT_MAX_CALLBACK_PARAMS; ++i) {
        info.paramSizes[i] = sizes[i];
        info.paramTypes[i] = kinds[i];
    }
    info.callbackId = id;
    return info;
}

const std::uint32_t s16[] = {1776, 4}, k16[] = {1, 1};
const std::uint32_t s17[] = {4, 12, 4}, k17[] = {0, 1, 1};
const std::uint32_t s18[] = {4, 86, 4}, k18[] = {0, 2, 1};
const std::uint32_t s20[] = {4, 4, 4, 4}, k20[] = {0, 2, 2, 1};
const std::uint32_t s19[] = {4, 4}, k19[] = {0, 1};

#endif

// Management API of a native driver: its five callbacks, all in the kernel.
struct Api {
#ifdef VEK_HAVE_CALLBACK_INFO
    vmk_MgmtCallbackInfo callbacks[5];
#endif
    vmk_MgmtApiSignature signature;

    explicit Api(const char* name)
#ifdef VEK_HAVE_CALLBACK_INFO
        : callbacks{callback(16, 2, s16, k16), callback(17, 3, s17, k17), callback(18, 3, s18, k18),
                    callback(20, 4, s20, k20), callback(19, 2, s19, k19)}
#endif
    {
        std::memset(&signature, 0, sizeof signature);
        signature.version = 0x01000000u;
        std::strncpy(signature.name, name, sizeof signature.name - 1);
        std::strncpy(signature.vendor, "com.pelmatic", sizeof signature.vendor - 1);
        signature.numCallbacks = 5;
#ifdef VEK_HAVE_CALLBACK_INFO
        signature.callbacks = callbacks;
#endif
    }
};

Api& qrdvApi() {
    static Api api("nqrdv.api");
    return api;
}

Api& pqiApi() {
    static Api api("korpqi.api");
    return api;
}

vmk_MgmtUserHandle _DV_NativeCommandHandle = 0;
Common::Synchronization::ProcessMutex _DV_NativeCommandHandleLock;

// Opens the management handle of the named driver; false when none opened.
bool openHandle(const std::string& driverName) {
    vmk_MgmtApiSignature* signature = nullptr;
    if (driverName == "nqrdv")
        signature = &qrdvApi().signature;
    else if (driverName == "npqi")
        signature = &pqiApi().signature;
    _DV_NativeCommandHandle = 0;
    if (signature == nullptr)
        return false;
    vmk_MgmtUserHandle handle = 0;
    if (vmk_MgmtUserInit(signature, 0, &handle) != 0)
        return false;
    _DV_NativeCommandHandle = handle;
    return handle != 0;
}

void closeHandle() {
    if (_DV_NativeCommandHandle != 0)
        vmk_MgmtUserDestroy(_DV_NativeCommandHandle);
    _DV_NativeCommandHandle = 0;
}

} // namespace

std::uint8_t NativeRequestType(EnTransferType direction) {
    switch (static_cast<int>(direction)) {
    case 0: return 0xA0;
    case 1: return 0xA1;
    case 2: return 0x60;
    case 3: return 0x61;
    case 4: return 0xE0;
    default: return 0x20;
    }
}

bool NativeCommandHandler::SendPassthruCommand(unsigned char deviceIndex, unsigned char* lunAddress,
                                               EnTransferType direction, std::string driverName, unsigned char* cdb,
                                               unsigned int cdbLength, unsigned char* data, unsigned int& dataLength,
                                               unsigned int timeout, unsigned char* sense, unsigned int senseLength,
                                               unsigned char& scsiStatus, unsigned short& commandStatus) {
    if (dataLength > 65535) {
        lowLevelStatus_ = NATIVE_DATA_TOO_LONG;
        return false;
    }
    Common::Synchronization::ScopedMutexLock<> lock(_DV_NativeCommandHandleLock);
    if (!openHandle(driverName)) {
        lowLevelStatus_ = 0;
        return false;
    }
    NativePassthruRequest request;
    std::memset(&request, 0, sizeof request);
    if (lunAddress != nullptr)
        std::memcpy(request.lunAddress, lunAddress, 8);
    request.cdbLength = static_cast<std::uint8_t>(cdbLength);
    request.type = NativeRequestType(direction);
    request.timeout = static_cast<std::uint16_t>(timeout > 0xFFFF ? 0xFFFF : timeout);
    if (cdb != nullptr)
        std::memcpy(request.cdb, cdb, std::min(cdbLength, 16u));
    request.bufferSize = static_cast<std::uint16_t>(dataLength);
    request.bufferAddress = reinterpret_cast<std::uintptr_t>(data);

    std::uint32_t index = deviceIndex;
    std::uint32_t result = 0;
    int rc = vmk_MgmtUserCallbackInvokeInt(_DV_NativeCommandHandle, 0, NATIVE_CB_PASSTHRU, 3, static_cast<void*>(&index),
                                           static_cast<void*>(&request),
                                           static_cast<void*>(&result));
    std::int32_t status = 0;
    if (rc == 0 && result == 0) {
        DebugLog(kNativeLog, "NMI: Passthru command issued successfully!");
        if (sense != nullptr)
            std::memcpy(sense, request.senseData, std::min(senseLength, static_cast<unsigned int>(sizeof request.senseData)));
        commandStatus = request.commandStatus;
        scsiStatus = request.scsiStatus;
    } else {
        DebugLog(kNativeLog, "NMI: Failed to execute Passthru, rc = 0x%X, result = 0x%X.", static_cast<unsigned>(rc),
                 result);
        status = rc > 0 ? rc : static_cast<std::int32_t>(result);
        // A negative host code with a zero result is still a failure.
        if (status == 0)
            status = rc;
    }
    closeHandle();
    lowLevelStatus_ = status;
    return status == 0;
}

bool NativeCommandHandler::SendRegNewDisk(int deviceIndex, std::string driverName) {
    Common::Synchronization::ScopedMutexLock<> lock(_DV_NativeCommandHandleLock);
    if (!openHandle(driverName))
        return false;
    std::int32_t index = deviceIndex;
    std::uint32_t result = 0;
    int rc = vmk_MgmtUserCallbackInvokeInt(_DV_NativeCommandHandle, 0, NATIVE_CB_REGNEWDISK, 2, static_cast<void*>(&index),
                                           static_cast<void*>(&result));
    closeHandle();
    if (rc == 0 && result == 0) {
        DebugLog(kNativeLog, "NMI: REGNEWD command issued successfully!");
        return true;
    }
    DebugLog(kNativeLog, "NMI: Failed to execute REGNEWD, rc = 0x%X, result = 0x%X.", static_cast<unsigned>(rc),
             result);
    return false;
}

} // namespace SysMod
} // namespace Core
