#ifndef VEK_COMMAND_PAYLOADSTRUCTURES_H
#define VEK_COMMAND_PAYLOADSTRUCTURES_H

// One storage type per registered payload structure: the structure's bytes,
// with its compile-time layout for member access.
//
//   PayloadStructure::_IDENTIFY_CONTROLLER id;
//   Payload::Typed<PayloadStructure::_IDENTIFY_CONTROLLER::layout> view(id.bytes, sizeof id.bytes);

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"

namespace PayloadStructure {

#define PAYLOAD_STRUCTURE(S, SIZE, COUNT)                                                                        \
    struct _##S {                                                                                                \
        typedef Payload::Layout::_##S layout;                                                                    \
        unsigned char bytes[SIZE];                                                                               \
    };                                                                                                           \
    static_assert(sizeof(_##S) == SIZE, "payload structure size");
#define PAYLOAD_MEMBER(S, M, OFFSET, SIZE, KIND, TYPE)
#define PAYLOAD_NESTED(S, M, OFFSET, SIZE, NESTED, TYPE)
#define PAYLOAD_OPAQUE(S, M, OFFSET, SIZE, TYPE)
#define PAYLOAD_END(S)

#include "command/payload/Catalogue.def"

#undef PAYLOAD_STRUCTURE
#undef PAYLOAD_MEMBER
#undef PAYLOAD_NESTED
#undef PAYLOAD_OPAQUE
#undef PAYLOAD_END

// The deferred drive update status: a plain 4-byte value.
struct _DEFERRED_UPDATE_STATUS_VALUE {
    unsigned char bytes[4];
};

} // namespace PayloadStructure

#endif
