#ifndef VEK_CONFIG_CREATE_CREATEHELPERS_H
#define VEK_CONFIG_CREATE_CREATEHELPERS_H

// What the create operations share: a text's place in a fixed list of
// names, and the one device below a root with an attribute's text.

#include <cstddef>
#include <string>

#include "core/Device.h"
#include "storage/schema/Finders.h"

namespace CreateHelpers {

template <std::size_t N>
bool among(const std::string& value, const char* const (&list)[N]) {
    for (const char* entry : list)
        if (value == entry)
            return true;
    return false;
}

// Exactly one device at or below the root with the text, else empty.
inline Common::shared_ptr<Core::Device> single(Common::shared_ptr<Core::Device> root, const char* name, const std::string& value) {
    Core::DeviceList found;
    if (root.get() != nullptr)
        Schema::findDown(root, name, value, found);
    return found.size() == 1 ? found.front() : Common::shared_ptr<Core::Device>();
}

} // namespace CreateHelpers

#endif
