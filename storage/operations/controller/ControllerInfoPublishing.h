#ifndef VEK_STORAGE_OPERATIONS_CONTROLLER_CONTROLLERINFOPUBLISHING_H
#define VEK_STORAGE_OPERATIONS_CONTROLLER_CONTROLLERINFOPUBLISHING_H

// What the controller information publishers share: putting values on the
// controller, two-valued flags by their naming rule, and feature pages seen
// through their layouts, bounded by the page's own length.

#include <cstdint>
#include <vector>
#include <string>

#include "command/payload/Structures.h"
#include "core/AttributeSource.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "storage/operations/controller/ControllerInfoNames.h"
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

// Bytes in order, two upper-case hexadecimal digits each, no separator.
inline std::string hexBytes(const unsigned char* bytes, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += Conversion::hexToString(bytes[i]);
    return text;
}

inline Payload::Typed<ID> identifyOf(const Common::copy_ptr<_IDENTIFY_CONTROLLER>& identify) {
    return Payload::typed(identify);
}

// A fixed-width character field up to its first NUL.
inline std::string fieldText(const Payload::Typed<ID>& id, const Payload::Field<ID, Payload::Kind::CHAR>& field) {
    return id.text(field);
}

// A byte field as hexadecimal digits, two a byte in order.
template <class L, class T>
std::string hexField(const Payload::Typed<L>& t, const Payload::Field<L, T>& field) {
    std::vector<unsigned char> bytes(field.size, 0);
    t.getBytes(field, bytes.data(), bytes.size());
    return hexBytes(bytes.data(), bytes.size());
}

// A byte field as text up to its first NUL.
template <class L, class T>
std::string bytesText(const Payload::Typed<L>& t, const Payload::Field<L, T>& field) {
    std::string text(field.size, '\0');
    t.getBytes(field, &text[0], text.size());
    return text.substr(0, text.find('\0'));
}

// The device as its parent holds it; empty outside a tree.
inline Common::shared_ptr<Core::Device> held(const Core::Device& device) {
    if (!device.hasParent())
        return Common::shared_ptr<Core::Device>();
    Common::shared_ptr<Core::Device> parent = device.pParent();
    for (Core::DeviceList::iterator child = parent->beginChild(); child != parent->endChild(); ++child)
        if (child->get() == &device)
            return *child;
    return Common::shared_ptr<Core::Device>();
}

// Visits the port entries of the subsystem information that exist: the
// first internal ones by their count, then the external ones, each list at
// most the 8 entries it holds, while visit returns true.
template <class Visit>
void forEachPort(const Payload::Typed<Payload::Layout::_SUBSYSTEM_PARAMETERS>& s, Visit visit) {
    typedef Payload::Layout::_SUBSYSTEM_PARAMETERS S;
    const std::uint64_t counts[] = {s.value(S::bInternalPortCount), s.value(S::bExternalPortCount)};
    const decltype(S::additionalInternalPortInfo)* lists[] = {&S::additionalInternalPortInfo,
                                                              &S::additionalExternalPortInfo};
    for (unsigned int l = 0; l < 2; ++l) {
        const unsigned int entries = lists[l]->size / Payload::Layout::_ADDITIONAL_PHYSICAL_PORT_INFO::structureSize;
        for (unsigned int i = 0; i < counts[l] && i < entries; ++i)
            if (!visit(s.at(*lists[l], i)))
                return;
    }
}

// The devices of a kind below a device, each subtree in the finder's order.
inline Core::DeviceList below(const Core::Device& start, const std::string& type) {
    Core::DeviceList found;
    for (Core::DeviceList::iterator child = start.beginChild(); child != start.endChild(); ++child) {
        Core::DeviceFinder finder(*child);
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                                                           Core::AttributeValue(type)));
        finder.find(found, Core::DeviceFinder::DOWN);
    }
    return found;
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
