/*
 * Finds the host's SMBIOS table in memory, keeps a copy of it and publishes what it says about the
 * server. The constructor does the locating, through the EFI system table if its file can be read,
 * else by scanning low memory. The copy begins with a head of HEAD_SIZE bytes that holds the
 * version, the structures follow, and m_length counts both. Update walks the structures and
 * collects their texts; an empty m_table tells it that there is nothing to publish. Texts pass
 * through one static buffer shared by all instances.
 */
#include "storage/discovery/ServerSMBIOSInfoPublisher.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "storage/schema/ModRoot.h"
#include "storage/schema/Server.h"
#include "system/host/Seam.h"
#include "system/SystemMemory.h"

namespace {

const char* const kSystabPaths[] = {"/sys/firmware/efi/systab", "/proc/efi/systab"};
// Characters a line read takes at most.
const std::size_t kLineRead = 62;

std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t le64(const unsigned char* p) { return le32(p) | (static_cast<std::uint64_t>(le32(p + 4)) << 32); }
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

bool anchor(const unsigned char* p, const char* text) { return std::memcmp(p, text, std::strlen(text)) == 0; }

// The entry point address of the first SMBIOS3 or SMBIOS line of the EFI
// system table; false when the file is missing (opened is then false) or
// has no such line.
bool systabAddress(unsigned long long& address, bool& opened) {
    std::string contents;
    opened = false;
    for (const char* path : kSystabPaths)
        if (Core::SysMod::Host::host().ReadFile(path, contents)) {
            opened = true;
            break;
        }
    if (!opened)
        return false;
    std::size_t at = 0;
    while (at < contents.size()) {
        std::size_t end = contents.find('\n', at);
        end = end == std::string::npos ? contents.size() : end + 1;
        // A longer line is taken in pieces of 62 characters, and each further piece is searched as
        // a line of its own.
        if (end - at > kLineRead)
            end = at + kLineRead;
        std::string line = contents.substr(at, end - at);
        at = end;
        std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = line.substr(0, eq);
        if (key == "SMBIOS3" || key == "SMBIOS") {
            address = std::strtoull(line.c_str() + eq + 1, nullptr, 0);
            return true;
        }
    }
    return false;
}

char g_result[ServerSMBIOSInfoPublisher::RESULT_SIZE];

} // namespace

ServerSMBIOSInfoPublisher::ServerSMBIOSInfoPublisher() : m_length(0) {
    locate();
    if (m_length < HEAD_SIZE) {
        m_table.clear();
        m_length = 0;
    }
}

ServerSMBIOSInfoPublisher::~ServerSMBIOSInfoPublisher() {}

