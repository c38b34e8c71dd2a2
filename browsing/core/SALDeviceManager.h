#ifndef VEK_BROWSING_CORE_SALDEVICEMANAGER_H
#define VEK_BROWSING_CORE_SALDEVICEMANAGER_H

// The browsing layer's device manager: a clone of the process-wide root,
// every device of it registered by id with the id of its master device (the
// controller or adapter it belongs to), and the top-level rescans that keep
// the clone current. It runs on the command worker only and has no lock.

#include <ctime>
#include <string>

#include "core/Device.h"
#include "foundation/Containers.h"

namespace VEKSAL_PRIVATE {

// Whole seconds of the host clock at the end of the last top-level rescan.
extern std::time_t gLastRescanTime;
// Master id -> time of its last re-enumeration.
extern Common::map<std::string, long> gMasterDeviceRefreshTimeTable;

// The root's id.
inline constexpr const char* ROOT_DEVICE_ID = "MR:0";

class _SALDeviceManager : public Core::CloneConsumer {
public:
    _SALDeviceManager();
    ~_SALDeviceManager() override;

    // Once, at the browsing layer's start: clones and refreshes the root,
    // registers it, enables the offline capabilities in offline mode, admits
    // the supported controllers, switches the command cache on and rescans.
    void Init(bool disableDiscoveryBusScans);

    void RegisterDevice(const std::string& id, Common::shared_ptr<Core::Device> device);
    void RegisterPseudoDevice(const std::string& id, const std::string& masterId);
    // The device of an id, or of a pseudo id's master; empty when unknown.
    Common::shared_ptr<Core::Device> GetDevicePtr(const std::string& id);
    Common::shared_ptr<Core::Device> GetMasterDevice(Common::shared_ptr<Core::Device> device);
    // The recorded master id; empty when the id is unknown.
    std::string GetMasterDevice(const std::string& id);

    // Rescans the top-level devices at most once in three seconds.
    void RescanTopLevelDevices();
    void BusRescanControl(bool enable);

    // --- Master device and access --------------------------------------
    // Requires a master device.
    std::string GetMasterDeviceID();
    // Clears the master's command cache, or the root's without a master.
    void ClearCommandCache();
    // Ends the work on the master (encryption logout, unlock, invalidated
    // pointers, childless arrays deleted) and makes the root the master.
    void ClearMasterDevice();
    // Whether this instance may work on the controller (the master when the
    // device is empty); with tryLock a free controller is locked.
    bool CheckAccessControl(Common::shared_ptr<Core::Device> device, bool tryLock);

    // --- Selection -------------------------------------------------------
    // Selects one device and moves the master to its master device.
    bool SelectDevice(const std::string& id);
    // Selects devices of the current master; sets the last error tag on failure.
    bool SelectDevices(const Common::vector<std::string>& ids);
    bool UnselectDevice(const std::string& id);
    void ClearDeviceSelection();
    // With the root selected, brings in what a list of the type needs.
    void PrepareDeviceEnumeration(const std::string& typeName, bool rescan);

    // --- Rescan and refresh ----------------------------------------------
    // The console's rescan: the master cleared always, the top level
    // rescanned at most once in three seconds.
    void Rescan();
    // Re-enumerate the master around an operation; nothing without a master.
    void RefreshBeforeOperation(Common::shared_ptr<Core::Device> device, const std::string& operationName);
    void RefreshAfterOperation(Common::shared_ptr<Core::Device> device, const std::string& operationName);
    // Re-enumerates the device; the master only when its last stamp is
    // more than two seconds old.
    void RefreshDevice(Common::shared_ptr<Core::Device> device);

    Common::shared_ptr<Core::Device> root() const { return m_root; }
    Common::shared_ptr<Core::Device> master() const { return m_master; }
    bool refreshBeforeNextOperation() const { return m_refreshBeforeNextOperation; }

private:
    bool rescanDue() const;
    void reenumerateTopLevel();
    // Logs, and for a master that is there clears its command cache,
    // re-enumerates it (the root at the top level only) registering what it
    // visits, and stamps it.
    void reenumerateMaster(const std::string& masterId, Common::shared_ptr<Core::Device> master);
    // The refreshes around operations: invalidates the master's devices and
    // re-enumerates it, logging the message with its id.
    void reenumerateCurrentMaster(const char* message);
    // Every device pointer but the root's made empty.
    void invalidateAllButRoot();
    void deleteChildlessArrays();

    Common::shared_ptr<Core::Device> m_root;
    Common::map<std::string, Common::shared_ptr<Core::Device> > m_devices;
    Common::map<std::string, std::string> m_masterIds;
    Common::shared_ptr<Core::Device> m_master;
    bool m_refreshBeforeNextOperation;
    bool m_disableDiscoveryBusScans;
};

// Registers the device under its id; the callback of every re-enumeration
// of the browsing layer.
void _RegisterDeviceCallback(Common::shared_ptr<Core::Device> device);

} // namespace VEKSAL_PRIVATE

#endif
