/*
 * Reads one controller port again and publishes what the controller reports about it as attributes
 * of the port. A visit finds the port's array controller, runs an identify command as the gate for
 * everything else, then takes the port's entry from the subsystem tables and publishes the port,
 * rate limit and cable data. After that it senses the backplane protocols of the port's connector
 * and reads a feature page for the protocols and link widths it allows. The protocol senses share
 * one operation result by reference, so after a failure the later ones are not sent. The protocol
 * texts have to be on the port before the target counts are worked out, because that step reads
 * them back.
 */
#include "storage/operations/physical/ReadPortInfo.h"

#include <algorithm>
#include <cstring>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/ReaderCommands.h"
#include "core/Filter.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DiscoverPorts.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/operations/physical/PhysicalReaderNames.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace PT = Interface::StorageMod::Port;
namespace L = Payload::Layout;
typedef L::_SUBSYSTEM_PARAMETERS S;
typedef L::_ADDITIONAL_PHYSICAL_PORT_INFO A;
typedef L::_BP_DISCOVERY_PROTOCOL_DATA D;
typedef L::_CONNECTOR_STRUCTURE C;
typedef L::_SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_7_BP_DISCOVERY_PROTOCOL F;

const char kRateLimitSupported[] = "ATTR_NAME_CONTROLLER_PORT_RATE_LIMIT_SUPPORTED";
const unsigned int kPortsPerTable = 8;
// Bounds both the connector entries of the protocol sense and the allowed-protocol bytes of the
// feature page.
const unsigned int kConnectors = 16;

// Each prefix is joined with a name from kProtocols. The result has to be spelled exactly like the
// interface constant, since publishTargets compares the published text with the DIRECT_ATTACH
// constants.
const char kCurrentPrefix[] = "ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_";
const char kNextPrefix[] = "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_";
const char kDefaultPrefix[] = "ATTR_VALUE_BP_DEFAULT_DISCOVERY_PROTOCOL_";

// By protocol code; 3, 4 and 8 on are unknown.
const char* const kProtocols[] = {"AUTODETECT", "UBM_SAS_SATA", "SGPIO", "UNKNOWN", "UNKNOWN", "UBM_PCIE", "VPP", "DIRECT_ATTACH"};
// By found-connector code; 12 on are unknown.
const char* const kFoundConnectors[] = {
    "NO_MANAGEMENT",          "DIRECT_SGPIO",          "SGPIO_OVER_SMP",          "SES_OVER_STP_ATAPI",
    "I2C_QRX_TRIVEX_CARRIER", "I2C_QRX_QUIBEL_BACKPLANE", "I2C_QRX_UBM_BACKPLANE", "I2C_QRX_UBM_TYPE1_BACKPLANE",
    "NOT_CONNECTED",          "MIXED",                 "VPP",                     "DIRECT_ATTACH",
};

