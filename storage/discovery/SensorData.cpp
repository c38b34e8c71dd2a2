/*
 * Reads a controller's temperature sensors once, while the object is built, and then serves them
 * by index. ReadData sends the command, checks the size of the answer and copies each record to
 * the heap; the object owns these copies and frees them when it is destroyed. A null controller, a
 * short answer or a count that does not fit leaves it with no sensors.
 */
#include "storage/discovery/SensorData.h"

#include <cstring>

#include "command/DeviceCommandReturn.h"
#include "storage/schema/ArrayController.h"

// The selector has to be in the command before the base class sends it.
bool SenseSensorInfoTemps::sendCommand(BMICDevice& device) {
    SetExtensionByte(m_selector);
    return SenseControllerCommand<SenseSensorInfoTrait>::sendCommand(device);
}

SensorData::SensorData(Common::shared_ptr<Core::Device> device)
    : m_controller(dynamic_cast<Schema::ArrayController*>(device.get())), m_count(0) {
    ReadData();
}

SensorData::SensorData(Schema::ArrayController& controller) : m_controller(&controller), m_count(0) {
    ReadData();
}

SensorData::~SensorData() {
    for (unsigned int i = 0; i < m_records.size(); ++i)
        delete m_records[i];
}

const SensorData::SensorInfo* SensorData::GetInfo(unsigned int index) const {
    return index < m_count ? m_records[index] : nullptr;
}

void SensorData::ReadData() {
    if (m_controller == nullptr)
        return;
    SenseSensorInfoTemps sense;
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    BMICDevice& device = *m_controller;
    DeviceCommandReturn::executeCommand(sense, device, result);

    const unsigned char* payload = sense.payload().bytes();
    const unsigned int size = sense.payloadSize();
    if (payload == nullptr || size < RECORDS_OFFSET)
        return;
    // The limit of 32 is tested before the size, so the product cannot overflow; the largest
    // accepted answer needs 12 + 32 * 47 = 1516 bytes.
    std::uint32_t count = static_cast<std::uint32_t>(payload[0]) | (static_cast<std::uint32_t>(payload[1]) << 8) |
                          (static_cast<std::uint32_t>(payload[2]) << 16) |
                          (static_cast<std::uint32_t>(payload[3]) << 24);
    // An answer claiming more sensors than it can hold is ignored whole.
    if (count > MAX_SENSORS || RECORDS_OFFSET + count * RECORD_SIZE > size)
        return;
    m_count = count;
    for (unsigned int i = 0; i < count; ++i) {
        SensorInfo* record = new SensorInfo;
        std::memcpy(record, payload + RECORDS_OFFSET + RECORD_SIZE * i, RECORD_SIZE);
        m_records.push_back(record);
    }
}
