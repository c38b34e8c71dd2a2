/*
 * Decides which drives and which enclosures belong to a port of an array controller. Each visit
 * looks up the controller or storage system above the visited device, makes a predicate and passes
 * it to buildAssociation with the wanted device type; the predicate judges one pair of devices.
 * Drives are matched by port name or, in mixed mode, by the connections the controller reports for
 * the drive. Enclosures are matched by the connector names of the paths found in the box's sense
 * bus parameters.
 */
#include "storage/discovery/PortAssociations.h"

#include "command/ControllerTraits.h"
#include "command/payload/Structures.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/Finders.h"
#include "storage/schema/PhysicalDrive.h"
#include "storage/schema/StorageEnclosure.h"

namespace Operations {

namespace {

namespace SM = Interface::StorageMod;
namespace PT = Interface::StorageMod::Port;
namespace SE = Interface::StorageMod::StorageEnclosure;
namespace AC = Interface::StorageMod::ArrayController;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS Status;
typedef Payload::Layout::_SENSE_BUS_PARAMETERS Bus;

const char* const kType = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
const unsigned int kPaths = 8;

class PortDevicePredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
public:
    explicit PortDevicePredicate(DevicePtr controller)
        : AssociationPredicate(PT::ASSOCIATION_PORT_DEVICE, BOTH),
          m_controller(controller),
          m_mixed(controller && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED)) {}

    // Outside mixed mode the port names alone decide, and a drive without the port attribute does
    // not match. In mixed mode the controller is asked about the drive for each pair judged, so
    // the type test comes first and spares other devices that command.
    bool operator()(DevicePtr port, DevicePtr candidate) const override {
        // Read as an 8-bit number only; any other value counts as 0.
        const unsigned char connection = port->getPublicValueFor(PT::ATTR_NAME_PORT_CONNECTION_NUMBER);
        if (!candidate->hasAttributeAndIs(kType, SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))
            return false;
        if (!m_mixed)
            return candidate->hasAttribute(SM::DriveCage::ATTR_NAME_PORT) &&
                   port->getValueFor(PT::ATTR_NAME_PORT_NAME) == candidate->getValueFor(SM::DriveCage::ATTR_NAME_PORT);
        Schema::ArrayController* controller = dynamic_cast<Schema::ArrayController*>(m_controller.get());
        if (controller == nullptr)
            return false;
        const unsigned short number = static_cast<unsigned short>(
            Discovery::decimalValue(candidate->getValueFor(SM::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER)));
        Schema::PhysicalDrive::StatusBuffer status;
        // The return is not examined: a failed identify leaves the buffer's
        // zeros, which name connection 0.
        Schema::PhysicalDrive::identifyPhysicalDrive(m_controller, *controller, number, status);
        const Payload::Typed<Status> p = Payload::typed(status);
        // One matching entry is enough, so a drive that lists connections 1 and 2 belongs to both
        // of those ports.
        for (unsigned int i = 0; i < Status::bConnectorInfo.size; ++i)
            if (p.valueAt(Status::bConnectorInfo, i) == connection)
                return true;
        return false;
    }

private:
    DevicePtr m_controller;
    bool m_mixed;
};

class StorageEnclosurePortPredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
public:
    StorageEnclosurePortPredicate() : AssociationPredicate(SE::ASSOCIATION_STORAGE_ENCLOSURE_PORT, BOTH) {}

    // The command reaches the hardware, so the type tests and casts come before it. The box index
    // set as the address selects the box the answer describes, and a failed command means no link.
    bool operator()(DevicePtr enclosure, DevicePtr candidate) const override {
        if (!enclosure->hasAttributeAndIs(kType, SE::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE) ||
            !candidate->hasAttributeAndIs(kType, PT::ATTR_VALUE_TYPE_PORT))
            return false;
        const std::string portName = candidate->getValueFor(PT::ATTR_NAME_PORT_NAME);
        DevicePtr system = storageSystemFinder(enclosure);
        ConcreteBMICDevice* bmic = dynamic_cast<ConcreteBMICDevice*>(system.get());
        if (dynamic_cast<Schema::StorageEnclosure*>(enclosure.get()) == nullptr || bmic == nullptr)
            return false;
        SenseControllerCommand<SenseBusParametersTrait> sense;
        sense.SetAddress(Common::toByte(enclosure->getValueFor(SE::ATTR_NAME_BOX_INDEX)));
        if (!sense(*bmic))
            return false;
        const Payload::Typed<Bus> p = Payload::typed(sense.payload());
        // Joins the paths present, the paths failed and the active one, so a port stays linked
        // while its path is down. Present 0x01, failed 0x02 and active path 2 give 0x07. The
        // remainder by 32 keeps the shift within the width of the number.
        unsigned int mask = static_cast<unsigned int>(p.value(Bus::bRedundantPathPresentMap) |
                                                      p.value(Bus::bRedundantPathFailureMap)) |
                            (1u << (p.value(Bus::bActivePathNumber) % 32));
        // The connector map counts only when the reported structure length goes past its offset;
        // in a shorter answer the bytes there are not part of the structure.
        if (p.value(Bus::dwFixedStructureLength) > Bus::bConnectorMap.offset)
            mask |= static_cast<unsigned int>(p.value(Bus::bConnectorMap));
        const bool longNames = system->hasAttributeAndIsTrue(AC::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED);
        const std::string shortName = Discovery::fieldText(p.data() + Bus::sPhysicalPort.offset, Bus::sPhysicalPort.size);
        bool linked = false;
        for (unsigned int i = 0; i < kPaths; ++i) {
            if ((mask & (1u << i)) == 0)
                continue;
            // Long names lie in slots of 8 bytes, one for each path, so path 2 starts 16 bytes
            // into the field. The short name is a single text that serves all the paths.
            const std::string name =
                longNames ? Common::Trim(Discovery::fieldText(p.data() + Bus::bLongConnectorName.offset + 8 * i, 8))
                          : shortName;
            linked = linked || name == portName;
        }
        return linked;
    }
};

Core::OperationReturn success() {
    return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

} // namespace

AssociationPortDevice::AssociationPortDevice() : Core::DeviceAssociationOperation("") {}

std::string AssociationPortDevice::nameImpl() const { return PT::OPERATION_ASSOCIATION_PORT_DEVICE; }

Core::OperationReturn AssociationPortDevice::visit(Core::Device& port) {
    DevicePtr self = port.getDevicePtr();
    DevicePtr controller = arrayControllerFinder(self);
    // A port with no controller above it has no drives to link.
    if (!controller)
        return success();
    PortDevicePredicate predicate(controller);
    buildAssociation(self, &predicate, SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, controller);
    return success();
}

AssociationStorageEnclosurePort::AssociationStorageEnclosurePort()
    : Core::DeviceAssociationOperation(PT::ATTR_VALUE_TYPE_PORT) {}

std::string AssociationStorageEnclosurePort::nameImpl() const {
    return SE::OPERATION_ASSOCIATION_STORAGE_ENCLOSURE_PORT;
}

// The storage system found here goes to buildAssociation; the predicate is built without one and
// looks it up again from the enclosure. A visit that links nothing still reports success.
Core::OperationReturn AssociationStorageEnclosurePort::visit(Core::Device& enclosure) {
    DevicePtr self = enclosure.getDevicePtr();
    StorageEnclosurePortPredicate predicate;
    buildAssociation(self, &predicate, PT::ATTR_VALUE_TYPE_PORT, storageSystemFinder(self));
    return success();
}

} // namespace Operations
