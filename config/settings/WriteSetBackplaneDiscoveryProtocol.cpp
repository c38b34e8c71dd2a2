#include "config/settings/WriteSetBackplaneDiscoveryProtocol.h"

#include <bitset>

#include "command/DeviceCommandReturn.h"
#include "command/ReaderCommands.h"
#include "config/settings/BackplaneDiscoveryProtocol.h"
#include "config/ConfigModNames.h"
#include "config/settings/ParameterCapabilities.h"
#include "config/settings/PortSettings.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace Status = Interface::ZELTMod::OperationReturn;
using namespace ParameterCapabilities;
using BackplaneProtocol::kDirectAttach;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Payload::Layout::_BP_DISCOVERY_PROTOCOL_DATA D;
typedef Payload::Layout::_CONNECTOR_STRUCTURE C;
typedef Payload::Layout::_SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_7_BP_DISCOVERY_PROTOCOL F;

const char kProtocolArgument[] = "ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL";
const char kTargetArgument[] = "ATTR_NAME_TARGET_COUNT";
const char kConnection[] = "ATTR_NAME_PORT_CONNECTION_NUMBER";
const char kPhyCount[] = "ATTR_NAME_PORT_PHY_COUNT";
const char kPendingTargets[] = "ATTR_NAME_PENDING_TARGET_COUNT";
const char* const kWidthFlags[] = {"ATTR_NAME_PORT_LINK_WIDTH_1_SUPPORTED", "ATTR_NAME_PORT_LINK_WIDTH_2_SUPPORTED",
                                   "ATTR_NAME_PORT_LINK_WIDTH_4_SUPPORTED"};
const char kAutodetect[] = "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_AUTODETECT";
const char kUbmSasSata[] = "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_UBM_SAS_SATA";
const char kSgpio[] = "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_SGPIO";
const char kUbmPcie[] = "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_UBM_PCIE";
const char kVpp[] = "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_VPP";
const char kDirect[] = "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_DIRECT_ATTACH";

// A protocol value and the port flag that says the connector allows it.
struct Support {
    const char* value;
    const char* flag;
};
const Support kSupport[] = {
    {kAutodetect, "ATTR_NAME_BP_DISCOVERY_PROTOCOL_AUTODETECT_SUPPORTED"},
    {kUbmSasSata, "ATTR_NAME_BP_DISCOVERY_PROTOCOL_UBM_SAS_SATA_SUPPORTED"},
    {kSgpio, "ATTR_NAME_BP_DISCOVERY_PROTOCOL_SGPIO_SUPPORTED"},
    {kUbmPcie, "ATTR_NAME_BP_DISCOVERY_PROTOCOL_UBM_PCIE_SUPPORTED"},
    {kVpp, "ATTR_NAME_BP_DISCOVERY_PROTOCOL_VPP_SUPPORTED"},
    {kDirect, "ATTR_NAME_BP_DISCOVERY_PROTOCOL_DIRECT_ATTACH_SUPPORTED"},
};

bool supports(const Core::Device& port, const char* value) {
    for (const Support& s : kSupport)
        if (std::string(value) == s.value)
            return port.hasAttributeAndIsTrue(s.flag);
    return false;
}

// Target counts and their argument values.
struct Targets {
    unsigned int count;
    const char* value;
};
const Targets kTargets[] = {{1, "ATTR_VALUE_TARGET_COUNT_1"}, {2, "ATTR_VALUE_TARGET_COUNT_2"},
                            {4, "ATTR_VALUE_TARGET_COUNT_4"}, {8, "ATTR_VALUE_TARGET_COUNT_8"}};

CapabilityPtr stringClass(const char* name) {
    return argumentClass(name, "ATTR_VALUE_INSTANCE_TYPE_STRING", "ATTR_VALUE_INSTANCE_RANGE_CLOSED");
}

CapabilityPtr instance(const char* value, bool isDefault, bool isCurrent) {
    return CapabilityPtr(new CapabilityInstance(Core::AttributeValue(std::string(value)), isDefault, isCurrent));
}

