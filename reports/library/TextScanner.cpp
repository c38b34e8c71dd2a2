/*
 * Reads a text report from front to back, line by line, with one slot for a line that was read too
 * far. The controller, section and pair searches share the same position, so a caller works
 * inwards from a controller to its sections and their pairs. A search that stores a line in the
 * slot leaves it to be returned first by the next read.
 */
#include "reports/library/TextScanner.h"

#include "foundation/Conversion.h"

namespace VEKSDL_PRIVATE {

namespace {

const char* const kControllerMark = ": Identify Controller";
const char* const kRisMarks[] = {": RIS Data Area", ": Dravin Configuration Metadata"};

bool contains(const std::string& line, const char* mark) { return line.find(mark) != std::string::npos; }

// A digit its value; any other character its code minus 0x57 ("a" is 10).
unsigned int nibble(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= '0' && u <= '9' ? u - '0' : u - 0x57u;
}

} // namespace

TextReportScanner::TextReportScanner(Common::shared_ptr<std::vector<unsigned char> > bytes, std::uint32_t length)
    : text(bytes), size(length), position(0), pushedBack() {
    // Never read beyond what the buffer holds.
    if (!text.get())
        size = 0;
    else if (size > text->size())
        size = static_cast<std::uint32_t>(text->size());
}

// Returns blank lines too, and a last line without a newline: "a\r\nb" gives "a", then "b", then
// false.
bool TextReportScanner::ReadLine(std::string& line) {
    line.clear();
    if (position >= size)
        return false;
    const char* begin = reinterpret_cast<const char*>(text->data()) + position;
    std::uint32_t end = position;
    while (end < size && (*text)[end] != '\n')
        ++end;
    line.assign(begin, end - position);
    if (end < size) {
        if (!line.empty() && line[line.size() - 1] == '\r')
            line.erase(line.size() - 1);
        position = end + 1;
    } else {
        position = size;
    }
    return true;
}

bool TextReportScanner::GetNextLine(std::string& line) {
    line.clear();
    if (!pushedBack.empty()) {
        // The swap also empties the slot, because line was cleared above; otherwise the caller's
        // old text would come back on the next call.
        line.swap(pushedBack);
        return true;
    }
    while (ReadLine(line))
        if (!line.empty())
            return true;
    return false;
}

bool TextReportScanner::GetNextController(std::string& name) {
    std::string line;
    while (GetNextLine(line)) {
        const std::string::size_type at = line.rfind(kControllerMark);
        if (at != std::string::npos) {
            name = Common::Trim(line.substr(0, at));
            return true;
        }
    }
    return false;
}

bool TextReportScanner::GetNextRISSection() {
    std::string line;
    while (GetNextLine(line)) {
        for (const char* mark : kRisMarks)
            if (contains(line, mark))
                return true;
        if (contains(line, kControllerMark)) {
            // Handing the heading back lets the next GetNextController find it; otherwise the
            // search for sections would swallow a controller.
            pushedBack = line;
            return false;
        }
    }
    return false;
}

bool TextReportScanner::namesSomething(const std::string& line) {
    return !Common::Trim(line.substr(0, kNameWidth)).empty();
}

bool TextReportScanner::GetNextNameValuePair(std::string& name, std::string& value) {
    std::string line;
    // A line of 40 characters or fewer has no value column and ends the pairs; it is consumed, not
    // pushed back.
    if (!GetNextLine(line) || line.size() <= kNameWidth)
        return false;
    name = Common::Trim(line.substr(0, kNameWidth));
    value = Common::Trim(line.substr(kNameWidth));
    if (name == "Device Number")
        readDeviceList(value);
    else if (name == "RIS Hex Dump")
        readHexDump(line, value);
    return true;
}

void TextReportScanner::readDeviceList(std::string& value) {
    std::string heading;
    if (!GetNextLine(heading))
        return;
    const std::string::size_type status = heading.find("Status");
    // The length test comes first because compare throws when its start lies past the end of the
    // string. Without a matching heading the value stays as it was read.
    if (heading.size() <= 50 || heading.compare(kCellColumn, 6, "Device") != 0 || status == std::string::npos) {
        pushedBack = heading;
        return;
    }
    value.clear();
    std::string row;
    GetNextLine(row);   // the rule under the heading
    while (GetNextLine(row)) {
        if (namesSomething(row)) {
            pushedBack = row;
            return;
        }
        // A row too short to reach the cells gives an empty cell.
        std::string cell;
        // With "Status" at column 60, a cell is the 11 characters from column 49; with it before
        // column 49, the cell runs to the end of the row.
        if (row.size() > kCellColumn)
            cell = Common::Trim(status < kCellColumn ? row.substr(kCellColumn)
                                                     : row.substr(kCellColumn, status - kCellColumn));
        value += value.empty() ? cell : "," + cell;
    }
}

void TextReportScanner::readHexDump(const std::string& first, std::string& value) {
    // The value always ends up 0x28000 bytes long, zero-filled after the last byte read; bytes
    // beyond that are dropped.
    std::string dump(kDumpBytes, '\0');
    std::uint32_t count = 0;
    std::string line = first;
    for (;;) {
        const std::string field = line.substr(kNameWidth);
        // Each byte takes three characters, two digits and a gap: "4a 0f" has 5 characters, so 5 /
        // 3 + 1 gives 2 pairs, 0x4a and 0x0f.
        const std::size_t pairs = field.size() / 3 + 1;
        for (std::size_t k = 0; k < pairs && count < kDumpBytes; ++k) {
            const char high = 3 * k < field.size() ? field[3 * k] : '\0';
            const char low = 3 * k + 1 < field.size() ? field[3 * k + 1] : '\0';
            dump[count++] = static_cast<char>((nibble(high) * 16 + nibble(low)) & 0xFFu);
        }
        if (!GetNextLine(line))
            break;
        // A continuation line has a blank name column; a named or short line ends the dump and is
        // kept for the next read.
        if (line.size() <= kNameWidth || namesSomething(line)) {
            pushedBack = line;
            break;
        }
    }
    value.swap(dump);
}

} // namespace VEKSDL_PRIVATE
