/*
 * Renders a property tree as plain text by sending each node, by its element name, through a table
 * of writers. The public functions pick a form, which decides the sections and error tables that
 * appear, and start at writeNode. That function tries a spooled piece first and the table second.
 * The section and device writers call it again for their children, so the walk is recursive.
 * Property lines and structure tables are put together in a buffer and reach the stream in one
 * write.
 */
#include "reports/generator/TextReport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/DebugLogger.h"
#include "reports/generator/HtmlWriter.h"
#include "reports/generator/PropertyNames.h"
#include "reports/generator/TextLayout.h"

namespace VEKSDL_PRIVATE {

namespace {

const char* const kLineEnd = "\r\n";
// The layout functions take a string, so this one is kept to avoid making a new one for each
// value.
const std::string kLineEndText(kLineEnd);
const unsigned int kIndentStep = 3;
// A value that starts here has 160 - 40 = 120 characters before it wraps.
const unsigned int kValueColumn = 40;
const unsigned int kLineWidth = 160;
const char* const kTitleSeparator = " : ";

// The attribute names read for every row, made once.
const std::string kIdName(ReportAttribute::Id);
const std::string kMetaValueName(ReportAttribute::MetaValue);
const std::string kValueName(ReportAttribute::Value);

// What a text form writes of sections and error tables.
struct TextForm {
    // A section turned down here is left out with its whole subtree, since its children are
    // reached only through its writer.
    bool (*writesSection)(const PropertyPtr& section);
    bool writesErrors;
};

bool everySection(const PropertyPtr&) { return true; }

// The choice rests on the id text, so these two strings must match the ids that the tree carries
// exactly.
bool wearSection(const PropertyPtr& section) {
    const std::string id = section->getAttribute(ReportAttribute::Id);
    return id == "SSD Wear Gauge" || id == "Physical Drive Info";
}

const TextForm kFullForm = {everySection, true};
const TextForm kWearForm = {wearSection, false};

std::string padded(const std::string& text, std::size_t width) {
    // The comparison comes first because the sizes are unsigned and a longer text would make the
    // difference wrap. Such a text is returned uncut.
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

// Appends the indentation, id and pad; returns the value column.
unsigned int appendLabel(std::string& line, const PropertyPtr& node, unsigned int level) {
    const std::string& id = node->attributeText(kIdName);
    const unsigned int length = kIndentStep * level + static_cast<unsigned int>(id.size());
    // An id of 13 characters at level 2 has length 6 + 13 = 19 and gets 21 blanks, so the value
    // starts at 40. From a length of 40 on, one blank still parts id and value, and the value
    // column moves right: length 45 gives 46.
    const unsigned int pad = length <= kValueColumn - 1 ? kValueColumn - length : 1;
    line.append(kIndentStep * level, ' ');
    line += id;
    line.append(pad, ' ');
    return length + pad;
}

void writeTitle(Common::OutputStream& os, const std::string& title) {
    os << kLineEnd << title << kLineEnd << kLineEnd;
}

void writeProperty(Common::OutputStream& os, const PropertyPtr& node, unsigned int level) {
    // One buffer for every line and one for every value.
    thread_local std::string line;
    thread_local std::string value;
    // The buffer outlives the call and still holds the line written before.
    line.clear();
    const unsigned int column = appendLabel(line, node, level);
    assignPropVal(value, node);
    // The column from appendLabel is passed on so that wrapped lines start right below the value,
    // also when a long id has pushed it past the usual column.
    appendTextValueLine(line, value, kLineEndText, column, kLineWidth);
    line += kLineEnd;
    os << line;
}

// The length of htmlPropVal of node, without making it.
std::size_t propValSize(const PropertyPtr& node) {
    const std::size_t value = node->attributeText(kValueName).size();
    // The length of "empty", which appendPaddedPropVal writes for a missing value. The two
    // functions must agree in every case, or the table's columns lose their alignment.
    if (value == 0)
        return 5;
    const std::size_t meaning = node->attributeText(kMetaValueName).size();
    // The 3 counts the blank and the two parentheses: meaning "Yes" with value "1" is "Yes (1)", 3
    // + 1 + 3 = 7 characters.
    return meaning == 0 ? value : meaning + value + 3;
}

// Appends htmlPropVal of node, padded with blanks to width.
void appendPaddedPropVal(std::string& out, const PropertyPtr& node, std::size_t width) {
    // The buffer already holds the cells to the left, so the length of this one is measured from
    // here.
    const std::size_t from = out.size();
    const std::string& value = node->attributeText(kValueName);
    if (value.empty()) {
        out += "empty";
    } else {
        const std::string& meaning = node->attributeText(kMetaValueName);
        if (meaning.empty()) {
            out += value;
        } else {
            out += meaning;
            out += " (";
            out += value;
            out += ')';
        }
    }
    const std::size_t length = out.size() - from;
    if (width > length)
        out.append(width - length, ' ');
}

struct Column {
    // Points at the id text of the first cell that had it, without owning it. The tree must stay
    // unchanged while the table is being built.
    const std::string* name;
    std::size_t width;
};

// Goes over the rows twice: the first pass finds the columns and their widths, the second writes
// the cells. The widths must be known before the heading can be written.
void writePropertyStructure(Common::OutputStream& os, const PropertyPtr& node, unsigned int level) {
    // One buffer for every table and one for its value: a table is written whole before the next.
    thread_local std::string table;
    thread_local std::string value;
    table.clear();
    const unsigned int column = appendLabel(table, node, level);
    assignPropVal(value, node);
    // With no value of its own, the structure's heading row goes on the label's line. Otherwise
    // the value takes that line, and the blanks added here bring the heading to the same column on
    // the next one.
    if (value != "empty") {
        appendTextValueLine(table, value, kLineEndText, column, kLineWidth);
        table += kLineEnd;
        table.append(column, ' ');
    }
    if (node->beginChild() == node->endChild()) {
        table += kLineEnd;
        os << table;
        return;
    }
    const std::string& id = kIdName;
    std::vector<Column> columns;
    // Returns the number of columns when the name is new. It holds columns by reference, so it
    // also finds the ones added during the first pass.
    auto indexOf = [&columns](const std::string& name) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (*columns[i].name == name)
                return i;
        return columns.size();
    };
    // Columns stand in the order in which their ids first appear. A column is as wide as the
    // longer of its heading and its widest value: "Slot" with values "1" and "Bay 12" goes from 4
    // to 6.
    for (ChildPosition row = node->beginChild(); row != node->endChild(); ++row)
        for (ChildPosition cell = (*row)->beginChild(); cell != (*row)->endChild(); ++cell) {
            const std::string& name = (*cell)->attributeText(id);
            const std::size_t at = indexOf(name);
            const std::size_t width = propValSize(*cell);
            if (at == columns.size())
                columns.push_back(Column{&name, std::max(name.size(), width)});
            else
                columns[at].width = std::max(columns[at].width, width);
        }
    for (const Column& held : columns) {
        table += *held.name;
        // The width is never below the name's length, so this cannot wrap, and one blank is left
        // between columns.
        table.append(held.width + 1 - held.name->size(), ' ');
    }
    table += kLineEnd;
    table.append(column, ' ');
    for (const Column& held : columns) {
        table.append(held.width, '-');
        table += ' ';
    }
    table += kLineEnd;
    // Holds addresses of the child pointers in the tree, so no PropertyPtr is copied for a cell.
    std::vector<const PropertyPtr*> cells;
    for (ChildPosition row = node->beginChild(); row != node->endChild(); ++row) {
        // The last cell of a column's id in the row is the one shown.
        cells.assign(columns.size(), nullptr);
        // The index needs no check, because the first pass has made a column for each id met here.
        for (ChildPosition cell = (*row)->beginChild(); cell != (*row)->endChild(); ++cell)
            cells[indexOf((*cell)->attributeText(id))] = &*cell;
        table.append(column, ' ');
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (cells[i] != nullptr)
                appendPaddedPropVal(table, *cells[i], columns[i].width + 1);
            else
                table.append(columns[i].width + 1, ' ');
        }
        table += kLineEnd;
    }
    table += kLineEnd;
    os << table;
}

void writeErrors(Common::OutputStream& os, const PropertyPtr& node) {
    if (node->beginChild() == node->endChild())
        return;
    // The path is not empty when devicePath gets it, so only marketing names are put in front and
    // the node's own id does not appear: "Drive 1 : Device Error Report".
    std::string title = "Device Error Report";
    devicePath(node, title, kTitleSeparator);
    writeTitle(os, title);
    // The lengths of the headings "Device", "Severity" and "Error", so a column is never narrower
    // than its title.
    std::size_t widths[3] = {6, 8, 5};
    const char* const fields[3] = {ReportAttribute::MarketingName, ReportAttribute::Severity,
                                   ReportAttribute::Message};
    for (ChildPosition at = node->beginChild(); at != node->endChild(); ++at)
        for (int i = 0; i < 3; ++i)
            widths[i] = std::max(widths[i], (*at)->getAttribute(fields[i]).size());
    // The extra 1 here stands for the blank that the rows below write separately, so both come out
    // at the same positions.
    os << padded("Device", widths[0] + 1) << padded("Severity", widths[1] + 1) << padded("Error", widths[2] + 1)
       << kLineEnd;
    for (std::size_t width : widths)
        os << std::string(width, '-') << " ";
    os << kLineEnd;
    for (ChildPosition at = node->beginChild(); at != node->endChild(); ++at)
        os << padded((*at)->getAttribute(fields[0]), widths[0]) << " "
           << padded((*at)->getAttribute(fields[1]), widths[1]) << " " << (*at)->getAttribute(fields[2])
           << kLineEnd;
    os << kLineEnd;
}

// Declared ahead because the section and device writers call it, while its own table needs them
// defined first.
void writeNode(Common::OutputStream& os, const PropertyPtr& node, unsigned int level, const TextForm& form);

// Takes a finished title so that getSectionsTextReport can put it together from names it has
// already looked up. The title itself is not indented; the level only counts for the children.
void writeSectionTitled(Common::OutputStream& os, const PropertyPtr& node, const std::string& title,
                        unsigned int level, const TextForm& form) {
    writeTitle(os, title);
    for (ChildPosition at = node->beginChild(); at != node->endChild(); ++at)
        writeNode(os, *at, level + 1, form);
}

void writeSection(Common::OutputStream& os, const PropertyPtr& node, unsigned int level, const TextForm& form) {
    std::string title;
    devicePath(node, title, kTitleSeparator);
    writeSectionTitled(os, node, title, level, form);
}

void writeErrorTable(Common::OutputStream& os, const PropertyPtr& node, unsigned int, const TextForm&) {
    writeErrors(os, node);
}

void writePropertyLine(Common::OutputStream& os, const PropertyPtr& node, unsigned int level, const TextForm&) {
    writeProperty(os, node, level);
}

void writeStructureTable(Common::OutputStream& os, const PropertyPtr& node, unsigned int level, const TextForm&) {
    writePropertyStructure(os, node, level);
}

// A device writes no line of its own and its children stay at the same level. Its name shows up in
// the titles below it, where devicePath collects it.
void writeDevice(Common::OutputStream& os, const PropertyPtr& node, unsigned int level, const TextForm& form) {
    for (ChildPosition at = node->beginChild(); at != node->endChild(); ++at)
        writeNode(os, *at, level, form);
}

bool sectionWritten(const PropertyPtr& node, const TextForm& form) { return form.writesSection(node); }
bool errorsWritten(const PropertyPtr&, const TextForm& form) { return form.writesErrors; }
bool always(const PropertyPtr&, const TextForm&) { return true; }

struct NodeWriter {
    // Held as a text: a node's name is compared by length first.
    std::string element;
    // Asked only once the element name has matched.
    bool (*applies)(const PropertyPtr& node, const TextForm& form);
    void (*write)(Common::OutputStream&, const PropertyPtr&, unsigned int, const TextForm&);
};

// Tried in order; the first row that matches writes the node.
const NodeWriter kNodeWriters[] = {
    {ReportElement::MetaStructure, sectionWritten, writeSection},
    {ReportElement::Errors, errorsWritten, writeErrorTable},
    {ReportElement::MetaProperty, always, writePropertyLine},
    {ReportElement::MetaPropertyStructure, always, writeStructureTable},
    {ReportElement::Device, always, writeDevice},
};

void writeNode(Common::OutputStream& os, const PropertyPtr& node, unsigned int level, const TextForm& form) {
    // A spooled piece stands for the whole node, so neither the table nor the children are looked
    // at after it.
    if (node->writeSpooled(os, SPOOLED_TEXT))
        return;
    for (const NodeWriter& writer : kNodeWriters)
        if (node->name() == writer.element && writer.applies(node, form)) {
            writer.write(os, node, level, form);
            return;
        }
    // A section or error table that the form leaves out ends up here as well, since no other row
    // matches its name. It is logged and writes nothing.
    Common::DebugLogger::LogCommand("Plain text generator property name undefined: %s", node->name().c_str());
}

} // namespace

