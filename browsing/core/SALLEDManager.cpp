#include "browsing/core/SALLEDManager.h"

#include "browsing/core/SALGlobals.h"
#include "browsing/core/SALPerform.h"
#include "storage/registration/StorageModOperationNames.h"

namespace VEKSAL_PRIVATE {

namespace {

namespace AC = Interface::StorageMod::ArrayController;

struct Duration {
    _SALLEDManager::LEDManagerDurationOption option;
    int interval;
    bool endedAtMasterChange;
    bool endedAtShutdown;
};

const Duration kDurations[] = {
    {_SALLEDManager::DURATION_OFF, 0, false, false},
    {_SALLEDManager::DURATION_DEFAULT, 86400, true, true},
    {_SALLEDManager::DURATION_TERMINATE, 86400, false, true},
    {_SALLEDManager::DURATION_TIME1, 3600, false, false},
    {_SALLEDManager::DURATION_TIME4, 14400, false, false},
    {_SALLEDManager::DURATION_TIME24, 86400, false, false},
};
// Any other option.
const Duration kOtherDuration = {_SALLEDManager::DURATION_TIME24, 86400, false, false};

const Duration& durationOf(_SALLEDManager::LEDManagerDurationOption option) {
    for (const Duration& duration : kDurations)
        if (duration.option == option)
            return duration;
    return kOtherDuration;
}

} // namespace

_SALLEDManager::_SALLEDManager() : m_blinkPending(false) {}

_SALLEDManager::~_SALLEDManager() {
    if (m_blinkPending)
        BlinkOff(true);
}

void _SALLEDManager::PerformBlinkOperation(Common::shared_ptr<Core::Device> device, bool concatenate, int interval) {
    const PlainArguments arguments = {
        {AC::ATTR_NAME_BLINK_INTERVAL, std::to_string(interval)},
        {AC::ATTR_NAME_CONCATENATE, concatenate ? AC::ATTR_VALUE_CONCATENATE_TRUE : AC::ATTR_VALUE_CONCATENATE_FALSE}};
    if (SALPerformIfOffered(device, AC::OPERATION_WRITE_DEVICE_BLINK, arguments))
        m_blinkPending = true;
}

void _SALLEDManager::BlinkDevice(const std::string& id, int interval) {
    Common::shared_ptr<Core::Device> device = SALFindById(SALGlobals.m_deviceManager.root(), id);
    if (device.get() && device->isValid())
        PerformBlinkOperation(device, false, interval);
}

void _SALLEDManager::BlinkDevices(Common::list<Common::shared_ptr<Core::Device> > devices, int interval) {
    if (devices.empty()) {
        PerformBlinkOperation(m_masterDevice, false, interval);
        return;
    }
    bool concatenate = false;
    for (Common::list<Common::shared_ptr<Core::Device> >::iterator i = devices.begin(); i != devices.end(); ++i) {
        Common::shared_ptr<Core::Device> device = SALFindById(m_masterDevice, SALDeviceId(*i));
        if (!device.get())
            continue;
        PerformBlinkOperation(device, concatenate, interval);
        concatenate = true;
    }
}

void _SALLEDManager::BlinkOn(Common::list<Common::shared_ptr<Core::Device> > devices, LEDManagerDurationOption option) {
    if (!m_masterDevice.get())
        return;
    m_durations[SALDeviceId(m_masterDevice)] = option;
    if (option == DURATION_OFF)
        devices.clear();
    BlinkDevices(devices, durationOf(option).interval);
}

bool _SALLEDManager::anyEndedByProgram() const {
    for (Common::map<std::string, LEDManagerDurationOption>::const_iterator i = m_durations.begin();
         i != m_durations.end(); ++i)
        if (durationOf(i->second).endedAtShutdown)
            return true;
    return false;
}

void _SALLEDManager::BlinkOff(bool all) {
    if (!m_blinkPending)
        return;
    if (all) {
        for (Common::map<std::string, LEDManagerDurationOption>::iterator i = m_durations.begin();
             i != m_durations.end(); ++i) {
            if (!durationOf(i->second).endedAtShutdown)
                continue;
            BlinkDevice(i->first, 0);
            i->second = DURATION_OFF;
        }
        m_blinkPending = false;
        return;
    }
    // Without a master there is nothing of its own to end.
    if (!m_masterDevice.get())
        return;
    LEDManagerDurationOption& option = m_durations[SALDeviceId(m_masterDevice)];
    if (durationOf(option).endedAtMasterChange) {
        BlinkDevices(Common::list<Common::shared_ptr<Core::Device> >(), 0);
        option = DURATION_OFF;
    }
    m_blinkPending = anyEndedByProgram();
}

void _SALLEDManager::NotifyMasterDeviceChanged(Common::shared_ptr<Core::Device> master) {
    BlinkOff(false);
    if (master.get() != m_masterDevice.get())
        m_masterDevice = master;
}

} // namespace VEKSAL_PRIVATE
