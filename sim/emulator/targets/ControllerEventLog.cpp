#include "sim/emulator/targets/ControllerEventLog.h"

#include <algorithm>

namespace Sim {

namespace {

const std::size_t kCountAt = 0x2020;
const std::size_t kStartAt = 0x2022;
const std::size_t kRingAt = 0x2024;
const std::size_t kRecordBytes = 44;
const std::size_t kSlots = 128;
const std::size_t kAreaBytes = kRingAt + kRecordBytes * kSlots;

void putBig(std::vector<std::uint8_t>& v, std::size_t at, std::uint64_t x, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i)
        v[at + i] = static_cast<std::uint8_t>(x >> (8 * (bytes - 1 - i)));
}

} // namespace

void PutEventLog(const Controller& controller, std::vector<std::uint8_t>& image) {
    if ((controller.events.empty() && !controller.eventCount) || image.size() < kAreaBytes)
        return;
    std::fill(image.begin() + kCountAt, image.begin() + kAreaBytes, 0);
    putBig(image, kCountAt, controller.eventCount ? *controller.eventCount : controller.events.size(), 2);
    putBig(image, kStartAt, controller.eventStart, 2);
    const std::size_t slots = std::min(controller.events.size(), kSlots);
    for (std::size_t n = 0; n < slots; ++n) {
        const ControllerEvent& e = controller.events[n];
        const std::size_t at = kRingAt + kRecordBytes * n;
        putBig(image, at, e.eventClass, 2);
        putBig(image, at + 2, e.subclass, 2);
        putBig(image, at + 4, e.detail, 2);
        for (std::size_t w = 0; w < e.data.size() && w < 5; ++w)
            putBig(image, at + 8 + 4 * w, e.data[w], 4);
        putBig(image, at + 28, e.year, 2);
        image[at + 30] = e.month;
        image[at + 31] = e.day;
        putBig(image, at + 32, e.seconds, 4);
    }
}

} // namespace Sim
