#include "browsing/details/SALDrivePort.h"

#include "browsing/core/SALGlobals.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/registration/StorageModOperationNames.h"
#include "storage/schema/PublishedNames.h"

namespace VEKSAL_PRIVATE {

namespace {

namespace PD = Interface::StorageMod::PhysicalDrive;
namespace PT = Interface::StorageMod::Port;
namespace Dev = Interface::ZELTMod::Device;

const char kUnknown[] = "STR_UNKNOWN";

// The connector phy attribute of each path number.
const char* const kConnectorPhys[] = {PD::ATTR_NAME_DRIVE_CONNECTOR_PHY0, PD::ATTR_NAME_DRIVE_CONNECTOR_PHY1,
                                      PD::ATTR_NAME_DRIVE_CONNECTOR_PHY2, PD::ATTR_NAME_DRIVE_CONNECTOR_PHY3};

std::string byName(const Common::shared_ptr<Core::Device>& drive) {
    if (!drive->hasAttribute(PD::ATTR_NAME_PORT))
        return kUnknown;
    const Common::shared_ptr<Core::Device> port = _FindMasterPort(drive->getValueFor(PD::ATTR_NAME_PORT));
    return port ? port->getValueFor(Dev::ATTR_NAME_UNIQUE_ID) : kUnknown;
}

// The connection number of the port on the drive's active path; empty
// without one.
std::string activeConnector(const Common::shared_ptr<Core::Device>& drive) {
    const std::string path = drive->getValueFor(PD::ATTR_NAME_MULTI_DOMAIN_PATH_ACTIVE_PATH);
    if (path.size() != 1 || path[0] < '0' || path[0] > '3')
        return std::string();
    const char* phy = kConnectorPhys[path[0] - '0'];
    return drive->hasAttribute(phy) ? drive->getValueFor(phy) : std::string();
}

// The first device of each port association, in order.
Core::DeviceList associatedPorts(const Common::shared_ptr<Core::Device>& drive) {
    Core::DeviceList ports;
    for (Core::AssociationList::iterator a = drive->beginAssociation(); a != drive->endAssociation(); ++a)
        if (*a && (*a)->name() == PT::ASSOCIATION_PORT_DEVICE && (*a)->size() != 0 && *(*a)->beginDevice())
            ports.push_back(*(*a)->beginDevice());
    return ports;
}

} // namespace

Common::shared_ptr<Core::Device> _FindMasterPort(const std::string& name) {
    const Common::shared_ptr<Core::Device> master = SALGlobals.m_deviceManager.master();
    if (!master)
        return Common::shared_ptr<Core::Device>();
    Core::DeviceFinder finder(master);
    finder.AddAttribute(Core::Attribute(Dev::ATTR_NAME_TYPE, Core::AttributeValue(PT::ATTR_VALUE_TYPE_PORT)));
    Core::DeviceList ports;
    finder.find(ports, Core::DeviceFinder::DOWN);
    for (const Common::shared_ptr<Core::Device>& port : ports)
        if (port->hasAttributeAndIs(PT::ATTR_NAME_PORT_NAME, name))
            return port;
    return Common::shared_ptr<Core::Device>();
}

std::string _GetPhysicalDrivePort(Common::shared_ptr<Core::Device> drive) {
    if (!drive)
        return kUnknown;
    const std::string named = byName(drive);
    if (named != kUnknown)
        return named;
    const Core::DeviceList ports = associatedPorts(drive);
    if (ports.empty())
        return kUnknown;
    const std::string connector = activeConnector(drive);
    if (!connector.empty())
        for (const Common::shared_ptr<Core::Device>& port : ports)
            if (port->hasAttributeAndIs(PT::ATTR_NAME_PORT_CONNECTION_NUMBER, connector))
                return port->getValueFor(Dev::ATTR_NAME_UNIQUE_ID);
    return ports.front()->getValueFor(Dev::ATTR_NAME_UNIQUE_ID);
}

std::string _GetPhysicalDriveEnclosure(Common::shared_ptr<Core::Device> drive) {
    Common::shared_ptr<Core::Device> holder = drive;
    if (holder->hasParent())
        holder = holder->pParent();
    if (holder->hasParent() && holder->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                                         Interface::StorageMod::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE))
        holder = holder->pParent();
    return holder->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID);
}

} // namespace VEKSAL_PRIVATE
