/*
 * Turns the name and value pairs a scanner yields into the model the writers print: three header
 * pairs first, then each controller with its RIS areas and decoded events. ParseReport has to run
 * before the writers, since the members start empty. A header failure stops the parse, while a
 * failure further on keeps what was read up to then.
 */
#include "reports/library/ReportParser.h"

#include "reports/library/EventTexts.h"

namespace VEKSDL_PRIVATE {

const std::string ORVMGR_VERSION = "ORVMGR_VERSION";
const std::string ZELTAPI_VERSION = "ZELTAPI_VERSION";
const std::string TIMESTAMP = "TIMESTAMP";
const std::string APPLICATION_NAME = "APPLICATION_NAME";
const std::string APPLICATION_VERSION = "APPLICATION_VERSION";
const std::string DEVICE_NAMES = "DEVICE_NAMES";
const std::string RIS_SIGNATURE = "RIS_SIGNATURE";
const std::string CTRL_SERIAL_NUMBER = "CTRL_SERIAL_NUMBER";

namespace {

const struct {
    const char* pair;
    const std::string* key;
} kHeaderPairs[] = {
    {"ORVMGR Version", &ORVMGR_VERSION},
    {"Diagnostic Module Version", &ZELTAPI_VERSION},
    {"Time Generated", &TIMESTAMP},
};

const char* const kVersion = " Version";

} // namespace

ReportParser::ReportParser(Common::shared_ptr<ReportScanner> source)
    : scanner(source), error(), header(), controllerNames(), controllers() {
    _InitializeMaps();
}

bool ReportParser::ParseReport() {
    if (!ParseReportHeader())
        return false;
    ProcessControllers();
    return true;
}

bool ReportParser::ParseReportHeader() {
    if (!scanner.get() || scanner->failed)
        return false;
    // Three pairs are read, in whatever order they come. The count is tested after the pair is
    // stored, so the third one is kept too.
    for (int count = 1;; ++count) {
        std::string name;
        std::string value;
        if (!scanner->GetNextNameValuePair(name, value))
            return false;
        const std::string* key = nullptr;
        for (const auto& row : kHeaderPairs)
            if (name == row.pair)
                key = row.key;
        // Searched from the right, so "Disk Version Tool Version" gives the name "Disk Version
        // Tool". Two of the fixed names also contain this text, which is why a key match is tried
        // first.
        const std::string::size_type version = name.rfind(kVersion);
        if (key) {
            header[*key] = value;
        } else if (version != std::string::npos) {
            header[APPLICATION_NAME] = name.substr(0, version);
            header[APPLICATION_VERSION] = value;
        } else {
            error = "Invalid pair name received from scanner: " + name;
            return false;
        }
        if (count > 2)
            return true;
    }
}

bool ReportParser::ProcessControllers() {
    std::string name;
    while (scanner->GetNextController(name)) {
        controllerNames.push_back(name);
        // A name that comes again starts with a fresh list, so the areas of its latest section are
        // the ones kept.
        Common::list<RISArea>& areas = controllers[name];
        areas = Common::list<RISArea>();
        while (scanner->GetNextRISSection()) {
            RISArea area;
            ProcessRISArea(area);
            areas.push_back(area);
        }
    }
    return !scanner->failed;
}

// Ends once a device number and a hex dump were both seen, in either order. False means the pairs
// ran out first; the caller keeps the partly filled area all the same.
bool ReportParser::ProcessRISArea(RISArea& area) {
    bool deviceNumber = false;
    bool dump = false;
    std::string name;
    std::string value;
    while (scanner->GetNextNameValuePair(name, value)) {
        if (name == "Device Number") {
            area.properties[DEVICE_NAMES] = value;
            deviceNumber = true;
        } else if (name == "RIS Signature") {
            area.properties[RIS_SIGNATURE] = value;
        } else if (name == "RIS Hex Dump") {
            std::string serial;
            const std::uint32_t length = static_cast<std::uint32_t>(value.size());
            DecodeDataArea(reinterpret_cast<const unsigned char*>(value.data()), length, area.events, serial);
            area.properties[CTRL_SERIAL_NUMBER] = serial;
            dump = true;
        }
        if (deviceNumber && dump)
            return true;
    }
    return false;
}

} // namespace VEKSDL_PRIVATE
