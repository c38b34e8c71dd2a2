#ifndef VEK_STORAGE_SCHEMA_SENSOR_H
#define VEK_STORAGE_SCHEMA_SENSOR_H

// One sensor that an array controller reports.

#include <string>

#include "storage/schema/SchemaDevice.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/BMICForwardDevice.h"

namespace Schema {

VEK_SCHEMA_VISITOR(Sensor)

// The sensor of the given index in its controller's sensor data; the
// handle is not kept, commands go through the controller above.
class Sensor : public SchemaDevice<Sensor, VisitorSensor>,
               public BMICForwardDevice,
               public DeviceOperationRegistry<Sensor> {
public:
    Sensor(const std::string& handle, unsigned short number);
    ~Sensor() override;

    unsigned short sensorNumber() const { return m_number; }

    // The controller's text, ",Sensor:" and the number; "xxx" outside a controller.
    std::string toStringImpl() const override;
    // Same text; the same number when either is not in a tree yet.
    bool operator==(const Core::Device& other) const override;

private:
    unsigned short m_number;
};

} // namespace Schema

#endif
