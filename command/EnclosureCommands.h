#ifndef VEK_COMMAND_ENCLOSURECOMMANDS_H
#define VEK_COMMAND_ENCLOSURECOMMANDS_H

// Commands of enclosure processors, expanders and backplanes: SES pages,
// subcomponent versions, zoning and configuration mode, switch
// configuration, chassis serial number, register window reads, the status
// buffer, and the controller's rescan request.

#include <string>
#include <vector>

#include "command/ScsiCommand.h"
#include "command/ScsiPages.h"

class ReadEnclosureConfigurationDiagnosticPage : public ScsiCommand {
public:
    explicit ReadEnclosureConfigurationDiagnosticPage(ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA& page)
        : m_page(page) {}
    bool sendCommand(SCSIDevice& device) override;
    // The enclosure descriptor's product revision level as a version text.
    std::string getSEPRevisionLevel() const;

private:
    ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA& m_page;
};

// Versions by element type position, read from the element descriptor page.
class ReadEnclosureSubcomponentVersions2 : public ScsiCommand {
public:
    enum { TYPE_POSITIONS = 22 };
    explicit ReadEnclosureSubcomponentVersions2(ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE& page) : m_page(page) {}
    bool sendCommand(SCSIDevice& device) override;
    // Appends the versions of the page last read, walked with the type
    // descriptor headers of the configuration page.
    bool getEnclosureSubcomponentVersions(ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA& configuration);

    std::string versions[TYPE_POSITIONS];

private:
    ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE& m_page;
    unsigned int m_counts[TYPE_POSITIONS] = {};
};

// Versions by subcomponent type from the manufacturing inquiry buffer.
class ReadEnclosureSubcomponentVersions : public ScsiCommand {
public:
    enum { SUBCOMPONENT_TYPES = 7 };
    explicit ReadEnclosureSubcomponentVersions(MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_PARAMETER_DATA& page)
        : m_page(page) {}
    bool sendCommand(SCSIDevice& device) override;
    bool getEnclosureSubcomponentVersions();

    std::string versions[SUBCOMPONENT_TYPES];

private:
    MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_PARAMETER_DATA& m_page;
    unsigned int m_counts[SUBCOMPONENT_TYPES] = {};
};

class ReadExpanderAsicRevision : public ScsiCommand {
public:
    explicit ReadExpanderAsicRevision(MANUFACTURING_DIAGNOSTIC_INQUIRY_ID& page) : m_page(page) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    MANUFACTURING_DIAGNOSTIC_INQUIRY_ID& m_page;
};

class ReadSEPSubComponentNVRAM : public ScsiCommand {
public:
    ReadSEPSubComponentNVRAM(unsigned char bufferId, unsigned char* buffer, unsigned int length)
        : m_bufferId(bufferId), m_buffer(buffer), m_length(length) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned char m_bufferId;
    unsigned char* m_buffer;
    unsigned int m_length;
};

class ReadSwitchConfiguration : public ScsiCommand {
public:
    explicit ReadSwitchConfiguration(SWITCH_CONFIGURATION_PAGE& page) : m_page(page) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    SWITCH_CONFIGURATION_PAGE& m_page;
};

// Waits for the device to become ready after a successful write.
class WriteSwitchConfiguration : public ScsiCommand {
public:
    explicit WriteSwitchConfiguration(const SWITCH_CONFIGURATION_PAGE& page) : m_page(page) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    SWITCH_CONFIGURATION_PAGE m_page;
};

class ReadSEPZoning : public ScsiCommand {
public:
    explicit ReadSEPZoning(_SEP_ZONING_BUFFER& buffer) : m_buffer(buffer) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    _SEP_ZONING_BUFFER& m_buffer;
};

class WriteSEPZoning : public ScsiCommand {
public:
    explicit WriteSEPZoning(const bool& enable) : m_enable(enable) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    bool m_enable;
};

class ReadSEPConfigurationMode : public ScsiCommand {
public:
    explicit ReadSEPConfigurationMode(_SEP_CONFIGURATION_MODE_BUFFER& buffer) : m_buffer(buffer) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    _SEP_CONFIGURATION_MODE_BUFFER& m_buffer;
};

class WriteSEPConfigurationMode : public ScsiCommand {
public:
    explicit WriteSEPConfigurationMode(const unsigned char& mode) : m_mode(mode) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned char m_mode;
};

class ReadChassisSerialNumber : public ScsiCommand {
public:
    explicit ReadChassisSerialNumber(_CHASSIS_SERIAL_NUMBER_PAGE& page) : m_page(page) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    _CHASSIS_SERIAL_NUMBER_PAGE& m_page;
};

// Waits for the device to become ready after a successful write.
class WriteChassisSerialNumber : public ScsiCommand {
public:
    explicit WriteChassisSerialNumber(const _CHASSIS_SERIAL_NUMBER_PAGE& page) : m_page(page) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    _CHASSIS_SERIAL_NUMBER_PAGE m_page;
};

// The revision byte read through the register window.
class ReadAutoRevNumber : public ScsiCommand {
public:
    explicit ReadAutoRevNumber(_AUTO_REV_NUMBER& answer) : m_answer(answer) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    _AUTO_REV_NUMBER& m_answer;
};

// The enclosure processor's status buffer, read until its reported size
// settles.
class ReadSOB : public ScsiCommand {
public:
    enum : unsigned int { FIRST_READ = 1024, MAX_SIZE = 0xFFFFFF, MAX_READS = 16 };
    ReadSOB() {}
    bool sendCommand(SCSIDevice& device) override;
    bool sendCommand(SCSIDevice& device, unsigned char* buffer, const unsigned int& size);
    unsigned char* pBuffer() { return m_buffer.empty() ? nullptr : m_buffer.data(); }
    unsigned int size() const { return static_cast<unsigned int>(m_buffer.size()); }

private:
    std::vector<unsigned char> m_buffer;
};

// Asks the controller to rescan its devices.
class CISSScan : public ScsiCommand {
public:
    CISSScan() {}
    bool sendCommand(SCSIDevice& device) override;
};

#endif