// One yes/no attribute driven by a single bit. The bit is a shift count, not a mask, so 7 stands
// for 0x80.
struct Allowed {
    unsigned int bit;
    const char* name;
    const char* yes;
    const char* no;
};
// The bit numbers are the protocol codes of kProtocols. Codes 3 and 4 have no name there and no
// row here, so those bits are not published.
const Allowed kAllowed[] = {
    {0, PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_AUTODETECT_SUPPORTED, PT::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_AUTODETECT_SUPPORTED_TRUE,
     PT::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_AUTODETECT_SUPPORTED_FALSE},
    {1, PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_UBM_SAS_SATA_SUPPORTED, PT::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_UBM_SAS_SATA_SUPPORTED_TRUE,
     PT::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_UBM_SAS_SATA_SUPPORTED_FALSE},
    {2, PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_SGPIO_SUPPORTED, PT::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_SGPIO_SUPPORTED_TRUE,
     PT::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_SGPIO_SUPPORTED_FALSE},
    {5, PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_UBM_PCIE_SUPPORTED, PT::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_UBM_PCIE_SUPPORTED_TRUE,
     PT::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_UBM_PCIE_SUPPORTED_FALSE},
    {6, PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_VPP_SUPPORTED, PT::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_VPP_SUPPORTED_TRUE,
     PT::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_VPP_SUPPORTED_FALSE},
    {7, PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_DIRECT_ATTACH_SUPPORTED,
     PT::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_DIRECT_ATTACH_SUPPORTED_TRUE,
     PT::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_DIRECT_ATTACH_SUPPORTED_FALSE},
};
// Bit n stands for a link width of 1 << n: bit 0 is width 1, bit 1 is width 2 and bit 2 is width
// 4.
const Allowed kWidths[] = {
    {0, PT::ATTR_NAME_PORT_LINK_WIDTH_1_SUPPORTED, PT::ATTR_VALUE_PORT_LINK_WIDTH_1_SUPPORTED_TRUE,
     PT::ATTR_VALUE_PORT_LINK_WIDTH_1_SUPPORTED_FALSE},
    {1, PT::ATTR_NAME_PORT_LINK_WIDTH_2_SUPPORTED, PT::ATTR_VALUE_PORT_LINK_WIDTH_2_SUPPORTED_TRUE,
     PT::ATTR_VALUE_PORT_LINK_WIDTH_2_SUPPORTED_FALSE},
    {2, PT::ATTR_NAME_PORT_LINK_WIDTH_4_SUPPORTED, PT::ATTR_VALUE_PORT_LINK_WIDTH_4_SUPPORTED_TRUE,
     PT::ATTR_VALUE_PORT_LINK_WIDTH_4_SUPPORTED_FALSE},
};

// Target counts 1, 2, 4 and 8 by the count's bit number.
const char* const kCurrentTargets[] = {AC::ATTR_VALUE_CURRENT_TARGET_COUNT_1, AC::ATTR_VALUE_CURRENT_TARGET_COUNT_2, nullptr,
                                       AC::ATTR_VALUE_CURRENT_TARGET_COUNT_4, nullptr, nullptr, nullptr,
                                       AC::ATTR_VALUE_CURRENT_TARGET_COUNT_8};
// Indexed by count - 1, like the table above: a count of 4 is slot 3. The null slots are the
// counts 3, 5, 6 and 7, which have no value to publish.
const char* const kPendingTargets[] = {AC::ATTR_VALUE_PENDING_TARGET_COUNT_1, AC::ATTR_VALUE_PENDING_TARGET_COUNT_2, nullptr,
                                       AC::ATTR_VALUE_PENDING_TARGET_COUNT_4, nullptr, nullptr, nullptr,
                                       AC::ATTR_VALUE_PENDING_TARGET_COUNT_8};

// Publishes how many direct-attached targets the port's phys can serve at the given link width. It
// reads the protocol back from the port, so that attribute must be published before the call.
void publishTargets(Schema::Port& port, const char* protocolName, const char* directAttach, unsigned int phys,
                    unsigned int width, const char* name, const char* const (&values)[8]) {
    // A width of 0, as left by a sense that failed, gives count 0 instead of a division by zero.
    // Eight phys at width 4 give 2, which is slot 1; six phys at width 2 give 3, whose slot is
    // null, so nothing is published.
    const unsigned int count = width == 0 ? 0 : phys / width;
    if (port.getValueFor(protocolName) != directAttach || count == 0 || count > 8 || values[count - 1] == nullptr)
        return;
    Discovery::publishText(port, name, values[count - 1]);
}

// Never refused.
class ReadReadPortInfoFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device>) const override { return Core::FilterReturn(); }
};

