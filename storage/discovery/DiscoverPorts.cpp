#include "storage/discovery/DiscoverPorts.h"

#include <bitset>
#include <cstring>
#include <vector>

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"

namespace Operations {

namespace {

namespace PT = Interface::StorageMod::Port;
namespace AC = Interface::StorageMod::ArrayController;
namespace L = Payload::Layout;
typedef L::_SUBSYSTEM_PARAMETERS S;
typedef L::_ADDITIONAL_PHYSICAL_PORT_INFO A;
typedef L::_PHYSICAL_PORT_INFO I;
typedef L::_MANAGED_CABLE_INFO M;
typedef L::_CONTROLLER_PARAMETERS P;
typedef Common::shared_ptr<Core::Device> DevicePtr;

// Flags the controller information reader publishes (its names header
// and discovery's overlap, so the texts are written here).
const char kRateLimitSupported[] = "ATTR_NAME_CONTROLLER_PORT_RATE_LIMIT_SUPPORTED";
const char kModeRuntimeChangeSupported[] = "ATTR_NAME_CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED";

const unsigned int kPortsPerGroup = 8;
const unsigned int kConnectorModes = 16;
const unsigned int kUnknownMode = 3;

// The tables of one group of ports within the subsystem information.
struct Group {
    Payload::Field<S, Payload::Kind::BYTE> count;
    Payload::Field<S, L::_PHYSICAL_PORT_INFO> info;
    Payload::Field<S, L::_ADDITIONAL_PHYSICAL_PORT_INFO> additional;
    Payload::Field<S, L::_LONG_CONNECTOR_NAME> longName;
    const char* suffix;
    const char* location;
    bool internal;
};

const Group kGroups[] = {
    {S::bInternalPortCount, S::internalPortInfo, S::additionalInternalPortInfo, S::longConnectorNameInternal, "I",
     PT::ATTR_VALUE_PORT_LOCATION_INTERNAL, true},
    {S::bExternalPortCount, S::externalPortInfo, S::additionalExternalPortInfo, S::longConnectorNameExternal, "E",
     PT::ATTR_VALUE_PORT_LOCATION_EXTERNAL, false},
};

const Group& groupOf(bool internal) { return kGroups[internal ? 0 : 1]; }

std::string fieldOf(const unsigned char* bytes, std::size_t size) { return Common::Trim(Discovery::fieldText(bytes, size)); }

template <class T>
std::string bytesText(const Payload::Typed<T>& view, unsigned int offset, std::size_t size) {
    if (!view.valid() || view.length() < offset + size)
        return std::string();
    return fieldOf(view.data() + offset, size);
}

std::string portName(const Payload::Typed<S>& s, const Group& g, unsigned int k, bool longNames) {
    std::string name;
    if (longNames)
        name = bytesText(s.at(g.longName, k), L::_LONG_CONNECTOR_NAME::bConnectorName.offset,
                         L::_LONG_CONNECTOR_NAME::bConnectorName.size);
    if (name.empty())
        name = bytesText(s.at(g.info, k), I::sPhysicalPort.offset, I::sPhysicalPort.size);
    if (name.empty())
        name = Conversion::toString(k + 1) + g.suffix;
    return name;
}

unsigned int clampedMode(std::uint64_t mode) { return mode > 2 ? kUnknownMode : static_cast<unsigned int>(mode); }

// What a port carries only while its payload says so. A port merged into
// the one the controller holds would keep them from an earlier run, so the
// held port drops those the fresh one lacks.
const char* const kTransientAttributes[] = {
    PT::ATTR_NAME_PORT_PHY_RATE_MAX_LIMIT, PT::ATTR_NAME_PORT_MODE, PT::ATTR_NAME_PENDING_PORT_MODE,
    PT::ATTR_NAME_PORT_MODE_SUPPORT_BITMAP, PT::ATTR_NAME_PORT_HAS_ONE_MODE, PT::ATTR_NAME_PORT_MODE_CHANGED,
    PT::ATTR_NAME_PORT_IS_BOOT_CONNECTOR, PT::ATTR_NAME_MANAGED_CABLE_CONNECTED,
    PT::ATTR_NAME_MANAGED_CABLE_NON_QR_CABLE_CONNECTED, PT::ATTR_NAME_MANAGED_CABLE_HAS_LINK_FAULTS,
    PT::ATTR_NAME_MANAGED_CABLE_FW_COMMUNICATION_ERROR, PT::ATTR_NAME_MANAGED_CABLE_FW_DISABLED,
    PT::ATTR_NAME_MANAGED_CABLE_LENGTH, PT::ATTR_NAME_MANAGED_CABLE_SERIALNO, PT::ATTR_NAME_MANAGED_CABLE_PARTNO,
    PT::ATTR_NAME_MANAGED_CABLE_REVISION,
};

void dropWhatIsGone(Core::Device& controller, const Core::Device& fresh) {
    for (Core::DeviceList::iterator c = controller.beginChild(); c != controller.endChild(); ++c) {
        if (!(**c == fresh))
            continue;
        for (const char* name : kTransientAttributes)
            if (!fresh.hasAttribute(name))
                (*c)->Clear(name);
    }
}

void publishFlag(Core::Device& port, const char* name, bool on, const char* yes, const char* no) {
    Discovery::publishText(port, name, on ? yes : no);
}

} // namespace

bool portSortPredicate(DevicePtr a, DevicePtr b) {
    return a->getValueFor(PT::ATTR_NAME_PORT_NAME) < b->getValueFor(PT::ATTR_NAME_PORT_NAME);
}

DiscoverPorts::DiscoverPorts() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

DiscoverPorts::~DiscoverPorts() {}

std::string DiscoverPorts::nameImpl() const { return AC::OPERATION_DISCOVER_PORTS; }

unsigned int DiscoverPorts::eTypeImpl() const { return TYPE_DISCOVER; }

Common::shared_ptr<Core::Filter> DiscoverPorts::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new Discovery::StandardDiscoveryFilter());
}

