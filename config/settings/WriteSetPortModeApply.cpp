// The port mode visits: argument checks, the read-modify-write of the
// connector modes (or of the controller's HBA bits) and the refresh of the
// changed ports and their drives.

#include "config/settings/WriteSetPortMode.h"

#include <algorithm>
#include <vector>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Structures.h"
#include "config/settings/ControllerParameterBlock.h"
#include "config/settings/PortSettings.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace Status = Interface::ZELTMod::OperationReturn;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef ControllerParameters::Layout P;
typedef Payload::Layout::_SUBSYSTEM_PARAMETERS S;
typedef Payload::Layout::_ADDITIONAL_PHYSICAL_PORT_INFO A;

const char kPortMode[] = "ATTR_NAME_PORT_MODE";
const char kPendingPortMode[] = "ATTR_NAME_PENDING_PORT_MODE";
const char kModeChanged[] = "ATTR_NAME_PORT_MODE_CHANGED";
const char kChangedTrue[] = "ATTR_VALUE_PORT_MODE_CHANGED_TRUE";
const char kChangedFalse[] = "ATTR_VALUE_PORT_MODE_CHANGED_FALSE";
const char kDriveKind[] = "ATTR_NAME_DRIVE_TYPE";
const char kHbaDrive[] = "ATTR_VALUE_DRIVE_TYPE_HBA_MODE";
const char kHbaPendingDrive[] = "ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING";
const char kUnassigned[] = "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED";
const char kHba[] = "ATTR_VALUE_PORT_MODE_HBA";
const char kRaid[] = "ATTR_VALUE_PORT_MODE_DRAVIN";
const char kFailureReason[] = "ATTR_NAME_OPERATION_FAILURE_REASON";
const char kEncryptionConfigured[] = "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_CONFIGURED";
const char kHbaEncryption[] = "ATTR_NAME_HBA_ENCRYPTION_SUPPORTED";
const char kPortDevice[] = "ASSOCIATION_PORT_DEVICE";
const char* const kPhys[] = {"ATTR_NAME_DRIVE_CONNECTOR_PHY0", "ATTR_NAME_DRIVE_CONNECTOR_PHY1",
                             "ATTR_NAME_DRIVE_CONNECTOR_PHY2", "ATTR_NAME_DRIVE_CONNECTOR_PHY3"};
const unsigned char kUnknownMode = 3;

void invalid(Core::OperationReturn& ret, const char* reason = nullptr) {
    DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, kPortMode, ret);
    if (reason != nullptr)
        ret.Receive(Core::Attribute(kFailureReason, Core::AttributeValue(std::string(reason))));
}

// A port with no connector entry of its own is never written.
bool portConnector(const Core::Device& port, unsigned int& connector, Core::OperationReturn& ret) {
    if (PortSettings::connectorOf(port, connector))
        return true;
    ret = Core::OperationReturn("ATTR_VALUE_STATUS_FAILED");
    return false;
}

bool hasEncryptionConfig(DevicePtr device) {
    DevicePtr controller = ::arrayControllerFinder(device);
    return controller.get() && controller->hasAttributeAndIsTrue("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET");
}

// Every other port of the controller is headed for HBA in the block.
bool allOtherPortsPendingHBA(DevicePtr device, const ControllerParameters::Block& block) {
    DevicePtr controller = ::arrayControllerFinder(device);
    if (device->getValueFor("ATTR_NAME_TYPE") == "ATTR_VALUE_TYPE_ARRAY_CONTROLLER" || !controller.get())
        return true;
    const unsigned int own = Common::toWord(device->getValueFor("ATTR_NAME_PORT_CONNECTION_NUMBER"));
    for (const DevicePtr& port : controllerPortFinder(controller)) {
        unsigned int other = 0;
        if (!PortSettings::connectorOf(*port, other) || other == own)
            continue;
        if (block.valueAt(P::bConnectorMode, other) != 1)
            return false;
    }
    return true;
}

