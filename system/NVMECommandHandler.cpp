#include "system/NVMECommandHandler.h"

#include <cstring>

#include "system/NvmeLib.h"

using namespace Interface::SysMod::Command;

namespace Core {
namespace SysMod {

bool NVMECommandHandler::SendNVMECommand(OpenDeviceNode& node, EnTransferType direction, unsigned int (&command)[16],
                                         unsigned int, unsigned char* data, unsigned int dataLength,
                                         unsigned int timeoutSeconds, unsigned short& status) {
    if (!node.isOpen()) {
        lowLevelStatus_ = node.errorCode();
        return false;
    }
    const std::string& name = node.deviceKey();
    NvmeAdapterHandle* handle = Nvme_Open(&adapterList, name.c_str(), static_cast<int>(name.size() + 1));
    if (handle == nullptr)
        return false;
    NvmeIoctlRecord record;
    std::memset(&record, 0, sizeof record);
    std::memcpy(record.command, command, sizeof record.command);
    record.direction = (direction == TRANSFER_OUT || direction == TRANSFER_INOUT) ? 0 : 1;
    if (direction == TRANSFER_IN || direction == TRANSFER_OUT || direction == TRANSFER_INOUT) {
        record.address = reinterpret_cast<std::uintptr_t>(data);
        record.length = dataLength;
    }
    record.timeoutUs = timeoutSeconds == 0 ? 2000000ull : static_cast<std::uint64_t>(timeoutSeconds) * 1000000ull;
    int rc = Nvme_AdminPassthru(handle, &record);
    bool ok = false;
    if (rc != 0) {
        lowLevelStatus_ = rc;
    } else {
        unsigned int word = static_cast<unsigned int>(record.completion[14]) |
                            (static_cast<unsigned int>(record.completion[15]) << 8);
        unsigned int code = (word >> 1) & 0xFF;
        unsigned int type = (word >> 9) & 0x7;
        status = static_cast<unsigned short>(code | (type << 8));
        ok = status == 0;
    }
    Nvme_Close(handle);
    return ok;
}

} // namespace SysMod
} // namespace Core
