#ifndef VEK_STORAGE_OPERATIONS_CONTROLLERINFOPUBLISHING_H
#define VEK_STORAGE_OPERATIONS_CONTROLLERINFOPUBLISHING_H

// What the controller information publishers share: putting values on the
// controller, two-valued flags by their naming rule, and feature pages seen
// through their layouts, bounded by the page's own length.

#include <cstdint>
#include <vector>
#include <string>

#include "command/payload/Structures.h"
#include "core/AttributeSource.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerInfoNames.h"
#include "storage/schema/ArrayController.h"

namespace ControllerInfo {

typedef Payload::Layout::_IDENTIFY_CONTROLLER ID;

// Stores the value whatever it is.
inline void store(Core::AttributeSubscriber& device, const std::string& name, const Core::AttributeValue& value) {
    device.Receive(Core::Attribute(name, value));
}
// Stores a text unless it is empty.
inline void publishText(Core::AttributeSubscriber& device, const std::string& name, const std::string& text) {
    if (!text.empty())
        store(device, name, Core::AttributeValue(text));
}
// ATTR_NAME_X takes ATTR_VALUE_X_TRUE or ATTR_VALUE_X_FALSE.
inline std::string flagValue(const std::string& name, bool on) {
    return "ATTR_VALUE_" + name.substr(10) + (on ? "_TRUE" : "_FALSE");
}
inline void flag(Core::AttributeSubscriber& device, const std::string& name, bool on) {
    store(device, name, Core::AttributeValue(flagValue(name, on)));
}
inline void decimal(Core::AttributeSubscriber& device, const std::string& name, std::uint64_t number) {
    publishText(device, name, Conversion::toString(static_cast<unsigned long>(number)));
}

inline bool bit(std::uint64_t word, unsigned int n) { return ((word >> n) & 1u) != 0; }

inline Payload::Typed<ID> identifyOf(const Common::copy_ptr<_IDENTIFY_CONTROLLER>& identify) {
    return Payload::typed(identify);
}

// A fixed-width character field up to its first NUL.
inline std::string fieldText(const Payload::Typed<ID>& id, const Payload::Field<ID, Payload::Kind::CHAR>& field) {
    return id.text(field);
}

// One feature page of the sense-feature payload.
class Page {
public:
    Page(const Common::copy_ptr<_SENSE_FEATURE>& features, unsigned char page, unsigned char subpage)
        : m_header(Schema::ArrayController::getSenseFeaturePage(features, page, subpage)), m_available(0),
          m_length(0) {
        if (m_header == nullptr)
            return;
        m_available = static_cast<std::size_t>(features.bytes() + features.getSize() - m_header);
        Payload::Typed<Payload::Layout::_SENSE_FEATURE_PAGE_HEADER> h(static_cast<const void*>(m_header), m_available);
        m_length = static_cast<unsigned int>(h.value(Payload::Layout::_SENSE_FEATURE_PAGE_HEADER::wPageLength));
    }
    bool found() const { return m_header != nullptr; }
    unsigned int length() const { return m_length; }
    // Found with a page length other than zero.
    bool counts() const { return found() && m_length != 0; }
    // The page's bytes as far as its length reaches: a member beyond reads 0.
    template <class L>
    Payload::Typed<L> data() const {
        std::size_t n = m_header == nullptr ? 0 : 4u + m_length;
        return Payload::Typed<L>(static_cast<const void*>(m_header), n < m_available ? n : m_available);
    }
    // The page's bytes up to the end of the payload, whatever its length says.
    template <class L>
    Payload::Typed<L> unbounded() const {
        return Payload::Typed<L>(static_cast<const void*>(m_header), m_available);
    }

private:
    const unsigned char* m_header;
    std::size_t m_available;
    unsigned int m_length;
};

} // namespace ControllerInfo

#endif
