#ifndef VEK_COMMAND_SCSIDEVICE_H
#define VEK_COMMAND_SCSIDEVICE_H

// Access to a device for SCSI commands and SAS management requests.

#include <string>

class ScsiCommand;
class SMPCommand;

class SCSIDevice {
public:
    virtual bool sendSCSICommand(ScsiCommand& command) const = 0;
    virtual unsigned int bufferSizeLimit() const = 0;
    virtual bool rescanScsiBus() const = 0;
    virtual ~SCSIDevice() {}
    virtual bool CanSendSMPCommand() const = 0;
    virtual bool sendSMPCommand(SMPCommand& command) const = 0;
    virtual bool sendControllerResetCommand(unsigned char resetType) const = 0;
};

class ConcreteSCSIDevice : public SCSIDevice {
public:
    explicit ConcreteSCSIDevice(const std::string& handle);

    bool sendSCSICommand(ScsiCommand& command) const override;
    unsigned int bufferSizeLimit() const override { return 0; }
    // Asks the host to register new disks behind the device.
    bool rescanScsiBus() const override;
    bool CanSendSMPCommand() const override;
    bool sendSMPCommand(SMPCommand& command) const override;
    bool sendControllerResetCommand(unsigned char resetType) const override;

    std::string handle() const { return m_handle; }
    void UpdateHandle(const std::string& handle) { m_handle = handle; }

private:
    std::string m_handle;
};

#endif
