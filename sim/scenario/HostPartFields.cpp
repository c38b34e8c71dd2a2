// The scenario field tables of what the scenario places on the host: files, firmware images, a legacy system firmware and removable devices.

#include "sim/scenario/ScenarioFields.h"

namespace Sim {
namespace Fields {

// Describes what a scenario places on the host, again as tables of names, members and limits that
// are built on first use and shared by reference. Two of them nest: the legacy firmware holds a
// list of IPL entries, and a removable device holds a list of files. The file mode limit is octal
// 07777, the nine permission bits plus set-user-ID, set-group-ID and sticky.
const Table<HostFile>& HostFileFields() {
    static const Table<HostFile> t = {
        Text("path", &HostFile::path, 4096, true),
        Bytes("contents", &HostFile::contents, kMaxAnswerBytes),
        Number("mode", &HostFile::mode, 0, 07777),
    };
    return t;
}

// Images are made in memory: at most 64 MiB each.
const Table<FirmwareFile>& FirmwareFileFields() {
    // Each kind maps to its own text, so the list serves only to restrict the member to these five
    // words. The std::string wrappers keep the value type a string rather than a character
    // pointer. The size limit, 64 shifted by 20, is 67108864 bytes, and 0 is within range.
    static const Table<FirmwareFile> t = {
        Text("path", &FirmwareFile::path, 4096, true),
        Choice("kind", &FirmwareFile::kind,
               {{"controller", std::string("controller")},
                {"drive", std::string("drive")},
                {"sep", std::string("sep")},
                {"backplane", std::string("backplane")},
                {"cachemodule", std::string("cachemodule")}}),
        Text("model", &FirmwareFile::model, 24),
        Text("version", &FirmwareFile::version, 16, true),
        Number("size", &FirmwareFile::size, 0, 64u << 20, true),
        Flag("corrupt", &FirmwareFile::corrupt),
    };
    return t;
}

// Device types start at 1, so an entry can't be given type 0, while location may be 0.
const Table<IplEntry>& IplEntryFields() {
    static const Table<IplEntry> t = {
        Number("deviceType", &IplEntry::deviceType, 1, 0xFFFF),
        Number("location", &IplEntry::location, 0, 255),
        Text("description", &IplEntry::description, 64),
    };
    return t;
}

const Table<LegacyFirmware>& LegacyFirmwareFields() {
    static const Table<LegacyFirmware> t = {
        Text("library", &LegacyFirmware::library, 80),
        ListOf("ipl", &LegacyFirmware::ipl, 16, &IplEntryFields),
    };
    return t;
}

const Table<MediumEntry>& MediumEntryFields() {
    static const Table<MediumEntry> t = {
        Text("path", &MediumEntry::path, 255, true),
        Bytes("contents", &MediumEntry::contents, kMaxAnswerBytes),
        Flag("folder", &MediumEntry::folder),
    };
    return t;
}

// A device lists at most 64 files and folders, each read by the medium entry table.
const Table<RemovableDevice>& RemovableDeviceFields() {
    static const Table<RemovableDevice> t = {
        Text("name", &RemovableDevice::name, 255, true),
        Text("node", &RemovableDevice::node, 32, true),
        Text("mountedAt", &RemovableDevice::mountedAt, 255),
        ListOf("files", &RemovableDevice::files, 64, &MediumEntryFields),
    };
    return t;
}

} // namespace Fields
} // namespace Sim
