#include "system/discoverlogicaldevices.h"

#include <cstdlib>
#include <cstring>

#include "foundation/ByteOrder.h"
#include "foundation/Conversion.h"
#include "system/interfacesysmodcommand.h"
#include "system/sysmodutils.h"

namespace Interface {
namespace SysMod {
namespace Discovery {

const char* const ReversedUniqueIdControllerModel = "13870601";

namespace {

std::string hexBytes(const unsigned char* data, unsigned count) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned i = 0; i < count; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 0xF];
    }
    return out;
}

bool reportLogicalUnits(const std::string& controller, unsigned char opcode, unsigned char* buffer,
                        std::uint32_t size) {
    unsigned char cdb[12] = {opcode, 0x01};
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

void copyControllerFields(const std::string (&controller)[28], std::string (&device)[28]) {
    device[3] = controller[3];
    device[4] = controller[4];
    device[20] = controller[20];
    device[24] = controller[21];
}

} // namespace

int DiscoverMaskedLogicalDevice(const std::string& controller, std::uint16_t driveNumber, LogicalDeviceMap& local) {
    if (local.find(driveNumber) != local.end())
        return 0;
    std::string fields[28];
    Core::SysMod::toPropertyTable(controller, fields);
    std::string device[28];
    copyControllerFields(fields, device);
    device[21] = "BMIC:" + std::to_string(driveNumber);
    device[23] = "LOCAL_LOGICAL_DRIVE";
    device[19] = std::to_string(driveNumber);
    local[driveNumber] = Core::SysMod::toDeviceInfo(device);
    return 1;
}

int DiscoverUnmaskedLogicalDevices(const std::string& controller, Common::list<std::string>& external,
                                   LogicalDeviceMap& local) {
    external.clear();
    local.clear();
    std::string fields[28];
    Core::SysMod::toPropertyTable(controller, fields);
    unsigned short protocol = Conversion::toNumber<unsigned short>(fields[20]);
    unsigned char opcode = protocol == 2 ? 0xC4 : 0xC2;

    unsigned char header[8] = {};
    if (!reportLogicalUnits(controller, opcode, header, sizeof header))
        return 0;
    std::uint32_t listLength = ConvertBigEndianByteArrayToValue<std::uint32_t>(header);
    std::uint32_t count = listLength / 24;
    if (count == 0)
        return 0;
    // A length that leaves no room for the header in 32 bits is no list.
    if (listLength > 0xFFFFFFFFu - 8)
        return 0;
    std::uint32_t size = listLength + 8;
    unsigned char* reply = static_cast<unsigned char*>(std::calloc(size, 1));
    if (reply == nullptr)
        return 0;
    if (!reportLogicalUnits(controller, opcode, reply, size)) {
        std::free(reply);
        return 0;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const unsigned char* entry = reply + 8 + 24u * i;
        std::uint16_t driveNumber = static_cast<std::uint16_t>(entry[0] | (entry[1] << 8));
        std::string device[28];
        copyControllerFields(fields, device);
        device[21] = "CISS:" + hexBytes(entry, 8);
        device[19] = std::to_string(driveNumber);
        std::string uniqueId = hexBytes(entry + 8, 16);
        bool isExternal = entry[4] == 1;
        if (isExternal) {
            device[23] = "EXTERNAL_LOGICAL_DEVICE";
            if (fields[1] == ReversedUniqueIdControllerModel) {
                unsigned char reversed[16];
                for (int group = 0; group < 4; ++group)
                    for (int b = 0; b < 4; ++b)
                        reversed[group * 4 + b] = entry[8 + group * 4 + 3 - b];
                uniqueId = hexBytes(reversed, 16);
            }
        } else {
            device[23] = "LOCAL_LOGICAL_DEVICE";
        }
        device[18] = uniqueId;
        if (isExternal)
            external.push_back(Core::SysMod::toDeviceInfo(device));
        else
            local[driveNumber] = Core::SysMod::toDeviceInfo(device);
    }
    std::free(reply);
    return static_cast<int>(count);
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
