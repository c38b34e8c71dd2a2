#include "command/StorageAdapterIterator.h"

#include "command/DiscoveryCache.h"
#include "command/admission/ControllerAdmission.h"
#include "foundation/Conversion.h"

namespace Discovery = Interface::SysMod::Discovery;
using Operations::ControllerAdmission;

namespace {
enum { FIELD_PCI_IDS = 0, FIELD_PCI_SUBSYSTEM_IDS = 1, FIELD_DEVICE_NODE = 4, FIELD_DRIVER_ID = 11 };
const int TYPE_CISS = 0, TYPE_CISS_PQI = 1, TYPE_SIS = 2, TYPE_CSMI = 3, TYPE_CSMI_PQI = 4, TYPE_NOT_LISTED = 9;
} // namespace

bool StorageAdapterIterator::IteratorDiscoveryPredicate::CanDiscoverStorageAdapter(
    const std::string (&handle)[28], Discovery::EnStorageAdapterType& type) {
    const std::string& driver = handle[FIELD_DRIVER_ID];
    unsigned int pciId = 0, subsystemId = 0;
    bool identified = Conversion::xtoi(handle[FIELD_PCI_SUBSYSTEM_IDS], subsystemId) == 0 &&
                      Conversion::xtoi(handle[FIELD_PCI_IDS], pciId) == 0;
    if (identified) {
        Discovery::StorageAdapterDriverMap::const_iterator allowed = Discovery::StorageAdapterDriverWhiteList.find(driver);
        if (allowed != Discovery::StorageAdapterDriverWhiteList.end()) {
            type = allowed->second;
            int kind = static_cast<int>(type);
            if (kind != TYPE_CISS && kind != TYPE_SIS && kind != TYPE_CSMI)
                return true;
            std::string name = ControllerAdmission::controllerIDTostring(
                Conversion::toString<unsigned int>(subsystemId), Conversion::toString<unsigned int>(pciId));
            if (!name.empty()) {
                bool accepted = ControllerAdmission::isControllerEnabled(name);
                if (ControllerAdmission::isControllerDriverMismatch(name, type))
                    type = static_cast<Discovery::EnStorageAdapterType>(TYPE_CSMI_PQI);
                else if (ControllerAdmission::isControllerNodeDisallowedBSG(name, handle[FIELD_DEVICE_NODE]))
                    type = static_cast<Discovery::EnStorageAdapterType>(TYPE_CISS_PQI);
                if (accepted)
                    return true;
            }
        }
    }
    if (Discovery::StorageAdapterDriverBlackList.find(driver) != Discovery::StorageAdapterDriverBlackList.end())
        return false;
    type = static_cast<Discovery::EnStorageAdapterType>(TYPE_NOT_LISTED);
    return true;
}

StorageAdapterIterator::StorageAdapterIterator() {
    IteratorDiscoveryPredicate predicate;
    ProcessStorageAdapterIterator(m_controllers, m_hostBusAdapters, m_nvmeAdapters, m_others, predicate);
}

StorageVolumeIterator::StorageVolumeIterator(const std::string& adapterHandle) {
    ProcessStorageVolumeIterator(adapterHandle, m_volumes);
}

StorageExtentIterator::StorageExtentIterator(std::string handle) {
    Discovery::DiscoverStorageExtents(handle, m_extents);
}