// The ports that share the port's drives take its code too.
void UpdateGangedDualDomainPorts(const Schema::Port& port, ControllerParameters::Block& block, unsigned int connector,
                                 unsigned char code, Core::OperationReturn& ret) {
    Common::shared_ptr<Core::DeviceAssociation> linked = port.getAssociation(kPortDevice);
    if (!linked.get())
        return;
    std::vector<unsigned int> partners;
    for (Core::DeviceList::iterator d = linked->beginDevice(); d != linked->endDevice(); ++d)
        for (const char* phy : kPhys) {
            const unsigned int n = Common::toByte((*d)->getValueFor(phy));
            if (n != connector && n != 255 && std::find(partners.begin(), partners.end(), n) == partners.end())
                partners.push_back(n);
        }
    if (partners.empty())
        return;
    const Core::OperationReturn failure(Status::ATTR_VALUE_STATUS_FAILURE);
    DevicePtr controller = ::arrayControllerFinder(port.getDevicePtr());
    if (!controller.get()) {
        ret = failure;
        return;
    }
    for (unsigned int n : partners) {
        Core::DeviceFinder finder(controller);
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>("ATTR_NAME_TYPE", Core::AttributeValue(std::string("ATTR_VALUE_TYPE_PORT"))));
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
            "ATTR_NAME_PORT_CONNECTION_NUMBER", Core::AttributeValue(Conversion::toString(n))));
        // A partner past the connector table has no entry: the request fails.
        if (!finder.find(Core::DeviceFinder::DOWN).get() || n >= PortSettings::kConnectors)
            ret = failure;
        else
            block.setAt(P::bConnectorMode, n, code);
    }
}

} // namespace

unsigned char WriteSetPortMode::ZELTAPIPortAttrToBMICValue(const std::string& text) {
    const char* const codes[] = {kRaid, kHba, "ATTR_VALUE_PORT_MODE_MIXED"};
    for (unsigned char c = 0; c < 3; ++c)
        if (text == codes[c])
            return c;
    return kUnknownMode;
}

void WriteSetPortMode::ValidatePortMode(DevicePtr device, Core::OperationReturn& ret) {
    const std::string value = getArgValue(kPortMode);
    Common::shared_ptr<Core::Capability> caps = getCapabilityPtr(device);
    for (Core::Capability::ChildIterator c = caps->beginChild(); c != caps->endChild(); ++c) {
        if ((*c)->getValueFor(Interface::ZELTMod::Capability::ATTR_NAME_ATTRIBUTE_NAME) != kPortMode)
            continue;
        bool offered = false;
        for (Core::Capability::ChildIterator i = (*c)->beginChild(); i != (*c)->endChild(); ++i)
            offered = offered || (*i)->getValueFor(kPortMode) == value;
        if (!offered)
            invalid(ret);
        return;
    }
}

Core::OperationReturn WriteSetPortMode::visit(Schema::Port& port) { return visitBMICDevicePort(port, port); }

Core::OperationReturn WriteSetPortMode::visit(Schema::ArrayController& controller) {
    return visitBMICDeviceController(controller, controller);
}

Core::OperationReturn WriteSetPortMode::visitBMICDeviceController(BMICDevice& bmic, Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!ControllerParameters::requireArgument(*this, kPortMode, ret))
        return ret;
    ValidatePortMode(controller.getDevicePtr(), ret);
    if (!ret)
        return ret;
    if (controller.hasAttributeAndIsTrue("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED"))
        return visitBMICDeviceControllerMixedSupport(controller, bmic);
    return visitBMICDeviceControllerNoMixedSupport(controller, bmic);
}

Core::OperationReturn WriteSetPortMode::visitBMICDeviceControllerNoMixedSupport(Schema::ArrayController& controller, BMICDevice& bmic) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!ControllerParameters::requireArgument(*this, kPortMode, ret))
        return ret;
    const std::string value = getArgValue(kPortMode);
    const std::uint64_t mask = controller.hasAttributeAndIsTrue("ATTR_NAME_KOR_HBA_MODE_SUPPORTED") ? 8 : 12;
    const bool encryptionBlocks = !controller.hasAttributeAndIsTrue(kHbaEncryption) &&
                                  controller.hasAttributeAndIsTrue("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET");
    ControllerParameters::Modify(bmic, [&](ControllerParameters::Block& block, Core::OperationReturn& r) {
        if (value == kHba || value == kRaid)
            ControllerParameters::setBits(block, P::bNVRAMFlags, mask, value == kHba);
        else
            invalid(r);
        if (value == kHba && encryptionBlocks)
            invalid(r, kEncryptionConfigured);
        return true;
    }, ret);
    return ret;
}

