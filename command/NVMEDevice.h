#ifndef VEK_COMMAND_NVMEDEVICE_H
#define VEK_COMMAND_NVMEDEVICE_H

// Access to a device for NVME commands.

#include <string>

class NVMECommand;

class NVMEDevice {
public:
    virtual bool sendNVMECommand(NVMECommand& command) const = 0;
    virtual ~NVMEDevice() {}
};

class ConcreteNVMEDevice : public NVMEDevice {
public:
    explicit ConcreteNVMEDevice(const std::string& handle);
    bool sendNVMECommand(NVMECommand& command) const override;
    std::string Handle() const { return m_handle; }
    void UpdateHandle(const std::string& handle) { m_handle = handle; }

private:
    std::string m_handle;
};

#endif
