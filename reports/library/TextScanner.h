#ifndef VEK_REPORTS_LIBRARY_TEXTSCANNER_H
#define VEK_REPORTS_LIBRARY_TEXTSCANNER_H

// Cuts the text form of a report into controller headings, RIS sections and
// name/value pairs (device tables and hex dumps included).

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/SharedPtr.h"

namespace VEKSDL_PRIVATE {

class ReportScanner {
public:
    ReportScanner() : failed(false) {}
    virtual ~ReportScanner() {}
    virtual bool GetNextController(std::string& name) = 0;
    virtual bool GetNextRISSection() = 0;
    virtual bool GetNextNameValuePair(std::string& name, std::string& value) = 0;

    bool failed;
};

class TextReportScanner : public ReportScanner {
public:
    static constexpr std::uint32_t kDumpBytes = 0x28000;
    static constexpr std::size_t kNameWidth = 40;
    static constexpr std::size_t kCellColumn = 49;

    TextReportScanner(Common::shared_ptr<std::vector<unsigned char> > text, std::uint32_t size);

    bool GetNextController(std::string& name) override;
    bool GetNextRISSection() override;
    bool GetNextNameValuePair(std::string& name, std::string& value) override;

    bool ReadLine(std::string& line);
    bool GetNextLine(std::string& line);

private:
    void readDeviceList(std::string& value);
    void readHexDump(const std::string& first, std::string& value);
    // True for a line whose name column holds something.
    static bool namesSomething(const std::string& line);

    Common::shared_ptr<std::vector<unsigned char> > text;
    std::uint32_t size;
    std::uint32_t position;
    std::string pushedBack;
};

} // namespace VEKSDL_PRIVATE

#endif
