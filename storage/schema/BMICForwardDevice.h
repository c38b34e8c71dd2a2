#ifndef VEK_STORAGE_SCHEMA_BMICFORWARDDEVICE_H
#define VEK_STORAGE_SCHEMA_BMICFORWARDDEVICE_H

// Controller access of a device below a controller: every call is handed to
// the device's parent, and so climbs the tree to the controller's own access.
// A device not attached below a controller answers 0 and sends nothing.

#include "command/BMICDevice.h"
#include "core/Device.h"

class BMICForwardDevice : public BMICDevice {
public:
    unsigned short maxLogicalUnits() const override;
    unsigned short maxPhysicalUnits() const override;
    bool sendBMICCommand(BmicCommand& command) const override;
    unsigned int readSizeFromCacheFor(const unsigned char& opcode) override;
    unsigned int WriteSizeToCacheFor(const unsigned char& opcode, const unsigned int& size) override;
    ~BMICForwardDevice() override {}

private:
    // The parent (kept alive by the pointer) and its access, or null.
    BMICDevice* parentAccess(Common::shared_ptr<Core::Device>& parent) const;
};

#endif
