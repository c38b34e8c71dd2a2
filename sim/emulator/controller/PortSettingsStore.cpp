// The port settings the controller keeps: a set parameter block (63h)
// limits each connector's link rate at once and, on a controller that
// changes modes at run time, its mode too; the backplane discovery
// protocol command (83h) answers only the sub-commands its feature page
// names, and sub-command 2 keeps the next-reboot entries.

#include "sim/emulator/controller/PortSettingsStore.h"

#include <algorithm>
#include <cstdio>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

typedef Payload::Layout::_CONTROLLER_PARAMETERS P;
typedef Payload::Layout::_BP_DISCOVERY_PROTOCOL_DATA D;
typedef Payload::Layout::_CONNECTOR_STRUCTURE C;

const unsigned int kConnectors = 16;

// The data bytes (after the page header) of a feature page; empty when absent.
std::vector<std::uint8_t> PageData(const Controller& c, std::uint8_t page, std::uint8_t subpage) {
    for (const FeaturePage& p : c.featurePages)
        if (p.page == page && p.subpage == subpage)
            return HexToBytes(p.data);
    return {};
}

bool RuntimeModeChange(const Controller& c) {
    const std::vector<std::uint8_t> data = PageData(c, 0x0E, 5);
    return !data.empty() && (data[0] & 1) != 0;
}

// Bit s of the page's supported sub-commands (page byte 20).
bool SubCommandSupported(const Controller& c, unsigned int sub) {
    const std::vector<std::uint8_t> data = PageData(c, 0x0E, 7);
    const std::size_t at = 20 - 4;
    return sub < 8 && data.size() > at && ((data[at] >> sub) & 1) != 0;
}

std::string ToHex(const std::uint8_t* bytes, std::size_t count) {
    std::string text;
    char two[3];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        text += two;
    }
    return text;
}

std::uint8_t ConnectionOf(const ControllerPort& port, unsigned int place) {
    return port.connection.value_or(static_cast<std::uint8_t>(place));
}

// The ports in the order the controller reports them, with their connections.
template <class F>
void EachPort(Controller& c, F f) {
    unsigned int place = 0;
    for (bool external : {false, true})
        for (ControllerPort& p : c.ports)
            if (p.external == external)
                f(p, ConnectionOf(p, place++));
}

void SetParameters(const Handler& previous, Request& r, Answer& a) {
    previous(r, a);
    if (a.error != 0 || a.commandStatus != kCommandSuccess || a.scsiStatus != kStatusGood)
        return;
    ChangeController(r, a, Touched::Contents, [](Controller& c) {
        if (c.parameters.size() < P::structureSize)
            return true;
        const Payload::Typed<P> block(static_cast<const void*>(c.parameters.data()), c.parameters.size());
        const bool runtime = RuntimeModeChange(c);
        EachPort(c, [&](ControllerPort& port, std::uint8_t connection) {
            if (connection >= kConnectors)
                return;
            port.rateLimit = static_cast<std::uint8_t>(block.valueAt(P::bConnectorMaxPhyRateLimit, connection));
            if (runtime) {
                port.mode = static_cast<std::uint8_t>(block.valueAt(P::bConnectorMode, connection));
                port.pendingMode.reset();
            }
        });
        return true;
    });
}

void SenseProtocols(const Handler& previous, Request& r, Answer& a) {
    if (!SubCommandSupported(r.controller, r.frame.address)) {
        InvalidCommand(a);
        return;
    }
    previous(r, a);
}

// Sub-command 2: the next-reboot entries, as many as the controller keeps.
void SetProtocols(Request& r, Answer& a) {
    const Command& command = r.command;
    if (r.frame.address != 2 || !SubCommandSupported(r.controller, 2) || command.data == nullptr ||
        command.dataLength < D::structureSize) {
        InvalidCommand(a);
        return;
    }
    const std::vector<std::uint8_t> bytes(command.data, command.data + D::structureSize);
    const bool kept = ChangeController(r, a, Touched::Contents, [&bytes](Controller& c) {
        const std::size_t count = std::min<std::size_t>(HexToBytes(c.backplaneProtocols.nextReboot).size() / C::structureSize,
                                                        kConnectors);
        c.backplaneProtocols.nextReboot = ToHex(bytes.data() + D::sConnectorStructure.offset, count * C::structureSize);
        return true;
    });
    if (kept) Good(a, command.dataLength);
}

} // namespace

void TakePendingPortSettings(Controller& c) {
    const bool set = c.parameters.size() >= P::structureSize;
    const Payload::Typed<P> block(static_cast<const void*>(c.parameters.data()), c.parameters.size());
    EachPort(c, [&](ControllerPort& port, std::uint8_t connection) {
        if (set && connection < kConnectors)
            port.mode = static_cast<std::uint8_t>(block.valueAt(P::bConnectorMode, connection));
        else if (!set && port.pendingMode)
            port.mode = *port.pendingMode;
        port.pendingMode.reset();
    });
    // The protocol and link width set for the reboot are now in use; the
    // found protocol and the other bytes stay the controller's own.
    std::vector<std::uint8_t> current = HexToBytes(c.backplaneProtocols.current);
    const std::vector<std::uint8_t> next = HexToBytes(c.backplaneProtocols.nextReboot);
    for (std::size_t at = 0; at + C::structureSize <= std::min(current.size(), next.size()); at += C::structureSize) {
        current[at + C::bDiscoveryProtocol.offset] = next[at + C::bDiscoveryProtocol.offset];
        current[at + C::bLinkWidth.offset] = next[at + C::bLinkWidth.offset];
    }
    c.backplaneProtocols.current = ToHex(current.data(), current.size());
}

void InstallPortSettings(Host& host) {
    Emulator& e = host.Controllers();
    const Handler parameters = e.BmicHandler(true, 0x63);
    e.RegisterBmic(true, 0x63, [parameters](Request& r, Answer& a) { SetParameters(parameters, r, a); });
    const Handler protocols = e.BmicHandler(false, 0x83);
    e.RegisterBmic(false, 0x83, [protocols](Request& r, Answer& a) { SenseProtocols(protocols, r, a); });
    e.RegisterBmic(true, 0x83, SetProtocols);
}

} // namespace Sim
