#include "cli/helpers/StorageUTILS.h"

#include "cli/console/CError.h"
#include "cli/console/CommandLibrary.h"
#include "core/SecretAttributes.h"

StorageUTILS::StorageUTILS(CLIPrinter& printer, bool stop)
    : m_printer(printer), m_facade(m_printer), m_stop(stop),
      m_historyEnabled(VEKSCL_PRIVATE::_gEnableCommandLineHistory) {}

StorageUTILS::~StorageUTILS() {}

bool StorageUTILS::isInvariant() const { return true; }

bool StorageUTILS::isAllDigits(const std::string& text) {
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

void StorageUTILS::forcedCheck(bool& stop, bool forced, const std::string& question) {
    if (stop || forced)
        return;
    std::string unused = CLI_HELPERS::NULL_STR;  // a yes/no question leaves it alone
    if (!CLI_HELPERS::userResponse(question, m_historyEnabled, true, unused))
        stop = true;
}

void StorageUTILS::valueCheck(bool& stop, const std::string& value, const std::string& a, const std::string& b,
                              const std::string& c, const std::string& d) {
    if (stop)
        return;
    for (const std::string* allowed : {&a, &b, &c, &d})
        if (!allowed->empty() && *allowed == value)
            return;
    CError::logError(m_printer, CError::typed(value), "", 1);
    stop = true;
}

void StorageUTILS::targetCheck(bool& stop, const std::string& type, const std::string& message) {
    if (stop)
        return;
    if (!CMFacade::isTargetType(m_targetList.size() ? m_targetList[0].first : Common::shared_ptr<Core::Device>(),
                                type)) {
        CError::logError(m_printer, message, "", 1);
        stop = true;
    }
}

bool StorageUTILS::isExtraneousParams() {
    if (m_paramList.empty())
        return false;
    m_printer.print_ln("");
    m_printer.print_ln("Command Line Entered: ");
    m_printer.print_ln("   " + Core::loggableCommandLine(m_commandLine));
    CError::logError(m_printer, "\"" + CError::typed(m_paramList.front().first) + "\"  See help for usage.", "", 1);
    return true;
}

void StorageUTILS::extraneousCheck(bool& stop) {
    if (!stop && isExtraneousParams())
        stop = true;
}
