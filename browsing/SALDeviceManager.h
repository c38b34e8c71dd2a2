#ifndef VEK_BROWSING_SALDEVICEMANAGER_H
#define VEK_BROWSING_SALDEVICEMANAGER_H

// The browsing layer's register of devices by id: devices of its tree, and
// pseudo devices (a controller's cache or encryption manager) that stand
// for their master device.

#include <string>

#include "core/Device.h"

namespace VEKSAL_PRIVATE {

class _SALDeviceManager : public Core::CloneConsumer {
public:
    _SALDeviceManager();
    ~_SALDeviceManager() override;

    // Records the device and its master's id under the id; again replaces both.
    void RegisterDevice(const std::string& id, Common::shared_ptr<Core::Device> device);
    // Records a master id under an id that has no device of its own.
    void RegisterPseudoDevice(const std::string& id, const std::string& masterId);

    // The device of the id, or of a pseudo id's master; else an empty pointer.
    Common::shared_ptr<Core::Device> GetDevicePtr(const std::string& id);
    // The nearest controller or host bus adapter up from the device, itself
    // included; else the device itself.
    Common::shared_ptr<Core::Device> GetMasterDevice(Common::shared_ptr<Core::Device> device);
    // The master id recorded for the id; empty when there is none.
    std::string GetMasterDevice(const std::string& id);

private:
    Common::map<std::string, Common::shared_ptr<Core::Device> > m_devices;
    Common::map<std::string, std::string> m_masterIds;
};

} // namespace VEKSAL_PRIVATE

#endif
