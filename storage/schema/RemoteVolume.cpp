#include "storage/schema/RemoteVolume.h"

namespace Schema {

namespace RV = Interface::StorageMod::RemoteVolume;

RemoteVolume::RemoteVolume() { publishType(RV::ATTR_VALUE_TYPE_REMOTE_VOLUME); }

RemoteVolume::~RemoteVolume() {}

std::string RemoteVolume::toStringImpl() const {
    std::string text = "RV:";
    if (hasAttribute(RV::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER))
        text += getValueFor(RV::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
    if (hasAttribute(RV::ATTR_NAME_VOLUME_NUMBER))
        text += ",V:" + getValueFor(RV::ATTR_NAME_VOLUME_NUMBER);
    return text;
}

bool RemoteVolume::operator==(const Core::Device& other) const {
    return sameKindAndText(other);
}

} // namespace Schema
