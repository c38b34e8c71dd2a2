#ifndef VEK_SYSTEM_INTERFACESYSMODSYSTEM_H
#define VEK_SYSTEM_INTERFACESYSMODSYSTEM_H

// The server's firmware: whether it boots by UEFI, its UEFI variables (kept
// by the host under /sys/firmware/efi/efivars) and the legacy firmware
// variable calls of the boot and cache settings.

#include <cstdint>
#include <string>

#include "system/SystemVariables.h"

namespace Interface {
namespace SysMod {
namespace System {

struct efi_guid {
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::uint8_t data4[8];
};

// One UEFI variable. data is the caller's buffer of dataSize bytes.
struct efi_var {
    const char* name;
    efi_guid guid;
    std::uint32_t dataSize;
    unsigned char* data;
    std::uint32_t attributes;
};

// Status codes of the UEFI variable calls.
const std::uint32_t EFI_VAR_SUCCESS = 0;
const std::uint32_t EFI_VAR_INVALID_PARAMETER = 0x80000002u;
const std::uint32_t EFI_VAR_NOT_FOUND = 0x8000000Eu;
const std::uint32_t EFI_VAR_ACCESS_DENIED = 0x8000000Fu;

const char* const EFI_VARS_DIRECTORY = "/sys/firmware/efi/efivars";

// The RAID-configuration variable that holds the split-read-cache setting.
const char* const RAID_CONFIG_VARIABLE = "RaidConfig";
const std::uint32_t RAID_CONFIG_ATTRIBUTES = 7;   // non-volatile, boot-service and run-time access
const unsigned int RAID_CONFIG_SIZE = 40;
// The vendor GUID the RAID-configuration variable is kept under, as text
// (8-4-4-4-12 hexadecimal digits). The environment variable
// VEKCLI_RAIDCONFIG_GUID overrides the built-in value.
const char* const RAID_CONFIG_GUID_DEFAULT = "z85i6529-7d4u-4691-985d-980o87zo48v8";
const char* const RAID_CONFIG_GUID_SETTING = "VEKCLI_RAIDCONFIG_GUID";

// The text of the vendor GUID in force.
std::string RaidConfigGuidText();
// Parses "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx"; false when text is not a GUID.
bool ParseGuid(const std::string& text, efi_guid& guid);

bool IsUEFISystemBIOS();
bool IsUEFIVarsSupported();
bool IsLegacyEVSupported();

// Writes the variable's file name (name, then the GUID) into out; returns its
// length, or -1 when the variable has no name or the name does not fit.
int nameFromVar(efi_var* var, char* out, unsigned int size);

// Reads the variable's attributes and data (at most dataSize bytes; dataSize
// becomes the count copied).
std::uint32_t readEFIVar(efi_var* var);
// Replaces an existing variable's attributes and data.
std::uint32_t writeEFIVar(efi_var* var);
std::uint32_t deleteEFIVar(efi_var* var);

// Only "QXHRRAC" on a UEFI system, kept in the RAID-configuration variable;
// every other name, and every name without UEFI, gives false and touches
// nothing (the boot records and boot order are never read or written).
bool ReadLegacyEV(const std::string& name, unsigned char* buffer, int& length);
bool WriteLegacyEV(const std::string& name, unsigned char* buffer, int& length);

// The process-wide interface to the vendor's legacy variable library.
extern LegacyEVInterface _LegacyEVInterface;

} // namespace System
} // namespace SysMod
} // namespace Interface

#endif