Core::OperationReturn DiscoverPorts::visit(Schema::ArrayController& controller) {
    return discover(controller, controller, controller);
}

Core::OperationReturn DiscoverPorts::discover(Schema::ArrayController& controller, BMICDevice& access,
                                              ConcreteSCSIDevice& scsi) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    SenseControllerCommand<IdentifyControllerTrait> identify;
    if (!DeviceCommandReturn::executeCommand(identify, static_cast<ConcreteBMICDevice&>(controller), result))
        return result;
    const bool longNames = controller.hasAttributeAndIsTrue(AC::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED);
    const bool rateLimits = controller.hasAttributeAndIsTrue(kRateLimitSupported);
    SenseControllerCommand<SenseSubsystemInformationTrait> subsystem;
    if (!subsystem(access))
        return result;
    SenseControllerCommand<SenseControllerParametersTrait> parameters;
    if (!parameters(access))
        return result;
    Payload::Typed<S> s = Payload::typed(subsystem.payload());

    unsigned int first = 0;
    for (const Group& g : kGroups) {
        // The tables hold 8 ports per group; a larger count is clamped.
        unsigned int count = static_cast<unsigned int>(s.value(g.count));
        count = count > kPortsPerGroup ? kPortsPerGroup : count;
        std::vector<DevicePtr> ports;
        for (unsigned int k = 0; k < count; ++k) {
            const unsigned short number = static_cast<unsigned short>(first + k);
            Schema::Port* port = new Schema::Port(scsi.handle(), number);
            ports.push_back(DevicePtr(port));
            Discovery::publishValue(*port, PT::ATTR_NAME_PORT_ID, Core::AttributeValue(static_cast<unsigned char>(number)));
            Discovery::publishText(*port, PT::ATTR_NAME_PORT_NAME, portName(s, g, k, longNames));
            Discovery::publishText(*port, PT::ATTR_NAME_PORT_LOCATION, g.location);
            if (rateLimits)
                PublishPhyRateLimit(port, subsystem.payload(), g.internal, k);
            _ADDITIONAL_PHYSICAL_PORT_INFO info = {};
            const Payload::Typed<A> entry = s.at(g.additional, k);
            if (entry.valid())
                std::memcpy(info.bytes, entry.data(), entry.length());
            PublishPortInfo(controller, port, info, identify.payload(), parameters.payload(),
                            static_cast<unsigned char>(number));
            if (!g.internal)
                PublishExternalCableInfo(controller, port, subsystem.payload(), k);
            PublishPhyCount(port, subsystem.payload(), k, g.internal);
        }
        first += count;
        // An exchange sort: equal names keep no particular order.
        for (std::size_t end = ports.size(); end > 1; --end)
            for (std::size_t i = 0; i + 1 < end; ++i)
                if (!portSortPredicate(ports[i], ports[i + 1]))
                    std::swap(ports[i], ports[i + 1]);
        for (const DevicePtr& port : ports) {
            dropWhatIsGone(controller, *port);
            controller.receive(port);
        }
    }
    return result;
}

