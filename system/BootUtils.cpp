#include "system/BootUtils.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "system/InterfaceSysModSystem.h"
#include "system/SystemMemory.h"

namespace Core {
namespace SysMod {
namespace {

const char* const kBootRecordsVariable = "QXHORD";
const char* const kBootOrderVariable = "QXHIPL";
const unsigned char kNoEntry = 255;
// A record that keeps position 1 when another moves to the front.
const unsigned char kPinnedRecord[4] = {0x0E, 0x11, 0xFF, 0xFF};

int clampLength(int length, int size) {
    if (length < 0)
        return 0;
    return length > size ? size : length;
}

unsigned int bigEndian32(const unsigned char* p) {
    return static_cast<unsigned int>(p[0]) << 24 | static_cast<unsigned int>(p[1]) << 16 |
           static_cast<unsigned int>(p[2]) << 8 | p[3];
}

bool recordMatches(unsigned int index, unsigned char slot, unsigned int subsystemId) {
    const unsigned char* record = BootUtils::m_records + index * BootUtils::RECORD_SIZE;
    return record[4] == slot && bigEndian32(record) == subsystemId;
}

bool storeRecords() {
    int length = clampLength(BootUtils::m_length, BootUtils::TABLE_SIZE);
    return Interface::SysMod::System::WriteLegacyEV(kBootRecordsVariable, BootUtils::m_records, length);
}

} // namespace

// --- Boot controller records ------------------------------------------------

unsigned char BootUtils::m_records[BootUtils::TABLE_SIZE] = {};
int BootUtils::m_length = BootUtils::TABLE_SIZE;
bool BootUtils::m_valid = false;

void BootUtils::UpdateRecords() {
    if (m_valid)
        return;
    m_length = TABLE_SIZE;
    Interface::SysMod::System::ReadLegacyEV(kBootRecordsVariable, m_records, m_length);
    m_length = clampLength(m_length, TABLE_SIZE);
    m_valid = true;
}

int BootUtils::GetIndexInBootRecord(unsigned char slot, unsigned int subsystemId) {
    UpdateRecords();
    if (m_length < RECORD_SIZE)
        return -1;
    int records = clampLength(m_length, TABLE_SIZE) / RECORD_SIZE;
    for (int i = 0; i < records; ++i)
        if (recordMatches(static_cast<unsigned int>(i), slot, subsystemId))
            return i;
    return -1;
}

bool BootUtils::IsBootController(unsigned char slot, unsigned int subsystemId) {
    UpdateRecords();
    if (m_length < 1)
        return false;
    return recordMatches(0, slot, subsystemId);
}

int BootUtils::AddControllerToBootRecords(unsigned int subsystemId, unsigned char slot, unsigned char pciBus,
                                          unsigned char pciFunction) {
    int length = clampLength(m_length, TABLE_SIZE);
    int position;
    if (length == TABLE_SIZE) {
        // A full-length table is taken over only when nothing is in it.
        for (int i = 0; i < TABLE_SIZE; ++i)
            if (m_records[i] != 0)
                return -1;
        position = 0;
        m_length = RECORD_SIZE;
    } else {
        // The length grows by a record, also when it held a part of one.
        position = length / RECORD_SIZE;
        m_length = length + RECORD_SIZE;
    }
    unsigned char* record = m_records + position * RECORD_SIZE;
    record[0] = static_cast<unsigned char>(subsystemId >> 24);
    record[1] = static_cast<unsigned char>(subsystemId >> 16);
    record[2] = static_cast<unsigned char>(subsystemId >> 8);
    record[3] = static_cast<unsigned char>(subsystemId);
    record[4] = slot;
    record[5] = pciBus;
    record[6] = pciFunction;
    record[7] = 1;
    WriteRecords();
    return position;
}

void BootUtils::DeleteLastRecord() {
    int length = clampLength(m_length, TABLE_SIZE);
    if (length < RECORD_SIZE)
        return;
    std::memset(m_records + (length / RECORD_SIZE - 1) * RECORD_SIZE, 0, RECORD_SIZE);
    WriteRecords();
}

void BootUtils::WriteRecords() {
    m_valid = false;
    storeRecords();
    UpdateRecords();
}

void BootUtils::FixupBootRecords(unsigned char position) {
    if (position >= RECORD_COUNT)
        return;
    unsigned char table[TABLE_SIZE];
    std::memcpy(table, m_records + position * RECORD_SIZE, RECORD_SIZE);
    int at = 1;
    for (int i = 0; i < RECORD_COUNT; ++i)
        if (i != position)
            std::memcpy(table + RECORD_SIZE * at++, m_records + RECORD_SIZE * i, RECORD_SIZE);
    if (std::memcmp(m_records + RECORD_SIZE, kPinnedRecord, sizeof kPinnedRecord) == 0) {
        unsigned char swap[RECORD_SIZE];
        std::memcpy(swap, table + RECORD_SIZE, RECORD_SIZE);
        std::memcpy(table + RECORD_SIZE, table + 2 * RECORD_SIZE, RECORD_SIZE);
        std::memcpy(table + 2 * RECORD_SIZE, swap, RECORD_SIZE);
    }
    std::memcpy(m_records, table, TABLE_SIZE);
}

unsigned int BootUtils::GetBootControlerPciID(std::string& text) {
    unsigned int id = bigEndian32(m_records);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(id));
    text = digits;
    return id;
}

bool BootUtils::SetBootController(unsigned char slot, unsigned int subsystemId) {
    UpdateRecords();
    int index = GetIndexInBootRecord(slot, subsystemId);
    if (index < 0)
        return false;
    if (index == 0)
        return true;
    FixupBootRecords(static_cast<unsigned char>(index));
    bool written = storeRecords();
    m_valid = false;
    UpdateRecords();
    if (!written)
        return false;
    return IsBootController(slot, subsystemId);
}

void BootUtils::DebugPrint(const std::string&) {}

// --- IPL table ----------------------------------------------------------------

std::string IPLTable::TypeName(std::uint16_t deviceType) {
    static const struct {
        unsigned char code;
        const char* name;
    } names[] = {
        {0x00, "ATTR_VALUE_BOOT_DEVICE_ORDER_RESERVED"},
        {0x01, "ATTR_VALUE_BOOT_DEVICE_ORDER_FLOPPY"},
        {0x02, "ATTR_VALUE_BOOT_DEVICE_ORDER_HD"},
        {0x03, "ATTR_VALUE_BOOT_DEVICE_ORDER_CDROM"},
        {0x04, "ATTR_VALUE_BOOT_DEVICE_ORDER_PCMCIA"},
        {0x05, "ATTR_VALUE_BOOT_DEVICE_ORDER_USB"},
        {0x06, "ATTR_VALUE_BOOT_DEVICE_ORDER_PXE"},
        {0x10, "ATTR_VALUE_BOOT_DEVICE_ORDER_QVXCONTROLLER"},
        {0x80, "ATTR_VALUE_BOOT_DEVICE_ORDER_PXE"},
        {0xFF, "ATTR_VALUE_BOOT_DEVICE_ORDER_UNKNOWN_DEVICE"},
    };
    unsigned char code = static_cast<unsigned char>(deviceType & 0xFF);
    for (const auto& n : names)
        if (n.code == code)
            return n.name;
    return std::string();
}

void IPLTable::Init() {
    std::vector<unsigned char> segment(SEGMENT_SIZE);
    if (!System::Memory::Read(SEGMENT_ADDRESS, segment.data(), SEGMENT_SIZE, false, segment.size()))
        return;
    const unsigned char* s = segment.data();
    unsigned int end = 0;
    bool found = false;
    for (unsigned int i = 0; i < 0xFFFD; ++i)
        if (std::memcmp(s + i, "$IPL", 4) == 0) {
            end = i + 4;
            found = true;
            break;
        }
    if (!found || end > 0xFFF0)
        return;
    for (unsigned int k = 0; k < MAX_ENTRIES; ++k) {
        unsigned int at = end + k * ENTRY_SIZE;
        if (at + ENTRY_SIZE > SEGMENT_SIZE)
            break;
        const unsigned char* e = s + at;
        std::uint16_t type = static_cast<std::uint16_t>(e[0] | e[1] << 8);
        if (type == 0)
            break;
        _IPL_TABLE_ENTRY entry;
        entry.deviceType = type;
        entry.location1 = e[11];
        entry.location2 = static_cast<std::uint8_t>(e[10] >> 3);
        entry.location3 = static_cast<std::uint8_t>(e[10] & 0x03);
        entry.typeName = TypeName(type);
        // The description: a text at an offset into the segment, ended by a
        // NUL or the segment's end.
        unsigned int text = static_cast<unsigned int>(e[8] | e[9] << 8);
        unsigned int stop = text;
        while (stop < SEGMENT_SIZE && s[stop] != 0)
            ++stop;
        if (stop > text)
            entry.description = std::string(reinterpret_cast<const char*>(s + text), stop - text);
        m_entries.insert(Common::map<unsigned int, _IPL_TABLE_ENTRY>::value_type(k, entry));
    }
}

unsigned int IPLTable::count() const { return static_cast<unsigned int>(m_entries.size()); }

const IPLTable::_IPL_TABLE_ENTRY& IPLTable::operator[](unsigned int index) const {
    unsigned int n = count();
    if (n == 0)
        return m_empty;
    auto found = m_entries.find(index < n ? index : n - 1);
    if (found != m_entries.end())
        return found->second;
    auto last = m_entries.begin();
    for (auto i = m_entries.begin(); i != m_entries.end(); ++i)
        last = i;
    return last->second;
}

// --- Boot device order ------------------------------------------------------

unsigned char BootOrder::m_order[BootOrder::TABLE_SIZE] = {kNoEntry};
int BootOrder::m_length = BootOrder::TABLE_SIZE;
bool BootOrder::m_valid = false;
IPLTable BootOrder::m_iplTable;
std::string BootOrder::m_names[BootOrder::TABLE_SIZE];

void BootOrder::UpdateRecords() {
    if (m_valid)
        return;
    m_length = TABLE_SIZE;
    Interface::SysMod::System::ReadLegacyEV(kBootOrderVariable, m_order, m_length);
    m_length = clampLength(m_length, TABLE_SIZE);
    m_iplTable.Init();
    m_valid = true;
}

Common::list<std::string> BootOrder::GetOrder() {
    UpdateRecords();
    Common::list<std::string> order;
    for (int i = 0; i < m_length; ++i) {
        if (m_order[i] == kNoEntry)
            continue;
        order.push_back(std::string(m_iplTable[m_order[i]].typeName));
    }
    return order;
}

bool BootOrder::SetFirstBootDevice(std::string& typeName) {
    UpdateRecords();
    if (m_length < 1)
        return false;
    int position = -1;
    for (int i = 0; i < m_length; ++i)
        if (std::string(m_iplTable[m_order[i]].typeName) == typeName) {
            position = i;
            break;
        }
    if (position < 0)
        return false;
    FixupBootRecords(static_cast<unsigned char>(position));
    int length = m_length;
    bool written = Interface::SysMod::System::WriteLegacyEV(kBootOrderVariable, m_order, length);
    m_valid = false;
    return written;
}

void BootOrder::FixupBootRecords(unsigned char position) {
    int length = clampLength(m_length, TABLE_SIZE);
    if (position >= length)
        return;
    unsigned char table[TABLE_SIZE];
    table[0] = m_order[position];
    int at = 1;
    for (int i = 0; i < length; ++i)
        if (i != position)
            table[at++] = m_order[i];
    std::memcpy(m_order, table, static_cast<std::size_t>(length));
}

} // namespace SysMod
} // namespace Core
