/*
 * Turns the scenario's list of connectors into the port tables, connector numbers and connector
 * modes a controller reports. Ports are split into an internal and an external group, and a
 * running place across both, internal first, becomes the connection number of a port that states
 * none. FillPortTables, ConnectorInfo and DefaultControllerParameters each walk the groups in that
 * same order, so a number means the same connector in all three answers. PutPhys stands apart and
 * copies a device's phys into its identify answer.
 */
#include "sim/emulator/controller/ControllerPorts.h"

#include <algorithm>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

namespace L = Payload::Layout;
typedef L::_SUBSYSTEM_PARAMETERS S;

// Ports past the eighth of a group are dropped before numbering, so they use up no place.
const unsigned int kPortsPerGroup = 8;

// The ports of one group in the order the controller reports them, at most
// the payload's room.
std::vector<const ControllerPort*> Group(const Controller& c, bool external) {
    // The pointers lead into c.ports and hold only as long as that vector is not changed.
    std::vector<const ControllerPort*> out;
    for (const ControllerPort& p : c.ports)
        if (p.external == external && out.size() < kPortsPerGroup) out.push_back(&p);
    return out;
}

// A stated connection wins, even 0. Otherwise the place counts from 0 across both groups: after
// two internal ports the first external one gets 2. Callers must advance the place for each port,
// stated or not.
std::uint8_t ConnectionOf(const ControllerPort& p, unsigned int place) {
    return p.connection.value_or(static_cast<std::uint8_t>(place));
}

// The fields of one group, so that a single loop can fill both halves of the structure.
struct GroupTables {
    bool external;
    Payload::Field<S, Payload::Kind::BYTE> count;
    Payload::Field<S, L::_PHYSICAL_PORT_INFO> info;
    Payload::Field<S, L::_ADDITIONAL_PHYSICAL_PORT_INFO> additional;
    Payload::Field<S, L::_LONG_CONNECTOR_NAME> longName;
};

} // namespace

void FillPortTables(const Controller& c, std::vector<std::uint8_t>& payload) {
    Payload::Typed<S> s(payload.data(), payload.size());
    const GroupTables groups[] = {
        {false, S::bInternalPortCount, S::internalPortInfo, S::additionalInternalPortInfo, S::longConnectorNameInternal},
        {true, S::bExternalPortCount, S::externalPortInfo, S::additionalExternalPortInfo, S::longConnectorNameExternal},
    };
    unsigned int place = 0;
    for (const GroupTables& g : groups) {
        const std::vector<const ControllerPort*> ports = Group(c, g.external);
        // A claimed count replaces the count byte alone; the rows below still follow the real
        // ports.
        const std::optional<std::uint8_t>& claimed = g.external ? c.externalPortCount : c.internalPortCount;
        s.set(g.count, claimed.value_or(static_cast<std::uint8_t>(ports.size())));
        // k restarts with each group because it indexes that group's own tables, while place runs
        // on for the connection numbers.
        for (unsigned int k = 0; k < ports.size(); ++k, ++place) {
            const ControllerPort& p = *ports[k];
            Payload::Typed<L::_PHYSICAL_PORT_INFO> info = s.at(g.info, k);
            info.set(L::_PHYSICAL_PORT_INFO::qwControllerPhyMap, p.phyMap);
            info.setText(L::_PHYSICAL_PORT_INFO::sPhysicalPort, p.name);
            typedef L::_ADDITIONAL_PHYSICAL_PORT_INFO A;
            Payload::Typed<A> more = s.at(g.additional, k);
            const std::vector<std::uint8_t> address = HexToBytes(p.sasAddress.value_or(""));
            more.setBytes(A::bSASAddress, address.data(), address.size());
            more.set(A::bConnectionNumber, ConnectionOf(p, place));
            more.set(A::bConnectionMode, p.mode);
            more.set(A::bConnModeSupport, p.modeSupport);
            more.set(A::bConnPhyRateLimit, p.rateLimit);
            more.set(A::bConnectorFlags, p.flags);
            s.at(g.longName, k).setBytes(L::_LONG_CONNECTOR_NAME::bConnectorName, p.longName.data(), p.longName.size());
            // The cable table has rows for external ports only, indexed by k; a port without a
            // cable leaves its row untouched.
            if (!g.external || !p.cable) continue;
            typedef L::_MANAGED_CABLE_INFO M;
            Payload::Typed<M> cable = s.at(S::managedCableInfo, k);
            cable.set(M::dwCableState, p.cable->state);
            cable.setBytes(M::bVendorPartNumber, p.cable->partNumber.data(), p.cable->partNumber.size());
            cable.setBytes(M::bVendorRevision, p.cable->revision.data(), p.cable->revision.size());
            cable.setBytes(M::bVendorSerialNumber, p.cable->serial.data(), p.cable->serial.size());
            cable.set(M::wCableLength, p.cable->length);
        }
    }
    s.set(S::dwTotalStructureLength, c.subsystemLength.value_or(S::structureSize));
}

std::vector<std::uint8_t> ConnectorInfo(const Controller& c, const PhysicalDrive& d) {
    if (c.ports.empty()) return {};
    // Ports are matched by name. A name that occurs twice here still gives one entry, because the
    // loop below runs over the controller's ports.
    std::vector<std::string> reached{d.port};
    for (const DevicePath& p : d.paths) reached.push_back(p.port);
    std::vector<std::uint8_t> out(4, 0xFF);
    std::size_t used = 0;
    unsigned int place = 0;
    for (bool external : {false, true})
        for (const ControllerPort* port : Group(c, external)) {
            // The place advances before the test, so ports the drive does not use are counted too:
            // with ports A, B and C that state no connection, a drive on C alone gets 2, FFh, FFh,
            // FFh.
            const std::uint8_t connection = ConnectionOf(*port, place++);
            if (used < out.size() && std::find(reached.begin(), reached.end(), port->name) != reached.end())
                out[used++] = connection;
        }
    return out;
}

void PutPhys(const std::vector<DevicePhy>& phys, std::optional<std::uint16_t> count, Payload::Typed<L::_PHYSICAL_DRIVE_STATUS>& id) {
    typedef L::_PHYSICAL_DRIVE_STATUS D;
    id.set(D::wPHYCount, count.value_or(static_cast<std::uint16_t>(phys.size())));
    // Phys from index 256 on are left out of the tables.
    for (unsigned int n = 0; n < phys.size() && n < 256; ++n) {
        id.setAt(D::bPHYConnectedDeviceType, n, phys[n].attachedType);
        id.setAt(D::wPHYToAttachedDeviceIndex, n, phys[n].attachedIndex);
        id.setAt(D::bNegotiatedLogicalLinkRate, n, phys[n].negotiated);
        id.setAt(D::bNegotiatedPhysicalLinkRate, n, phys[n].physical);
        id.setAt(D::bMaxLinkRate, n, phys[n].maximum);
    }
}

std::vector<std::uint8_t> DefaultControllerParameters(const Controller& c) {
    typedef L::_CONTROLLER_PARAMETERS P;
    std::vector<std::uint8_t> payload(P::structureSize, 0);
    Payload::Typed<P> p(payload.data(), payload.size());
    unsigned int place = 0;
    for (bool external : {false, true})
        for (const ControllerPort* port : Group(c, external)) {
            // The connection number is the index into the mode table, so a port that states
            // connection 5 sets entry 5.
            p.setAt(P::bConnectorMode, ConnectionOf(*port, place++), port->pendingMode.value_or(port->mode));
        }
    return payload;
}

} // namespace Sim
