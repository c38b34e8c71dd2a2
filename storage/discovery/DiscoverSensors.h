#ifndef VEK_STORAGE_DISCOVERY_DISCOVERSENSORS_H
#define VEK_STORAGE_DISCOVERY_DISCOVERSENSORS_H

// The temperature sensors of an array controller, one child each in index
// order; the readings of the chip, cache and capacitor sensors also go to
// the controller's own temperature attributes.

#include <string>

#include "command/BMICDevice.h"
#include "command/SCSIDevice.h"
#include "core/DeviceOperation.h"
#include "storage/discovery/SensorData.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/Sensor.h"

namespace Operations {

class DiscoverSensors : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    DiscoverSensors();
    ~DiscoverSensors() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;

    // Always success: a failed sense leaves the controller without sensors.
    Core::OperationReturn discover(Core::Device& controller, BMICDevice& access, ConcreteSCSIDevice& scsi);
    static std::string DecodeLocation(unsigned char code);
    // The sensor is accepted and not read.
    static void PublishLegacyValues(Common::shared_ptr<Core::Device> controller, Schema::Sensor* sensor,
                                    const SensorData::SensorInfo* info);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
