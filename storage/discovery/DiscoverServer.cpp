/*
 * Builds the server device and its slot devices from the firmware's SMBIOS table. One operation
 * creates a server and lets ServerSMBIOSInfoPublisher fill it in below the root; the other walks
 * the System Slots structures and hands a slot to the server for each. Each visit uses a publisher
 * of its own, so the two share no state, but the slot visit needs a server device to start from.
 */
#include "storage/discovery/DiscoverServer.h"

#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/discovery/ServerSMBIOSInfoPublisher.h"
#include "storage/schema/Slot.h"

namespace Operations {

namespace {

namespace SL = Interface::StorageMod::Slot;

class DiscoverServerFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device>) const override {
        Core::FilterReturn verdict;
        verdict = Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_COMMAND_UNSUPPORTED;
        return verdict;
    }
};

const Core::OperationReturn success() {
    return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

// Reads byte by byte, low byte first, so neither the alignment of the table nor the host's byte
// order matters: 0x34 0x12 gives 0x1234.
unsigned int le16(const unsigned char* at) { return static_cast<unsigned int>(at[0] | (at[1] << 8)); }

// The fields of one System Slots structure, in publishing order. A field
// beyond the structure's length (an older, shorter form) is not read.
void publishSlot(Core::Device& slot, const unsigned char* structure) {
    const unsigned int length = structure[1];
    const unsigned int usage = length > 0x07 ? structure[0x07] : 0;
    // In SMBIOS a current usage of 4 means in use; the other values, unknown among them, are
    // published as not in use.
    if (length > 0x07)
        Discovery::publishText(slot, SL::ATTR_NAME_SLOT_IN_USE,
                               usage == 4 ? SL::ATTR_VALUE_SLOT_IN_USE_TRUE : SL::ATTR_VALUE_SLOT_IN_USE_FALSE);
    const struct {
        unsigned int offset, width;
        const char* name;
    } numbers[] = {
        {0x05, 1, SL::ATTR_NAME_SLOT_TYPE},    {0x09, 2, SL::ATTR_NAME_SLOT_ID},
        {0x0F, 1, SL::ATTR_NAME_SLOT_BUS},     {0x10, 1, SL::ATTR_NAME_SLOT_DEVICE_FUNCTION},
        {0x0D, 2, SL::ATTR_NAME_SLOT_SEGMENT_NUMBER},
    };
    for (const auto& n : numbers) {
        // With a length of 0x0D the type (ends at 0x06) and the id (ends at 0x0B) are published,
        // while bus, device/function and segment are skipped.
        if (n.offset + n.width > length)
            continue;
        const unsigned int value = n.width == 1 ? structure[n.offset] : le16(structure + n.offset);
        Discovery::publishText(slot, n.name, std::to_string(value));
    }
}

} // namespace

DiscoverServer::DiscoverServer() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

DiscoverServer::~DiscoverServer() {}

std::string DiscoverServer::nameImpl() const { return Interface::StorageMod::Server::OPERATION_DISCOVER_SERVER; }

unsigned int DiscoverServer::eTypeImpl() const { return TYPE_DISCOVER; }

Common::shared_ptr<Core::Filter> DiscoverServer::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new DiscoverServerFilter());
}

// The server is deleted only if the update failed and it has no parent; with a parent it belongs
// to the device tree, and deleting it here would leave a dangling child.
Core::OperationReturn DiscoverServer::visit(Schema::ModRoot& root) {
    Schema::Server* server = new Schema::Server();
    ServerSMBIOSInfoPublisher publisher;
    // Without a table the server stays with the caller.
    if (!publisher.Update(server, root) && !server->pParent().get())
        delete server;
    return success();
}

DiscoverSlot::DiscoverSlot() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

DiscoverSlot::~DiscoverSlot() {}

std::string DiscoverSlot::nameImpl() const { return Interface::StorageMod::Slot::OPERATION_DISCOVER_SLOTS; }

unsigned int DiscoverSlot::eTypeImpl() const { return TYPE_DISCOVER; }

Core::OperationReturn DiscoverSlot::visit(Schema::Server& server) {
    ServerSMBIOSInfoPublisher publisher;
    unsigned long long cursor = 0;
    // Type 9 is System Slots. The cursor carries the position from one call to the next, so it
    // must live outside the loop.
    while (unsigned char* structure = publisher.FindTableEntry(9, cursor)) {
        const unsigned int length = structure[1];
        // Byte 4 is a string number, not text; the strings begin right after the formatted area,
        // at structure + length.
        const std::string designation =
            length > 0x04 ? std::string(publisher.GetStringByIndex(structure[0x04], structure + length)) : std::string();
        Schema::Slot* slot = new Schema::Slot(designation);
        Discovery::publishText(*slot, SL::ATTR_NAME_SLOT_DESIGNATION, designation);
        publishSlot(*slot, structure);
        Discovery::handOver(server, slot);
        // Zero is also the starting cursor, so searching on with it would begin the table again
        // and repeat the slots.
        if (cursor == 0)
            break;
    }
    return success();
}

} // namespace Operations
