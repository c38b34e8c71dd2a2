// The controller's maintenance state: Sense Maintenance (17h) answers the
// duration, the elapsed count and a flag byte per device index (bit 0:
// the identification LED blinks, bits 1 and 2: a power supply load test
// runs); Set Maintenance (16h) takes them back and
// records the blink it starts. A duration counts tenths of a second on the
// host clock from its write; once it has run out no LED blinks.

#include <algorithm>
#include <cstring>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/controller/DriveMapForms.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

typedef Payload::Layout::_MAINTENANCE_OPERATION M;

// Beyond 128 device indexes the flags follow the 512-byte structure.
const std::uint32_t kExtendedFlagsAt = M::structureSize;

struct FlagPlace {
    std::uint32_t units;
    std::uint32_t offset;
    std::uint32_t size;   // of the whole payload
};

FlagPlace PlaceOf(const Controller& c) {
    const std::uint32_t units = MaximumPhysicalUnits(c);
    if (units <= 128) return {units, static_cast<std::uint32_t>(M::pbMaintenanceFlags.offset), M::structureSize};
    return {units, kExtendedFlagsAt, kExtendedFlagsAt + units};
}

std::uint64_t Now(Request& r) { return r.host.SimClock().MonotonicMilliseconds(); }

bool RunOut(const Maintenance& m, std::uint64_t now) {
    return m.duration == 0 || (now - m.writtenMs) / 100 >= m.duration;
}

void Sense(Request& r, Answer& a) {
    const FlagPlace place = PlaceOf(r.controller);
    const Maintenance& m = r.controller.maintenance;
    const std::uint64_t now = Now(r);
    std::vector<std::uint8_t> payload(place.size, 0);
    Payload::Typed<M> p(payload.data(), payload.size());
    p.set(M::dwDuration, m.duration);
    p.set(M::dwElapsed, m.duration == 0 ? 0 : std::min<std::uint64_t>(m.duration, (now - m.writtenMs) / 100));
    p.set(M::wOffsetToExtendedMaintenanceFlags,
          r.controller.maintenanceFlagsOffset.value_or(place.offset == kExtendedFlagsAt ? kExtendedFlagsAt : 0));
    p.set(M::wMaximumPhysicalDevicesSupported, place.units);
    p.set(M::dwTotalStructureLength, place.size);
    p.set(M::dwFixedStructureLength, M::structureSize);
    const bool running = !RunOut(m, now);
    for (std::size_t n = 0; n < m.flags.size() && n < place.units; ++n)
        payload[place.offset + n] = static_cast<std::uint8_t>(running ? m.flags[n] : (m.flags[n] & ~1u));
    // Power supply load tests the scenario runs; beyond 128 units the base
    // array repeats the first 256 devices.
    for (std::size_t n = 0; n < r.controller.loadTests.size() && n < place.units; ++n)
        payload[place.offset + n] = static_cast<std::uint8_t>(payload[place.offset + n] | (r.controller.loadTests[n] & 6u));
    for (std::size_t n = 0; place.offset != M::pbMaintenanceFlags.offset && n < M::pbMaintenanceFlags.size && n < place.units; ++n)
        payload[M::pbMaintenanceFlags.offset + n] = payload[place.offset + n];
    AnswerStructure(r, a, payload);
}

void Set(Request& r, Answer& a) {
    const Command& c = r.command;
    const FlagPlace place = PlaceOf(r.controller);
    if (c.data == nullptr || c.dataLength < place.size) {
        InvalidField(a);
        return;
    }
    const Payload::Typed<M> p(static_cast<const void*>(c.data), c.dataLength);
    Maintenance written;
    written.duration = static_cast<std::uint32_t>(p.value(M::dwDuration));
    written.writtenMs = Now(r);
    written.flags.assign(c.data + place.offset, c.data + place.offset + place.units);
    Blink blink;
    blink.duration = written.duration;
    blink.interval = written.duration == 0 ? 0 : (written.duration - 1) / 10;
    blink.atMs = written.writtenMs;
    for (std::uint32_t n = 0; n < place.units; ++n)
        if (written.flags[n] & 1u) blink.drives.push_back(static_cast<std::uint16_t>(n));
    const bool saved = ChangeController(r, a, Touched::Contents, [&](Controller& controller) {
        written.blinks = controller.maintenance.blinks;
        written.blinks.push_back(blink);
        controller.maintenance = written;
        return true;
    });
    if (saved) Good(a, c.dataLength);
}

} // namespace

void InstallDeviceMaintenance(Host& host) {
    Emulator& e = host.Controllers();
    e.RegisterBmic(false, 0x17, Sense);
    e.RegisterBmic(true, 0x16, Set);
}

} // namespace Sim
