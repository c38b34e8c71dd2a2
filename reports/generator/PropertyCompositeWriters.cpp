/*
 * Writes a report tree as HTML, plain text, XML or JSON. getTextContent looks up the report kind
 * and output type in a table and runs the writer found there. The HTML and text summaries go over
 * the root's children more than once, keeping plain properties apart from controllers and
 * collecting error messages for a block after the controller list. getXML comes back to
 * getTextContent for each child, whereas the JSON script descends from the root to its devices,
 * their sections and their nested devices. Whoever writes a JSON list also writes its commas.
 */
#include "reports/generator/PropertyComposite.h"

// The report forms written from the tree: the dispatcher with the HTML and
// text summaries, the XML form and the JSON pieces of the wear-gauge script.

#include <string>

#include "reports/generator/HtmlWriter.h"
#include "reports/generator/PropertyNames.h"
#include "reports/generator/ReportEscaping.h"
#include "reports/generator/TextReport.h"

namespace VEKSDL_PRIVATE {

namespace {

const char* const NL = "\r\n";
// The tag is left open on purpose: the caller appends the onclick attribute and the closing
// bracket, hence the blank at the end.
const char* const kLink = "<a style=\"cursor:hand;cursor:pointer;\" title=\"Click to scroll to this device\" ";
const char* const kSpacerRow = "<tr><td colspan=\"2\" height=\"15px;\"></td></tr>";
const char* const kControllersCaption = "<tr class=\"captionRow\"><th colspan=\"2\">Top-Level Controller(s)</th></tr>";

// Three blanks per level, so level 2 gives six.
std::string indent(unsigned int level) { return std::string(3 * level, ' '); }

// The summaries split the root's children by this test alone: a non-empty marketing name makes a
// child a controller, whatever its element name.
bool isController(const PropertyPtr& child) { return !child->getAttribute(ReportAttribute::MarketingName).empty(); }

std::string html(const PropertyPtr& node, const char* name) { return htmlText(node->getAttribute(name)); }
// For a script argument the HTML entities alone are not enough, as the browser decodes them before
// the script runs.
std::string scriptArgument(const PropertyPtr& node) { return htmlScriptArgument(node->getAttribute(ReportAttribute::Id)); }

const char* controllerIcon(const PropertyPtr& controller) {
    // The device type is tested first, so isEmbedded counts only for an ArrayController, and only
    // the exact text "True" selects the embedded icon.
    if (controller->getAttribute(ReportAttribute::DeviceType) != "ArrayController")
        return "images/zjmdevice20.png";
    return controller->getAttribute(ReportAttribute::IsEmbedded) == "True" ? "images/embedctrl20.png"
                                                                          : "images/ctrl20.png";
}

// The HTML rows of the controller's messages, appended to errors.
void appendHtmlErrors(std::string& errors, const PropertyPtr& controller) {
    // Two forms of one name: the escaped one is printed, the raw one is compared with the
    // message's raw attribute. An escaped "A/B" would not equal the same name in the message.
    const std::string name = html(controller, ReportAttribute::MarketingName);
    const std::string rawName = controller->getAttribute(ReportAttribute::MarketingName);
    for (ChildPosition group = controller->beginChild(); group != controller->endChild(); ++group) {
        if ((*group)->name() != ReportElement::Errors)
            continue;
        // The string is shared by the calls for all controllers, so the caption goes in once, with
        // the first Errors group met.
        if (errors.empty())
            errors = "<tr class=\"captionRow\"><th colspan=\"2\">Consolidated Error Report</th></tr>";
        for (ChildPosition at = (*group)->beginChild(); at != (*group)->endChild(); ++at) {
            const PropertyPtr& message = *at;
            errors += "<tr><td nowrap>";
            // A message that bears the controller's own name concerns the controller itself, so
            // the extra link to the controller is left out and one link remains.
            if (message->getAttribute(ReportAttribute::MarketingName) != rawName)
                errors += std::string(kLink) + "onclick=\"ScrollToKDXReportDevice('" + scriptArgument(controller) +
                          "');\">" + name + "</a> : ";
            errors += std::string(kLink) + "onclick=\"ScrollToKDXReportDevice('" + scriptArgument(message) + "');\">" +
                      html(message, ReportAttribute::MarketingName) + "</a></td><td>" +
                      htmlSeverityLabel(message->getAttribute(ReportAttribute::Severity)) +
                      html(message, ReportAttribute::Message) + "</td></tr>";
        }
    }
}

// The text lines of the controller's messages, appended to errors.
void appendTextErrors(std::string& errors, const PropertyPtr& controller) {
    // Plain text takes the name unescaped, so one copy serves both the output and the comparison
    // below.
    const std::string name = controller->getAttribute(ReportAttribute::MarketingName);
    for (ChildPosition group = controller->beginChild(); group != controller->endChild(); ++group) {
        if ((*group)->name() != ReportElement::Errors)
            continue;
        if (errors.empty())
            errors = std::string("Consolidated Error Report:") + NL;
        for (ChildPosition at = (*group)->beginChild(); at != (*group)->endChild(); ++at) {
            const PropertyPtr& message = *at;
            const std::string device = message->getAttribute(ReportAttribute::MarketingName);
            // The labels are padded on the left so that their colons line up; keep that width when
            // adding a label.
            errors += "   Controller: " + name + NL;
            if (device != name)
                errors += "       Device: " + device + NL;
            errors += "     Severity: " + message->getAttribute(ReportAttribute::Severity) + NL;
            errors += "      Message: " + message->getAttribute(ReportAttribute::Message) + NL;
        }
    }
}

// Works in three passes: the first writes the plain properties and counts controllers, the second
// lists the controllers and gathers their messages, the third writes the details of each
// controller below the closed table. A root without children produces no output, not even an empty
// table.
void writeHtmlSummary(Common::OutputStream& os, const PropertyComposite& root) {
    if (root.beginChild() == root.endChild())
        return;
    os << "<table id=\"KDXReportTop\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\" "
          "class=\"dataTable\">"
       << "<caption>Diagnostic Report Information</caption>";
    unsigned int controllers = 0;
    for (ChildPosition at = root.beginChild(); at != root.endChild(); ++at) {
        if (isController(*at)) {
            ++controllers;
            continue;
        }
        os << "<tr>" << "<td width=\"20%\">" << html(*at, ReportAttribute::Id) << "</td>" << "<td width=\"80%\">"
           << html(*at, ReportAttribute::Value) << "</td>" << "</tr>";
    }
    os << kSpacerRow << kControllersCaption;
    if (controllers == 0) {
        os << "<tr>" << "<td colspan=\"2\">No supported controllers were detected" << "</td></tr>";
    } else {
        std::string errors;
        unsigned int icon = 0;
        for (ChildPosition at = root.beginChild(); at != root.endChild(); ++at) {
            if (!isController(*at))
                continue;
            // The script call and the span must carry the same id, so it is built once per
            // controller: controllerIcon0, controllerIcon1 and so on. Only controllers advance the
            // number.
            const std::string iconId = "controllerIcon" + std::to_string(icon++);
            os << "<tr>" << "<td colspan=\"2\">&#160;" << "<script language=\"javascript\">AddFilterToIcon(\""
               << iconId << "\", \"" << controllerIcon(*at) << "\", 20, 20);</script><span id=\"" << iconId
               << "\"></span>&#160;&#160;"
               << "<a style=\"cursor:hand;cursor:pointer;\" onclick=\"ScrollToKDXReportDevice('" << scriptArgument(*at)
               << "');\">" << html(*at, ReportAttribute::MarketingName) << "</a>" << "</td>" << "</tr>";
            // Messages are held back here because their rows belong below the last controller, not
            // between two of them.
            appendHtmlErrors(errors, *at);
        }
        os << kSpacerRow;
        if (!errors.empty())
            os << errors << kSpacerRow;
    }
    os << "</table>";
    for (ChildPosition at = root.beginChild(); at != root.endChild(); ++at)
        if (isController(*at))
            getHTML(os, *at, 0);
}

// The signature shared by the two text body writers, which lets one summary function serve both
// text forms.
typedef void (*TextBody)(Common::OutputStream&, PropertyPtr, unsigned int);

// The order is plain properties, the list of controllers, the gathered messages, then one titled
// report per controller. With gatherErrors false the errors string stays empty and its block drops
// out.
void writeTextSummary(Common::OutputStream& os, const PropertyComposite& root, TextBody body, bool gatherErrors) {
    for (ChildPosition at = root.beginChild(); at != root.endChild(); ++at)
        if (!isController(*at))
            body(os, *at, 0);
    // Testing this after the loop is harmless: without children the loop has written nothing
    // either.
    if (root.beginChild() == root.endChild())
        return;
    os << NL << "Device Summary:" << NL;
    std::string errors;
    unsigned int controllers = 0;
    for (ChildPosition at = root.beginChild(); at != root.endChild(); ++at) {
        if (!isController(*at))
            continue;
        os << "   " << (*at)->getAttribute(ReportAttribute::MarketingName) << NL;
        if (gatherErrors)
            appendTextErrors(errors, *at);
        ++controllers;
    }
    if (controllers == 0)
        os << NL << "No supported controllers were detected." << NL;
    else if (!errors.empty())
        os << NL << errors;
    os << NL;
    for (ChildPosition at = root.beginChild(); at != root.endChild(); ++at) {
        if (!isController(*at))
            continue;
        const std::string title = "Report for " + (*at)->getAttribute(ReportAttribute::MarketingName);
        // One dash per byte of the title: "Report for X" has 12, so 12 dashes follow.
        os << title << NL << std::string(title.size(), '-') << NL;
        body(os, *at, 0);
        os << NL;
    }
}

// The members of a JSON object, one per attribute, at depth level.
void writeJsonMembers(Common::OutputStream& os, const AttributeMap& attributes, unsigned int level) {
    // The separator goes in front of each member but the first, because JSON allows no comma after
    // the last one. No line break follows the last member; the caller adds it.
    bool first = true;
    for (AttributeMap::const_iterator at = attributes.begin(); at != attributes.end(); ++at) {
        if (!first)
            os << "," << NL;
        first = false;
        os << indent(level) << "\"" << jsonText(at->first) << "\" : \"" << jsonText(at->second) << "\"";
    }
}

// Pairs the id a section has in the tree with the key it gets in the JSON output.
struct WearSection {
    const char* id;
    const char* key;
};

const WearSection kWearSections[] = {
    {"SSD Wear Gauge", "SSDWearGauge"},
    {"Physical Drive Status", "PhysicalDriveStatus"},
    {"Physical Drive Info", "PhysicalDriveInfo"},
    {"Identify Controller", "IdentifyController"},
};

// The id must match exactly; nullptr tells getDeviceContent to leave the section out.
const char* wearSectionKey(const std::string& id) {
    for (const WearSection& section : kWearSections)
        if (id == section.id)
            return section.key;
    return nullptr;
}

// A section as an array member; comma tells whether a member stands before it.
void writeSectionMember(Common::OutputStream& os, const Property& section, int layout, unsigned int level,
                        const std::string& key, bool comma) {
    // Only layout 6 spreads the key and brackets over indented lines. In other layouts they run on
    // without breaks, though the meta properties inside still bring their own line breaks and
    // indentation.
    const bool indented = layout == 6;
    const std::string A = indented ? indent(level) : std::string();
    const std::string B = indented ? NL : "";
    if (comma)
        os << ",";
    os << B << A;
    section.getOpenListContent(os, key);
    os << B << A << "[" << B;
    bool first = true;
    for (ChildPosition at = section.beginChild(); at != section.endChild(); ++at) {
        // Other kinds of children are skipped, so the comma must depend on whether something was
        // written, not on the child's position.
        if ((*at)->name() != ReportElement::MetaProperty)
            continue;
        if (!first)
            os << ", " << B;
        first = false;
        (*at)->getMetaPropertyContent(os, level + 1);
    }
    os << B << A << "]";
}

} // namespace

namespace {

// The flag and the type together form the lookup key. The lambdas capture nothing, which is what
// lets them convert to a plain function pointer.
struct FormAction {
    bool ssdReport;
    VEKSDL::EDiagOutputType type;
    void (*write)(Common::OutputStream& os, const PropertyComposite& root, unsigned int level);
};

// Forms not listed write nothing.
const FormAction kFormActions[] = {
    {false, VEKSDL::DIAG_OUTPUT_HTML,
     [](Common::OutputStream& os, const PropertyComposite& root, unsigned int) { writeHtmlSummary(os, root); }},
    {false, VEKSDL::DIAG_OUTPUT_XML,
     [](Common::OutputStream& os, const PropertyComposite& root, unsigned int level) {
         // These arguments repeat the row's own key: getXML passes them to each child's
         // getTextContent, which finds this row again and so recurses one level deeper.
         root.getXML(os, VEKSDL::DIAG_OUTPUT_XML, false, level);
     }},
    {false, VEKSDL::DIAG_OUTPUT_TEXT,
     [](Common::OutputStream& os, const PropertyComposite& root, unsigned int) {
         writeTextSummary(os, root, getTextReport, true);
     }},
    {true, VEKSDL::DIAG_OUTPUT_JSON,
     [](Common::OutputStream& os, const PropertyComposite& root, unsigned int level) {
         // Here the caller's level does not indent. It becomes the layout, so a level of 6 selects
         // the indented form of the sections, while the script itself starts at indentation 0.
         root.getSSDWearGaugeReport(os, static_cast<int>(level), 0);
     }},
    {true, VEKSDL::DIAG_OUTPUT_TEXT,
     [](Common::OutputStream& os, const PropertyComposite& root, unsigned int) {
         writeTextSummary(os, root, getSSDTextReport, false);
     }},
};

} // namespace

void PropertyComposite::getTextContent(Common::OutputStream& os, VEKSDL::EDiagOutputType type, bool ssdReport,
                                       unsigned int level) const {
    // No two rows share a key, so their order does not matter and the first match is the only one.
    for (const FormAction& action : kFormActions)
        if (action.ssdReport == ssdReport && action.type == type) {
            action.write(os, *this, level);
            return;
        }
}

void PropertyComposite::getXML(Common::OutputStream& os, VEKSDL::EDiagOutputType type, bool ssdReport,
                               unsigned int level) const {
    // Built once, so that the comparison does not create a string for each node.
    static const std::string SectionName(ReportElement::MetaStructure);
    const bool section = m_name == SectionName;
    // Each tag goes out in one write; one buffer serves every tag, as a tag
    // is written before the children are.
    thread_local std::string tag;
    // Starting with assign drops what an earlier tag left in the buffer. Being thread_local, it is
    // not shared by reports written on different threads.
    tag.assign(3 * level, ' ');
    tag += '<';
    appendXmlName(tag, m_name);
    for (AttributeMap::const_iterator at = m_attributes.begin(); at != m_attributes.end(); ++at) {
        // A section's variation is not an attribute of its own in XML; it is folded into the id
        // below.
        if (section && at->first == ReportAttribute::Variation)
            continue;
        tag += ' ';
        appendXmlName(tag, at->first);
        tag += "=\"";
        appendXmlAttributeText(tag, at->second);
        // For a section with id "Info" and variation "2" this yields id="Info (2)"; an empty
        // variation adds no brackets.
        if (section && at->first == ReportAttribute::Id) {
            const AttributeMap::const_iterator variation = m_attributes.find(ReportAttribute::Variation);
            if (variation != m_attributes.end() && !variation->second.empty()) {
                tag += " (";
                appendXmlAttributeText(tag, variation->second);
                tag += ')';
            }
        }
        tag += '"';
    }
    if (m_children.empty()) {
        tag += "/>";
        tag += NL;
        os << tag;
        return;
    }
    tag += '>';
    tag += NL;
    os << tag;
    for (const PropertyPtr& child : m_children)
        child->getTextContent(os, type, ssdReport, level + 1);
    // The children have used the buffer since the opening tag, so the closing tag is built from
    // scratch, with the same indentation.
    tag.assign(3 * level, ' ');
    tag += "</";
    appendXmlName(tag, m_name);
    tag += '>';
    tag += NL;
    os << tag;
}

// Stops after the colon; the caller writes the bracket, since its placement depends on the layout.
void PropertyComposite::getOpenListContent(Common::OutputStream& os, const std::string& key) const {
    os << "\"" << jsonText(key) << "\" : ";
}

// Ends right after the brace, so the caller can follow with a comma or a line break.
void PropertyComposite::getMetaPropertyContent(Common::OutputStream& os, unsigned int level) const {
    os << indent(level) << "{" << NL;
    writeJsonMembers(os, m_attributes, level + 1);
    os << NL << indent(level) << "}";
}

// Puts a comma first in every case, so it may be called only where another member already stands
// in front.
void PropertyComposite::getMetaStructureContent(Common::OutputStream& os, int layout, unsigned int level,
                                                const std::string& key) const {
    writeSectionMember(os, *this, layout, level, key, true);
}

void PropertyComposite::getDeviceContent(Common::OutputStream& os, int layout, unsigned int level) const {
    os << indent(level) << "{" << NL;
    writeJsonMembers(os, m_attributes, level + 1);
    // Tells whether the next key needs a comma before it: from the start if the device has
    // attributes, otherwise once a section or the device list has been written.
    bool member = !m_attributes.empty();
    unsigned int sectionLevel = level + 1;
    bool listOpen = false;
    for (ChildPosition at = beginChild(); at != endChild(); ++at) {
        const PropertyPtr& child = *at;
        if (child->name() == ReportElement::Device) {
            // The list opens with the first nested device, so a device without any gets no
            // DeviceList key. Later devices only add a comma.
            if (!listOpen) {
                sectionLevel = level + 2;
                if (member)
                    os << "," << NL;
                os << indent(level + 1);
                getOpenListContent(os, "DeviceList");
                os << NL << indent(level + 1) << "[" << NL;
                listOpen = true;
                member = true;
            } else {
                os << "," << NL;
            }
            child->getDeviceContent(os, layout, sectionLevel);
        } else if (child->name() == ReportElement::MetaStructure) {
            const char* key = wearSectionKey(child->getAttribute(ReportAttribute::Id));
            // Leaving member unchanged here keeps a skipped section from causing a stray comma.
            if (key == nullptr)
                continue;
            writeSectionMember(os, *child, layout, sectionLevel, key, member);
            member = true;
        }
    }
    if (listOpen)
        os << NL << indent(level + 1) << "]";
    os << NL << indent(level) << "}";
}

// Relies on the order of the root's children: meta properties first, devices directly after them.
// One iterator runs through both loops, and each loop stops at the first child of another kind, so
// whatever follows the devices is not written.
void PropertyComposite::getSSDWearGaugeReport(Common::OutputStream& os, int layout, unsigned int level) const {
    os << indent(level) << "var SSDWearGaugeReportJSON = { " << NL;
    os << indent(level + 1) << "\"" << "SSDWearGaugeReport" << "\" : " << NL << indent(level + 1) << "{" << NL;
    // A root without children gives an empty report object, with neither list in it.
    if (beginChild() != endChild()) {
        ChildPosition at = beginChild();
        os << indent(level + 2);
        getOpenListContent(os, "MetaPropertyList");
        os << NL << indent(level + 2) << "[" << NL;
        for (bool first = true; at != endChild() && (*at)->name() == ReportElement::MetaProperty; ++at, first = false) {
            if (!first)
                os << ", " << NL;
            (*at)->getMetaPropertyContent(os, level + 3);
        }
        // Both lists are written even if one has no entries, so this comma can be fixed.
        os << NL << indent(level + 2) << "]," << NL;
        os << indent(level + 2);
        getOpenListContent(os, "DeviceList");
        os << NL << indent(level + 2) << "[" << NL;
        for (bool first = true; at != endChild() && (*at)->name() == ReportElement::Device; ++at, first = false) {
            if (!first)
                os << ", " << NL;
            (*at)->getDeviceContent(os, layout, level + 3);
        }
        os << NL << indent(level + 2) << "]" << NL;
    }
    os << indent(level + 1) << "}" << NL << indent(level) << "}";
}

} // namespace VEKSDL_PRIVATE
