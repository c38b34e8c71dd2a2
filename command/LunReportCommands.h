#ifndef VEK_COMMAND_LUNREPORTCOMMANDS_H
#define VEK_COMMAND_LUNREPORTCOMMANDS_H

// CISS report commands (REPORT LOGICAL LUNS, REPORT PHYSICAL LUNS) and the
// host presentation commands of an external storage system: host modes,
// host attributes and the access control list.

#include <array>
#include <cstdint>
#include <string>

#include "command/ScsiCommand.h"
#include "foundation/Containers.h"

struct HOST_MODE_ATTRIBUTE {
    unsigned char mode;
    unsigned char flags;
    unsigned char hostIdentifier[8];
    unsigned char hostName[16];
    unsigned char value[4];
    bool flag;
};

struct SSP1_ACLENTRY {
    unsigned char firstIdentifier[8];
    unsigned char secondIdentifier[8];
    bool flag;
};

typedef std::array<unsigned char, 8> LunEntry8;
typedef std::array<unsigned char, 24> LunEntry24;

// Reads the 8-byte header first, then the whole list.
class ReportLogicalLuns : public ScsiCommand {
public:
    typedef Common::list<LunEntry8>::iterator iterator;

    ReportLogicalLuns() : m_extended(false) {}
    explicit ReportLogicalLuns(bool extended) : m_extended(extended) {}
    bool sendCommand(SCSIDevice& device) override;
    virtual void AddItem(void* entry);

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }

protected:
    bool m_extended;
    Common::list<LunEntry8> m_entries;
};

class ReportLogicalLunsEx : public ReportLogicalLuns {
public:
    typedef Common::list<LunEntry24>::iterator iterator;

    ReportLogicalLunsEx() : ReportLogicalLuns(true) {}
    void AddItem(void* entry) override;

    iterator begin() { return m_extendedEntries.begin(); }
    iterator end() { return m_extendedEntries.end(); }

private:
    Common::list<LunEntry24> m_extendedEntries;
};

class ReportPhysicalLunsType2 : public ScsiCommand {
public:
    typedef Common::list<LunEntry24>::iterator iterator;

    ReportPhysicalLunsType2() {}
    bool sendCommand(SCSIDevice& device) override;

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }

private:
    Common::list<LunEntry24> m_entries;
};

class ReportHostModes : public ScsiCommand {
public:
    ReportHostModes(Common::map<unsigned char, std::string>* modes, std::uint32_t* value)
        : m_modes(modes), m_value(value) {}
    void HostModeKeyIs(const std::string& key) { m_key = key; }
    bool sendCommand(SCSIDevice& device) override;

private:
    Common::map<unsigned char, std::string>* m_modes;
    std::uint32_t* m_value;
    std::string m_key;
};

class ReportHostAttributes : public ScsiCommand {
public:
    enum { MAX_ATTRIBUTES = 127 };
    ReportHostAttributes(Common::list<HOST_MODE_ATTRIBUTE>* attributes, std::uint32_t* value)
        : m_attributes(attributes), m_value(value) {}
    void HostModeKeyIs(const std::string& key) { m_key = key; }
    bool sendCommand(SCSIDevice& device) override;

private:
    Common::list<HOST_MODE_ATTRIBUTE>* m_attributes;
    std::uint32_t* m_value;
    std::string m_key;
};

class SSP1ReportACL : public ScsiCommand {
public:
    SSP1ReportACL(bool* enabled, Common::list<SSP1_ACLENTRY>* entries) : m_enabled(enabled), m_entries(entries) {}
    void SSPKeyIs(const std::string& key) { m_key = key; }
    bool sendCommand(SCSIDevice& device) override;

private:
    bool* m_enabled;
    Common::list<SSP1_ACLENTRY>* m_entries;
    std::string m_key;
};

class MaintainHostAttributes : public ScsiCommand {
public:
    enum { MAX_ATTRIBUTES = 127 };
    MaintainHostAttributes(Common::list<HOST_MODE_ATTRIBUTE>* attributes, const std::string& name,
                           std::uint32_t value)
        : m_attributes(attributes), m_name(name), m_value(value) {}
    void HostModeKeyIs(const std::string& key) { m_key = key; }
    bool sendCommand(SCSIDevice& device) override;

private:
    Common::list<HOST_MODE_ATTRIBUTE>* m_attributes;
    std::string m_name;
    std::uint32_t m_value;
    std::string m_key;
};

#endif