void publishTarget(unsigned short candidate, const CapabilityPtr& cls, bool& isDefault, bool isCurrent) {
    for (const Targets& t : kTargets)
        if (t.count == candidate) {
            offer(cls, Core::AttributeValue(std::string(t.value)), isDefault, isCurrent);
            isDefault = false;
        }
}

// P / 4, P / 2 and P, each 0 when its width is not supported.
void candidates(unsigned int phys, bool width4, bool width2, bool width1, unsigned short (&out)[3]) {
    out[0] = width4 ? static_cast<unsigned short>(phys >> 2) : 0;
    out[1] = width2 ? static_cast<unsigned short>(phys >> 1) : 0;
    out[2] = width1 ? static_cast<unsigned short>(phys) : 0;
}

bool backplaneOnPort(DevicePtr root, unsigned char connection, std::initializer_list<const char*> types) {
    for (const DevicePtr& port : controllerPortFinder(root)) {
        if (Common::toByte(port->getValueFor(kConnection)) != connection)
            continue;
        const std::string name = port->getValueFor("ATTR_NAME_PORT_NAME");
        bool matched = false;
        for (const DevicePtr& enclosure : devicesBelow(root, "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE")) {
            if (enclosure->getValueFor("ATTR_NAME_PORT") != name)
                continue;
            const std::string type = enclosure->getValueFor("ATTR_NAME_SEP_REPORTED_BACKPLANE_TYPE");
            for (const char* t : types)
                matched = matched || type == t;
        }
        if (matched)
            return true;
    }
    return false;
}

Core::FilterReturn notApplicable(const char* comment) {
    Core::FilterReturn verdict;
    verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
    verdict.Comment(comment);
    return verdict;
}

class WriteSetBackplaneDiscoveryProtocolFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        DevicePtr controller = ::arrayControllerFinder(device);
        if (!controller.get())
            return notApplicable("Array Controller not found or bad status");
        FilterControllerStatus status;
        FilterOFAStatus activation(1);
        Core::FilterReturn verdict = chainFilters({&status, &activation}, controller);
        if (!verdict)
            return verdict;
        if (!controller->hasAttributeAndIsTrue("ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CONFIG")) {
            verdict = Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
            verdict.Comment("Controller does not support this command");
            return verdict;
        }
        const std::string type = device->getValueFor("ATTR_NAME_TYPE");
        if (type == "ATTR_VALUE_TYPE_ARRAY_CONTROLLER") {
            Schema::ArrayController* typed = dynamic_cast<Schema::ArrayController*>(device.get());
            unsigned char count = 0;
            if (typed != nullptr)
                WriteSetBackplaneDiscoveryProtocol::GetMergedSupportedProtocols(typed, count);
            if (typed == nullptr || count > 1)
                return verdict;
        } else if (type == "ATTR_VALUE_TYPE_PORT") {
            unsigned int count = 0;
            for (const Support& s : kSupport)
                count += device->hasAttributeAndIsTrue(s.flag) ? 1 : 0;
            if (count > 1 || supports(*device, kDirect))
                return verdict;
        } else {
            return verdict;
        }
        return notApplicable("No other modes to switch to");
    }
};

} // namespace

WriteSetBackplaneDiscoveryProtocol::WriteSetBackplaneDiscoveryProtocol() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetBackplaneDiscoveryProtocol::~WriteSetBackplaneDiscoveryProtocol() {}

std::string WriteSetBackplaneDiscoveryProtocol::nameImpl() const { return "OPERATION_WRITE_SET_BACKPLANE_DISCOVERY_PROTOCOL"; }

unsigned int WriteSetBackplaneDiscoveryProtocol::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetBackplaneDiscoveryProtocol::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetBackplaneDiscoveryProtocolFilter());
}

bool WriteSetBackplaneDiscoveryProtocol::hasUBMBackplaneOnPort(DevicePtr root, unsigned char connection) {
    return backplaneOnPort(root, connection, {"ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_I2C_UBM_BACKPLANE",
                                              "ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_I2C_QRX_UBM_TYPE1"});
}

bool WriteSetBackplaneDiscoveryProtocol::hasVPPBackplaneOnPort(DevicePtr root, unsigned char connection) {
    return backplaneOnPort(root, connection, {"ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_VPP"});
}

