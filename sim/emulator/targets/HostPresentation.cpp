// The host presentation commands of an external storage system behind an
// emulated controller: host modes, host attributes and the access control
// list (86h), and the host attribute write (87h).
//
// From the controller's scenario: its host modes, host attributes (the
// records last written, saved with their name through the change path),
// access control list and the key a command must carry when one is set.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "sim/host/Host.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

void FromHex(const std::string& hex, std::uint8_t* out, std::size_t n) {
    std::vector<std::uint8_t> bytes = HexToBytes(hex);
    std::copy_n(bytes.begin(), std::min(n, bytes.size()), out);
}

bool KeyMatches(const Controller& c, const std::uint8_t* key) {
    if (!c.hostKey) return true;
    const std::string& expected = *c.hostKey;
    std::uint8_t want[8] = {};
    std::memcpy(want, expected.data(), std::min<std::size_t>(expected.size(), 8));
    return std::memcmp(want, key, 8) == 0;
}

void Report(Request& r, Answer& a) {
    const Command& c = r.command;
    const Controller& o = r.controller;
    if (FindTarget(r).kind != Target::ControllerItself) {
        InvalidCommand(a);
        return;
    }
    std::vector<std::uint8_t> key(8, 0);
    PutField(key, 0, CdbField(c, 2, 8), 8);
    if (!KeyMatches(o, key.data())) {
        CheckCondition(a, kSenseIllegalRequest, 0x74, 0x71);   // logical unit access not authorized
        return;
    }
    std::uint32_t allocation = static_cast<std::uint32_t>(CdbField(c, 10, 4));
    std::vector<std::uint8_t> page;
    switch (CdbField(c, 1, 1)) {
    case 0x18: {   // host modes
        page.assign(8, 0);
        static const std::vector<HostMode> defaults = {{0, "Default"}, {11, "VMware"}, {2, "Linux"}};
        for (const HostMode& m : o.hostModes ? *o.hostModes : defaults) {
            std::vector<std::uint8_t> e(20, 0);
            e[0] = m.code;
            std::memcpy(e.data() + 4, m.name.data(), std::min<std::size_t>(m.name.size(), 16));
            page.insert(page.end(), e.begin(), e.end());
        }
        PutField(page, 0, static_cast<std::uint32_t>(page.size() - 4), 4);
        PutField(page, 4, 0, 4);
        break;
    }
    case 0x19: {   // host attributes
        page.assign(8, 0);
        for (const std::string& h : o.hostAttributes) {
            std::vector<std::uint8_t> e(kHostAttributeBytes, 0);
            FromHex(h, e.data(), kHostAttributeBytes);
            e[1] &= 0x7F;
            page.insert(page.end(), e.begin(), e.end());
        }
        PutField(page, 0, static_cast<std::uint32_t>(page.size() - 4), 4);
        break;
    }
    case 0x00: {   // access control list
        std::size_t n = o.acl.size();
        page.assign(32 + 40 * n + 8, 0);
        page[0] = o.aclEnabled ? 1 : 0;
        page[1] = static_cast<std::uint8_t>(n >> 8);
        page[2] = static_cast<std::uint8_t>(n);
        for (std::size_t i = 0; i < n; ++i) {
            FromHex(o.acl[i].second, page.data() + 40 * i + 32, 8);
            FromHex(o.acl[i].first, page.data() + 40 * i + 40, 8);
        }
        break;
    }
    default:
        CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);
        return;
    }
    Reply(r, a, page, allocation);
}

void Maintain(Request& r, Answer& a) {
    const Command& c = r.command;
    const Controller& o = r.controller;
    if (CdbField(c, 1, 1) != 0x19 || FindTarget(r).kind != Target::ControllerItself) {
        InvalidCommand(a);
        return;
    }
    std::vector<std::uint8_t> page = Sent(r);
    std::uint32_t size = static_cast<std::uint32_t>(CdbField(c, 10, 4));
    if (page.size() != size || size < 28 || (size - 28) % kHostAttributeBytes != 0 ||
        (size - 28) / kHostAttributeBytes > kMaxHostAttributes) {
        CheckCondition(a, kSenseIllegalRequest, 0x26, 0x00);   // invalid field in parameter list
        return;
    }
    if (!KeyMatches(o, page.data() + 4)) {
        CheckCondition(a, kSenseIllegalRequest, 0x74, 0x71);
        return;
    }
    std::vector<std::string> list;
    for (std::uint32_t at = 28; at + kHostAttributeBytes <= size; at += kHostAttributeBytes)
        list.push_back(HexText(page.data() + at, kHostAttributeBytes));
    const char* name = reinterpret_cast<const char*>(page.data() + 12);
    const std::string named(name, strnlen(name, kHostAttributeNameBytes));
    if (ChangeController(r, a, Touched::Model, [&](Controller& changed) {
            changed.hostAttributes = std::move(list);
            changed.hostAttributeName = named;
            return true;
        }))
        Good(a, size);
}

} // namespace

void InstallHostPresentation(Host& host) {
    host.Controllers().RegisterScsi(0x86, Report);
    host.Controllers().RegisterScsi(0x87, Maintain);
}

} // namespace Sim
