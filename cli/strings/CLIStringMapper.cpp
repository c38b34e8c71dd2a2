/*
 * Turns message keys into console texts and fills numbered placeholders in them. The first mapper
 * built copies the constant rows into the shared table and then indexes it; from then on LoadStr
 * answers from the index, and LoadParmStr builds on LoadStr. The static helpers go through
 * defaultStringMapper, so they need that object to be constructed first. The table must not change
 * once indexed, because the index holds iterators into it.
 */
#include "cli/strings/CLIStringMapper.h"

#include <unordered_map>

#include "cli/strings/ControllerName.h"
#include "cli/strings/DisplayValue.h"
#include "cli/strings/DisplayStringRows.h"
#include "cli/strings/TextConstants.h"

// Definition order is construction order: the table and its index exist
// before the default mapper fills them, and outlive it at exit.
QTMCOMMON::StringTable CLIStringMapper::sm_stringTable;

namespace {

// Each key of sm_stringTable and its row, made once the table is filled,
// so that a lookup does not walk the table's list.
typedef std::unordered_map<std::string, QTMCOMMON::StringTable::const_iterator> StringIndex;
// Defined ahead of defaultStringMapper, whose construction fills it; the other way round the fill
// would reach an unconstructed map.
StringIndex stringIndex;

void indexStringTable() {
    if (!stringIndex.empty())
        return;
    const QTMCOMMON::StringTable& table = CLIStringMapper::sm_stringTable;
    stringIndex.reserve(table.size());
    for (QTMCOMMON::StringTable::const_iterator row = table.begin(); row != table.end(); ++row)
        stringIndex.emplace(row->first, row);
}

} // namespace

Common::shared_ptr<QTMCOMMON::StringMapper> defaultStringMapper(new CLIStringMapper);

namespace VEKSCL_PRIVATE {

void fillStringTable(QTMCOMMON::StringTable& table) {
    if (!table.empty())
        return;
    for (std::size_t i = 0; i < displayStringRowCount; ++i)
        table[std::string(displayStringRows[i].key)] = displayStringRows[i].text;
}

} // namespace VEKSCL_PRIVATE

CLIStringMapper::CLIStringMapper() {
    // The fill must come first: indexing an empty table would leave lookups returning their keys.
    VEKSCL_PRIVATE::fillStringTable(sm_stringTable);
    indexStringTable();
}

CLIStringMapper::~CLIStringMapper() {}

std::string CLIStringMapper::LoadStr(const std::string& key) {
    StringIndex::const_iterator found = stringIndex.find(key);
    // The first second is the stored table iterator, the next one the text of its row.
    return found == stringIndex.end() ? key : found->second->second;
}

std::string CLIStringMapper::LoadParmStr(const std::string& key, const std::string& a0, const std::string& a1,
                                         const std::string& a2, const std::string& a3, const std::string& a4,
                                         const std::string& a5, const std::string& a6, const std::string& a7,
                                         const std::string& a8, const std::string& a9) {
    static const std::string sSTART_PARAM("<");
    static const std::string sEND_PARAM(">");
    const std::string* const args[10] = {&a0, &a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9};

    std::string text = LoadStr(key);
    std::string::size_type pos = text.find(sSTART_PARAM);
    // Traced with "Slot <0>" and a0 "12": pos is 5 and close is 7, so three characters give way to
    // "12" and the search goes on at 7, the end of the text.
    while (pos != std::string::npos) {
        // Steps over a '<' that stays, one without a digit or a closing '>', so that the loop
        // moves on.
        std::string::size_type next = pos + 1;
        // Only the one digit after '<' picks the argument, and the text up to '>' goes with it:
        // "<1:name>" takes a1.
        char index = pos + 1 < text.size() ? text[pos + 1] : '\0';
        if (index >= '0' && index <= '9') {
            std::string::size_type close = text.find(sEND_PARAM, pos);
            if (close != std::string::npos) {
                const std::string& arg = *args[index - '0'];
                text.replace(pos, close - pos + 1, arg);
                next = pos + arg.size();
            }
        }
        pos = text.find(sSTART_PARAM, next);
    }
    return text;
}

QTMCOMMON::StringTable::const_iterator CLIStringMapper::begin(int) {
    const QTMCOMMON::StringTable& table = sm_stringTable;
    return table.begin();
}

QTMCOMMON::StringTable::const_iterator CLIStringMapper::end(int) {
    const QTMCOMMON::StringTable& table = sm_stringTable;
    return table.end();
}

std::string CLIStringMapper::getDisplayName(const std::string& key, const std::string&) {
    return defaultStringMapper->LoadStr(key);
}

std::string CLIStringMapper::getDisplayNameList(const Core::OperationReturn& result, const std::string& name,
                                                std::string separator) {
    typedef Common::list<Core::AttributeValue> ValueList;
    std::string out;
    for (Core::AttributeSource::const_iterator it = result.beginAttribute(); it != result.endAttribute(); ++it) {
        if (it->first != name)
            continue;
        const ValueList* values = it->second.any().get<ValueList>();
        if (values == nullptr)
            continue;
        for (ValueList::const_iterator v = values->begin(); v != values->end();) {
            out += getDisplayName(v->text());
            // The step happens before the test, so the separator falls between elements and not
            // after the last: elements shown as a and b give "a, b" with ", ".
            if (++v != values->end())
                out += separator;
        }
    }
    return out;
}

std::string CLIStringMapper::getDisplayValue(const std::string& name, const std::string& value,
                                             const std::string& deviceType) {
    return QTMCOMMON::GetDisplayValue(name, value, deviceType, defaultStringMapper);
}

std::string CLIStringMapper::ctrlName(Common::shared_ptr<Core::Device> device) {
    return QTMCOMMON::GetControllerName(device, defaultStringMapper);
}
