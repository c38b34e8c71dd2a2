/*
 * Turns a tree of report properties into HTML table markup. getHTML first lets a node write its
 * spooled markup and otherwise picks a writer by element name; the device and section writers call
 * getHTML again for their children, which carries the output down the tree. Sections and
 * properties write bare table rows, so they rely on the table opened by the enclosing device. The
 * shading of property rows depends on one shared flag, and therefore on the order in which rows
 * are written.
 */
#include "reports/generator/HtmlWriter.h"

#include <cstdio>
#include <cstring>

#include "reports/generator/PropertyNames.h"
#include "reports/generator/ReportEscaping.h"

namespace VEKSDL_PRIVATE {

namespace {

// Already markup, so it is joined into paths without escaping.
const char* const kPathSeparator = "&#160;&#8594;&#160;";
const char* const kRisHexDump = "RIS Hex Dump";
const char* const kRisHexDumpText =
    "Not displayed.  Note: The configuration metadata has been captured but it is too large to display in this "
    "application. A complete report, including the metadata, is available by clicking on the \"Save Report\" "
    "button below.";

// The attribute names read for every row, made once.
const std::string kIdName(ReportAttribute::Id);
const std::string kMetaValueName(ReportAttribute::MetaValue);
const std::string kValueName(ReportAttribute::Value);
const std::string kVariationName(ReportAttribute::Variation);

// Flips once per property row of the process, across reports.
bool oddProperty = true;

// The result is escaped for HTML text and attributes. Ids placed inside onclick calls go through
// htmlScriptArgument instead, starting from the raw attribute.
std::string attr(const PropertyPtr& node, const char* name) {
    return htmlText(node->getAttribute(name));
}

std::string pathOf(const PropertyPtr& node) {
    std::string path;
    htmlDevicePath(node, path, kPathSeparator);
    return path;
}

// The flag flips on each call, so call this once per shaded row; an extra call would put the
// striping out of step. The caller appends the closing tag.
void openPropertyRow(std::string& row) {
    row += oddProperty ? "<tr class=\"altRowColor\">" : "<tr>";
    oddProperty = !oddProperty;
}

// Appends the section's id with its variation in parentheses, escaped.
void appendSectionTitle(std::string& out, const PropertyPtr& section) {
    // An id "Status" with variation "Raw" gives "Status (Raw)"; without a variation the id stands
    // alone.
    appendHtmlText(out, section->attributeText(kIdName));
    const std::string& variation = section->attributeText(kVariationName);
    if (variation.empty())
        return;
    out += " (";
    appendHtmlText(out, variation);
    out += ')';
}

// Appends htmlPropVal of node, escaped.
void appendPropVal(std::string& out, const PropertyPtr& node) {
    // Follows the same three cases as assignPropVal but escapes each part straight into out, which
    // avoids a temporary string. A change to the wording has to be made in both.
    const std::string& value = node->attributeText(kValueName);
    if (value.empty()) {
        out += "empty";
        return;
    }
    const std::string& meaning = node->attributeText(kMetaValueName);
    if (meaning.empty()) {
        appendHtmlText(out, value);
        return;
    }
    appendHtmlText(out, meaning);
    out += " (";
    appendHtmlText(out, value);
    out += ')';
}

bool named(const PropertyPtr& node, const char* name) { return node->name() == name; }

// Walks the children three times: for the links to sections, for the links to attached devices,
// and for the content itself. The links thus come before everything they point to.
void writeDevice(Common::OutputStream& os, const PropertyPtr& device, unsigned int level) {
    const std::string id = attr(device, ReportAttribute::Id);
    // Prepared once, since every section link written here for this device uses the same argument.
    const std::string scriptId = htmlScriptArgument(device->getAttribute(ReportAttribute::Id));
    os << "<table id=\"" << id << "\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\" class=\"dataTable\">\n";
    os << "<caption>" << pathOf(device) << attr(device, ReportAttribute::MarketingName) << "</caption>";
    os << "<tr>" << "<td nowrap=\"1\" width=\"20%\" align=\"right\">Report Section(s):</td>" << "<td colspan=\"2\">";
    unsigned int sections = 0;
    unsigned int attached = 0;
    for (ChildPosition at = device->beginChild(); at != device->endChild(); ++at) {
        const PropertyPtr& child = *at;
        if (named(child, ReportElement::Device)) {
            ++attached;
            continue;
        }
        // One spooled child can stand for several sections, so it writes its own links and adds
        // its whole count. The line break is written only if links came before it.
        if (const unsigned int spooled = child->spooledSections()) {
            if (sections != 0)
                os << "<br/>";
            child->writeSpooled(os, SPOOLED_LINKS);
            sections += spooled;
            continue;
        }
        if (!named(child, ReportElement::MetaStructure))
            continue;
        if (sections++ != 0)
            os << "<br/>";
        htmlSectionLink(os, scriptId, child);
    }
    // Attached devices do not count as sections, so a device that has only those still shows
    // "None".
    if (sections == 0)
        os << "<a style=\"cursor:hand;cursor:pointer;\">None<br/></a>";
    os << "</td>" << "</tr>";
    bool firstAttached = true;
    // The test on attached skips this walk when the first one found no devices.
    for (ChildPosition at = device->beginChild(); attached != 0 && at != device->endChild(); ++at) {
        if (!named(*at, ReportElement::Device))
            continue;
        os << "<tr>";
        // The label cell belongs to the first row only and spans one row per attached device. With
        // 3 devices it has rowspan 3, and the next two rows hold just their link cell.
        if (firstAttached) {
            char count[16];
            // A 32-bit count has at most ten digits, so it fits with its terminator, and length is
            // the number of characters to send.
            const int length = std::snprintf(count, sizeof count, "%u", attached);
            os << "<td nowrap=\"1\" align=\"right\" valign=\"top\"" << " rowspan=\"";
            os.Accept(count, static_cast<unsigned int>(length));
            os << "\">" << "Attached Device(s):" << "</td>";
            firstAttached = false;
        }
        os << "<td colspan=\"2\">";
        WriteChildDeviceLinks(*at, os);
        os << "</td>" << "</tr>";
    }
    // Attached devices are reached here too, and getHTML leads them back into writeDevice, so the
    // whole device tree is written depth first.
    for (ChildPosition at = device->beginChild(); at != device->endChild(); ++at)
        getHTML(os, *at, level);
    os << "</table>";
}

// The heading rows wait for the first message, so a node without messages writes nothing.
void writeErrors(Common::OutputStream& os, const PropertyPtr& errors, unsigned int) {
    bool first = true;
    for (ChildPosition at = errors->beginChild(); at != errors->endChild(); ++at) {
        const PropertyPtr& message = *at;
        if (!named(message, ReportElement::Message))
            continue;
        if (first) {
            os << "<tr class=\"captionRow\">" << "<th colspan=\"3\">" << pathOf(errors) << "Device Error Report</th>"
               << "</tr>" << "<tr>" << "<th>Device</th>" << "<th align=\"left\">Status</th>" << "</tr>";
            first = false;
        }
        os << "<tr>" << "<td nowrap>"
           << "<a style=\"cursor:hand;cursor:pointer;\" title=\"Click to scroll to this device\" "
           << "onclick=\"ScrollToKDXReportDevice('" << htmlScriptArgument(message->getAttribute(ReportAttribute::Id))
           << "');\">" << attr(message, ReportAttribute::MarketingName) << "</a>" << "</td>" << "<td>"
           << htmlSeverityLabel(message->getAttribute(ReportAttribute::Severity))
           << attr(message, ReportAttribute::Message) << "</td>" << "</tr>";
    }
}

// The path is finished markup and is added as it stands, while the id and title are escaped.
// Callers must pass a path built for this section's parent.
void writeSectionWithPath(Common::OutputStream& os, const PropertyPtr& section, const std::string& path,
                          unsigned int level) {
    std::string caption;
    caption.reserve(path.size() + 256);
    caption += "<tr class=\"captionRow\" id=\"";
    appendHtmlText(caption, section->attributeText(kIdName));
    caption += "\"><th colspan=\"3\">";
    caption += path;
    appendSectionTitle(caption, section);
    caption += "</th></tr>\r\n";
    os << caption;
    for (ChildPosition at = section->beginChild(); at != section->endChild(); ++at)
        getHTML(os, *at, level);
}

void writeSection(Common::OutputStream& os, const PropertyPtr& section, unsigned int level) {
    writeSectionWithPath(os, section, pathOf(section), level);
}

// Building the row in a kept buffer sends it to the stream in one write. Nothing called here leads
// back to writeProperty, so the buffer is not overwritten halfway.
void writeProperty(Common::OutputStream& os, const PropertyPtr& property, unsigned int) {
    // One buffer for every row.
    thread_local std::string row;
    row.clear();
    openPropertyRow(row);
    const std::string& id = property->attributeText(kIdName);
    row += "<td width=\"20%\">";
    appendHtmlText(row, id);
    row += "</td><td width=\"80%\" colspan=\"2\">";
    // The dump is recognised by its raw id, and its value is replaced by a fixed notice.
    if (id == kRisHexDump)
        row += kRisHexDumpText;
    else
        appendPropVal(row, property);
    row += "</td></tr>";
    os << row;
}

// Writes one shaded row whose second cell holds the structure's own value, if it has one, and a
// nested table of its children. Cells are written directly and not through getHTML, so their own
// children are not shown.
void writePropertyStructure(Common::OutputStream& os, const PropertyPtr& structure, unsigned int) {
    // One buffer for every table: a table is written whole before the next.
    thread_local std::string table;
    table.clear();
    openPropertyRow(table);
    table += "<td>";
    appendHtmlText(table, structure->attributeText(kIdName));
    table += "</td><td colspan=\"2\">";
    // htmlPropVal returns "empty" when there is no value; that word is left out here, because the
    // nested table follows anyway.
    const std::string value = htmlPropVal(structure);
    if (value != "empty")
        appendHtmlText(table, value);
    table += "<table cellspacing=\"0\" cellpadding=\"3\" class=\"nestedTable\"><tr class=\"captionRow\">";
    // Column headings come from the ids in the first row alone. Later rows are written in their
    // own cell order without matching ids, so every row needs the same columns in the same order.
    if (structure->beginChild() != structure->endChild()) {
        const PropertyPtr& firstRow = *structure->beginChild();
        for (ChildPosition cell = firstRow->beginChild(); cell != firstRow->endChild(); ++cell) {
            table += "<th>";
            appendHtmlText(table, (*cell)->attributeText(kIdName));
            table += "</th>";
        }
    }
    table += "</tr>";
    for (ChildPosition row = structure->beginChild(); row != structure->endChild(); ++row) {
        table += "<tr>";
        for (ChildPosition cell = (*row)->beginChild(); cell != (*row)->endChild(); ++cell) {
            table += "<td>";
            appendPropVal(table, *cell);
            table += "</td>";
        }
        table += "</tr>";
    }
    table += "</table></td></tr>";
    os << table;
}

// Ties an element name to the function that writes it. All writers share one signature so that
// they fit the table, which is why some take a level they do not use.
struct ElementWriter {
    // Held as a text: a node's name is compared by length first.
    std::string element;
    void (*write)(Common::OutputStream&, const PropertyPtr&, unsigned int);
};

// A new kind of element needs an entry here; without one, getHTML writes nothing for it.
const ElementWriter kWriters[] = {
    {ReportElement::Device, writeDevice},
    {ReportElement::Errors, writeErrors},
    {ReportElement::MetaStructure, writeSection},
    {ReportElement::MetaProperty, writeProperty},
    {ReportElement::MetaPropertyStructure, writePropertyStructure},
};

} // namespace

// Any severity other than the two tested, including an empty one, is labelled informational. The
// labels are markup and must not be escaped by the caller.
const char* htmlSeverityLabel(const std::string& severity) {
    if (severity == "Critical")
        return "<B>Critical: &nbsp</B>";
    if (severity == "Warning")
        return "<B>Warning: &nbsp</B>";
    return "<B>Informational: &nbsp</B>";
}

// The section id is escaped as a script argument for the call and separately as HTML for the
// visible title. scriptId is inserted unchanged, so it must be prepared beforehand.
void htmlSectionLink(Common::OutputStream& os, const std::string& scriptId, const PropertyPtr& section) {
    std::string link;
    link.reserve(256);
    link += "<a style=\"cursor:hand;cursor:pointer;\" onclick=\"ScrollToKDXReportDeviceSection('";
    link += scriptId;
    link += "','";
    appendHtmlScriptArgument(link, section->attributeText(kIdName));
    link += "');\">";
    appendSectionTitle(link, section);
    link += "</a>";
    os << link;
}

// Spooled markup takes the place of the normal writer, so a node is not written twice. A node with
// an unlisted name is skipped together with its subtree.
void getHTML(Common::OutputStream& os, PropertyPtr node, unsigned int level) {
    if (node->writeSpooled(os, SPOOLED_HTML))
        return;
    for (const ElementWriter& writer : kWriters)
        if (node->name() == writer.element) {
            writer.write(os, node, level);
            return;
        }
}

void getSectionsHTML(Common::OutputStream& os, const std::vector<PropertyPtr>& sections, unsigned int level) {
    // A section's path depends only on its parent: sections of one parent
    // walk it up once.
    const Property* parent = nullptr;
    std::string path;
    for (const PropertyPtr& section : sections) {
        // Nodes without a parent are sent to getHTML, so a null parent is not compared with the
        // initial null and an unset path is not used.
        if (section->parent() == nullptr || !named(section, ReportElement::MetaStructure)) {
            getHTML(os, section, level);
            continue;
        }
        // getHTML is bypassed for the sections below, so its check for spooled markup has to be
        // repeated here.
        if (section->writeSpooled(os, SPOOLED_HTML))
            continue;
        // Only the last parent is remembered. For sections A1, A2, B1 the path is built for A1,
        // reused for A2 and built again for B1; sections grouped by parent gain the most.
        if (section->parent() != parent) {
            parent = section->parent();
            path = pathOf(section);
        }
        writeSectionWithPath(os, section, path, level);
    }
}

// Climbs from node to the root and puts each step in front of the last. For a section in device D
// below the root, path grows from the separator to separator, D, separator, and ends as Top,
// separator, D, separator, ready for the title.
void htmlDevicePath(PropertyPtr node, std::string& path, const char* separator) {
    while (node) {
        if (!node->hasParent()) {
            path = "<a style=\"cursor:hand;cursor:pointer;\" title=\"Scroll to the top of the report\""
                   " onclick=\"ScrollToKDXReportTop();\">[ Top ]</a>" + path;
            return;
        }
        // An empty path marks the starting node, which gets only a separator because the caller
        // writes its title. If path already holds text, the starting node gets a link as well.
        if (path.empty())
            path = separator;
        else
            path = std::string(separator) +
                   "<a style=\"cursor:hand;cursor:pointer;\" title=\"Click to scroll to this device\"" +
                   " onclick=\"ScrollToKDXReportDevice('" + htmlScriptArgument(node->getAttribute(ReportAttribute::Id)) +
                   "');\">" + "[ " + attr(node, ReportAttribute::MarketingName) + " ]</a>" + path;
        node = node->pParent();
    }
}

// An empty value gives "empty" even if a meaning is set. Value "3" with meaning "Failed" gives
// "Failed (3)", and without a meaning just "3".
void assignPropVal(std::string& out, const PropertyPtr& node) {
    const std::string& value = node->attributeText(kValueName);
    if (value.empty()) {
        out = "empty";
        return;
    }
    const std::string& meaning = node->attributeText(kMetaValueName);
    if (meaning.empty()) {
        out = value;
        return;
    }
    out = meaning;
    out += " (";
    out += value;
    out += ')';
}

std::string htmlPropVal(PropertyPtr node) {
    std::string out;
    assignPropVal(out, node);
    return out;
}

// Calls itself for each attached device, so every level of the device tree sits in a table
// indented inside the one above.
void WriteChildDeviceLinks(PropertyPtr device, Common::OutputStream& os) {
    os << "<a style=\"cursor:hand;cursor:pointer;\"" << " onclick=\"ScrollToKDXReportDevice('"
       << htmlScriptArgument(device->getAttribute(ReportAttribute::Id)) << "');\">"
       << attr(device, ReportAttribute::MarketingName) << "</a>";
    bool opened = false;
    for (ChildPosition at = device->beginChild(); at != device->endChild(); ++at) {
        if (!named(*at, ReportElement::Device))
            continue;
        // The table is opened at the first attached device, so a device with none gets its link
        // and no empty table.
        if (!opened)
            os << "<table style=\"margin-left:60px;border-collapse:collapse;\">";
        opened = true;
        os << "<tr>" << "<td style=\"border:none;padding:0px;\">";
        WriteChildDeviceLinks(*at, os);
        os << "</td>" << "</tr>";
    }
    if (opened)
        os << "</table>";
}

} // namespace VEKSDL_PRIVATE