std::string DiscoverPorts::ConvertPhyLimit(unsigned char code) {
    static const struct {
        unsigned char code;
        const char* value;
    } kRates[] = {
        {8, PT::ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_1GB},   {9, PT::ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_3GB},
        {10, PT::ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_6GB},  {11, PT::ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_12GB},
        {12, PT::ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_24GB},
    };
    for (const auto& rate : kRates)
        if (rate.code == code)
            return rate.value;
    return PT::ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_DISABLE;
}

void DiscoverPorts::PublishPhyRateLimit(Schema::Port* port, const Common::copy_ptr<_SUBSYSTEM_PARAMETERS>& subsystem,
                                        bool internal, unsigned int index) {
    const Payload::Typed<A> entry = Payload::typed(subsystem).at(groupOf(internal).additional, index);
    if (port == nullptr || index >= kPortsPerGroup || !entry.valid())
        return;
    Discovery::publishText(*port, PT::ATTR_NAME_PORT_PHY_RATE_MAX_LIMIT,
                           ConvertPhyLimit(static_cast<unsigned char>(entry.value(A::bConnPhyRateLimit))));
}

void DiscoverPorts::PublishPhyCount(Schema::Port* port, const Common::copy_ptr<_SUBSYSTEM_PARAMETERS>& subsystem,
                                    unsigned int index, bool internal) {
    const Payload::Typed<I> entry = Payload::typed(subsystem).at(groupOf(internal).info, index);
    if (port == nullptr || index >= kPortsPerGroup || !entry.valid())
        return;
    const unsigned short count = static_cast<unsigned short>(std::bitset<64>(entry.value(I::qwControllerPhyMap)).count());
    Discovery::publishValue(*port, PT::ATTR_NAME_PORT_PHY_COUNT, Core::AttributeValue(count));
}

void DiscoverPorts::PublishPortInfo(Schema::ArrayController& controller, Schema::Port* port,
                                    const _ADDITIONAL_PHYSICAL_PORT_INFO& info,
                                    const Common::copy_ptr<_IDENTIFY_CONTROLLER>&,
                                    const Common::copy_ptr<_CONTROLLER_PARAMETERS>& parameters, unsigned char portNumber) {
    if (port == nullptr)
        return;
    const Payload::Typed<A> entry(static_cast<const void*>(info.bytes), sizeof info.bytes);
    unsigned char address[8] = {};
    entry.getBytes(A::bSASAddress, address, sizeof address);
    std::string text;
    for (unsigned char byte : address)
        text += Conversion::hexToString(byte);
    Discovery::publishText(*port, PT::ATTR_NAME_SAS_ADDRESS, text);
    if (!controller.hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED)) {
        Discovery::publishValue(*port, PT::ATTR_NAME_PORT_CONNECTION_NUMBER, Core::AttributeValue(portNumber));
        return;
    }
    const unsigned char connection = static_cast<unsigned char>(entry.value(A::bConnectionNumber));
    Discovery::publishValue(*port, PT::ATTR_NAME_PORT_CONNECTION_NUMBER, Core::AttributeValue(connection));
    const unsigned int mode = clampedMode(entry.value(A::bConnectionMode));
    // The parameters hold 16 connector modes: a connection beyond them has
    // an unknown pending mode.
    const unsigned int pending =
        connection < kConnectorModes ? clampedMode(Payload::typed(parameters).valueAt(P::bConnectorMode, connection))
                                     : kUnknownMode;
    Discovery::publishText(*port, PT::ATTR_NAME_PORT_MODE, Schema::Port::sMode[mode]);
    if (!controller.hasAttributeAndIsTrue(kModeRuntimeChangeSupported))
        Discovery::publishText(*port, PT::ATTR_NAME_PENDING_PORT_MODE, Schema::Port::sPendingMode[pending]);
    const unsigned char support = static_cast<unsigned char>(entry.value(A::bConnModeSupport));
    Discovery::publishValue(*port, PT::ATTR_NAME_PORT_MODE_SUPPORT_BITMAP, Core::AttributeValue(support));
    publishFlag(*port, PT::ATTR_NAME_PORT_HAS_ONE_MODE, std::bitset<7>(support & 0x7F).count() <= 1,
                PT::ATTR_VALUE_PORT_HAS_ONE_MODE_TRUE, PT::ATTR_VALUE_PORT_HAS_ONE_MODE_FALSE);
    publishFlag(*port, PT::ATTR_NAME_PORT_MODE_CHANGED, mode != pending, PT::ATTR_VALUE_PORT_MODE_CHANGED_TRUE,
                PT::ATTR_VALUE_PORT_MODE_CHANGED_FALSE);
    publishFlag(*port, PT::ATTR_NAME_PORT_IS_BOOT_CONNECTOR, (entry.value(A::bConnectorFlags) & 0x01) != 0,
                PT::ATTR_VALUE_PORT_IS_BOOT_CONNECTOR_TRUE, PT::ATTR_VALUE_PORT_IS_BOOT_CONNECTOR_FALSE);
}

