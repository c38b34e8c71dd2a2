// The SAS topology of a simulated CSMI adapter, its GET PHY INFO answer and
// the SMP REPORT GENERAL and DISCOVER functions of its expanders.

#include "sim/roads/SasTopology.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "sim/host/Host.h"
#include "sim/roads/Discovery.h"
#include "system/LittleEndian.h"

namespace Sim {

namespace {

using Core::SysMod::GetLE32;
using Core::SysMod::PutLE32;

const unsigned long kGetPhyInfo = 0xCC770014ul;
const unsigned long kSmpPassthru = 0xCC770017ul;
// The 24 bytes before the phy entries plus 32 entries of 64 bytes: 24 + 32 * 64 = 2072.
const std::uint32_t kPhyInfoSize = 2072;
const std::uint32_t kSmpSize = 2084;

// Takes exactly 16 hex digits of either case, without separators, the first pair going to out[0]:
// "5F" gives 5 * 16 + 15 = 0x5F. Any other length or character returns false.
bool Hex(const std::string& text, SasAddress& out) {
    if (text.size() != 16) return false;
    for (std::size_t i = 0; i < 8; ++i) {
        unsigned v = 0;
        for (int k = 0; k < 2; ++k) {
            char c = text[i * 2 + k];
            int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                  : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
            if (d < 0) return false;
            v = v * 16 + static_cast<unsigned>(d);
        }
        out[i] = static_cast<std::uint8_t>(v);
    }
    return true;
}

// Makes an address that is the same on each call, from an FNV-1a hash of the serial. Only the
// hash's low 16 bits and the low byte of n go in, so controllers with equal serials get equal
// addresses. The kind keeps adapter (00h), drives (10h), enclosures (1Dh) and expanders (20h)
// apart where n is the same.
SasAddress Derived(const Controller& c, std::uint8_t kind, std::size_t n) {
    SasAddress a{0x5F, 0xE5, 0x7A, 0x70, 0, 0, 0, 0};   // a fictitious NAA 5 prefix
    std::uint32_t h = 2166136261u;
    for (char ch : c.serial) h = (h ^ static_cast<std::uint8_t>(ch)) * 16777619u;
    a[4] = static_cast<std::uint8_t>(h >> 8);
    a[5] = static_cast<std::uint8_t>(h);
    a[6] = kind;
    a[7] = static_cast<std::uint8_t>(n);
    return a;
}



// Null unless the call came in on a csmi binding whose controller index is in the model; both
// handlers turn that into ENOTTY. The negative test has to come before the cast to an unsigned
// index. The pointer refers into the model's own list.
const Controller* CsmiController(Host& host, const IoctlCall& call) {
    if (call.binding.transport != "csmi" || call.binding.controller < 0 ||
        static_cast<std::size_t>(call.binding.controller) >= host.Model().controllers.size())
        return nullptr;
    return &host.Model().controllers[static_cast<std::size_t>(call.binding.controller)];
}

int PhyInfo(Host& host, const IoctlCall& call) {
    const Controller* c = CsmiController(host, call);
    if (!c || !call.arg) {
        errno = c ? EFAULT : ENOTTY;
        return -1;
    }
    std::uint8_t* b = static_cast<std::uint8_t*>(call.arg);
    // A buffer declared too short is reported in the status word at byte 8, while the ioctl itself
    // still returns 0.
    if (GetLE32(b + 4) < kPhyInfoSize) {
        PutLE32(b + 8, 3);   // invalid parameter
        return 0;
    }
    PutLE32(b + 8, 0);
    std::memset(b + 20, 0, kPhyInfoSize - 20);
    SasTopology t = TopologyOf(*c);
    unsigned reported = static_cast<unsigned>(t.adapterPhys.size());
    // The scenario can override the phy count alone; the entries below are still filled from the
    // real adapter phys.
    if (c->reportedPhys) reported = *c->reportedPhys;
    b[20] = static_cast<std::uint8_t>(reported);
    for (std::size_t i = 0; i < t.adapterPhys.size() && i < 32; ++i) {
        std::uint8_t* e = b + 24 + 64 * i;
        const SasPhy& p = t.adapterPhys[i];
        e[0] = 0x10;                                   // the adapter: an end device
        e[2] = 0x0F;                                   // initiator protocols
        std::copy(t.adapter.begin(), t.adapter.end(), e + 12);
        e[20] = static_cast<std::uint8_t>(i);
        e[28] = static_cast<std::uint8_t>(p.attachedType >= 2 ? 0 : i);   // the expander's wide port is port 0
        e[29] = p.attachedType ? 0x0A : 0;             // 6 Gb/s
        // The attached device type belongs in the high half of the byte: an edge expander, 2,
        // becomes 20h.
        e[36] = static_cast<std::uint8_t>(p.attachedType * 16);
        e[39] = p.targetProtocol;
        std::copy(p.attached.begin(), p.attached.end(), e + 48);
    }
    return 0;
}

// REPORT GENERAL and DISCOVER of the topology's expanders; any other request
// is answered as an unknown SMP function.
int Smp(Host& host, const IoctlCall& call) {
    const Controller* c = CsmiController(host, call);
    if (!c || !call.arg) {
        errno = c ? EFAULT : ENOTTY;
        return -1;
    }
    std::uint8_t* b = static_cast<std::uint8_t*>(call.arg);
    if (GetLE32(b + 4) < kSmpSize) {
        PutLE32(b + 8, 3);
        return 0;
    }
    PutLE32(b + 8, 0);
    // Clears only the response half; the request's address, function and phy, read below, lie
    // before byte 1056.
    std::memset(b + 1056, 0, kSmpSize - 1056);
    SasAddress destination;
    std::copy(b + 24, b + 32, destination.begin());
    // Bytes 37 and 45 are bytes 1 and 9 of the SMP request frame that starts at 36. An SMP
    // function that fails still leaves the status at byte 8 as 0, since its result stands in the
    // response frame.
    PutLE32(b + 1060, AnswerSmp(*c, destination, b[37], b[45], b + 1064));
    return 0;
}

} // namespace

std::uint32_t AnswerSmp(const Controller& c, const SasAddress& destination, std::uint8_t function,
                        std::uint8_t phy, std::uint8_t* r) {
    // Has to outlive x, which points into its expander list.
    SasTopology t = TopologyOf(c);
    const SasExpander* x = nullptr;
    for (const SasExpander& e : t.expanders)
        if (e.address == destination) x = &e;
    r[0] = 0x41;
    r[1] = function;
    if (!x) {
        r[2] = 0x01;   // no expander of the scenario: unknown SMP function
        return 4;
    }
    if (function == 0x00) {
        r[2] = 0;
        // The phy count bounds what DISCOVER accepts: with 9 phys, 0 to 8 are answered and 9 gets
        // 10h.
        r[9] = static_cast<std::uint8_t>(x->phys.size());
        return 32;
    }
    if (function == 0x10) {
        r[9] = phy;
        if (phy >= x->phys.size()) {
            r[2] = 0x10;   // phy does not exist
            return 4;
        }
        const SasPhy& p = x->phys[phy];
        r[2] = 0;
        r[12] = static_cast<std::uint8_t>(p.attachedType << 4);
        r[15] = p.targetProtocol;
        std::copy(x->address.begin(), x->address.end(), r + 16);
        std::copy(p.attached.begin(), p.attached.end(), r + 24);
        r[43] = p.virtualPhy ? 0x80 : 0;
        return 56;
    }
    r[2] = 0x01;   // unknown SMP function
    return 4;
}

// The declared address counts only if it parses as 16 hex digits; otherwise one is derived from
// the position, which must be a valid index into the drives.
SasAddress DriveSasAddress(const Controller& c, std::size_t position) {
    SasAddress a;
    const std::optional<std::string>& given = c.drives[position].sasAddress;
    if (given && Hex(*given, a)) return a;
    return Derived(c, 0x10, position);
}

SasAddress EnclosureSasAddress(const Controller& c, std::size_t position) {
    SasAddress a;
    const std::optional<std::string>& given = c.enclosures[position].sasAddress;
    if (given && Hex(*given, a)) return a;
    return Derived(c, 0x1D, position);
}

namespace {

// The expanders of a controller as one list: the single expander holds
// every drive and enclosure processor.
std::vector<Expander> ExpandersOf(const Controller& c) {
    // A single expander takes precedence over the sasExpanders list. It is filled in a copy, so
    // the scenario's own entry stays as declared.
    if (!c.expander) return c.sasExpanders;
    Expander x = *c.expander;
    for (std::size_t i = 0; i < c.drives.size(); ++i) x.drives.push_back(static_cast<std::uint16_t>(i));
    for (std::size_t e = 0; e < c.enclosures.size(); ++e) x.enclosures.push_back(static_cast<std::uint16_t>(e));
    return std::vector<Expander>(1, x);
}

// The far end is an expander, hence the SMP target protocol; used for links both down to a child
// and up to a parent.
SasPhy LinkTo(const SasAddress& address, bool fanout) {
    SasPhy p;
    p.attachedType = fanout ? 3 : 2;
    p.targetProtocol = 0x02;
    p.attached = address;
    return p;
}

} // namespace

// Rebuilt from the controller on every call and kept nowhere, so both ioctls see the model as it
// is now. Drive, enclosure and parent numbers in the expander entries are used as direct indexes
// and must be in range.
SasTopology TopologyOf(const Controller& c) {
    SasTopology t;
    t.adapter = Derived(c, 0x00, 0);
    t.adapterPhys.resize(8);
    auto endDevice = [&](std::size_t i) {
        SasPhy p;
        p.attachedType = 1;
        p.targetProtocol = c.drives[i].interface == "SATA" ? 0x01 : 0x08;
        p.attached = DriveSasAddress(c, i);
        return p;
    };
    const std::vector<Expander> list = ExpandersOf(c);
    // All addresses are settled before any phy is made, because an expander may name a parent that
    // comes later in the list.
    std::vector<SasAddress> addresses;
    for (std::size_t i = 0; i < list.size(); ++i) {
        addresses.push_back(Derived(c, 0x20, i));
        if (list[i].sasAddress) Hex(*list[i].sasAddress, addresses.back());
    }
    std::vector<bool> placed(c.drives.size(), false);
    std::size_t nextPhy = 0;
    // A phy's number is its place in x.phys, so the order of these steps is what DISCOVER shows:
    // drives, child expanders, the port upwards, one empty phy, enclosure processors. With 3
    // drives, no children, a wide port of 4 and one enclosure, the drives are phys 0 to 2, the
    // port 3 to 6, the empty phy 7 and the enclosure 8.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Expander& spec = list[i];
        SasExpander x;
        x.address = addresses[i];
        x.fanout = spec.fanout;
        for (std::uint16_t d : spec.drives) {
            x.phys.push_back(endDevice(d));
            placed[d] = true;
        }
        for (std::size_t k = 0; k < list.size(); ++k)
            if (list[k].parent && *list[k].parent == i) x.phys.push_back(LinkTo(addresses[k], list[k].fanout));
        // The phys of its port towards the adapter lead back up.
        SasPhy up;
        // Without a parent the port leads to the adapter, an end device that offers no target
        // protocol.
        up.attachedType = 1;
        up.attached = t.adapter;
        if (spec.parent) up = LinkTo(addresses[*spec.parent], list[*spec.parent].fanout);
        for (unsigned w = 0; w < spec.wide; ++w) x.phys.push_back(up);
        x.phys.push_back(SasPhy());   // an empty phy
        for (std::uint16_t e : spec.enclosures) {
            SasPhy sep;
            sep.attachedType = 1;
            sep.virtualPhy = true;
            sep.attached = EnclosureSasAddress(c, e);
            x.phys.push_back(sep);
        }
        // Only expanders without a parent use up adapter phys, in list order. Two of them with
        // wide ports of 4 fill all 8.
        if (!spec.parent)
            for (unsigned w = 0; w < spec.wide && nextPhy < t.adapterPhys.size(); ++w)
                t.adapterPhys[nextPhy++] = LinkTo(x.address, x.fanout);
        t.expanders.push_back(x);
    }
    // Drives on no expander come last and take what is left; once the 8 phys are used, further
    // drives do not appear in the topology.
    for (std::size_t i = 0; i < c.drives.size() && nextPhy < t.adapterPhys.size(); ++i)
        if (!placed[i]) t.adapterPhys[nextPhy++] = endDevice(i);
    return t;
}

// The handlers are registered by ioctl code alone; CsmiController is what turns away calls on
// other bindings.
void InstallSasTopology(Host& host) {
    host.RegisterIoctl(kGetPhyInfo, PhyInfo);
    host.RegisterIoctl(kSmpPassthru, Smp);
}

} // namespace Sim
