#ifndef VEK_CONFIG_SETTINGS_OUTOFBANDCOMMANDS_H
#define VEK_CONFIG_SETTINGS_OUTOFBANDCOMMANDS_H

// The out-of-band sets (80h, the sub-command in the address's third byte).

#include <string>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/payload/Layout.h"
#include "command/payload/Structures.h"
#include "command/payload/Typed.h"

namespace Operations {

class SetOOBMessageInterface : public SetControllerCommand<SetOOBMessageInterfaceTrait> {
public:
    explicit SetOOBMessageInterface(const Payload& payload) : SetControllerCommand<SetOOBMessageInterfaceTrait>(payload) {
        SetAddress(0x00050000);
    }
};

class SetMCTPInfo : public SetControllerCommand<SetMCTPInfoTrait> {
public:
    explicit SetMCTPInfo(const Payload& payload) : SetControllerCommand<SetMCTPInfoTrait>(payload) { SetAddress(0x00030000); }
};

// Carries the address and configuration in the command block as well: the
// address in the address field's top byte, the configuration in the unit
// index's low byte.
class SetI2CInfo : public SetControllerCommand<SetI2CInfoTrait> {
public:
    explicit SetI2CInfo(const Payload& payload) : SetControllerCommand<SetI2CInfoTrait>(payload) {
        typedef ::Payload::Layout::_I2C_INFO I;
        ::Payload::Typed<I> info = ::Payload::typed(this->payload());
        SetAddress(static_cast<unsigned int>(info.value(I::bSlaveAddress)) << 24);
        Request()->deviceIndex = static_cast<unsigned short>(info.value(I::bConfiguration) & 0xFF);
    }
};

} // namespace Operations

#endif
