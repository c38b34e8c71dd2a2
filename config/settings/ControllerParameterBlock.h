#ifndef VEK_CONFIG_SETTINGS_CONTROLLERPARAMETERBLOCK_H
#define VEK_CONFIG_SETTINGS_CONTROLLERPARAMETERBLOCK_H

// The one way the controller's 512-byte parameter block is changed: sense
// it, let the caller change what its arguments govern, and set it back only
// when something changed and no argument was refused. Every byte the caller
// does not touch goes back as sensed.

#include <cstdint>
#include <functional>
#include <string>

#include "command/BMICDevice.h"
#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"

namespace Operations {
namespace ControllerParameters {

typedef Payload::Layout::_CONTROLLER_PARAMETERS Layout;
typedef Payload::Typed<Layout> Block;

// Changes the sensed block and answers whether it changed anything; a
// refused argument is put into `ret`, after which nothing is sent.
typedef std::function<bool(Block&, Core::OperationReturn&)> Change;

// Nothing is sent when `ret` already failed. Answers whether the block was set.
bool Modify(BMICDevice& controller, const Change& change, Core::OperationReturn& ret);

// Sets (on) or clears the mask's bits of a number member; the others stay.
template <class T>
void setBits(Block& block, const Payload::Field<Layout, T>& field, std::uint64_t mask, bool on) {
    const std::uint64_t value = block.value(field);
    block.set(field, on ? (value | mask) : (value & ~mask));
}

// A switch argument kept as bits of one member (a byte or a double word):
// the bits are set when the argument's text equals `value` and `setOnValue`
// holds, or when it differs and `setOnValue` does not; cleared otherwise.
struct FlagRule {
    const char* argument;
    const char* value;
    bool setOnValue;
    std::uint64_t mask;
    const Payload::Field<Layout, Payload::Kind::BYTE>* byteMember;
    const Payload::Field<Layout, Payload::Kind::DWORD>* dwordMember;
};

void applyFlag(Block& block, const FlagRule& rule, const std::string& text);

// False, with ARGUMENT_MISSING and the argument's name in `ret`, when the
// operation lacks the argument.
bool requireArgument(const Core::DeviceOperation& operation, const char* name, Core::OperationReturn& ret);

} // namespace ControllerParameters
} // namespace Operations

#endif
