/*
 * Lets commands depend on an abstract sending interface, while the concrete device keeps the
 * handle that names its target.
 */
#ifndef VEK_COMMAND_CSMIDEVICE_H
#define VEK_COMMAND_CSMIDEVICE_H

// Access to a device through its adapter driver's CSMI interface.

#include <string>

#include "system/InterfaceSysModCommand.h"

class CSMIDevice {
public:
    // The reference is not const, so an implementation can write into the caller's request.
    virtual bool sendCSMICommand(Interface::SysMod::Command::CSMIRequest& request) const = 0;
    virtual ~CSMIDevice() {}
};

class ConcreteCSMIDevice : public CSMIDevice {
public:
    explicit ConcreteCSMIDevice(const std::string& handle);
    bool sendCSMICommand(Interface::SysMod::Command::CSMIRequest& request) const override;
    std::string CSMIHandle() const { return m_handle; }

private:
    std::string m_handle;
};

#endif