// The members change only after the read has succeeded, so a failed copy leaves them as they were.
// The buffer is at least SCAN_SIZE bytes and zero filled, but m_length counts only the head and
// the size bytes, and walks stop there.
bool ServerSMBIOSInfoPublisher::copyTable(unsigned char major, unsigned char minor, unsigned long long address,
                                          unsigned long long size) {
    if (size + HEAD_SIZE > 0xFFFFFFFFull)
        return false;
    const unsigned long long capacity = size + HEAD_SIZE > SCAN_SIZE ? size + HEAD_SIZE : static_cast<unsigned long long>(SCAN_SIZE);
    // A table the host cannot hold is not copied.
    std::vector<unsigned char> table;
    try {
        table.assign(static_cast<std::size_t>(capacity), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!Core::SysMod::System::Memory::Read(address, table.data() + HEAD_SIZE, size, false, table.size() - HEAD_SIZE))
        return false;
    table[1] = major;
    table[2] = minor;
    m_table.swap(table);
    m_length = static_cast<unsigned int>(size + HEAD_SIZE);
    return true;
}

// The two entry point forms keep their fields in different places: the 3.x form has a 64-bit
// address at 16 and a 32-bit size at 12, the older one a 32-bit address at 24 and a 16-bit size at
// 22.
bool ServerSMBIOSInfoPublisher::fromEntryPoint(const unsigned char* entry) {
    if (anchor(entry, "_SM3_"))
        return copyTable(entry[7], entry[8], le64(entry + 16), le32(entry + 12));
    if (anchor(entry, "_SM_"))
        return copyTable(entry[6], entry[7], le32(entry + 24), le16(entry + 22));
    return false;
}

// A readable EFI file settles where to look: even when it has no SMBIOS line, or its address leads
// to no table, low memory is not scanned.
void ServerSMBIOSInfoPublisher::locate() {
    unsigned long long address = 0;
    bool opened = false;
    if (systabAddress(address, opened)) {
        unsigned char entry[32];
        if (Core::SysMod::System::Memory::Read(address, entry, sizeof entry, false, sizeof entry))
            fromEntryPoint(entry);
        return;
    }
    if (opened)
        return;
    std::vector<unsigned char> scan(SCAN_SIZE, 0);
    if (!Core::SysMod::System::Memory::Read(0, scan.data(), SCAN_SIZE, false, SCAN_SIZE))
        return;
    // Entry points lie on 16-byte boundaries. The whole range is searched for the 3.x form first,
    // so it wins over an older one, and an entry whose table cannot be copied does not end the
    // search.
    for (unsigned int at = 0; at + 32 <= SCAN_SIZE; at += 16) {
        const unsigned char* e = scan.data() + at;
        if (anchor(e, "_SM3_") && copyTable(e[7], e[8], le64(e + 16), le32(e + 12)))
            return;
    }
    for (unsigned int at = 0; at + 16 <= SCAN_SIZE; at += 16) {
        const unsigned char* e = scan.data() + at;
        if (at + 32 <= SCAN_SIZE && anchor(e, "_SM_")) {
            // The table is taken from the start of the data read.
            unsigned int size = le16(e + 22);
            std::vector<unsigned char> table(size + HEAD_SIZE > SCAN_SIZE ? size + HEAD_SIZE : SCAN_SIZE, 0);
            std::memcpy(table.data() + HEAD_SIZE, scan.data(), size);
            table[1] = e[6];
            table[2] = e[7];
            m_table.swap(table);
            m_length = size + HEAD_SIZE;
            return;
        }
        if (anchor(e, "_DMI_"))
            return;
    }
}

// Skips the formatted area by its length byte, then the texts up to the double zero. A structure
// at 10 with length 4 and the text AB has its zeros at 16 and 17, so the next one starts at 18.
// The result is 0 at the end of the data and otherwise larger than pos, so a walk comes to an end.
unsigned long long ServerSMBIOSInfoPublisher::next(unsigned long long pos) const {
    const unsigned char* t = m_table.data();
    if (pos + 2 > m_length)
        return 0;
    unsigned long long at = pos + t[pos + 1];
    if (at + 1 >= m_length)
        return 0;
    if (t[at] == 0 && t[at + 1] == 0)
        return at + 2;
    if (t[at] == 0)
        return at + 1;
    // Texts until a zero that follows a zero.
    for (++at; at < m_length; ++at)
        if (t[at] == 0 && t[at - 1] == 0)
            return at + 1;
    return 0;
}

// Start with cursor 0 and pass it back unchanged to get the next structure of the same type. When
// none is left the cursor returns to 0, so a further call starts over. The pointer leads into
// m_table itself.
unsigned char* ServerSMBIOSInfoPublisher::FindTableEntry(int type, unsigned long long& cursor) {
    for (unsigned long long pos = HEAD_SIZE; pos != 0 && pos + 2 <= m_length; pos = next(pos)) {
        if (m_table[pos] == type && pos > cursor) {
            cursor = pos;
            return m_table.data() + pos;
        }
    }
    cursor = 0;
    return nullptr;
}

// Texts count from 1, and index 0 means there is none. With the texts AB and CD, index 2 gives CD
// and index 3 an empty text. The next call overwrites the result, which holds at most RESULT_SIZE
// - 1 characters.
char* ServerSMBIOSInfoPublisher::GetStringByIndex(int index, unsigned char* strings) {
    g_result[0] = 0;
    if (index <= 0 || m_table.empty() || strings < m_table.data() + HEAD_SIZE || strings >= m_table.data() + m_length)
        return g_result;
    const unsigned char* end = m_table.data() + m_length;
    const unsigned char* p = strings;
    if (*p == 0)
        return g_result;
    for (int n = 1; n < index; ++n) {
        while (p < end && *p != 0)
            ++p;
        if (p + 1 >= end || p[1] == 0)
            return g_result;
        ++p;
    }
    std::size_t i = 0;
    while (p + i < end && p[i] != 0 && i + 1 < RESULT_SIZE) {
        g_result[i] = static_cast<char>(p[i]);
        ++i;
    }
    g_result[i] = 0;
    return g_result;
}

// Copies the shared buffer into a string at once, so a later call cannot change the text returned.
std::string ServerSMBIOSInfoPublisher::stringOf(unsigned long long structure, unsigned int field) {
    unsigned char formatted = m_table[structure + 1];
    // A field past the formatted area is not there.
    if (field >= formatted)
        return std::string();
    return GetStringByIndex(m_table[structure + field], m_table.data() + structure + formatted);
}

// True when a BIOS or a system structure was found; processors alone do not count. On the early
// return the server is neither filled nor handed to root.
bool ServerSMBIOSInfoPublisher::Update(Schema::Server* server, Schema::ModRoot& root) {
    using namespace Interface::StorageMod::Server;
    if (m_table.empty() || server == nullptr)
        return false;
    auto publish = [&](const char* name, const std::string& text) {
        if (!text.empty())
            server->Receive(Core::Attribute(name, Core::AttributeValue(text)));
    };
    publish(ATTR_NAME_SMBIOS_VERSION, std::to_string(m_table[1]) + "." + std::to_string(m_table[2]));

    unsigned long long cursor = 0;
    bool found = false;
    if (unsigned char* bios = FindTableEntry(0, cursor)) {
        unsigned long long at = static_cast<unsigned long long>(bios - m_table.data());
        publish(ATTR_NAME_BIOS_VENDOR, stringOf(at, 4));
        publish(ATTR_NAME_BIOS_VERSION, stringOf(at, 5));
        publish(ATTR_NAME_BIOS_RELEASE_DATE, stringOf(at, 8));
        found = true;
    }
    // The search matches only past the cursor, so it goes back to 0 before each new type;
    // otherwise structures lying earlier in the table would be missed.
    cursor = 0;
    if (unsigned char* system = FindTableEntry(1, cursor)) {
        unsigned long long at = static_cast<unsigned long long>(system - m_table.data());
        publish(ATTR_NAME_PRODUCT_MANUFACTURER, stringOf(at, 4));
        publish(ATTR_NAME_PRODUCT_NAME, stringOf(at, 5));
        publish(ATTR_NAME_PRODUCT_VERSION, stringOf(at, 6));
        publish(ATTR_NAME_PRODUCT_SERIAL_NUMBER, stringOf(at, 7));
        publish(ATTR_NAME_PRODUCT_SKU, stringOf(at, 25));
        publish(ATTR_NAME_PRODUCT_FAMILY, stringOf(at, 26));
        found = true;
    }
    cursor = 0;
    unsigned int sockets = 0;
    while (FindTableEntry(4, cursor) != nullptr)
        ++sockets;
    if (sockets != 0)
        server->Receive(Core::Attribute(ATTR_NAME_PROCESSOR_SOCKETS, Core::AttributeValue(sockets)));

    root.receive(Common::shared_ptr<Core::Device>(server));
    return found;
}
