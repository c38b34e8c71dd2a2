#include "system/InterfaceSysModSystem.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/BoundedCopy.h"
#include "system/host/Seam.h"

namespace Interface {
namespace SysMod {
namespace System {

LegacyEVInterface _LegacyEVInterface;

namespace {

const char* const kRaidConfigLegacyName = "QXHRRAC";
const unsigned int kFileNameSize = 4096;

bool exists(const std::string& path) {
    Core::SysMod::Host::FileStatus status;
    return Core::SysMod::Host::host().Stat(path, status) == 0;
}

// The file of a variable under the EFI variable file system; false when the
// variable has no usable name.
bool variablePath(efi_var* var, std::string& path) {
    char name[kFileNameSize];
    if (nameFromVar(var, name, sizeof name) < 0)
        return false;
    path = std::string(EFI_VARS_DIRECTORY) + "/" + name;
    return true;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The RAID-configuration variable over a 40-byte buffer; false when the
// vendor GUID in force is not a GUID.
bool raidConfigVariable(efi_var& var, unsigned char* data) {
    var.name = RAID_CONFIG_VARIABLE;
    var.dataSize = RAID_CONFIG_SIZE;
    var.data = data;
    var.attributes = RAID_CONFIG_ATTRIBUTES;
    return ParseGuid(RaidConfigGuidText(), var.guid);
}

} // namespace

std::string RaidConfigGuidText() {
    const char* setting = std::getenv(RAID_CONFIG_GUID_SETTING);
    if (setting && *setting)
        return setting;
    return RAID_CONFIG_GUID_DEFAULT;
}

bool ParseGuid(const std::string& text, efi_guid& guid) {
    static const unsigned int groups[5] = {8, 4, 4, 4, 12};
    if (text.size() != 36)
        return false;
    unsigned char bytes[16];
    unsigned int at = 0, count = 0;
    for (unsigned int g = 0; g < 5; ++g) {
        if (g > 0 && text[at++] != '-')
            return false;
        for (unsigned int i = 0; i < groups[g]; i += 2) {
            int high = hexValue(text[at]), low = hexValue(text[at + 1]);
            if (high < 0 || low < 0)
                return false;
            bytes[count++] = static_cast<unsigned char>(high << 4 | low);
            at += 2;
        }
    }
    guid.data1 = static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
                 static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
    guid.data2 = static_cast<std::uint16_t>(bytes[4] << 8 | bytes[5]);
    guid.data3 = static_cast<std::uint16_t>(bytes[6] << 8 | bytes[7]);
    std::memcpy(guid.data4, bytes + 8, 8);
    return true;
}

bool IsUEFISystemBIOS() { return exists("/proc/efi/systab") || exists("/sys/firmware/efi/systab"); }

bool IsUEFIVarsSupported() { return IsUEFISystemBIOS(); }

bool IsLegacyEVSupported() {
    if (IsUEFISystemBIOS())
        return false;
    return _LegacyEVInterface.isSupported();
}

int nameFromVar(efi_var* var, char* out, unsigned int size) {
    if (var == nullptr || var->name == nullptr || out == nullptr || size == 0)
        return -1;
    const efi_guid& g = var->guid;
    int n = std::snprintf(out, size, "%s-%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", var->name,
                          static_cast<unsigned int>(g.data1), static_cast<unsigned int>(g.data2),
                          static_cast<unsigned int>(g.data3), g.data4[0], g.data4[1], g.data4[2], g.data4[3],
                          g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
    if (n < 0 || static_cast<unsigned int>(n) >= size) {
        out[0] = '\0';
        return -1;
    }
    return n;
}

std::uint32_t readEFIVar(efi_var* var) {
    std::string path;
    if (var == nullptr || !variablePath(var, path))
        return EFI_VAR_INVALID_PARAMETER;
    std::string contents;
    if (!Core::SysMod::Host::host().ReadFile(path, contents))
        return EFI_VAR_NOT_FOUND;
    // The attributes, then the data.
    if (contents.size() < sizeof var->attributes)
        return EFI_VAR_INVALID_PARAMETER;
    std::size_t available = contents.size() - sizeof var->attributes;
    std::size_t count = available < var->dataSize ? available : var->dataSize;
    if (count > 0 && var->data == nullptr)
        return EFI_VAR_INVALID_PARAMETER;
    std::memcpy(&var->attributes, contents.data(), sizeof var->attributes);
    if (count > 0)
        _DV_memcpy(var->data, var->dataSize, contents.data() + sizeof var->attributes, count);
    var->dataSize = static_cast<std::uint32_t>(count);
    return EFI_VAR_SUCCESS;
}

std::uint32_t writeEFIVar(efi_var* var) {
    std::string path;
    if (var == nullptr || !variablePath(var, path) || (var->dataSize > 0 && var->data == nullptr))
        return EFI_VAR_INVALID_PARAMETER;
    // Only an existing variable is replaced.
    Core::SysMod::Host::Seam& host = Core::SysMod::Host::host();
    Core::SysMod::Host::FileStatus status;
    if (host.Stat(path, status) != 0 || status.kind != Core::SysMod::Host::FileKind::Regular)
        return EFI_VAR_INVALID_PARAMETER;
    std::string contents(reinterpret_cast<const char*>(&var->attributes), sizeof var->attributes);
    contents.append(reinterpret_cast<const char*>(var->data), var->dataSize);
    return host.WriteFile(path, contents, false) ? EFI_VAR_SUCCESS : EFI_VAR_INVALID_PARAMETER;
}

std::uint32_t deleteEFIVar(efi_var* var) {
    std::string path;
    if (var == nullptr || !variablePath(var, path))
        return EFI_VAR_INVALID_PARAMETER;
    return Core::SysMod::Host::host().Unlink(path) == 0 ? EFI_VAR_SUCCESS : EFI_VAR_ACCESS_DENIED;
}

// Only the split-read-cache byte is kept, inside the RAID-configuration EFI
// variable; the vendor's library only tells whether legacy variables exist,
// so every other name, and any name without UEFI, is refused untouched.
bool ReadLegacyEV(const std::string& name, unsigned char* buffer, int& length) {
    if (!IsUEFISystemBIOS() || name != kRaidConfigLegacyName)
        return false;
    if (buffer == nullptr || length < 0)
        return false;
    unsigned char data[RAID_CONFIG_SIZE] = {};
    efi_var var;
    if (!raidConfigVariable(var, data) || readEFIVar(&var) != EFI_VAR_SUCCESS)
        return false;
    unsigned int count = static_cast<unsigned int>(length) < RAID_CONFIG_SIZE ? static_cast<unsigned int>(length)
                                                                             : RAID_CONFIG_SIZE;
    if (count > 0)
        _DV_memcpy(buffer, count, data, count);
    length = static_cast<int>(count);
    return true;
}

bool WriteLegacyEV(const std::string& name, unsigned char* buffer, int& length) {
    if (!IsUEFISystemBIOS() || name != kRaidConfigLegacyName)
        return false;
    if (length < 0 || (length > 0 && buffer == nullptr))
        return false;
    unsigned char data[RAID_CONFIG_SIZE] = {};
    efi_var var;
    if (!raidConfigVariable(var, data))
        return false;
    unsigned int count = static_cast<unsigned int>(length) < RAID_CONFIG_SIZE ? static_cast<unsigned int>(length)
                                                                             : RAID_CONFIG_SIZE;
    if (count > 0)
        _DV_memcpy(data, sizeof data, buffer, count);
    return writeEFIVar(&var) == EFI_VAR_SUCCESS;
}

} // namespace System
} // namespace SysMod
} // namespace Interface
