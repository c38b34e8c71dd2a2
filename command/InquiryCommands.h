#ifndef VEK_COMMAND_INQUIRYCOMMANDS_H
#define VEK_COMMAND_INQUIRYCOMMANDS_H

// Inquiry, vital product data, capacity, block read and write, readiness,
// request sense, sanitize and supported-opcode commands.

#include <cstdint>
#include <string>

#include "command/ScsiCommand.h"
#include "command/ScsiPages.h"
#include "foundation/Containers.h"

class ReportStandardInquiry : public ScsiCommand {
public:
    explicit ReportStandardInquiry(_StandardInquiry& page) : m_page(page) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    _StandardInquiry& m_page;
};

class SCSIIdentify : public ScsiCommand {
public:
    SCSIIdentify(unsigned char* buffer, const unsigned int& length) : m_buffer(buffer), m_length(length) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned char* m_buffer;
    unsigned int m_length;
};

class SCSIReadVPDPage : public ScsiCommand {
public:
    SCSIReadVPDPage(unsigned char* buffer, const unsigned int& length, unsigned char page)
        : m_buffer(buffer), m_length(length), m_page(page) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned char* m_buffer;
    unsigned int m_length;
    unsigned char m_page;
};

class VPDPage80 : public ScsiCommand {
public:
    explicit VPDPage80(_VPD_PAGE_80& page) : m_page(page) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    _VPD_PAGE_80& m_page;
};

class VPDPage86 : public ScsiCommand {
public:
    explicit VPDPage86(_VPD_PAGE_86& page) : m_page(page) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    _VPD_PAGE_86& m_page;
};

class VPDPageD0 : public ScsiCommand {
public:
    explicit VPDPageD0(_VPD_PAGE_D0& page) : m_page(page) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    _VPD_PAGE_D0& m_page;
};

// Identification descriptors of the device identification page (83h).
class VPDPage83 : public ScsiCommand {
public:
    enum { PAGE_SIZE = 157 };

    struct IdentificationDescriptor {
        unsigned char codeSet;
        unsigned char protocolIdentifier;
        unsigned char designatorType;
        unsigned char association;
        unsigned char piv;
        unsigned char designatorLength;
        std::string designator;       // the raw bytes
        std::string designatorText;   // two hexadecimal digits a byte
    };
    typedef Common::list<IdentificationDescriptor> DescriptorList;
    typedef DescriptorList::iterator iterator;
    typedef DescriptorList::const_iterator const_iterator;

    VPDPage83() {}
    bool sendCommand(SCSIDevice& device) override;

    iterator begin() { return m_descriptors.begin(); }
    iterator end() { return m_descriptors.end(); }
    const_iterator begin() const { return m_descriptors.begin(); }
    const_iterator end() const { return m_descriptors.end(); }

    // The descriptors within the page length of a page held in a buffer of
    // `size` bytes; no descriptor is read past the buffer.
    static void ParseDescriptors(const unsigned char* page, unsigned int size, DescriptorList& out);

private:
    DescriptorList m_descriptors;
};

// A logical drive's unique identifier from its page 83h descriptors.
class VolumeIdentification : public ScsiCommand {
public:
    explicit VolumeIdentification(_VolumeIdentifier& identifier) : m_identifier(identifier) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    _VolumeIdentifier& m_identifier;
};

class SCSIReadCapacity10 : public ScsiCommand {
public:
    SCSIReadCapacity10(const unsigned int& lba, READ_CAPACITY_10& capacity) : m_lba(lba), m_capacity(capacity) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned int m_lba;
    READ_CAPACITY_10& m_capacity;
};

class SCSIReadCapacity16 : public ScsiCommand {
public:
    SCSIReadCapacity16(const unsigned long long& lba, READ_CAPACITY_16& capacity) : m_lba(lba), m_capacity(capacity) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned long long m_lba;
    READ_CAPACITY_16& m_capacity;
};

