#ifndef VEK_COMMAND_PAYLOAD_STRUCTURES_H
#define VEK_COMMAND_PAYLOAD_STRUCTURES_H

// Payload structures as owned byte blocks of their registered size, in the
// controller's little-endian layout. A payload is held as
// Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> and its members are read and
// written through Payload::Typed over its bytes.

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"

namespace Payload {

template <class L>
struct Structure {
    typedef L layout;
    static constexpr unsigned int structureSize = L::structureSize;
    unsigned char bytes[L::structureSize];
};

// Typed member access to a held payload.
template <class P>
Typed<typename P::element_type::layout> typed(const P& payload) {
    return Typed<typename P::element_type::layout>(static_cast<void*>(payload.bytes()), payload.getSize());
}

} // namespace Payload

#define VEK_PAYLOAD_STRUCTURE(S)                                                                       \
    typedef Payload::Structure<Payload::Layout::S> S;                                                  \
    static_assert(sizeof(S) == Payload::Layout::S::structureSize, #S " keeps its registered size");

VEK_PAYLOAD_STRUCTURE(_LOGICAL_DRIVE_CONFIG)
VEK_PAYLOAD_STRUCTURE(_LOGICAL_DRIVE_STATUS)
VEK_PAYLOAD_STRUCTURE(_DRIVE_PARAM_TABLE)
VEK_PAYLOAD_STRUCTURE(_IDENTIFY_CONTROLLER)
VEK_PAYLOAD_STRUCTURE(_SENSE_FEATURE)
VEK_PAYLOAD_STRUCTURE(_SENSE_BUS_PARAMETERS)
VEK_PAYLOAD_STRUCTURE(_CACHE_CONFIG_STATUS)
VEK_PAYLOAD_STRUCTURE(_CONTROLLER_PARAMETERS)
VEK_PAYLOAD_STRUCTURE(_LU_CACHE_CREATE)
VEK_PAYLOAD_STRUCTURE(_READ_WRITE_BUFFER_512)
VEK_PAYLOAD_STRUCTURE(_READ_WRITE_BUFFER_4K)
VEK_PAYLOAD_STRUCTURE(_PHYSICAL_DRIVE_STATUS)

#undef VEK_PAYLOAD_STRUCTURE

#endif
