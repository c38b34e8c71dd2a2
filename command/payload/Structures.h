#ifndef VEK_COMMAND_PAYLOAD_STRUCTURES_H
#define VEK_COMMAND_PAYLOAD_STRUCTURES_H

// The payload structures under their own names, and typed member access to
// a payload held as Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> (its bytes are
// the controller's little-endian layout).

#include "command/PayloadStructures.h"
#include "command/payload/Layout.h"
#include "command/payload/Typed.h"

namespace Payload {

template <class P>
Typed<typename P::element_type::layout> typed(const P& payload) {
    return Typed<typename P::element_type::layout>(static_cast<void*>(payload.bytes()), payload.getSize());
}

} // namespace Payload

typedef PayloadStructure::_LOGICAL_DRIVE_CONFIG _LOGICAL_DRIVE_CONFIG;
typedef PayloadStructure::_LOGICAL_DRIVE_STATUS _LOGICAL_DRIVE_STATUS;
typedef PayloadStructure::_DRIVE_PARAM_TABLE _DRIVE_PARAM_TABLE;
typedef PayloadStructure::_IDENTIFY_CONTROLLER _IDENTIFY_CONTROLLER;
typedef PayloadStructure::_SENSE_FEATURE _SENSE_FEATURE;
typedef PayloadStructure::_SENSE_BUS_PARAMETERS _SENSE_BUS_PARAMETERS;
typedef PayloadStructure::_PASS_THROUGH_SPECIAL_INQUIRY _PASS_THROUGH_SPECIAL_INQUIRY;
typedef PayloadStructure::_MIRROR_DRIVE_PAIR_INFO _MIRROR_DRIVE_PAIR_INFO;
typedef PayloadStructure::_CACHE_CONFIG_STATUS _CACHE_CONFIG_STATUS;
typedef PayloadStructure::_CONTROLLER_PARAMETERS _CONTROLLER_PARAMETERS;
typedef PayloadStructure::_LU_CACHE_CREATE _LU_CACHE_CREATE;
typedef PayloadStructure::_READ_WRITE_BUFFER_512 _READ_WRITE_BUFFER_512;
typedef PayloadStructure::_READ_WRITE_BUFFER_4K _READ_WRITE_BUFFER_4K;
typedef PayloadStructure::_PHYSICAL_DRIVE_STATUS _PHYSICAL_DRIVE_STATUS;
typedef PayloadStructure::_SUBSYSTEM_PARAMETERS _SUBSYSTEM_PARAMETERS;
typedef PayloadStructure::_ADDITIONAL_PHYSICAL_PORT_INFO _ADDITIONAL_PHYSICAL_PORT_INFO;

#endif
