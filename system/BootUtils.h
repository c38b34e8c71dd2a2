#ifndef VEK_SYSTEM_BOOTUTILS_H
#define VEK_SYSTEM_BOOTUTILS_H

// The boot settings kept by the system firmware: the boot controller records
// (variable "QXHORD"), the boot device order (variable "QXHIPL") and the
// firmware's initial program load (IPL) table that the order indexes.

#include <cstdint>
#include <string>

#include "foundation/IString.h"
#include "foundation/List.h"
#include "foundation/Map.h"

namespace Core {
namespace SysMod {

// Boot controller records: 32 records of 8 bytes, record 0 the boot
// controller. A record: subsystem id (big-endian), slot, PCI bus, PCI
// function, 1 when this system added it.
class BootUtils {
public:
    static constexpr int TABLE_SIZE = 256;
    static constexpr int RECORD_SIZE = 8;
    static constexpr int RECORD_COUNT = TABLE_SIZE / RECORD_SIZE;

    static void UpdateRecords();
    static int GetIndexInBootRecord(unsigned char slot, unsigned int subsystemId);
    static bool IsBootController(unsigned char slot, unsigned int subsystemId);
    static int AddControllerToBootRecords(unsigned int subsystemId, unsigned char slot, unsigned char pciBus,
                                          unsigned char pciFunction);
    static void DeleteLastRecord();
    static void WriteRecords();
    static void FixupBootRecords(unsigned char position);
    static unsigned int GetBootControlerPciID(std::string& text);
    static bool SetBootController(unsigned char slot, unsigned int subsystemId);
    static void DebugPrint(const std::string&);

    // The records as last read, their length in bytes and whether they are
    // current (cleared by every write).
    static unsigned char m_records[TABLE_SIZE];
    static int m_length;
    static bool m_valid;
};

// The firmware's IPL table: entry index to entry.
class IPLTable {
public:
    struct _IPL_TABLE_ENTRY {
        std::uint16_t deviceType = 0;
        std::uint8_t location1 = 0;
        std::uint8_t location2 = 0;
        std::uint8_t location3 = 0;
        Common::istring typeName;
        Common::istring description;
    };

    static constexpr unsigned long long SEGMENT_ADDRESS = 0xF0000;
    static constexpr unsigned int SEGMENT_SIZE = 0x10000;
    static constexpr unsigned int MAX_ENTRIES = 16;
    static constexpr unsigned int ENTRY_SIZE = 16;

    // Reads the table from the firmware segment; a failed read changes nothing.
    void Init();
    unsigned int count() const;
    // The entry of index; beyond the table the last entry; an empty entry
    // when the table holds none.
    const _IPL_TABLE_ENTRY& operator[](unsigned int index) const;
    void DebugPrint() const {}

    // The name of a device type (its low byte); empty for an unknown one.
    static std::string TypeName(std::uint16_t deviceType);

    void clear() { m_entries.clear(); }

private:
    Common::map<unsigned int, _IPL_TABLE_ENTRY> m_entries;
    _IPL_TABLE_ENTRY m_empty;
};

// The boot device order: up to 16 IPL table indices, first boot device first;
// 255 marks a byte without an entry.
class BootOrder {
public:
    static constexpr int TABLE_SIZE = 16;

    static void UpdateRecords();
    static Common::list<std::string> GetOrder();
    static bool SetFirstBootDevice(std::string& typeName);
    static void FixupBootRecords(unsigned char position);
    static void DebugPrint() {}

    static unsigned char m_order[TABLE_SIZE];
    static int m_length;
    static bool m_valid;
    static IPLTable m_iplTable;
    static std::string m_names[TABLE_SIZE];
};

} // namespace SysMod
} // namespace Core

#endif