// One sub-command of the protocol sense: the connector's entry when the
// command delivered it.
template <unsigned int N>
bool readConnector(BMICDevice& bmic, unsigned char connector, Core::OperationReturn& result, unsigned int& protocol,
                   unsigned int& found, unsigned int& width) {
    // A result already failed by an earlier sense stops this one before a command is sent. A
    // connector of 16 or more also stops here, but leaves the result as it was.
    if (!static_cast<bool>(result) || connector >= kConnectors)
        return false;
    // The sub-command is a template argument of the command class, which is why the callers pick
    // it as readConnector<0u>, <1u> or <3u> for the current, next-reboot and default protocol.
    SenseBPDiscoveryProtocolClass<SenseControllerCommand<SenseBPDiscoveryProtocolGetCurrentTrait>,
                                  SenseBPDiscoveryProtocolGetCurrentTrait, N>
        sense;
    if (!DeviceCommandReturn::executeCommand(sense, bmic, result) || !static_cast<bool>(result))
        return false;
    const Payload::Typed<C> entry = Payload::typed(sense.payload()).at(D::sConnectorStructure, connector);
    if (!entry.valid())
        return false;
    // The outputs are written only once the entry is known to be valid, so on a false return the
    // caller's starting values still stand.
    protocol = static_cast<unsigned int>(entry.value(C::bDiscoveryProtocol));
    found = static_cast<unsigned int>(entry.value(C::bFoundProtocol));
    width = static_cast<unsigned int>(entry.value(C::bLinkWidth));
    return true;
}

} // namespace

ReadPortInfo::ReadPortInfo() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

ReadPortInfo::~ReadPortInfo() {}

std::string ReadPortInfo::nameImpl() const { return PT::OPERATION_READ_PORT_INFO; }

unsigned int ReadPortInfo::eTypeImpl() const { return TYPE_READ; }

Common::shared_ptr<Core::Filter> ReadPortInfo::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new ReadReadPortInfoFilter());
}

// A code past the end of the table gets the same text as the unknown codes inside it. Code 5 with
// the current prefix gives ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_UBM_PCIE, and 255 gives the
// same prefix with UNKNOWN.
std::string ReadPortInfo::protocolText(const std::string& prefix, unsigned int code) {
    return prefix + (code < sizeof kProtocols / sizeof kProtocols[0] ? kProtocols[code] : "UNKNOWN");
}

std::string ReadPortInfo::foundConnectorText(unsigned int code) {
    return std::string("ATTR_VALUE_BP_FOUND_CONNECTOR_PROTOCOL_") +
           (code < sizeof kFoundConnectors / sizeof kFoundConnectors[0] ? kFoundConnectors[code] : "UNKNOWN");
}

// A port with no array controller above it is not an error: the visit returns success and
// publishes nothing.
Core::OperationReturn ReadPortInfo::visit(Schema::Port& port) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    Common::shared_ptr<Core::Device> found = arrayControllerFinder(port.getDevicePtr());
    Schema::ArrayController* controller = dynamic_cast<Schema::ArrayController*>(found.get());
    if (controller == nullptr)
        return result;
    // The controller is passed twice, once as the schema device whose attributes are read and set,
    // once as the target of the commands.
    return readInfo(port, *controller, static_cast<ConcreteBMICDevice&>(*controller));
}

