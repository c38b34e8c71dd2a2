// Sense Sensor Info (controller opcode 78h, selector 0 or 1 in the unit's
// high byte, both answered alike): the controller's temperature sensors.
//
// From the controller's scenario: its sensors (three when it gives none)
// and the count the answer claims, whatever the records.

#include <algorithm>
#include <cstring>
#include <vector>

#include "sim/host/Host.h"

namespace Sim {

namespace {

const std::size_t kPayload = 1516;
const std::size_t kRecord = 47;

void PutLe(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x, int n) {
    for (int i = 0; i < n; ++i) v[at + i] = static_cast<std::uint8_t>(x >> (8 * i));
}

void SenseSensorInfo(Request& r, Answer& a) {
    if (!IsControllerLun(r.command.lun) || (r.frame.unit >> 8) > 1) {
        CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);
        return;
    }
    static const std::vector<Sensor> defaults = {{0, 24, 31, 0}, {1, 58, 71, 1}, {6, 40, 45, 1}};
    const std::vector<Sensor>& sensors = r.controller.sensors ? *r.controller.sensors : defaults;
    std::vector<std::uint8_t> payload(kPayload, 0);
    std::size_t n = std::min<std::size_t>(sensors.size(), 32);
    std::uint32_t claimed = r.controller.sensorCount.value_or(static_cast<std::uint32_t>(n));
    PutLe(payload, 0, claimed, 4);
    PutLe(payload, 4, 1, 4);
    PutLe(payload, 8, kRecord, 4);
    for (std::size_t i = 0; i < n; ++i) {
        const Sensor& s = sensors[i];
        std::size_t at = 12 + kRecord * i;
        payload[at] = static_cast<std::uint8_t>(i);
        PutLe(payload, at + 4, s.current, 4);
        payload[at + 10] = s.location;
        PutLe(payload, at + 13, s.feedsController, 2);
        PutLe(payload, at + 15, s.highest, 4);
    }
    std::uint32_t length = std::min<std::uint32_t>(r.command.dataLength, static_cast<std::uint32_t>(payload.size()));
    if (r.command.data != nullptr && length != 0) std::memcpy(r.command.data, payload.data(), length);
    Good(a, length);
}

} // namespace

void InstallSensorInfo(Host& host) { host.Controllers().RegisterBmic(false, 0x78, SenseSensorInfo); }

} // namespace Sim
