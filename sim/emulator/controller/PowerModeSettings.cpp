// The power mode writes (EEh): address 0 takes a power code (1 low, 2 low
// automated, 4 performant) as the configured and operational mode, address
// 2 switches survival mode, kept as bit 1 of the survival thresholds that
// the power mode read (EEh block 1) reports. Other codes and addresses are
// refused with nothing changed.

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

namespace L = Payload::Layout;

const std::uint32_t kSurvivalBit = 1u << 1;

bool knownPowerCode(std::uint32_t code) { return code == 1 || code == 2 || code == 4; }

void SetPowerOrSurvival(Request& r, Answer& a) {
    const Command& c = r.command;
    if (!r.controller.power || c.data == nullptr) {
        InvalidCommand(a);
        return;
    }
    bool kept = false;
    if (r.frame.address == 0 && c.dataLength >= L::_SET_POWER_MODE::structureSize) {
        const std::uint32_t code = static_cast<std::uint32_t>(
            Payload::Typed<L::_SET_POWER_MODE>(static_cast<const void*>(c.data), c.dataLength).value(L::_SET_POWER_MODE::dwPowerMode));
        if (!knownPowerCode(code)) {
            InvalidField(a);
            return;
        }
        kept = ChangeController(r, a, Touched::Contents, [code](Controller& controller) {
            controller.power->configured = code;
            controller.power->operational = code;
            return true;
        });
    } else if (r.frame.address == 2 && c.dataLength >= L::_SET_SURVIVAL_MODE::structureSize) {
        const std::uint64_t mode =
            Payload::Typed<L::_SET_SURVIVAL_MODE>(static_cast<const void*>(c.data), c.dataLength).value(L::_SET_SURVIVAL_MODE::bSurvivalMode);
        if (mode > 1) {
            InvalidField(a);
            return;
        }
        kept = ChangeController(r, a, Touched::Contents, [mode](Controller& controller) {
            std::uint32_t& thresholds = controller.power->thresholds;
            thresholds = mode != 0 ? (thresholds | kSurvivalBit) : (thresholds & ~kSurvivalBit);
            return true;
        });
    } else {
        InvalidField(a);
        return;
    }
    if (kept) Good(a, c.dataLength);
}

} // namespace

void InstallPowerModeSettings(Host& host) { host.Controllers().RegisterBmic(true, 0xEE, SetPowerOrSurvival); }

} // namespace Sim
