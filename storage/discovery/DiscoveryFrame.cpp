/*
 * Gives the discovery operations their common steps: publishing attributes, finding the array
 * controller, handing a new device to its parent, and reading text and numbers from raw fields.
 * handleDeviceNumber relies on decimalValue for its parsing.
 */
#include "storage/discovery/DiscoveryFrame.h"

#include <cctype>

#include "core/DeviceFinder.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/ControllerFilters.h"
#include "system/SysModUtils.h"

namespace Discovery {

void publishText(Core::Device& device, const char* name, const std::string& text) {
    Core::AttributePublisher::Publish(device, Core::Attribute(name, Core::AttributeValue(text)), false);
}

void publishValue(Core::Device& device, const char* name, const Core::AttributeValue& value) {
    Core::AttributePublisher::PublishAttribute(device, Core::Attribute(name, value));
}

// A null device comes straight back, before a finder is built on it.
Common::shared_ptr<Core::Device> findArrayController(Common::shared_ptr<Core::Device> device, bool upward) {
    if (!device)
        return device;
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                        Core::AttributeValue(std::string(
                                            Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))));
    return finder.find(upward ? Core::DeviceFinder::UP : Core::DeviceFinder::DOWN);
}

// The new shared pointer becomes the owner, so the child must be freshly made, held by no other
// shared pointer and not deleted by the caller.
void handOver(Core::Device& parent, Core::Device* child) {
    parent.receive(Common::shared_ptr<Core::Device>(child));
}

Core::FilterReturn StandardDiscoveryFilter::applyImpl(Common::shared_ptr<Core::Device> device) const {
    return FilterOFAStatus(0).apply(device);
}

// Ends at the first zero byte or at size, so a field filled to its end needs no terminator;
// trailing blanks stay.
std::string fieldText(const unsigned char* bytes, std::size_t size) {
    std::size_t n = 0;
    while (n < size && bytes[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(bytes), n);
}

// Skips leading white space, takes one optional sign and stops at the first non-digit: " -12x"
// gives -12, and text without digits gives 0.
long decimalValue(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Wraps instead of overflowing: callers keep the low bits.
    unsigned long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = value * 10u + static_cast<unsigned long>(text[i] - '0');
    return static_cast<long>(negative ? 0ul - value : value);
}

unsigned short handleDeviceNumber(const std::string& handle) {
    Core::SysMod::PropertyTable fields;
    Core::SysMod::toPropertyTable(handle, fields);
    // Keeps the low 16 bits: "65537" gives 1 and "-1" gives 65535.
    return static_cast<unsigned short>(decimalValue(fields[Core::SysMod::PROP_DEVICE_INDEX]) & 0xFFFF);
}

} // namespace Discovery
