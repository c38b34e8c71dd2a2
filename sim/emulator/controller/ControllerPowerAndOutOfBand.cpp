// Total board power (EDh), the power modes (EEh, block 1 the mode, block 3
// the default mode), the out-of-band senses (80h: I2C, MCTP and the message
// interface by the block number's third byte).

#include <algorithm>
#include <cstring>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

namespace L = Payload::Layout;

// Without power data in the scenario the command is refused as invalid, as PowerMode does too.
void BoardPower(Request& r, Answer& a) {
    if (!r.controller.power) {
        InvalidCommand(a);
        return;
    }
    std::vector<std::uint8_t> payload(L::_TOTAL_BOARD_POWER::structureSize, 0);
    Payload::Typed<L::_TOTAL_BOARD_POWER>(payload.data(), payload.size())
        .set(L::_TOTAL_BOARD_POWER::dwTotalBoardPower, r.controller.power->boardPower);
    ReplyStructure(r, a, payload);
}

void PowerMode(Request& r, Answer& a) {
    typedef L::_GET_POWER_MODE M;
    // Both conditions are settled here, so the power data can be dereferenced below and any
    // address other than 3 must be 1.
    if (!r.controller.power || (r.frame.address != 1 && r.frame.address != 3)) {
        InvalidCommand(a);
        return;
    }
    const PowerFields& p = *r.controller.power;
    if (r.frame.address == 3) {
        // The default mode is answered as a single byte, not as a structure.
        ReplyStructure(r, a, std::vector<std::uint8_t>(1, p.defaultMode));
        return;
    }
    std::vector<std::uint8_t> payload(M::structureSize, 0);
    Payload::Typed<M> m(payload.data(), payload.size());
    m.set(M::dwPowerModeOperational, p.operational);
    m.set(M::dwPowerModeConfigured, p.configured);
    m.set(M::dwWarningMap, p.warnings);
    m.set(M::dwSurvivalModeThresholds, p.thresholds);
    ReplyStructure(r, a, payload);
}

void OutOfBand(Request& r, Answer& a) {
    if (!r.controller.outOfBand) {
        InvalidCommand(a);
        return;
    }
    const OutOfBandFields& o = *r.controller.outOfBand;
    // Each form gets the same 256 bytes; what its fields do not cover stays zero.
    std::vector<std::uint8_t> payload(256, 0);
    // Bits 16 to 23 of the address choose the form and the other bits are ignored: 020000h gives
    // 2, the MCTP form.
    switch ((r.frame.address >> 16) & 0xFF) {
    case 1: {
        Payload::Typed<L::_I2C_INFO> i(payload.data(), payload.size());
        i.set(L::_I2C_INFO::bSlaveAddress, o.i2cAddress);
        i.set(L::_I2C_INFO::bConfiguration, o.i2cConfiguration);
        break;
    }
    case 2: {
        Payload::Typed<L::_MCTP_INFO> m(payload.data(), payload.size());
        m.set(L::_MCTP_INFO::bEID, o.eid);
        m.set(L::_MCTP_INFO::bBus, o.bus);
        m.set(L::_MCTP_INFO::bDevice, o.device);
        m.set(L::_MCTP_INFO::bFunction, o.function);
        break;
    }
    // This form has no layout here: the scenario's hex text is decoded and placed from byte 0.
    case 6: {
        const std::vector<std::uint8_t> bytes = HexToBytes(o.messageInterface);
        std::copy(bytes.begin(), bytes.end(), payload.begin());
        break;
    }
    // Returns before the common reply, so a refused form does not send the zeroed payload.
    default:
        InvalidCommand(a);
        return;
    }
    ReplyStructure(r, a, payload);
}

} // namespace

// The handlers are local to this file, so this registration by operation code is the way commands
// reach them.
void InstallControllerPowerAndOutOfBand(Host& host) {
    Emulator& e = host.Controllers();
    e.RegisterBmic(false, 0xED, BoardPower);
    e.RegisterBmic(false, 0xEE, PowerMode);
    e.RegisterBmic(false, 0x80, OutOfBand);
}

} // namespace Sim