Core::OperationReturn ReadPortInfo::readInfo(Schema::Port& port, Schema::ArrayController& controller, BMICDevice& bmic) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    SenseControllerCommand<IdentifyControllerTrait> identify;
    // The identify answer is needed by PublishPortInfo below. Its failure ends the read with the
    // failed result, before any attribute of the port is changed.
    if (!DeviceCommandReturn::executeCommand(identify, bmic, result) || !static_cast<bool>(result))
        return result;
    const bool rateLimits = controller.hasAttributeAndIsTrue(kRateLimitSupported);
    const bool internal = port.getValueFor(PT::ATTR_NAME_PORT_LOCATION) == PT::ATTR_VALUE_PORT_LOCATION_INTERNAL;
    const unsigned int p = Common::toByte(port.getValueFor(PT::ATTR_NAME_PORT_ID));
    SenseControllerCommand<SenseSubsystemInformationTrait> subsystem;
    SenseControllerCommand<SenseControllerParametersTrait> parameters;
    // These two commands do not report into the result. If one fails, the table data is skipped
    // and the read still goes on to the backplane protocols.
    if (subsystem(bmic) && parameters(bmic)) {
        const Payload::Typed<S> s = Payload::typed(subsystem.payload());
        // External ports are numbered after the internal ones but their table starts at 0. With 2
        // internal ports, port 3 is external entry 1. The test p >= internals comes before the
        // subtraction because an unsigned difference would wrap round to a huge index.
        const unsigned int internals = static_cast<unsigned int>(s.value(S::bInternalPortCount));
        // An index outside its 8-entry table has no entry to publish from.
        const bool inTable = internal ? p < kPortsPerTable : p >= internals && p - internals < kPortsPerTable;
        if (inTable) {
            const unsigned int e = internal ? p : p - internals;
            if (rateLimits)
                DiscoverPorts::PublishPhyRateLimit(&port, subsystem.payload(), internal, e);
            // Zeroed first, so that an entry that is not valid hands PublishPortInfo zeros instead
            // of leftover stack bytes.
            _ADDITIONAL_PHYSICAL_PORT_INFO info = {};
            const Payload::Typed<A> entry = s.at(internal ? S::additionalInternalPortInfo : S::additionalExternalPortInfo, e);
            if (entry.valid())
                std::memcpy(info.bytes, entry.data(), entry.length());
            // This call takes the port's own number p, while the rate limit and cable calls take
            // e, the index into the table.
            DiscoverPorts::PublishPortInfo(controller, &port, info, identify.payload(), parameters.payload(),
                                           static_cast<unsigned char>(p));
            if (!internal)
                DiscoverPorts::PublishExternalCableInfo(controller, &port, subsystem.payload(), e);
        }
    }
    // The connector number comes from an attribute the port may lack; without it there is nothing
    // to sense. The result goes in by reference, so a failed protocol sense becomes the result of
    // the whole read.
    if (port.hasAttribute(PT::ATTR_NAME_PORT_CONNECTION_NUMBER))
        PublishBPDiscoveryProtocols(controller, bmic, port, Common::toByte(port.getValueFor(PT::ATTR_NAME_PORT_CONNECTION_NUMBER)),
                                    result);
    return result;
}

