#ifndef VEK_COMMAND_ATADEVICE_H
#define VEK_COMMAND_ATADEVICE_H

// Access to a device for ATA commands.

#include <string>

class ATACommand;

class ATADevice {
public:
    virtual bool sendATACommand(ATACommand& command) const = 0;
    virtual ~ATADevice() {}
};

class ConcreteATADevice : public ATADevice {
public:
    explicit ConcreteATADevice(const std::string& handle);
    bool sendATACommand(ATACommand& command) const override;
    std::string Handle() const { return m_handle; }
    void UpdateHandle(const std::string& handle) { m_handle = handle; }

private:
    std::string m_handle;
};

#endif
