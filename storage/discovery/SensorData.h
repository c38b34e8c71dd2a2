#ifndef VEK_STORAGE_DISCOVERY_SENSORDATA_H
#define VEK_STORAGE_DISCOVERY_SENSORDATA_H

// The temperature sensors of one array controller, read with one Sense
// Sensor Info command and kept as records walked by index.

#include <cstdint>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "core/AttributeSource.h"
#include "core/Device.h"
#include "foundation/Containers.h"

namespace Schema {
class ArrayController;
}

// Sense Sensor Info with selector 1 in the extension byte.
class SenseSensorInfoTemps : public SenseControllerCommand<SenseSensorInfoTrait> {
public:
    SenseSensorInfoTemps() : m_selector(1) {}
    explicit SenseSensorInfoTemps(const Payload& payload)
        : SenseControllerCommand<SenseSensorInfoTrait>(payload), m_selector(1) {}
    bool sendCommand(BMICDevice& device) override;

private:
    unsigned char m_selector;
};

class SensorData : public Core::AttributePublisher {
public:
    enum : unsigned int { MAX_SENSORS = 32, RECORD_SIZE = 47, RECORDS_OFFSET = 12 };

#pragma pack(push, 1)
    struct SensorInfo {
        std::uint8_t bReserved0[4];
        std::uint32_t dwCurrentTemperature;
        std::uint8_t bReserved8[2];
        std::uint8_t bLocation;
        std::uint8_t bReserved11[2];
        std::uint16_t wControllerTemperature;
        std::uint32_t dwMaxTemperatureSincePowerOn;
        std::uint8_t bReserved19[28];
    };
#pragma pack(pop)
    static_assert(sizeof(SensorInfo) == RECORD_SIZE, "sensor record");

    explicit SensorData(Common::shared_ptr<Core::Device> device);
    explicit SensorData(Schema::ArrayController& controller);
    ~SensorData() override;
    SensorData(const SensorData&) = delete;
    SensorData& operator=(const SensorData&) = delete;

    unsigned int GetCount() const { return m_count; }
    // Null when index is not below the count.
    const SensorInfo* GetInfo(unsigned int index) const;

private:
    void ReadData();

    Schema::ArrayController* m_controller;
    unsigned int m_count;
    Common::vector<SensorInfo*> m_records;
};

#endif