Core::OperationReturn WriteSetPortMode::visitBMICDeviceControllerMixedSupport(Schema::ArrayController& controller, BMICDevice& bmic) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!ControllerParameters::requireArgument(*this, kPortMode, ret))
        return ret;
    const std::string value = getArgValue(kPortMode);
    const unsigned char code = ZELTAPIPortAttrToBMICValue(value);
    const Core::DeviceList ports = controllerPortFinder(controller.getDevicePtr());
    // A port without an entry of its own refuses the whole request before anything is sent.
    for (const DevicePtr& port : ports) {
        unsigned int connector = 0;
        if (!portConnector(*port, connector, ret))
            return ret;
    }
    SenseControllerCommand<SenseControllerParametersTrait> sense;
    DeviceCommandReturn::executeCommand(sense, bmic, ret);
    // Refused whether or not the sense succeeded.
    if (controller.hasAttributeAndIsFalse(kHbaEncryption) && value == kHba && hasEncryptionConfig(controller.getDevicePtr()))
        invalid(ret, kEncryptionConfigured);
    if (!ret)
        return ret;
    Common::copy_ptr<_CONTROLLER_PARAMETERS> parameters = sense.payload();
    ControllerParameters::Block block = Payload::typed(parameters);
    for (const DevicePtr& port : ports) {
        if (!ret)
            break;
        const unsigned int connector = Common::toWord(port->getValueFor("ATTR_NAME_PORT_CONNECTION_NUMBER"));
        if (code == kUnknownMode) {
            invalid(ret);
            break;
        }
        block.setAt(P::bConnectorMode, connector, code);
        const Schema::Port* typed = dynamic_cast<const Schema::Port*>(port.get());
        if (typed != nullptr)
            UpdateGangedDualDomainPorts(*typed, block, connector, code, ret);
    }
    if (ret) {
        SetControllerCommand<SetControllerParametersTrait> set(*parameters);
        DeviceCommandReturn::executeCommand(set, bmic, ret);
    }
    for (const DevicePtr& port : ports) {
        Schema::Port* typed = dynamic_cast<Schema::Port*>(port.get());
        if (!ret || typed == nullptr)
            break;
        UpdatePendingPortMode(bmic, typed, Common::toWord(port->getValueFor("ATTR_NAME_PORT_CONNECTION_NUMBER")), ret);
        UpdatePhysicalDriveAttributes(*typed, code);
    }
    return ret;
}

Core::OperationReturn WriteSetPortMode::visitBMICDevicePort(BMICDevice& bmic, Schema::Port& port) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!ControllerParameters::requireArgument(*this, kPortMode, ret))
        return ret;
    const DevicePtr self = port.getDevicePtr();
    ValidatePortMode(self, ret);
    unsigned int connector = 0;
    if (!ret || !portConnector(port, connector, ret))
        return ret;
    const std::string value = getArgValue(kPortMode);
    const unsigned char code = ZELTAPIPortAttrToBMICValue(value);
    DevicePtr controller = ::arrayControllerFinder(self);
    const bool encryptionSupported = controller.get() && controller->hasAttributeAndIsTrue(kHbaEncryption);
    ControllerParameters::Modify(bmic, [&](ControllerParameters::Block& block, Core::OperationReturn& r) {
        if (code == kUnknownMode)
            invalid(r);
        if ((hasFailedConfiguration(self) || hasGoodConfig(port)) && value == kHba)
            invalid(r, "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT");
        if (!encryptionSupported && value == kHba && hasEncryptionConfig(self) && allOtherPortsPendingHBA(self, block))
            invalid(r, kEncryptionConfigured);
        if (!r)
            return false;
        block.setAt(P::bConnectorMode, connector, code);
        UpdateGangedDualDomainPorts(port, block, connector, code, r);
        return true;
    }, ret);
    UpdatePendingPortMode(bmic, &port, static_cast<int>(connector), ret);
    if (ret)
        UpdatePhysicalDriveAttributes(port, code);
    return ret;
}

