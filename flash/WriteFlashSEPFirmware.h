#ifndef VEK_FLASH_WRITEFLASHSEPFIRMWARE_H
#define VEK_FLASH_WRITEFLASHSEPFIRMWARE_H

// Flashes enclosure processor firmware from an image held in memory.
// Performed on an array controller or host bus adapter it flashes the
// processors below it selected by unique id or product id, one after
// another or on threads in batches, then resets, waits for and finds them
// again; performed on a processor it flashes that one, from memory or from
// a file. Failed processors come back as a list of their returns; those the
// checks turn down are skipped.

#include <cstdint>
#include <string>

#include "command/BMICDevice.h"
#include "command/SCSIDevice.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "flash/FlashProductInfo.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/HostBusAdapter.h"
#include "storage/schema/SEP.h"

namespace Operations {

class WriteFlashSEPFirmware : public Schema::VisitorArrayController,
                              public Schema::VisitorSEP,
                              public Schema::VisitorHostBusAdapter,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    // WRITE BUFFER offsets are 24 bits wide: the largest image whose last
    // chunk can still start at one. An S-record chunk holds whole records,
    // each of at most 516 characters, and is sent once it holds 11264; the
    // commands bound each chunk (raw pieces of 4096 bytes end at 16 MiB).
    static const std::uint64_t kMaxImageBytes = (1ull << 24) + 11264 + 516;

    WriteFlashSEPFirmware();
    ~WriteFlashSEPFirmware() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::SEP& sep) override;
    Core::OperationReturn visit(Schema::HostBusAdapter& adapter) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    // The controller-level flash of the processors below the device.
    Core::OperationReturn visit(Core::Device& device, BMICDevice* bmic, SCSIDevice& scsi);
    // The single-processor flash from the image in memory.
    Core::OperationReturn visitOld(Schema::SEP& sep);

    // The product id the tables know the processor by.
    static std::string getFlashProductID(Common::shared_ptr<Core::Device> sep);
    // The processor's row, when it has one.
    void lookupFlashInfo(Common::shared_ptr<Core::Device> sep, FlashProductInfo& info);
    static bool checkIsSEPModelRegisteredForFlashing(Common::shared_ptr<Core::Device> sep);
    static bool checkSEPFWVersion(Common::shared_ptr<Core::Device> sep);
    static bool checkIsSEPModelResetable(Common::shared_ptr<Core::Device> sep);

    // Adds the reset option, and with `hotplug` the hot-plug option, below
    // the node for the reset-capable products.
    void setFlashOption(Common::shared_ptr<Core::Capability> node, std::string productId, bool hotplug);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    Core::OperationReturn flashOne(Schema::SEP& sep, bool fromFile);
};

// The filter of the operation.
Common::shared_ptr<Core::Filter> makeWriteFlashSEPFirmwareFilter();

// The unavailable reason of a processor the checks refuse; null when they
// accept it.
const char* sepFlashRefusal(Common::shared_ptr<Core::Device> sep);

} // namespace Operations

#endif
