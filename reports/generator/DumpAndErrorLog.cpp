/*
 * Builds three kinds of report entry from diagnostic nodes: a raw dump with its bytes as bare
 * pairs, a drive error log with its slots ordered by age, and a notice for a section whose
 * diagnostics were not collected. The log and the notice hand their remaining children to
 * ProcessAttribute, which gets the new entry as its target. The log picks up its counters while
 * walking its children, so they must come before the entries they describe.
 */
#include <vector>

#include "foundation/Conversion.h"
#include "reports/presenter/CKDXPresenter.h"
#include "reports/generator/PropertyComposite.h"
#include "reports/generator/ReportGenerator.h"

// Raw byte dumps as bare hexadecimal pairs, and drive error logs oldest
// entry first.

namespace VEKSDL_PRIVATE {

namespace {

typedef CReportGenerator::Composite Composite;
typedef CReportGenerator::Descriptor Descriptor;
typedef Core::AttributeComposite::ChildList::const_iterator ChildIt;

// "0xab 0xcd" as "ab cd"; two bytes or fewer keep their prefixes.
std::string barePairs(const std::string& text) {
    // Nine characters are exactly two prefixed bytes, so only longer text is rewritten.
    if (text.size() <= 9 || text.compare(0, 2, "0x") != 0)
        return text;
    std::string pairs;
    // A byte takes five characters with its prefix and the space after it, so the digits sit at 2,
    // 7, 12 and so on: "0xab 0xcd 0xef" becomes "ab cd ef". Any other spacing would shift the
    // pairs.
    for (std::size_t at = 2; at < text.size(); at += 5)
        pairs += (pairs.empty() ? "" : " ") + text.substr(at, 2);
    return pairs;
}

// The hexadecimal digits after "0x", at most width of them.
unsigned int count(const std::string& value, const std::string& pad, std::size_t width) {
    unsigned int number = 0;
    // The first two characters are dropped without a check. With pad "0000" and width 4, "0x0005"
    // is parsed as "00000005"; a value of two characters or fewer leaves only pad.
    Conversion::xtoi(pad + (value.size() > 2 ? value.substr(2, width) : std::string()), number);
    return number;
}

std::string valueText(const Composite& node) { return CReportGenerator::descriptorText(node, "ATTR_NAME_VALUE"); }

std::string descriptorName(const Composite& node) { return CReportGenerator::descriptorText(node, "ATTR_NAME_NAME"); }

} // namespace

void CReportGenerator::AddRISDump(const Composite& node, PropertyPtr parent) {
    PropertyPtr property(new PropertyComposite(CKDXPresenter::displayName(node->first)));
    const Descriptor& descriptor = CReportGenerator::descriptorOf(node);
    for (Descriptor::const_iterator entry = descriptor.begin(); entry != descriptor.end(); ++entry) {
        std::string shown = CKDXPresenter::displayValue(entry->first, entry->second.any().toString(), node->first);
        // Tested on the raw attribute name, because the display name is only looked up when the
        // attribute is added.
        if (entry->first == "ATTR_NAME_VALUE")
            shown = barePairs(shown);
        property->AddAttribute(CKDXPresenter::displayName(entry->first), shown);
    }
    parent->AddChild(property);
}

void CReportGenerator::AddDriveErrorLog(const Composite& node, PropertyPtr parent) {
    PropertyPtr log = createProperty(node, false);
    unsigned int errorsLogged = 0;
    unsigned int entryCount = 0;
    // The counter children are both read here and passed on to ProcessAttribute below, so they
    // still appear in the log.
    for (ChildIt c = node->beginChild(); c != node->endChild(); ++c) {
        const std::string name = descriptorName(*c);
        if ((*c)->first == "ATTR_NAME_MEMBER" && name == "dwErrorsLogged")
            errorsLogged = count(valueText(*c), "", 8);
        else if (name == "wEntryCount")
            entryCount = count(valueText(*c), "0000", 4);
        if (name == "PhysicalDriveErrorLogEntries") {
            PropertyPtr entries = createProperty(*c, false);
            std::vector<Composite> slots((*c)->beginChild(), (*c)->endChild());
            const std::size_t present = slots.size();
            std::size_t first = 0;
            // Before the log wraps, only the first errorsLogged slots are shown: 2 errors in 5
            // slots show slots 0 and 1.
            std::size_t shown = errorsLogged < present ? errorsLogged : present;
            // A wrapped log starts at its oldest slot; an empty slot count
            // shows the slots in order.
            if (entryCount > 0 && errorsLogged > entryCount) {
                // With 7 errors in 5 slots the start is 7 % 5 = 2, giving the order 2, 3, 4, 0, 1.
                first = errorsLogged % entryCount;
                // When fewer slots are present than entryCount says, a start beyond them becomes
                // present, which the modulo below turns into slot 0. With no slots at all, shown
                // is 0 and the modulo is not reached.
                if (first > present)
                    first = present;
                shown = present;
            }
            for (std::size_t i = 0; i < shown; ++i)
                ProcessAttribute(slots[(first + i) % present], entries);
            log->AddChild(entries);
            continue;
        }
        if ((*c)->first != "ATTR_NAME_INDEX" && (*c)->first != "ATTR_NAME_BIT_POSITION")
            ProcessAttribute(*c, log);
    }
    parent->AddChild(log);
}

void CReportGenerator::AddStructureErrorMessages(const Composite& node) {
    // The section's property only names the section; it is not attached.
    const PropertyPtr section = createProperty(node, false);
    std::string message = "Did not collect diagnostics for section: " + section->getAttribute("id");
    const std::string variation = section->getAttribute("variation");
    if (!variation.empty())
        message += " (" + variation + ")";
    // The children are added beneath the status message, so the details stay with the notice.
    const PropertyPtr entry = AddStatusMessage(m_pCurrentDevice, m_pCurrentProperty, message, "Info");
    for (ChildIt c = node->beginChild(); c != node->endChild(); ++c)
        if ((*c)->first != "ATTR_NAME_INDEX" && (*c)->first != "ATTR_NAME_BIT_POSITION")
            ProcessAttribute(*c, entry);
}

} // namespace VEKSDL_PRIVATE
