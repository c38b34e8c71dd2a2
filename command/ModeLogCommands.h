#ifndef VEK_COMMAND_MODELOGCOMMANDS_H
#define VEK_COMMAND_MODELOGCOMMANDS_H

// MODE SENSE, MODE SELECT, LOG SENSE and LOG SELECT commands.

#include <string>

#include "command/Bitset.h"
#include "command/ScsiCommand.h"
#include "command/ScsiPages.h"
#include "foundation/Containers.h"

// MODE SENSE(10) of one page without block descriptors.
class SCSIModeSense : public ScsiCommand {
public:
    SCSIModeSense(unsigned char* buffer, const unsigned int& length, unsigned char page, unsigned char subpage)
        : m_buffer(buffer), m_length(length), m_page(page), m_subpage(subpage) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned char* m_buffer;
    unsigned int m_length;
    unsigned char m_page;
    unsigned char m_subpage;
};

// All current mode pages, split into the header (with block descriptors)
// and the pages by page code.
class ModeSense10 : public ScsiCommand {
public:
    enum { BUFFER_SIZE = 0xFC00 };
    typedef Common::map<unsigned char, std::string> PageMap;
    typedef PageMap::iterator iterator;
    typedef PageMap::const_iterator const_iterator;

    ModeSense10() {}
    bool sendCommand(SCSIDevice& device) override;

    std::string header() const { return m_header; }
    iterator begin() { return m_pages.begin(); }
    iterator end() { return m_pages.end(); }
    const_iterator begin() const { return m_pages.begin(); }
    const_iterator end() const { return m_pages.end(); }

private:
    std::string m_header;
    PageMap m_pages;
};

class ModeSelect6 : public ScsiCommand {
public:
    ModeSelect6(const unsigned char* data, const unsigned char& length) : m_data(data), m_length(length) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    const unsigned char* m_data;
    unsigned char m_length;
};

class SCSIModeSelect : public ScsiCommand {
public:
    SCSIModeSelect(unsigned char* buffer, const unsigned int& length, unsigned char pf, unsigned char sp)
        : m_buffer(buffer), m_length(length), m_pf(pf), m_sp(sp) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned char* m_buffer;
    unsigned int m_length;
    unsigned char m_pf;
    unsigned char m_sp;
};

class SCSILogSelect : public ScsiCommand {
public:
    SCSILogSelect(unsigned char* buffer, const unsigned int& length, unsigned char pageCode, unsigned char subpageCode,
                  unsigned char option, unsigned char sp, unsigned char pageControl)
        : m_buffer(buffer), m_length(length), m_pageCode(pageCode), m_subpageCode(subpageCode), m_option(option),
          m_sp(sp), m_pageControl(pageControl) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    unsigned char* m_buffer;
    unsigned int m_length;
    unsigned char m_pageCode;
    unsigned char m_subpageCode;
    unsigned char m_option;
    unsigned char m_sp;
    unsigned char m_pageControl;
};

// Sets the bit of every page code the device lists; bits already set stay.
class ReadSupportedLogPages : public ScsiCommand {
public:
    explicit ReadSupportedLogPages(Common::bitset<256>& pages) : m_pages(pages) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    Common::bitset<256>& m_pages;
};

class ReadNVMESupportedLogPages : public ScsiCommand {
public:
    explicit ReadNVMESupportedLogPages(Common::bitset<512>& pages) : m_pages(pages) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    Common::bitset<512>& m_pages;
};

class ReadSSMLogPage : public ScsiCommand {
public:
    explicit ReadSSMLogPage(_SSMLOG_PAGE_11& page) : m_page(page) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    _SSMLOG_PAGE_11& m_page;
};

class ReadPDLogPage : public ScsiCommand {
public:
    explicit ReadPDLogPage(_PDLOG_PAGE_15& page) : m_page(page) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    _PDLOG_PAGE_15& m_page;
};

class ReadWLLPage : public ScsiCommand {
public:
    explicit ReadWLLPage(_WLL_PAGE_36& page) : m_page(page) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    _WLL_PAGE_36& m_page;
};

class ReadWLLSmartPageParam0 : public ScsiCommand {
public:
    explicit ReadWLLSmartPageParam0(_WLL_PAGE_2F_PARAM_0& page) : m_page(page) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    _WLL_PAGE_2F_PARAM_0& m_page;
};

class ReadWLLSmartPageParam4 : public ScsiCommand {
public:
    explicit ReadWLLSmartPageParam4(_WLL_PAGE_2F_PARAM_4& page) : m_page(page) {}
    bool sendCommand(SCSIDevice& device) override;

private:
    _WLL_PAGE_2F_PARAM_4& m_page;
};

#endif
