#include "sim/roads/LegacyFirmware.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sim/host/Host.h"
#include "sim/state/RunTimeState.h"
#include "sim/emulator/ScsiTarget.h"
#include "sim/roads/Firmware.h"

namespace Sim {
namespace {

const char kLibraryPath[] = "/usr/lib/libqrasmintrfc.so";
const char kDeviceNode[] = "/dev/qvxhealth/crom";
const int kDescriptor = 0x4C45;
const std::size_t kNameBytes = 256;
const std::size_t kLengthAt = 260;
const std::size_t kDataAt = 264;
const std::size_t kDataBytes = 256;
const int kRead = 1;
const int kWrite = 2;

// Where the table and its descriptions lie in the segment.
const std::size_t kTableAt = 0x2000;
const std::size_t kEntryBytes = 16;
const std::size_t kTextsAt = 0x3000;
const std::size_t kTextBytes = 0x40;

int Fail(int error) {
    errno = error;
    return -1;
}

LegacyVariable* FindVariable(Scenario& model, const std::string& name) {
    if (!model.legacyFirmware) return nullptr;
    for (LegacyVariable& v : model.legacyFirmware->variables)
        if (v.name == name) return &v;
    return nullptr;
}

} // namespace

bool LegacyLibraryLoad(Host& host, const std::string& path, std::string& linkTarget) {
    if (!host.Model().legacyFirmware || path != kLibraryPath) return false;
    linkTarget = host.Model().legacyFirmware->library;
    return true;
}

int LegacyOpen(Host& host, const char* path, int) {
    if (!host.Model().legacyFirmware || path == nullptr || std::strcmp(path, kDeviceNode) != 0) return Fail(ENOENT);
    return kDescriptor;
}

int LegacyClose(Host& host, int fd) {
    if (!host.Model().legacyFirmware || fd != kDescriptor) return Fail(EBADF);
    return 0;
}

int LegacyIoctl(Host& host, int fd, int command, void* request) {
    if (!host.Model().legacyFirmware || fd != kDescriptor) return Fail(EBADF);
    if (request == nullptr) return Fail(EFAULT);
    unsigned char* record = static_cast<unsigned char*>(request);
    const char* text = reinterpret_cast<const char*>(record);
    const std::string name(text, strnlen(text, kNameBytes));
    std::uint32_t length = 0;
    std::memcpy(&length, record + kLengthAt, sizeof length);
    LegacyVariable* variable = FindVariable(host.Model(), name);
    if (variable == nullptr) return Fail(ENOENT);
    // A read answers the whole variable with its own length, whatever was asked.
    if (command == kRead) {
        const std::vector<std::uint8_t> bytes = HexToBytes(variable->data);
        const std::uint32_t count = static_cast<std::uint32_t>(std::min(bytes.size(), kDataBytes));
        std::memcpy(record + kDataAt, bytes.data(), count);
        std::memcpy(record + kLengthAt, &count, sizeof count);
        return 0;
    }
    if (command != kWrite) return Fail(EINVAL);
    if (length > kDataBytes) return Fail(EINVAL);
    const std::string data = HexText(record + kDataAt, length);
    std::string error;
    const bool kept = host.ChangeModel(
        [&name, &data](Scenario& model) {
            LegacyVariable* v = FindVariable(model, name);
            if (v == nullptr) return Touched::Nothing;
            v->data = data;
            return Touched::Contents;
        },
        error);
    return kept ? 0 : Fail(EIO);
}

void BuildLegacyFirmware(Host& host) {
    if (!host.Model().legacyFirmware) return;
    const std::vector<IplEntry>& entries = host.Model().legacyFirmware->ipl;
    std::string segment(0x10000, '\0');
    segment.replace(kTableAt - 4, 4, "$IPL");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t at = kTableAt + i * kEntryBytes;
        const std::size_t textAt = kTextsAt + i * kTextBytes;
        segment[at] = static_cast<char>(entries[i].deviceType & 0xFF);
        segment[at + 1] = static_cast<char>(entries[i].deviceType >> 8);
        segment[at + 8] = static_cast<char>(textAt & 0xFF);
        segment[at + 9] = static_cast<char>(textAt >> 8);
        segment[at + 11] = static_cast<char>(entries[i].location);
        segment.replace(textAt, entries[i].description.size(), entries[i].description);
    }
    AddBiosSegment(host, segment);
}

} // namespace Sim
