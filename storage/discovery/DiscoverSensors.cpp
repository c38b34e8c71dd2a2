/*
 * Turns the temperature readings of an array controller into child devices. The visit passes the
 * same controller on as parent, BMIC access and SCSI access; the discovery loads the readings
 * through SensorData, then builds, fills and delivers a sensor for each usable entry. On the way,
 * readings from certain locations are copied onto the controller itself. Two tables keyed by the
 * same location code drive this, one by position and one by search.
 */
#include "storage/discovery/DiscoverSensors.h"

#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace SN = Interface::StorageMod::Sensor;

// By location code.
const char* const kLocations[] = {
    SN::ATTR_VALUE_SENSOR_LOCATION_INLET_AMBIENT, SN::ATTR_VALUE_SENSOR_LOCATION_ASIC,
    SN::ATTR_VALUE_SENSOR_LOCATION_TOP,           SN::ATTR_VALUE_SENSOR_LOCATION_BOTTOM,
    SN::ATTR_VALUE_SENSOR_LOCATION_FRONT,         SN::ATTR_VALUE_SENSOR_LOCATION_BACK,
    SN::ATTR_VALUE_SENSOR_LOCATION_CACHE,         SN::ATTR_VALUE_SENSOR_LOCATION_CAPACITOR,
};

// The controller attribute a location's reading is copied into.
struct LegacyValue {
    unsigned char location;
    const char* name;
};
// The codes are positions in kLocations: 1 is the ASIC entry, 6 the cache, 7 the capacitor.
// Reordering that table means changing these numbers too.
const LegacyValue kLegacyValues[] = {
    {1, AC::ATTR_NAME_CONTROLLER_TEMPERATURE},
    {6, AC::ATTR_NAME_CACHE_MODULE_TEMPERATURE},
    {7, AC::ATTR_NAME_SUPERCAP_TEMPERATURE},
};

} // namespace

DiscoverSensors::DiscoverSensors() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

DiscoverSensors::~DiscoverSensors() {}

std::string DiscoverSensors::nameImpl() const { return AC::OPERATION_DISCOVER_SENSORS; }

unsigned int DiscoverSensors::eTypeImpl() const { return TYPE_DISCOVER; }

Common::shared_ptr<Core::Filter> DiscoverSensors::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new Discovery::StandardDiscoveryFilter());
}

Core::OperationReturn DiscoverSensors::visit(Schema::ArrayController& controller) {
    return discover(controller, controller, controller);
}

// The bound is computed from the table, so adding a name extends the range. Code 7 gives the
// capacitor text, code 8 and above the unknown text.
std::string DiscoverSensors::DecodeLocation(unsigned char code) {
    return code < sizeof kLocations / sizeof kLocations[0] ? kLocations[code] : SN::ATTR_VALUE_SENSOR_LOCATION_UNKNOWN;
}

// Copies nothing when wControllerTemperature is zero, whatever the sensor's own reading, nor for a
// location without a row in kLegacyValues, such as 0.
void DiscoverSensors::PublishLegacyValues(Common::shared_ptr<Core::Device> controller, Schema::Sensor*,
                                          const SensorData::SensorInfo* info) {
    if (!controller || info == nullptr || info->wControllerTemperature == 0)
        return;
    for (const LegacyValue& legacy : kLegacyValues)
        if (legacy.location == info->bLocation)
            Discovery::publishValue(*controller, legacy.name,
                                    Core::AttributeValue(static_cast<std::uint32_t>(info->dwCurrentTemperature)));
}

Core::OperationReturn DiscoverSensors::discover(Core::Device& controller, BMICDevice&, ConcreteSCSIDevice& scsi) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    // A controller that does not report sensor support is not an error: it succeeds without being
    // sensed.
    if (!controller.hasAttributeAndIsTrue(AC::ATTR_NAME_BMIC_SENSOR_SUPPORTED))
        return result;
    const SensorData sensors(controller.getDevicePtr());
    for (unsigned int k = 0; k < sensors.GetCount(); ++k) {
        const SensorData::SensorInfo* info = sensors.GetInfo(k);
        // A skipped entry leaves a gap in the ids: if index 1 has no info, its neighbours are
        // still 0 and 2.
        if (info == nullptr)
            continue;
        Schema::Sensor* sensor = new Schema::Sensor(scsi.handle(), static_cast<unsigned short>(k));
        // Owned from here on, so an exception while publishing frees the sensor; the raw pointer
        // stays valid as long as `held` does.
        Common::shared_ptr<Core::Device> held(sensor);
        Discovery::publishValue(*sensor, SN::ATTR_NAME_SENSOR_ID, Core::AttributeValue(static_cast<std::uint32_t>(k)));
        Discovery::publishText(*sensor, SN::ATTR_NAME_SENSOR_LOCATION, DecodeLocation(info->bLocation));
        Discovery::publishValue(*sensor, SN::ATTR_NAME_SENSOR_CURRENT_VALUE,
                                Core::AttributeValue(static_cast<std::uint32_t>(info->dwCurrentTemperature)));
        Discovery::publishValue(*sensor, SN::ATTR_NAME_SENSOR_MAX_VALUE_SINCE_POWER_ON,
                                Core::AttributeValue(static_cast<std::uint32_t>(info->dwMaxTemperatureSincePowerOn)));
        PublishLegacyValues(controller.getDevicePtr(), sensor, info);
        controller.receive(held);
    }
    return result;
}

} // namespace Operations
