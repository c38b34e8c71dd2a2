#ifndef VEK_STORAGE_DISCOVERY_DISCOVERYFRAME_H
#define VEK_STORAGE_DISCOVERY_DISCOVERYFRAME_H

// What every discover operation shares: publishing on a new child, handing
// the child to its parent (the tree merges it with an equal child it holds
// or adds it), filters applied one after another, and the texts and numbers
// read out of payloads and handles.

#include <cstddef>
#include <string>

#include "core/AttributeValue.h"
#include "core/Device.h"
#include "core/Filter.h"

namespace Discovery {

// The text only when it is not empty.
void publishText(Core::Device& device, const char* name, const std::string& text);
// The value in every case, typed values and empty texts included.
void publishValue(Core::Device& device, const char* name, const Core::AttributeValue& value);
// The parent takes the new child; the caller gives up its pointer.
void handOver(Core::Device& parent, Core::Device* child);

// The filter of most discover operations: refused only while the
// controller at or above the device performs an online firmware activation
// that is more than initiate-pending.
class StandardDiscoveryFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// The first array controller (by its type attribute) from the device up or
// down, the device itself first; empty when there is none.
Common::shared_ptr<Core::Device> findArrayController(Common::shared_ptr<Core::Device> device, bool upward);

// The characters of a fixed field up to its first NUL, untrimmed.
std::string fieldText(const unsigned char* bytes, std::size_t size);

// A decimal text: leading white space, one optional sign, digits up to the
// first other character; no digit gives 0.
long decimalValue(const std::string& text);

// A drive number of a device handle: its device index field, low 16 bits.
unsigned short handleDeviceNumber(const std::string& handle);

} // namespace Discovery

#endif
