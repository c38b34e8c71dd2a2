#ifndef VEK_STORAGE_DISCOVERY_SERVERSMBIOSINFOPUBLISHER_H
#define VEK_STORAGE_DISCOVERY_SERVERSMBIOSINFOPUBLISHER_H

// A private copy of the host firmware's SMBIOS structure table: walks over
// the structures of one type, their strings, and the server's identity
// published from them.

#include <vector>

#include "core/AttributeSource.h"
#include "core/Device.h"

namespace Schema {
class Server;
class ModRoot;
} // namespace Schema

class ServerSMBIOSInfoPublisher : public Core::AttributePublisher, public Core::DevicePublisher {
public:
    enum : unsigned int {
        HEAD_SIZE = 8,
        SCAN_SIZE = 65536,
        RESULT_SIZE = 1024,
    };

    ServerSMBIOSInfoPublisher();
    ~ServerSMBIOSInfoPublisher() override;

    // The next structure of that type after the cursor, or null (and the
    // cursor back at 0). A cursor of 0 starts at the first structure.
    unsigned char* FindTableEntry(int type, unsigned long long& cursor);
    // String number index of the string set at strings, in a result buffer
    // shared by every publisher and overwritten by the next call; the empty
    // text for number 0, a number past the set, or strings outside the table.
    char* GetStringByIndex(int index, unsigned char* strings);
    // Publishes the firmware and system identity onto the server and hands
    // it to the root. False without a table (the server is then left to the
    // caller) or when neither BIOS nor system information is present.
    bool Update(Schema::Server* server, Schema::ModRoot& root);

    bool hasTable() const { return !m_table.empty(); }
    unsigned int length() const { return m_length; }

private:
    bool copyTable(unsigned char major, unsigned char minor, unsigned long long address, unsigned long long size);
    bool fromEntryPoint(const unsigned char* entry);
    void locate();
    // The position after the structure at pos, or 0 when none follows.
    unsigned long long next(unsigned long long pos) const;
    std::string stringOf(unsigned long long structure, unsigned int field);

    std::vector<unsigned char> m_table;
    unsigned int m_length;
};

#endif
