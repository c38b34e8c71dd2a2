#ifndef VEK_SIM_ROADS_FIRMWARE_H
#define VEK_SIM_ROADS_FIRMWARE_H

// The server firmware of a simulated host: the UEFI marker and variables,
// the SMBIOS table device and the BIOS segment in physical memory.

#include <cstdint>
#include <string>

namespace Sim {

class Host;

// Makes the host boot by UEFI: /sys/firmware/efi/systab and an empty
// variable directory /sys/firmware/efi/efivars.
void InstallUefi(Host& host);

// A variable file under /sys/firmware/efi/efivars: the 4-byte attributes,
// then the data.
void AddEfiVariable(Host& host, const std::string& fileName, std::uint32_t attributes, const std::string& data);

// The SMBIOS table device /dev/char/mem/smbios with these bytes.
void AddSmbiosDevice(Host& host, const std::string& table);

// The 64 KiB BIOS segment at physical address 0xF0000 (shorter contents are
// padded with zeros).
void AddBiosSegment(Host& host, const std::string& segment);

// Reads a hexadecimal fixture: lines of "offset: byte byte ..." (offsets
// and bytes in hexadecimal), or "offset: \"text\"" for a NUL-terminated
// text; '#' starts a comment. Bytes not given are zero. False when the file
// is missing or malformed.
bool ReadHexFixture(const std::string& path, std::string& bytes, std::string& error);

} // namespace Sim

#endif
