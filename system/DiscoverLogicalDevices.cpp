#include "system/DiscoverLogicalDevices.h"

#include <new>

#include "foundation/Conversion.h"
#include "system/LunReport.h"
#include "system/SysModUtils.h"

namespace Interface {
namespace SysMod {
namespace Discovery {

const char* const ReversedUniqueIdControllerModel = "13870601";

namespace {

void copyControllerFields(const std::string (&controller)[28], std::string (&device)[28]) {
    device[3] = controller[3];
    device[4] = controller[4];
    device[20] = controller[20];
    device[24] = controller[21];
}

// The handle of every entry of the list: external units in list order,
// local ones by drive number.
void fileHandles(const Core::SysMod::LunReport& report, const std::string (&fields)[28],
                 Common::list<std::string>& external, LogicalDeviceMap& local) {
    const std::uint32_t count = report.count();
    for (std::uint32_t i = 0; i < count; ++i) {
        const unsigned char* entry = report.entry(i);
        std::uint16_t driveNumber = static_cast<std::uint16_t>(entry[0] | (entry[1] << 8));
        std::string device[28];
        copyControllerFields(fields, device);
        device[21] = "CISS:" + Core::SysMod::BytesToHexText(entry, 8);
        device[19] = std::to_string(driveNumber);
        std::string uniqueId = Core::SysMod::BytesToHexText(entry + 8, 16);
        bool isExternal = entry[4] == 1;
        if (isExternal) {
            device[23] = "EXTERNAL_LOGICAL_DEVICE";
            if (fields[1] == ReversedUniqueIdControllerModel) {
                unsigned char reversed[16];
                for (int group = 0; group < 4; ++group)
                    for (int b = 0; b < 4; ++b)
                        reversed[group * 4 + b] = entry[8 + group * 4 + 3 - b];
                uniqueId = Core::SysMod::BytesToHexText(reversed, 16);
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

    Core::SysMod::LunReport report;
    if (!report.Read(controller, opcode, 0x01))
        return 0;
    // A list the host cannot hold is no list, as a failed report is none.
    try {
        fileHandles(report, fields, external, local);
    } catch (const std::bad_alloc&) {
        external.clear();
        local.clear();
        return 0;
    }
    return static_cast<int>(report.count());
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
