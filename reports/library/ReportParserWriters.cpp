/*
 * Prints the model that ParseReport filled, either as JSON or as plain text. Both writers walk
 * controllerNames, which keeps the order of the report, and look up each controller's areas by
 * name. The JSON is put together by hand from fixed text, so indentation, commas and line ends are
 * spread over nested helpers, each of which leaves the separator after its closing brace to its
 * caller.
 */
#include "foundation/Conversion.h"
#include "reports/generator/ReportEscaping.h"
#include "reports/library/ReportParser.h"

// The parsed report as event-log JSON and as RIS information text. Every
// value is written as the contents of a JSON string, so a quote in a
// controller name cannot break the document.

namespace VEKSDL_PRIVATE {

namespace {

// Holds the addresses of the key strings, not copies. Those strings are built in another source
// file, and taking an address does not depend on which file is initialized first.
const struct {
    const char* id;
    const std::string* key;
} kMetaProperties[] = {
    {"Application Name", &APPLICATION_NAME},
    {"Version", &APPLICATION_VERSION},
    {"Diagnostic Module Version", &ZELTAPI_VERSION},
    {"ORVMGR Version", &ORVMGR_VERSION},
    {"Time Generated", &TIMESTAMP},
};

// JSON allows no comma after the last element, so callers pass whether another one follows. With
// three events the countdown leaves 2, 1 and 0, giving a comma twice and then a bare line end.
const char* following(bool more) { return more ? ",\n" : "\n"; }

void writeEvent(Common::OutputStream& out, const SingleLogEvent& e) {
    const std::string in(21, ' ');
    out << "                   {\n";
    // The stored index counts from zero and the printed one from one, so index 0 becomes "Event
    // 1". The cast makes the argument match %d.
    out << in << "\"ID\" : \"Event " << Conversion::printBounded(16, "%d", static_cast<int>(e.index + 1)) << "\",\n";
    out << in << "\"Timestamp\" : \"" << jsonText(e.timestamp) << "\",\n";
    out << in << "\"Class\" : \"" << jsonText(e.eventClass) << "\",\n";
    out << in << "\"Subclass\" : \"" << jsonText(e.eventSubclass) << "\",\n";
    out << in << "\"Summary\" : \"" << jsonText(e.summary) << "\",\n";
    out << in << "\"Detail\" : \"" << jsonText(e.detail) << "\"\n";
    out << "                   }";
}

void writeArea(Common::OutputStream& out, RISArea& area) {
    const std::string in(15, ' ');
    out << "             {\n";
    out << in << "\"NumEvents\" : \""
        << Conversion::printBounded(16, "%u", static_cast<unsigned int>(area.events.size())) << "\",\n";
    out << in << "\"Devices\" : \"" << jsonText(area.properties[DEVICE_NAMES]) << "\",\n";
    out << in << "\"Events\" : \n";
    out << "                 [\n";
    // Counted down beside the iterator, so the last event is known without looking ahead. With no
    // events the brackets are still written, around nothing.
    std::size_t left = area.events.size();
    for (Common::list<SingleLogEvent>::const_iterator e = area.events.begin(); e != area.events.end(); ++e) {
        writeEvent(out, *e);
        out << following(--left != 0);
    }
    out << "                 ]\n";
    out << "             }";
}

} // namespace

void ReportParser::GetEventLogJSON(Common::OutputStream& out) {
    out << "{\n  \"RISData\":\n  {\n    \"MetaPropertyList\":\n    [\n";
    const std::size_t properties = sizeof kMetaProperties / sizeof kMetaProperties[0];
    for (std::size_t p = 0; p < properties; ++p)
        out << "      { \"ID\" : \"" << kMetaProperties[p].id << "\" , \"Value\" : \""
            << jsonText(header[*kMetaProperties[p].key]) << "\" }" << following(p + 1 < properties);
    out << "    ],\n    \"ControllerList\":\n    [\n";
    std::size_t controllersLeft = controllerNames.size();
    for (Common::list<std::string>::const_iterator name = controllerNames.begin(); name != controllerNames.end();
         ++name) {
        Common::list<RISArea>& areas = controllers[*name];
        out << "      {\n        \"Name\" : \"" << jsonText(*name) << "\"";
        // A controller without areas gets no "EventLogs" key at all. The comma after its name is
        // therefore written only in the other branch.
        if (areas.empty()) {
            out << "\n";
        } else {
            out << ",\n        \"EventLogs\" :\n           [\n";
            std::size_t areasLeft = areas.size();
            for (Common::list<RISArea>::iterator area = areas.begin(); area != areas.end(); ++area) {
                writeArea(out, *area);
                out << following(--areasLeft != 0);
            }
            out << "           ]\n";
        }
        out << "      }" << following(--controllersLeft != 0);
    }
    out << "    ]\n  }\n}\n";
}

// Plain text, so values go out as they were parsed, without jsonText. A controller with no areas
// still has its name printed.
void ReportParser::GetRISInfo(Common::OutputStream& out) {
    out << "Application Name : " << header[APPLICATION_NAME] << "\n";
    out << "Version : " << header[APPLICATION_VERSION] << "\n";
    out << "Diagnostic Module Version : " << header[ZELTAPI_VERSION] << "\n";
    out << "Time Generated : " << header[TIMESTAMP] << "\n";
    out << "\nController List:\n\n";
    for (Common::list<std::string>::const_iterator name = controllerNames.begin(); name != controllerNames.end();
         ++name) {
        out << *name << "\n";
        Common::list<RISArea>& areas = controllers[*name];
        for (Common::list<RISArea>::iterator area = areas.begin(); area != areas.end(); ++area) {
            out << "Device(s)               : " << area->properties[DEVICE_NAMES] << "\n";
            out << "Controller Serial Number: " << area->properties[CTRL_SERIAL_NUMBER] << "\n";
        }
        out << "\n";
    }
    out << "\n";
}

} // namespace VEKSDL_PRIVATE
