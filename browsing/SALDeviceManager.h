#ifndef VEK_BROWSING_SALDEVICEMANAGER_H
#define VEK_BROWSING_SALDEVICEMANAGER_H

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
    // The console's rescan: as above, with the command cache cleared first.
    void Rescan();
    void BusRescanControl(bool enable);

    Common::shared_ptr<Core::Device> root() const { return m_root; }

private:
    bool rescanDue() const;
    void reenumerateTopLevel();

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
