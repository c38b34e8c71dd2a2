#include "browsing/status/SALDeviceDetails.h"

namespace {

struct Entity {
    const char* character;
    const char* replacement;
};

// "&" first, so no later entity is escaped again.
const Entity entities[] = {
    {"&", "&amp;"},   {"<", "&lt;"},    {">", "&gt;"},    {"\"", "&quot;"}, {"'", "&#x27;"}, {"/", "&#x2F;"},
    {"%", "&#x25;"},  {"|", "&#x7C;"},  {"$", "&#x24;"},  {"[", "&#x5B;"},  {"]", "&#x5D;"},
};

} // namespace

namespace VEKSAL {

void SALEscapeHTML(std::string& text) {
    for (const Entity& entity : entities)
        VEKSAL_PRIVATE::ReplaceAll(text, entity.character, entity.replacement);
}

} // namespace VEKSAL

namespace VEKSAL_PRIVATE {

std::string _EscapedText(const std::string& text) {
    std::string escaped = text;
    VEKSAL::SALEscapeHTML(escaped);
    return escaped;
}

void _PublishCodesAndMessages(DetailSection& section, const VEKCOMMON::StatusMessageGroups& messagesByLevel,
                              _DeviceStatusLevel level, const std::string& codesKey, const std::string& messagesKey) {
    std::string codes;
    std::string messages;
    const unsigned int index = static_cast<unsigned int>(level);
    if (index < messagesByLevel.size()) {
        const Common::vector<Common::pair<int, std::string> >& list = messagesByLevel[index];
        for (unsigned int i = 0; i < list.size(); ++i) {
            if (i > 0) {
                codes += "|";
                messages += "||";
            }
            codes += std::to_string(list[i].first);
            messages += list[i].second;
        }
    }
    section.second.push_back(Common::pair<std::string, std::string>(codesKey, codes));
    section.second.push_back(Common::pair<std::string, std::string>(messagesKey, messages));
}

} // namespace VEKSAL_PRIVATE