void WriteSetPortMode::UpdatePendingPortMode(BMICDevice& bmic, Schema::Port* port, int connection, const Core::OperationReturn& ret) {
    if (!ret || port == nullptr)
        return;
    if (!port->hasAttribute(kPendingPortMode)) {
        Core::AttributePublisher::Publish(*port, kModeChanged, kChangedFalse);
        return;
    }
    Core::OperationReturn own(Status::ATTR_VALUE_STATUS_SUCCESS);
    SenseControllerCommand<SenseSubsystemInformationTrait> subsystem;
    SenseControllerCommand<SenseControllerParametersTrait> parameters;
    if (!DeviceCommandReturn::executeCommand(subsystem, bmic, own) || !own ||
        !DeviceCommandReturn::executeCommand(parameters, bmic, own) || !own)
        return;
    const Payload::Typed<S> s = Payload::typed(subsystem.payload());
    const ControllerParameters::Block block = Payload::typed(parameters.payload());
    unsigned int current = kUnknownMode, pending = kUnknownMode;
    const struct {
        Payload::Field<S, Payload::Kind::BYTE> count;
        Payload::Field<S, A> table;
    } groups[] = {{S::bInternalPortCount, S::additionalInternalPortInfo}, {S::bExternalPortCount, S::additionalExternalPortInfo}};
    bool matched = false;
    for (const auto& g : groups) {
        const unsigned int used = std::min<unsigned int>(static_cast<unsigned int>(s.value(g.count)), 8);
        for (unsigned int k = 0; k < used && !matched; ++k) {
            const Payload::Typed<A> entry = s.at(g.table, k);
            if (!entry.valid() || static_cast<int>(entry.value(A::bConnectionNumber)) != connection)
                continue;
            matched = true;
            current = static_cast<unsigned int>(entry.value(A::bConnectionMode));
            // A connection past the 16 entries has no pending mode: unknown.
            if (connection >= 0 && static_cast<unsigned int>(connection) < PortSettings::kConnectors)
                pending = static_cast<unsigned int>(block.valueAt(P::bConnectorMode, static_cast<unsigned int>(connection)));
        }
        if (matched)
            break;
    }
    current = current > 2 ? kUnknownMode : current;
    pending = pending > 2 ? kUnknownMode : pending;
    Core::AttributePublisher::Publish(*port, kPendingPortMode, Schema::Port::sPendingMode[pending]);
    Core::AttributePublisher::Publish(*port, kModeChanged, current != pending ? kChangedTrue : kChangedFalse);
}

void WriteSetPortMode::UpdatePhysicalDriveAttributes(const Schema::Port& port, unsigned char mode) {
    if (mode == kUnknownMode)
        return;
    Common::shared_ptr<Core::DeviceAssociation> linked = port.getAssociation(kPortDevice);
    if (!linked.get())
        return;
    const bool pendingShown = port.hasAttribute(kPendingPortMode);
    for (Core::DeviceList::iterator d = linked->beginDevice(); d != linked->endDevice(); ++d) {
        if (!(*d)->hasAttribute(kDriveKind))
            continue;
        std::string kind = (*d)->getValueFor(kDriveKind);
        if (mode == 1)
            kind = pendingShown && port.hasAttributeAndIsTrue(kModeChanged) ? kHbaPendingDrive : kHbaDrive;
        else if (kind == (pendingShown ? kHbaPendingDrive : kHbaDrive))
            kind = kUnassigned;
        (*d)->Clear(kDriveKind);
        Core::AttributePublisher::Publish(**d, kDriveKind, kind);
    }
}

} // namespace Operations
