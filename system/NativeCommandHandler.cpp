#include "system/NativeCommandHandler.h"

#include <algorithm>
#include <cstring>

#include "foundation/Mutex.h"
#include "system/CSMICommandHandler.h"
#include "system/EsxiDiscovery.h"
#include "system/host/Seam.h"
#include "system/SysModLog.h"

using namespace Interface::SysMod::Command;

namespace Core {
namespace SysMod {

namespace {

const int kNativeLog = 0x2000;

vmk_MgmtUserHandle _DV_NativeCommandHandle = 0;
Common::Synchronization::ProcessMutex _DV_NativeCommandHandleLock;

// Opens the management handle of the named driver; false when none opened.
bool openHandle(const std::string& driverName) {
    vmk_MgmtApiSignature* signature = nullptr;
    if (driverName == "nqrdv")
        signature = &qrdvMgmtApiSig;
    else if (driverName == "npqi")
        signature = &pqiMgmtApiSig;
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
