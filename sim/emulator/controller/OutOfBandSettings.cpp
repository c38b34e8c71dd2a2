// The out-of-band sets (80h: sub-command 0 Set I2C Info, 3 Set MCTP Info,
// 5 Set Out-of-band Message Interface), the senses of what was set, and
// Inject Fault (FAh): a lockup or endless loop leaves the controller
// answering nothing until it is reset.

#include <cerrno>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

namespace L = Payload::Layout;
typedef L::_OOB_MESSAGE_INTERFACE O;
typedef L::_I2C_INFO I;

std::vector<std::uint8_t>* RecordOf(Controller& c, unsigned int subcommand) {
    switch (subcommand) {
    case 0: case 1: return &c.i2cRecord;
    case 2: case 3: return &c.mctpRecord;
    case 5: case 6: return &c.messageInterfaceRecord;
    default: return nullptr;
    }
}

// The message interface record in force: the one set, else the scenario's.
std::vector<std::uint8_t> CurrentInterface(const Controller& c) {
    if (!c.messageInterfaceRecord.empty()) return c.messageInterfaceRecord;
    std::vector<std::uint8_t> record(kOutOfBandRecordBytes, 0);
    const std::vector<std::uint8_t> bytes = HexToBytes(c.outOfBand->messageInterface);
    std::copy(bytes.begin(), bytes.end(), record.begin());
    return record;
}

// What a set may not change: the CDB's copy of the I2C settings must match
// the payload's; the active half of the message interface is the
// controller's own.
bool Acceptable(const Controller& c, const BmicFrame& frame, unsigned int subcommand, const std::vector<std::uint8_t>& data) {
    if (subcommand == 0) {
        Payload::Typed<I> info(const_cast<std::uint8_t*>(data.data()), data.size());
        return (frame.address & 0x00FFFFFF) == 0 && (frame.address >> 24) == info.value(I::bSlaveAddress) &&
               (frame.unit & 0xFF) == info.value(I::bConfiguration);
    }
    if (subcommand == 5) {
        const std::vector<std::uint8_t> current = CurrentInterface(c);
        for (std::size_t i = O::bActiveInterface.offset; i <= O::bActiveReserved.offset; ++i)
            if (current[i] != data[i]) return false;
    }
    return true;
}

void OutOfBand(const Handler& previous, Request& r, Answer& a) {
    const unsigned int subcommand = (r.frame.address >> 16) & 0xFF;
    Controller& held = r.controller;
    std::vector<std::uint8_t>* record = RecordOf(held, subcommand);
    if (!r.frame.write) {
        if (record != nullptr && !record->empty() && held.outOfBand)
            ReplyStructure(r, a, *record);
        else
            previous(r, a);
        return;
    }
    const Command& cmd = r.command;
    if (!held.outOfBand || record == nullptr || subcommand == 1 || subcommand == 2 || subcommand == 6) {
        InvalidCommand(a);
        return;
    }
    if (cmd.data == nullptr || cmd.dataLength < kOutOfBandRecordBytes) {
        InvalidField(a);
        return;
    }
    const std::vector<std::uint8_t> data(cmd.data, cmd.data + kOutOfBandRecordBytes);
    if (!Acceptable(held, r.frame, subcommand, data)) {
        InvalidField(a);
        return;
    }
    if (ChangeController(r, a, Touched::Contents, [&](Controller& c) {
            *RecordOf(c, subcommand) = data;
            return true;
        }))
        Good(a, cmd.dataLength);
}

void InjectFault(Request& r, Answer& a) {
    typedef L::_INJECT_FAULT F;
    const Command& cmd = r.command;
    if (r.controller.injectFaultRefused || cmd.data == nullptr || cmd.dataLength < F::structureSize) {
        InvalidField(a);
        return;
    }
    Payload::Typed<F> fault(cmd.data, cmd.dataLength);
    const std::uint64_t type = fault.value(F::dwFailureTypes);
    if (type != 1 && type != 2) {
        InvalidField(a);
        return;
    }
    // The fault takes the controller before it answers.
    ChangeController(r, a, Touched::Contents, [](Controller& c) {
        c.lockedUp = true;
        return true;
    });
    a.error = ETIMEDOUT;
}

// A locked-up controller loses every request.
Handler Silenced(const Handler& handler) {
    return [handler](Request& r, Answer& a) {
        if (r.controller.lockedUp) {
            a.error = ETIMEDOUT;
            return;
        }
        handler(r, a);
    };
}

} // namespace

void TakeOutOfBandReboot(Controller& controller) {
    controller.lockedUp = false;
    if (controller.messageInterfaceRecord.size() < kOutOfBandRecordBytes) return;
    // The pending half comes into force.
    std::vector<std::uint8_t>& m = controller.messageInterfaceRecord;
    for (std::size_t i = 0; i < O::bPendingInterface.offset; ++i) m[i] = m[O::bPendingInterface.offset + i];
}

void InstallOutOfBandSettings(Host& host) {
    Emulator& e = host.Controllers();
    for (bool write : {false, true}) {
        const Handler previous = e.BmicHandler(write, 0x80);
        e.RegisterBmic(write, 0x80, [previous](Request& r, Answer& a) { OutOfBand(previous, r, a); });
    }
    e.RegisterBmic(true, 0xFA, InjectFault);
    for (bool write : {false, true})
        for (unsigned int opcode = 0; opcode < 256; ++opcode) {
            const Handler handler = e.BmicHandler(write, static_cast<std::uint8_t>(opcode));
            if (handler) e.RegisterBmic(write, static_cast<std::uint8_t>(opcode), Silenced(handler));
        }
}

} // namespace Sim