unsigned char WriteSetBackplaneDiscoveryProtocol::GetMergedSupportedProtocols(Schema::ArrayController* controller,
                                                                              unsigned char& counter) {
    Core::OperationReturn own(Status::ATTR_VALUE_STATUS_SUCCESS);
    GetSenseFeaturePages pages;
    if (!DeviceCommandReturn::executeCommand<GetSenseFeaturePages, Schema::ArrayController>(pages, *controller, own) || !own ||
        !pages.payload().get())
        return 0xFF;
    const unsigned char* page = Schema::ArrayController::getSenseFeaturePage(pages.payload(), 0x0E, 7);
    if (page == nullptr || page + F::structureSize > pages.payload().bytes() + pages.payload().getSize()) {
        counter = static_cast<unsigned char>(counter + 8);
        return 0xFF;
    }
    const Payload::Typed<F> f(page, F::structureSize);
    const DevicePtr self = controller->getDevicePtr();
    unsigned char merged = 0xFF;
    for (const DevicePtr& port : controllerPortFinder(self)) {
        unsigned int n = 0;
        // A port without an entry of its own is not summed.
        if (!PortSettings::connectorOf(*port, n))
            continue;
        unsigned char bits = static_cast<unsigned char>(f.valueAt(F::bAllowedProtocols, n));
        if (hasUBMBackplaneOnPort(self, static_cast<unsigned char>(n)))
            bits &= 0x7B;
        else if (hasVPPBackplaneOnPort(self, static_cast<unsigned char>(n)))
            bits &= 0xFB;
        merged &= bits;
    }
    counter = static_cast<unsigned char>(counter + std::bitset<8>(merged).count());
    return merged;
}

unsigned char WriteSetBackplaneDiscoveryProtocol::GetCommonNextRebootProtocol(Schema::ArrayController* controller) {
    Core::OperationReturn own(Status::ATTR_VALUE_STATUS_SUCCESS);
    SenseBPDiscoveryProtocolNextReboot sense;
    if (!DeviceCommandReturn::executeCommand<SenseBPDiscoveryProtocolNextReboot, Schema::ArrayController>(sense, *controller, own) ||
        !own || !sense.payload().get())
        return 0xFF;
    const Payload::Typed<D> data = Payload::typed(sense.payload());
    bool set = false;
    unsigned char common = 0xFF;
    for (const DevicePtr& port : controllerPortFinder(controller->getDevicePtr())) {
        unsigned int n = 0;
        if (!PortSettings::connectorOf(*port, n))
            continue;
        const unsigned char code = static_cast<unsigned char>(data.at(D::sConnectorStructure, n).value(C::bDiscoveryProtocol));
        if (!set) {
            common = code;
            set = true;
        } else if (code != common) {
            return 0xFF;
        }
    }
    return common;
}

unsigned char WriteSetBackplaneDiscoveryProtocol::GetCommonControllerTargetCount(Schema::ArrayController* controller) {
    std::string text;
    for (const DevicePtr& port : controllerPortFinder(controller->getDevicePtr())) {
        const std::string value = port->getValueFor(kPendingTargets);
        if (!port->hasAttribute(kPendingTargets) || (!text.empty() && value != text)) {
            text = "0";
            break;
        }
        text = value;
    }
    if (text != "0" && !text.empty()) {
        const std::string::size_type cut = text.rfind('_');
        text = cut == std::string::npos ? text.substr(0, 2) : text.substr(cut + 1, 2);
    }
    return Common::toByte(text);
}

void WriteSetBackplaneDiscoveryProtocol::getCommonDirectAttachValues(DevicePtr root, unsigned char& minimumPhys,
                                                                     unsigned char& widthMask) {
    minimumPhys = 15;
    widthMask = 0xFF;
    for (const DevicePtr& port : controllerPortFinder(root)) {
        const unsigned char phys = Common::toByte(port->getValueFor(kPhyCount));
        if (phys != 0 && phys < minimumPhys)
            minimumPhys = phys;
        for (unsigned int bit = 0; bit < 3; ++bit)
            if (!port->hasAttributeAndIsTrue(kWidthFlags[bit]))
                widthMask = static_cast<unsigned char>(widthMask & ~(1u << bit));
    }
}

