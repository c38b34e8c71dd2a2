#include "reports/presenter/CKDXPresenter.h"

#include <cctype>
#include <unordered_map>

// The presenter's two vocabularies: report names of model names, and
// display texts of (attribute, value) pairs; both filled on first use.

namespace VEKSDL_PRIVATE {

namespace {

// Hashed: the vocabularies are only looked up, never walked in order.
typedef std::unordered_map<std::string, std::string> StringMap;

struct NameRow {
    const char* name;
    const char* display;
};

const NameRow DisplayNames[] = {
    {"ATTR_NAME_ACCESS_ID", "accessID"},
    {"ATTR_NAME_BOX", "boxNumber"},
    {"ATTR_NAME_CONTROLLER_SERIAL_NUMBER", "serialNumber"},
    {"ATTR_NAME_DEVICE_NUMBER", "deviceNumber"},
    {"ATTR_NAME_DIAGNOSTIC_DATA", "Device"},
    {"ATTR_NAME_ERROR", "MetaProperty"},
    {"ATTR_NAME_MEMBER", "MetaProperty"},
    {"ATTR_NAME_MEMBER_STRUCTURE", "MetaPropertyStructure"},
    {"ATTR_NAME_MEMBER_STRUCTURE_INSTANCE", "MetaStructure"},
    {"ATTR_NAME_NAME", "id"},
    {"ATTR_NAME_PORT", "port"},
    {"ATTR_NAME_SIZE", "size"},
    {"ATTR_NAME_STATUS", "statusLevel"},
    {"ATTR_NAME_STRUCTURE", "MetaStructure"},
    {"ATTR_NAME_SUBSYSTEM_ID", "subSystemID"},
    {"ATTR_NAME_TYPE", "type"},
    {"ATTR_NAME_VALUE", "value"},
    {"ATTR_NAME_VARIATION", "variation"},
    {"ATTR_NAME_WWN_PORT", "wwnPort"},
};

struct ValueRow {
    const char* attribute;
    const char* value;
    const char* display;
};

const ValueRow DisplayValues[] = {
#define VEK_DISPLAY_VALUE(attribute, value, text) {attribute, value, text},
#include "reports/presenter/DisplayValues.def"
#undef VEK_DISPLAY_VALUE
};

StringMap& names() {
    static StringMap map;
    return map;
}

StringMap& values() {
    static StringMap map;
    return map;
}

void fillOnFirstUse() {
    if (!values().empty())
        return;
    CKDXPresenter::InitializeStringMaps();
}

// Bound of the texts kept per name.
const std::size_t kKeptNames = 8192;

bool startsHex(const std::string& text) { return text.size() > 2 && text[0] == '0' && text[1] == 'x'; }

// As std::tolower in the C locale, which the program keeps for characters.
std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A dump of equal zero elements as its count; "" when the text is no such dump.
std::string zeroRun(const std::string& text) {
    if (text.size() < 41)
        return "";
    const std::size_t p = text.find("0x", 2);
    // Elements need room for "0x" and a separator: at 2 their digits would
    // have a negative length.
    if (p == std::string::npos || p < 3)
        return "";
    const std::string first = text.substr(2, p - 3);
    if (first.find_first_not_of('0') != std::string::npos)
        return "";
    unsigned long count = 1;
    for (std::size_t at = p + 2; at < text.size(); at += p, ++count)
        if (text.compare(at, p - 3, first) != 0)
            return "";
    return "All Zeroes (" + std::to_string(count) + " x [0x" + first + "])";
}

// Whether some key of the value vocabulary starts with the attribute name:
// for no other name can a joined key be found. Kept per name.
bool mayHaveValueText(const std::string& attributeName) {
    thread_local std::unordered_map<std::string, bool> known;
    const std::unordered_map<std::string, bool>::const_iterator found = known.find(attributeName);
    if (found != known.end())
        return found->second;
    bool prefix = false;
    for (StringMap::const_iterator entry = values().begin(); entry != values().end() && !prefix; ++entry)
        prefix = entry->first.compare(0, attributeName.size(), attributeName) == 0;
    if (known.size() < kKeptNames)
        known.emplace(attributeName, prefix);
    return prefix;
}

// The text of a value that has none in the vocabulary.
std::string plainValueText(const std::string& attributeName, const std::string& value,
                           const std::string& holderName) {
    if (attributeName == "ATTR_NAME_NAME") {
        if (holderName == "ATTR_NAME_STRUCTURE" && value.size() > 1)
            return CKDXPresenter::sentCase(value, " ");
        std::size_t upper = 0;
        while (upper < value.size() && !std::isupper(static_cast<unsigned char>(value[upper])))
            ++upper;
        return upper < value.size() ? CKDXPresenter::wordBreaker(value.substr(upper))
                                    : CKDXPresenter::sentCase(value, " ");
    }
    if (startsHex(value)) {
        const std::string zeros = zeroRun(value);
        return zeros.empty() ? lowered(value) : zeros;
    }
    for (std::size_t i = 0; i < value.size(); ++i)
        if (isNonASCIIChar(value[i]))
            return value.substr(0, i);
    return value;
}

std::string valueText(const std::string& attributeName, const std::string& value, const std::string& holderName) {
    if (mayHaveValueText(attributeName)) {
        // The key's storage is kept from call to call.
        thread_local std::string key;
        key.assign(attributeName).append(value);
        StringMap::const_iterator found = values().find(key);
        if (found != values().end())
            return found->second;
    }
    return plainValueText(attributeName, value, holderName);
}

typedef std::unordered_map<std::string, CKDXPresenter::MemberName> NameTexts;

// displayValue of a member name, with the name's meaning: every drive
// repeats the same names, so both are kept, those under a structure apart
// from the rest.
const CKDXPresenter::MemberName& memberNameText(const std::string& value, const std::string& holderName) {
    static const std::string NameAttribute("ATTR_NAME_NAME");
    static const std::string StructureHolder("ATTR_NAME_STRUCTURE");
    thread_local NameTexts kept[2];
    thread_local CKDXPresenter::MemberName unkept;
    NameTexts& texts = kept[holderName == StructureHolder ? 1 : 0];
    const NameTexts::const_iterator known = texts.find(value);
    if (known != texts.end())
        return known->second;
    CKDXPresenter::MemberName made{valueText(NameAttribute, value, holderName), CKDXPresenter::MemberMeaning(value)};
    if (texts.size() < kKeptNames)
        return texts.emplace(value, std::move(made)).first->second;
    unkept = std::move(made);
    return unkept;
}

} // namespace

void CKDXPresenter::InitializeStringMaps() {
    for (const NameRow& row : DisplayNames)
        names()[row.name] = row.display;
    for (const ValueRow& row : DisplayValues)
        values()[std::string(row.attribute) + row.value] = row.display;
}

std::size_t CKDXPresenter::displayNameCount() {
    fillOnFirstUse();
    return names().size();
}

std::size_t CKDXPresenter::displayValueCount() {
    fillOnFirstUse();
    return values().size();
}

std::string CKDXPresenter::displayName(const std::string& name) {
    fillOnFirstUse();
    StringMap::const_iterator found = names().find(name);
    return found == names().end() ? name : found->second;
}

std::string CKDXPresenter::displayValue(const std::string& attributeName, const std::string& value,
                                        const std::string& holderName) {
    fillOnFirstUse();
    if (attributeName == "ATTR_NAME_NAME")
        return memberNameText(value, holderName).text;
    return valueText(attributeName, value, holderName);
}

const CKDXPresenter::MemberName& CKDXPresenter::memberName(const std::string& name, const std::string& holderName) {
    fillOnFirstUse();
    return memberNameText(name, holderName);
}

CKDXPresenter::AttributeTexts::AttributeTexts(const std::string& attributeName)
    : m_attribute(attributeName), m_shownName(displayName(attributeName)),
      m_isMemberName(attributeName == "ATTR_NAME_NAME"), m_valueTexts() {
    fillOnFirstUse();
    // The joined keys this name heads, by the rest of the key.
    for (StringMap::const_iterator entry = values().begin(); entry != values().end(); ++entry)
        if (entry->first.compare(0, attributeName.size(), attributeName) == 0)
            m_valueTexts.emplace(entry->first.substr(attributeName.size()), entry->second);
}

std::string CKDXPresenter::AttributeTexts::value(const std::string& value, const std::string& holderName) const {
    if (m_isMemberName)
        return memberNameText(value, holderName).text;
    if (!m_valueTexts.empty()) {
        const std::unordered_map<std::string, std::string>::const_iterator found = m_valueTexts.find(value);
        if (found != m_valueTexts.end())
            return found->second;
    }
    return plainValueText(m_attribute, value, holderName);
}

} // namespace VEKSDL_PRIVATE
