#ifndef VEK_REPORTS_LIBRARY_REPORTPARSER_H
#define VEK_REPORTS_LIBRARY_REPORTPARSER_H

// Reads a report through a scanner into its header, its controllers and
// their RIS areas with the decoded controller events, and writes that model
// as event-log JSON or RIS information text.

#include <string>

#include "foundation/List.h"
#include "foundation/Map.h"
#include "foundation/OutputStream.h"
#include "foundation/SharedPtr.h"
#include "reports/library/EventLogDecoders.h"
#include "reports/library/TextScanner.h"

namespace VEKSDL_PRIVATE {

extern const std::string ORVMGR_VERSION;
extern const std::string ZELTAPI_VERSION;
extern const std::string TIMESTAMP;
extern const std::string APPLICATION_NAME;
extern const std::string APPLICATION_VERSION;
extern const std::string DEVICE_NAMES;
extern const std::string RIS_SIGNATURE;
extern const std::string CTRL_SERIAL_NUMBER;

struct RISArea {
    Common::map<std::string, std::string> properties;
    Common::list<SingleLogEvent> events;
};

class ReportParser {
public:
    // Fills the event text maps.
    explicit ReportParser(Common::shared_ptr<ReportScanner> scanner);

    // True when the three header pairs were read.
    bool ParseReport();
    void GetEventLogJSON(Common::OutputStream& out);
    void GetRISInfo(Common::OutputStream& out);

    const std::string& Error() const { return error; }

private:
    bool ParseReportHeader();
    bool ProcessControllers();
    bool ProcessRISArea(RISArea& area);

    Common::shared_ptr<ReportScanner> scanner;
    std::string error;
    Common::map<std::string, std::string> header;
    Common::list<std::string> controllerNames;
    Common::map<std::string, Common::list<RISArea> > controllers;
};

} // namespace VEKSDL_PRIVATE

#endif