void DiscoverPorts::PublishExternalCableInfo(Core::Device&, Schema::Port* port,
                                             const Common::copy_ptr<_SUBSYSTEM_PARAMETERS>& subsystem,
                                             unsigned int index) {
    if (port == nullptr || index >= kPortsPerGroup)
        return;
    static const struct {
        unsigned int mask;
        const char* name;
        const char* value;
    } kStates[] = {
        {0x00000004, PT::ATTR_NAME_MANAGED_CABLE_NON_QR_CABLE_CONNECTED, PT::ATTR_VALUE_MANAGED_CABLE_NON_QR_CABLE_CONNECTED_TRUE},
        {0x00000008, PT::ATTR_NAME_MANAGED_CABLE_HAS_LINK_FAULTS, PT::ATTR_VALUE_MANAGED_CABLE_HAS_LINK_FAULTS_TRUE},
        {0x00010000, PT::ATTR_NAME_MANAGED_CABLE_FW_COMMUNICATION_ERROR,
         PT::ATTR_VALUE_MANAGED_CABLE_FW_COMMUNICATION_ERROR_TRUE},
        {0x00020000, PT::ATTR_NAME_MANAGED_CABLE_FW_DISABLED, PT::ATTR_VALUE_MANAGED_CABLE_FW_DISABLED_TRUE},
    };
    for (const char* name : {PT::ATTR_NAME_MANAGED_CABLE_CONNECTED, PT::ATTR_NAME_MANAGED_CABLE_NON_QR_CABLE_CONNECTED,
                             PT::ATTR_NAME_MANAGED_CABLE_HAS_LINK_FAULTS, PT::ATTR_NAME_MANAGED_CABLE_FW_COMMUNICATION_ERROR,
                             PT::ATTR_NAME_MANAGED_CABLE_FW_DISABLED, PT::ATTR_NAME_MANAGED_CABLE_LENGTH,
                             PT::ATTR_NAME_MANAGED_CABLE_SERIALNO, PT::ATTR_NAME_MANAGED_CABLE_PARTNO,
                             PT::ATTR_NAME_MANAGED_CABLE_REVISION})
        port->Clear(name);
    const Payload::Typed<S> s = Payload::typed(subsystem);
    const Payload::Typed<M> cable = s.at(S::managedCableInfo, index);
    if (s.value(S::dwTotalStructureLength) <= S::managedCableInfo.offset || !cable.valid())
        return;
    const unsigned int state = static_cast<unsigned int>(cable.value(M::dwCableState));
    const bool connected = (state & 0x01) != 0;
    publishFlag(*port, PT::ATTR_NAME_MANAGED_CABLE_CONNECTED, connected, PT::ATTR_VALUE_MANAGED_CABLE_CONNECTED_TRUE,
                PT::ATTR_VALUE_MANAGED_CABLE_CONNECTED_FALSE);
    if (!connected)
        return;
    for (const auto& bit : kStates)
        if (state & bit.mask)
            Discovery::publishText(*port, bit.name, bit.value);
    Discovery::publishValue(*port, PT::ATTR_NAME_MANAGED_CABLE_LENGTH,
                            Core::AttributeValue(static_cast<unsigned short>(cable.value(M::wCableLength))));
    const struct {
        const char* name;
        Payload::Field<M, Payload::Kind::BYTE> field;
    } texts[] = {
        {PT::ATTR_NAME_MANAGED_CABLE_SERIALNO, M::bVendorSerialNumber},
        {PT::ATTR_NAME_MANAGED_CABLE_REVISION, M::bVendorRevision},
        {PT::ATTR_NAME_MANAGED_CABLE_PARTNO, M::bVendorPartNumber},
    };
    for (const auto& t : texts)
        Discovery::publishText(*port, t.name, bytesText(cable, t.field.offset, t.field.size));
}

} // namespace Operations
