#include "cli/CMFacade.h"

#include "common/Personality.h"

CMFacade::CMFacade(CLIPrinter& printer) : m_printer(printer) {}

bool CMFacade::isTargetType(Common::shared_ptr<Core::Device> device, const std::string& type) {
    return device.get() && device->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, type);
}

namespace {

const struct {
    const char* key;
    const char* word;
} kKeywords[] = {
#define KEYWORD_ROW(key, word) {key, word},
#include "cli/KeywordTable.def"
#undef KEYWORD_ROW
};

const char* const kAccelerationMode = "ATTR_NAME_ACCELERATION_MODE";

// The acceleration keyword of the maker's own brand, and of every other.
const char* accelerationKeyword(int personality) { return personality == 1 ? "ssdpathora" : "ssdiobypass"; }

} // namespace

std::string CMFacade::attrNameToKeyword(Common::shared_ptr<Core::Device> device, const std::string& name) {
    const int personality = VEKPERSONALITY::GetPersonality(device);
    if (name == kAccelerationMode)
        return accelerationKeyword(personality);
    for (const auto& row : kKeywords)
        if (name == row.key)
            return row.word;
    return name;
}