void getTextReport(Common::OutputStream& os, PropertyPtr node, unsigned int level) {
    writeNode(os, node, level, kFullForm);
}

void getSectionsTextReport(Common::OutputStream& os, const std::vector<PropertyPtr>& sections, unsigned int level) {
    // The names in front of a section's title depend only on its parent:
    // sections of one parent walk it up once.
    const Property* parent = nullptr;
    std::string names;
    for (const PropertyPtr& section : sections) {
        std::string title;
        // These nodes take the ordinary way. One without a parent has no names to share, and with
        // an empty title devicePath would start the path with the parent's title, which the cut
        // below does not expect. The title is set in the last test, so it is filled whenever the
        // loop goes on.
        if (section->parent() == nullptr || section->name() != ReportElement::MetaStructure ||
            (title = sectionTitle(section)).empty()) {
            writeNode(os, section, level, kFullForm);
            continue;
        }
        // writeNode is passed by from here on, so its check for a spooled piece has to be made
        // here too.
        if (section->writeSpooled(os, SPOOLED_TEXT))
            continue;
        // Only the last parent is remembered, so sections should come grouped: parents A, A, B, A
        // cost three walks. The parent is not null here, so the first section always does one.
        if (section->parent() != parent) {
            parent = section->parent();
            names.clear();
            devicePath(section, names, kTitleSeparator);
            // The path ends in this section's own title, and cutting that off leaves the shared
            // front. "Drive 1 : SSD Wear Gauge" has 24 characters and loses 14, which leaves
            // "Drive 1 : " for the next section as well.
            names.resize(names.size() - title.size());
        }
        title.insert(0, names);
        // Skipping the form's section test changes nothing, because the full form accepts every
        // section.
        writeSectionTitled(os, section, title, level, kFullForm);
    }
}

void getSSDTextReport(Common::OutputStream& os, PropertyPtr node, unsigned int level) {
    // The form is handed down with the recursion, so the choice of sections also holds for devices
    // nested below node.
    writeNode(os, node, level, kWearForm);
}

} // namespace VEKSDL_PRIVATE
