#include "reports/library/ControllerList.h"

#include "storage/operations/controller/ControllerInfoNames.h"

namespace VEKSDL_PRIVATE {

namespace AC = Interface::StorageMod::ArrayController;

void LoopControllerList(bool& more, std::string& list, std::string& current) {
    std::string::size_type comma = list.find(',');
    if (comma == std::string::npos) {
        current = list;
        more = false;
        return;
    }
    current = list.substr(0, comma);
    if (comma + 1 < list.size())
        list = list.substr(comma + 1);
    else
        more = false;
}

Common::vector<std::string> splitControllerList(const std::string& list) {
    Common::vector<std::string> ids;
    std::string rest = list;
    bool more = !rest.empty();
    while (more) {
        std::string current;
        LoopControllerList(more, rest, current);
        ids.push_back(current);
    }
    return ids;
}

std::string joinControllerList(const Common::vector<std::string>& ids) {
    std::string list;
    for (std::size_t i = 0; i < ids.size(); ++i)
        list += (i ? "," : "") + ids[i];
    return list;
}

bool listHoldsId(const std::string& list, const std::string& id) {
    return list.find(id) != std::string::npos;
}

std::string memberNamePart(const std::string& text) {
    std::string name = text;
    for (char& c : name)
        if (c == '/' || c == '\\')
            c = '_';
    return name;
}

std::string controllerTag(const Core::Device& controller) {
    static const struct {
        const char* attribute;
        const char* prefix;
        const char* unusable;
    } kTags[] = {{AC::ATTR_NAME_SLOT, "slot_", AC::ATTR_VALUE_SLOT_UNKNOWN},
                 {AC::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "sn_", nullptr}};
    for (const auto& tag : kTags)
        if (controller.hasAttribute(tag.attribute) &&
            !(tag.unusable && controller.hasAttributeAndIs(tag.attribute, tag.unusable)))
            return tag.prefix + memberNamePart(controller.getValueFor(tag.attribute));
    return "";
}

} // namespace VEKSDL_PRIVATE
