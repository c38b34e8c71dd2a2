// Enclosure processor NVRAM images and the expander ASIC inquiry, READ
// BUFFER (3Ch) mode 01h: a buffer id the enclosure lists answers its image
// (256 bytes, zero-padded) or CHECK CONDITION when it fails; buffer D0h of
// 24 bytes answers the listed inquiry: the descriptor id in byte 12 and the
// revision big-endian in bytes 20-23. Everything else passes on.

#include <algorithm>
#include <vector>

#include "sim/host/Host.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

const std::uint32_t kImageBytes = 256;
const std::uint32_t kAsicBytes = 24;
const std::uint8_t kAsicBuffer = 0xD0;

bool AnswerNvram(Request& r, Answer& a, const Enclosure& e, std::uint8_t id, std::uint32_t allocation) {
    if (id == kAsicBuffer && allocation == kAsicBytes && e.asic) {
        std::vector<std::uint8_t> reply(kAsicBytes, 0);
        reply[12] = e.asic->descriptor;
        PutField(reply, 20, e.asic->revision, 4);
        Reply(r, a, reply, allocation);
        return true;
    }
    if (allocation != kImageBytes) return false;
    for (const SepNvram& image : e.nvram) {
        if (image.buffer != id) continue;
        if (image.fails) {
            CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);
            return true;
        }
        std::vector<std::uint8_t> reply = HexToBytes(image.hex);
        reply.resize(kImageBytes, 0);
        Reply(r, a, reply, allocation);
        return true;
    }
    return false;
}

void ReadNvram(const Handler& previous, Request& r, Answer& a) {
    Target t = FindTarget(r);
    const bool vendorMode = (CdbField(r.command, 1, 1) & 0x1F) == 0x01;
    if (t.kind == Target::EnclosureProcessor && vendorMode &&
        AnswerNvram(r, a, *t.enclosure, static_cast<std::uint8_t>(CdbField(r.command, 2, 1)),
                    static_cast<std::uint32_t>(CdbField(r.command, 6, 3))))
        return;
    if (previous) previous(r, a);
    else InvalidCommand(a);
}

} // namespace

void InstallSepNvram(Host& host) {
    Emulator& e = host.Controllers();
    const Handler previous = e.ScsiHandler(0x3C);
    e.RegisterScsi(0x3C, [previous](Request& r, Answer& a) { ReadNvram(previous, r, a); });
}

} // namespace Sim