class SCSIRead10 : public ScsiCommand {
public:
    SCSIRead10(const unsigned int& lba, unsigned char* buffer, unsigned int length, unsigned short blockSize)
        : m_lba(lba), m_buffer(buffer), m_length(length), m_blockSize(blockSize) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned int m_lba;
    unsigned char* m_buffer;
    unsigned int m_length;
    unsigned short m_blockSize;
};

// Always in 512-byte blocks.
class SCSIWrite10 : public ScsiCommand {
public:
    SCSIWrite10(const unsigned int& lba, unsigned char* buffer, unsigned int length)
        : m_lba(lba), m_buffer(buffer), m_length(length) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned int m_lba;
    unsigned char* m_buffer;
    unsigned int m_length;
};

class SCSIRead16 : public ScsiCommand {
public:
    SCSIRead16(const unsigned long long& lba, unsigned char* buffer, unsigned int length, unsigned short blockSize)
        : m_lba(lba), m_buffer(buffer), m_length(length), m_blockSize(blockSize) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned long long m_lba;
    unsigned char* m_buffer;
    unsigned int m_length;
    unsigned short m_blockSize;
};

class SCSIWrite16 : public ScsiCommand {
public:
    SCSIWrite16(const unsigned long long& lba, unsigned char* buffer, unsigned int length, unsigned short blockSize)
        : m_lba(lba), m_buffer(buffer), m_length(length), m_blockSize(blockSize) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned long long m_lba;
    unsigned char* m_buffer;
    unsigned int m_length;
    unsigned short m_blockSize;
};

class TestUnitReady : public ScsiCommand {
public:
    TestUnitReady() {}
    bool sendCommand(SCSIDevice& device) override;
};

// Never answered or stored by the read-command cache.
class SCSIRequestSense : public ScsiCommand {
public:
    SCSIRequestSense(unsigned char* buffer, const unsigned int& length) : m_buffer(buffer), m_length(length) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned char* m_buffer;
    unsigned int m_length;
};

// SANITIZE with IMMED set. Overwrite sends its own one-pass, zero-pattern
// parameter list; block erase, cryptographic erase and exit failure mode
// send no data. The constructor's buffer is not transferred.
class SCSISanitize : public ScsiCommand {
public:
    enum : unsigned char {
        OVERWRITE = 0x01,
        BLOCK_ERASE = 0x02,
        CRYPTOGRAPHIC_ERASE = 0x03,
        EXIT_FAILURE_MODE = 0x1F,
    };

    SCSISanitize(unsigned char* buffer, const unsigned int& length, unsigned char serviceAction, unsigned char ause)
        : m_buffer(buffer), m_length(length), m_serviceAction(serviceAction), m_ause(ause) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned char* m_buffer;
    unsigned int m_length;
    unsigned char m_serviceAction;
    unsigned char m_ause;
};

// Never answered or stored by the read-command cache.
class SCSIReportSupportedOpCodes : public ScsiCommand {
public:
    SCSIReportSupportedOpCodes(unsigned char* buffer, const unsigned int& length, unsigned char opcode,
                               unsigned char serviceAction, unsigned char reportingOptions)
        : m_buffer(buffer), m_length(length), m_opcode(opcode), m_serviceAction(serviceAction),
          m_reportingOptions(reportingOptions) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned char* m_buffer;
    unsigned int m_length;
    unsigned char m_opcode;
    unsigned char m_serviceAction;
    unsigned char m_reportingOptions;
};

// Base of ATA commands carried in ATA PASS-THROUGH(16): a subclass fills
// the CDB after byte 0 and the request.
class SCSIATAPassThrough : public ScsiCommand {
public:
    SCSIATAPassThrough(unsigned char* buffer, unsigned short length, unsigned char* sense, unsigned short senseLength)
        : m_buffer(buffer), m_length(length), m_sense(sense), m_senseLength(senseLength) {}
    bool sendCommand(SCSIDevice& device) override;

protected:
    virtual void BuildCommandBlock(unsigned char* cdb, Interface::SysMod::Command::SCSIRequest& request) = 0;

private:
    unsigned char* m_buffer;
    unsigned short m_length;
    unsigned char* m_sense;
    unsigned short m_senseLength;
};

#endif