void ReadPortInfo::PublishBPDiscoveryProtocols(Schema::ArrayController& controller, BMICDevice& bmic, Schema::Port& port,
                                               unsigned char connector, Core::OperationReturn& result) {
    if (!controller.hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_CURRENT))
        return;
    // These zeros remain where a sense gives no entry. A width of 0 later keeps publishTargets
    // from publishing a count.
    unsigned int code = 0, found = 0, width = 0, nextCode = 0, nextWidth = 0, defaultCode = 0, unused = 0;
    // 255 lies beyond both name tables, so all four texts start as UNKNOWN and stay so unless
    // their sense delivers an entry.
    std::string current = protocolText(kCurrentPrefix, 255), next = protocolText(kNextPrefix, 255),
                byDefault = protocolText(kDefaultPrefix, 255), foundText = foundConnectorText(255);
    if (readConnector<0u>(bmic, connector, result, code, found, width)) {
        // The current link width is published only from a delivered entry, unlike the next-reboot
        // width below, which is published in either case.
        Discovery::publishText(port, AC::ATTR_NAME_LINK_WIDTH, Conversion::toString(width));
        current = protocolText(kCurrentPrefix, code);
        foundText = foundConnectorText(found);
    }
    if (readConnector<1u>(bmic, connector, result, nextCode, unused, nextWidth))
        next = protocolText(kNextPrefix, nextCode);
    if (readConnector<3u>(bmic, connector, result, defaultCode, unused, unused))
        byDefault = protocolText(kDefaultPrefix, defaultCode);
    if (code != nextCode)
        Discovery::publishText(controller, AC::ATTR_NAME_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL,
                               AC::ATTR_VALUE_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL_TRUE);
    // These go out before publishAllowed runs, because the target counts depend on the current and
    // next-reboot protocol found on the port.
    Discovery::publishText(port, AC::ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL, current);
    Discovery::publishText(port, AC::ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL, next);
    Discovery::publishText(port, AC::ATTR_NAME_BP_NEXT_REBOOT_LINK_WIDTH, Conversion::toString(nextWidth));
    Discovery::publishText(port, AC::ATTR_NAME_BP_DEFAULT_DISCOVERY_PROTOCOL, byDefault);
    Discovery::publishText(port, AC::ATTR_NAME_BP_FOUND_CONNECTOR_PROTOCOL, foundText);

    // The feature pages' failure is nobody's.
    Core::OperationReturn own(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    // The separate result keeps a failure here out of the caller's. The connector test also guards
    // the index into the page's allowed-protocol bytes further down.
    GetSenseFeaturePages pages;
    if (!DeviceCommandReturn::executeCommand<GetSenseFeaturePages, BMICDevice>(pages, bmic, own) || connector >= kConnectors)
        return;
    // Without this page the protocols published above remain, and the allowed-protocol,
    // width-support and target-count attributes are left untouched.
    const unsigned char* page = Schema::ArrayController::getSenseFeaturePage(pages.payload(), 0x0E, 7);
    if (page == nullptr)
        return;
    // A page that runs past the end of the buffer is read up to that end: its
    // connector's byte must lie inside, the width byte counts as 0 outside.
    const std::size_t inside = static_cast<std::size_t>(pages.payload().bytes() + pages.payload().getSize() - page);
    if (F::bAllowedProtocols.offset + connector >= inside)
        return;
    // The copy starts as zeros and takes no more than the bytes that exist, so the whole structure
    // can be read from it without running past the answer's buffer.
    unsigned char bytes[F::structureSize] = {};
    std::memcpy(bytes, page, std::min<std::size_t>(inside, sizeof bytes));
    const Payload::Typed<F> f(bytes, sizeof bytes);
    publishAllowed(port, static_cast<unsigned int>(f.valueAt(F::bAllowedProtocols, connector)),
                   static_cast<unsigned int>(f.value(F::bLinkWidthSupport)), width, nextWidth);
}

void ReadPortInfo::publishAllowed(Schema::Port& port, unsigned int allowed, unsigned int widthSupport, unsigned int linkWidth,
                                  unsigned int nextLinkWidth) {
    // Every row is published, as yes or as no. An allowed byte of 0x21 has bits 0 and 5 set, so
    // autodetect and UBM PCIe are supported and the other four are not.
    for (const Allowed& a : kAllowed)
        Discovery::publishText(port, a.name, (allowed >> a.bit) & 1u ? a.yes : a.no);
    // Bit 7 is direct attach. Link widths and target counts are published only for a connector
    // that allows it.
    if (!(allowed & 0x80))
        return;
    const unsigned int phys = Common::toByte(port.getValueFor(PT::ATTR_NAME_PORT_PHY_COUNT));
    // All widths are first set to no, then the supported ones are set to yes. A widthSupport of
    // 0x05 ends with widths 1 and 4 supported and width 2 not.
    for (const Allowed& w : kWidths)
        Discovery::publishText(port, w.name, w.no);
    for (const Allowed& w : kWidths)
        if ((widthSupport >> w.bit) & 1u)
            Discovery::publishText(port, w.name, w.yes);
    // The current count uses the current link width and the pending count the next-reboot one.
    // With 8 phys, a current width of 4 and a next width of 2 give a current count of 2 and a
    // pending count of 4, provided both protocols are direct attach.
    publishTargets(port, AC::ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL, AC::ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_DIRECT_ATTACH,
                   phys, linkWidth, AC::ATTR_NAME_CURRENT_TARGET_COUNT, kCurrentTargets);
    publishTargets(port, AC::ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL,
                   AC::ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_DIRECT_ATTACH, phys, nextLinkWidth,
                   AC::ATTR_NAME_PENDING_TARGET_COUNT, kPendingTargets);
}

} // namespace Operations
