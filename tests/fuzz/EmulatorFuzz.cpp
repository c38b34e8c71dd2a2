// Commands on the emulated controllers of the fixed scenario, a few in
// sequence on one host so that stateful handlers are reached.
//
// Input: one byte, the number of commands less one (low three bits); then
// per command a header:
//   controller   1 byte, (b % 4) - 1: -1 and 2 are out of range
//   target       1 byte, b % 5: 0 controller, 1 drive, 2 logical drive,
//                3 enclosure processor, 4 raw
//   selector     1 byte (targets 1-3): drive or enclosure position, or the
//                logical drive index; for raw, 8 bytes of LUN follow instead
//   CDB length   1 byte, b % 33, then that many CDB bytes
//   direction    1 byte, b % 4: none, in, out, both
//   data length  2 bytes, big-endian
// The bytes after the last header are the data sent by the commands that
// send, taken in order (zeros once they run out). Missing bytes read as 0.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/emulator/Command.h"
#include "sim/host/Host.h"
#include "sim/emulator/ReportLuns.h"
#include "tests/fuzz/FixedScenario.h"

namespace {

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    std::uint8_t Byte() { return at < size ? data[at++] : 0; }
};

struct Planned {
    Sim::Command command;
    std::vector<std::uint8_t> buffer;
};

Sim::Lun ChooseLun(Input& in, const Sim::Scenario& model, int controller) {
    const std::uint8_t target = in.Byte() % 5;
    Sim::Lun lun{};
    if (target == 4) {
        for (std::uint8_t& b : lun) b = in.Byte();
        return lun;
    }
    const std::uint8_t selector = in.Byte();
    const bool known = controller >= 0 && static_cast<std::size_t>(controller) < model.controllers.size();
    if (target == 2) return Sim::LogicalDriveLun(selector);
    if (target == 0 || !known) return target == 0 ? lun : Sim::IndexLun(selector);
    const Sim::Controller& c = model.controllers[static_cast<std::size_t>(controller)];
    const std::size_t count = target == 1 ? c.drives.size() : c.enclosures.size();
    if (count == 0) return Sim::IndexLun(selector);
    return Sim::IndexLun(target == 1 ? c.DriveIndex(selector % count) : c.EnclosureIndex(selector % count));
}

Planned Plan(Input& in, const Sim::Scenario& model) {
    Planned p;
    Sim::Command& c = p.command;
    c.controller = in.Byte() % 4 - 1;
    c.lun = ChooseLun(in, model, c.controller);
    c.cdb.resize(in.Byte() % 33);
    for (std::uint8_t& b : c.cdb) b = in.Byte();
    c.direction = static_cast<Sim::Direction>(in.Byte() % 4);
    std::uint32_t length = in.Byte();
    length = (length << 8) | in.Byte();
    p.buffer.assign(length, 0);
    return p;
}

bool Sends(Sim::Direction d) { return d == Sim::Direction::Out || d == Sim::Direction::InOut; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Sim::Host host(FuzzSupport::FixedScenario());
    Input in{data, size};
    const std::size_t commands = (in.Byte() & 7) + 1;
    std::vector<Planned> plan;
    for (std::size_t i = 0; i < commands; ++i) plan.push_back(Plan(in, host.Model()));
    for (Planned& p : plan) {
        if (Sends(p.command.direction))
            for (std::uint8_t& b : p.buffer) b = in.Byte();
        p.command.data = p.buffer.empty() ? nullptr : p.buffer.data();
        p.command.dataLength = static_cast<std::uint32_t>(p.buffer.size());
        host.Execute(p.command);
    }
    return 0;
}