Common::shared_ptr<Core::Capability> WriteSetBackplaneDiscoveryProtocol::getCapabilityPtr(DevicePtr device) {
    if (device.get() && device->getValueFor("ATTR_NAME_TYPE") == "ATTR_VALUE_TYPE_ARRAY_CONTROLLER")
        return getCapabilityPtrController(device);
    return getCapabilityPtrPort(device);
}

Common::shared_ptr<Core::Capability> WriteSetBackplaneDiscoveryProtocol::getCapabilityPtrPort(DevicePtr port) {
    CapabilityPtr root(new Core::Capability());
    DevicePtr controller = port.get() ? ::arrayControllerFinder(port) : DevicePtr();
    // Without a controller there is nothing to test for a backplane.
    if (!controller.get())
        return root;
    const unsigned char n = Common::toByte(port->getValueFor(kConnection));
    const bool ubmBackplane = hasUBMBackplaneOnPort(controller, n);
    const std::string found = port->getValueFor("ATTR_NAME_BP_FOUND_CONNECTOR_PROTOCOL");
    const bool ubmConnector = found == "ATTR_VALUE_BP_FOUND_CONNECTOR_PROTOCOL_I2C_QRX_UBM_BACKPLANE" ||
                              found == "ATTR_VALUE_BP_FOUND_CONNECTOR_PROTOCOL_I2C_QRX_UBM_TYPE1_BACKPLANE";
    const std::string pending = port->getValueFor(kProtocolArgument);
    CapabilityPtr direct = instance(kDirect, false, pending == kDirect);
    const bool directOffered = supports(*port, kDirect) && !ubmBackplane;
    if (directOffered) {
        const unsigned int phys = Common::toWord(port->getValueFor(kPhyCount));
        const unsigned int pendingWidth = Common::toWord(port->getValueFor("ATTR_NAME_BP_NEXT_REBOOT_LINK_WIDTH"));
        const unsigned int width = Common::toWord(port->getValueFor("ATTR_NAME_LINK_WIDTH"));
        unsigned short c[3];
        candidates(phys, port->hasAttributeAndIsTrue(kWidthFlags[2]), port->hasAttributeAndIsTrue(kWidthFlags[1]),
                   port->hasAttributeAndIsTrue(kWidthFlags[0]), c);
        CapabilityPtr targets = stringClass(kTargetArgument);
        bool isDefault = false;
        for (unsigned short candidate : c) {
            const bool current = pendingWidth != 0 ? candidate == phys / pendingWidth
                                 : width != 0      ? candidate == phys / width
                                                   : false;
            publishTarget(candidate, targets, isDefault, current);
        }
        direct->Subscribe(targets);
    }
    const struct {
        const char* value;
        bool offered;
    } order[] = {{kAutodetect, supports(*port, kAutodetect)}, {kSgpio, supports(*port, kSgpio) && !ubmConnector},
                 {kUbmSasSata, supports(*port, kUbmSasSata)},  {kUbmPcie, supports(*port, kUbmPcie)},
                 {kVpp, supports(*port, kVpp)},                {kDirect, directOffered}};
    CapabilityPtr cls = stringClass(kProtocolArgument);
    bool first = true;
    for (const auto& o : order) {
        if (!o.offered)
            continue;
        CapabilityPtr node = o.value == kDirect ? direct : instance(o.value, false, pending == o.value);
        if (first)
            node->Receive(Core::Attribute(Interface::ZELTMod::Capability::ATTR_NAME_DEFAULT_VALUE,
                                          Core::AttributeValue(Interface::ZELTMod::Capability::ATTR_VALUE_DEFAULT_VALUE_TRUE)));
        first = false;
        cls->Subscribe(node);
    }
    root->Subscribe(cls);
    return root;
}

