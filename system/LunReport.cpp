#include "system/LunReport.h"

#include <cstdlib>
#include <cstring>

#include "foundation/ByteOrder.h"
#include "system/InterfaceSysModCommand.h"

namespace Core {
namespace SysMod {

namespace {

bool sendReport(const std::string& controller, unsigned char opcode, unsigned char form, unsigned char* buffer,
                std::uint32_t size) {
    unsigned char cdb[12] = {opcode, form};
    ConvertValueToBigEndianByteArray<unsigned int>(cdb + 6, 4, size);
    Interface::SysMod::Command::SCSIRequest request;
    std::memset(&request, 0, sizeof request);
    request.transferType = Interface::SysMod::Command::EnTransferType(0);
    request.timeout = 1000;
    request.cdb = cdb;
    request.cdbLength = 12;
    request.buffer = buffer;
    request.bufferSize = size;
    request.senseBuffer = nullptr;
    request.senseSize = 0;
    return Interface::SysMod::Command::SendSCSICommand(controller, request);
}

} // namespace

LunReport::~LunReport() { std::free(reply_); }

bool LunReport::Read(const std::string& controller, unsigned char opcode, unsigned char form) {
    std::free(reply_);
    reply_ = nullptr;
    count_ = 0;
    unsigned char header[8] = {};
    if (!sendReport(controller, opcode, form, header, sizeof header))
        return false;
    std::uint32_t listLength = ConvertBigEndianByteArrayToValue<std::uint32_t>(header);
    std::uint32_t count = listLength / 24;
    if (count == 0)
        return false;
    // A length that leaves no room for the header in 32 bits is no list.
    if (listLength > 0xFFFFFFFFu - 8)
        return false;
    std::uint32_t size = listLength + 8;
    unsigned char* reply = static_cast<unsigned char*>(std::calloc(size, 1));
    if (reply == nullptr)
        return false;
    if (!sendReport(controller, opcode, form, reply, size)) {
        std::free(reply);
        return false;
    }
    reply_ = reply;
    count_ = count;
    return true;
}

} // namespace SysMod
} // namespace Core