Common::shared_ptr<Core::Capability> WriteSetBackplaneDiscoveryProtocol::getCapabilityPtrController(DevicePtr device) {
    CapabilityPtr root(new Core::Capability());
    Schema::ArrayController* controller = dynamic_cast<Schema::ArrayController*>(device.get());
    if (controller == nullptr)
        return root;
    unsigned char count = 0;
    const unsigned char merged = GetMergedSupportedProtocols(controller, count);
    const unsigned char common = GetCommonNextRebootProtocol(controller);
    const unsigned char pendingTargets = GetCommonControllerTargetCount(controller);
    if (count < 2)
        return root;
    const auto current = [common](const char* value) { return BackplaneProtocol::decodeProto(value) == common; };
    CapabilityPtr cls = stringClass(kProtocolArgument);
    const struct {
        const char* value;
        unsigned int bit;
    } order[] = {{kAutodetect, 0}, {kUbmSasSata, 1}, {kSgpio, 2}, {kVpp, 6}};
    for (const auto& o : order)
        if (merged & (1u << o.bit))
            cls->Subscribe(instance(o.value, o.value == kAutodetect, current(o.value)));
    if (merged & (1u << kDirectAttach)) {
        unsigned char minimumPhys = 15, widthMask = 0xFF;
        getCommonDirectAttachValues(device, minimumPhys, widthMask);
        unsigned short c[3];
        candidates(minimumPhys, (widthMask & 4) != 0, (widthMask & 2) != 0, (widthMask & 1) != 0, c);
        CapabilityPtr targets = stringClass(kTargetArgument);
        bool isDefault = false;
        for (unsigned short candidate : c)
            publishTarget(candidate, targets, isDefault, candidate == pendingTargets);
        CapabilityPtr direct = instance(kDirect, false, current(kDirect));
        direct->Subscribe(targets);
        if (c[0] != 0 || c[1] != 0 || c[2] != 0)
            cls->Subscribe(direct);
    }
    root->Subscribe(cls);
    return root;
}

Core::OperationReturn WriteSetBackplaneDiscoveryProtocol::visit(Schema::Port& port) { return visitPort(port, port); }

Core::OperationReturn WriteSetBackplaneDiscoveryProtocol::visit(Schema::ArrayController& controller) {
    return visitController(controller, controller);
}

Core::OperationReturn WriteSetBackplaneDiscoveryProtocol::visitPort(Schema::Port& port, BMICDevice& bmic) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(kProtocolArgument)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, kProtocolArgument, ret);
        return ret;
    }
    const std::string value = getArgValue(kProtocolArgument);
    for (const Support& s : kSupport)
        if (value == s.value && !port.hasAttributeAndIsTrue(s.flag))
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, kProtocolArgument, ret);
    unsigned int width = 0;
    if (supports(port, kDirect) && value == kDirect && hasArgument(kTargetArgument)) {
        const std::string text = getArgValue(kTargetArgument);
        unsigned int targets = 0;
        for (const Targets& t : kTargets)
            if (text == t.value)
                targets = t.count;
        bool widthOk = false;
        if (targets != 0 && ret) {
            width = Common::toWord(port.getValueFor(kPhyCount)) / targets;
            const unsigned int bit = width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3;
            widthOk = bit < 3 && port.hasAttributeAndIsTrue(kWidthFlags[bit]);
        }
        if (ret && !widthOk)
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, kTargetArgument, ret);
    }
    if (!ret)
        return ret;
    unsigned int n = 0;
    // A port without an entry of its own is never written in another's place.
    if (!PortSettings::connectorOf(port, n))
        return Core::OperationReturn("ATTR_VALUE_STATUS_FAILED");
    const unsigned char code = BackplaneProtocol::decodeProto(value);
    BackplaneProtocol::SetPortProto(code, static_cast<unsigned char>(code == kDirectAttach ? width : 0),
                                    static_cast<unsigned short>(n), bmic, ret);
    return ret;
}

Core::OperationReturn WriteSetBackplaneDiscoveryProtocol::visitController(Schema::ArrayController& controller, BMICDevice&) {
    const Core::DeviceList ports = controllerPortFinder(controller.getDevicePtr());
    const Core::OperationReturn failed("ATTR_VALUE_STATUS_FAILED");
    if (ports.empty())
        return failed;
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    for (const DevicePtr& device : ports) {
        if (!ret)
            break;
        Schema::Port* port = dynamic_cast<Schema::Port*>(device.get());
        ret = port != nullptr ? visitPort(*port, *port) : failed;
    }
    return ret;
}

} // namespace Operations
