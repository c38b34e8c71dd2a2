/*
 * Publishes the identification LED choices and turns the answers into a list of drives for the LED
 * manager. GetOperationControls puts the options of PublishLEDOnOptions on the page directly, or
 * under an On value when a controller reports devices already identifying. PerformOperation walks
 * the arguments in order, gathers drives by set, by chosen id or from the selected devices, and
 * calls the LED manager once at the end. Both halves build and read values from the same names,
 * prefixes and choice tables, so these must change together.
 */
#include "browsing/handlers/SALBlinkDeviceHandler.h"

#include "browsing/core/SALDeviceAPI.h"
#include "browsing/details/SALDetailPages.h"
#include "browsing/lists/SALDeviceLists.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/handlers/SALHandlerHelpers.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceOperation.h"
#include "foundation/Conversion.h"

namespace VEKSAL {

namespace {

typedef Common::list<Common::shared_ptr<Core::Device> > Devices;

const std::string kLeds = "ATTR_NAME_CONTROL_IDENTIFICATION_LEDS";
const std::string kDuration = "ATTR_NAME_CONTROL_IDENTIFICATION_LEDS_DURATION";
const std::string kSelect = "ATTR_NAME_CONTROL_IDENTIFICATION_LEDS_SELECT_DRIVES";
const std::string kSet = "ATTR_NAME_CONTROL_IDENTIFICATION_LEDS_SET";
const std::string kOn = "ATTR_VALUE_CONTROL_IDENTIFICATION_LEDS_ON";
const std::string kOff = "ATTR_VALUE_CONTROL_IDENTIFICATION_LEDS_OFF";
// A value is the prefix plus a suffix from a choice table, for example the duration prefix plus
// "TIME4".
const std::string kDurationPrefix = "ATTR_VALUE_CONTROL_IDENTIFICATION_LEDS_DURATION_";
const std::string kSetPrefix = "ATTR_VALUE_CONTROL_IDENTIFICATION_LEDS_SET_";

// Links the suffix of a published value to the number that performing uses for it.
struct Choice {
    const char* suffix;
    int value;
};

// PerformOperation casts these numbers to the LED manager's duration option, so they must match
// that enumeration. Zero is left out because it stands for switching off.
const Choice kDurations[] = {{"DEFAULT", 1}, {"TERMINATE", 2}, {"TIME1", 3}, {"TIME4", 4}, {"TIME24", 5}};
// The order the set choice lists them in.
const Choice kSets[] = {{"DATA", SALBlinkDeviceHandler::SET_DATA},
                        {"SPARE", SALBlinkDeviceHandler::SET_SPARE},
                        {"TRANSIENT", SALBlinkDeviceHandler::SET_TRANSIENT},
                        {"UNASSIGNED", SALBlinkDeviceHandler::SET_UNASSIGNED}};

// A null device is of no type, so callers can pass a manager lookup straight in.
bool isType(const Common::shared_ptr<Core::Device>& device, const char* type) {
    return device.get() && device->hasAttributeAndIs("ATTR_NAME_TYPE", type);
}

bool isController(const Common::shared_ptr<Core::Device>& device) {
    return isType(device, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER");
}

// A missing association counts as zero drives, which lets GetAllowedDeviceSets compare two counts
// without testing for each first.
std::size_t associated(const Common::shared_ptr<Core::Device>& device, const char* name) {
    return device->hasAssociation(name) ? device->getAssociation(name)->size() : 0;
}

// The value's suffix after the prefix; none for a value shorter than it.
bool suffixOf(const std::string& value, const std::string& prefix, std::string& suffix) {
    // On false the suffix is left as it was, so a caller that reuses a string must clear it first.
    // A value exactly as long as the prefix gives an empty suffix and true.
    if (value.size() < prefix.size())
        return false;
    suffix = value.substr(prefix.size());
    return true;
}

// The suffix's choice; the fallback when none is named.
int choiceOf(const Choice* choices, std::size_t count, const std::string& value, const std::string& prefix,
             int fallback) {
    std::string suffix;
    if (!suffixOf(value, prefix, suffix))
        return fallback;
    // With the set prefix, a value ending in "SPARE" leaves the suffix "SPARE" and returns
    // SET_SPARE, 4.
    for (std::size_t i = 0; i < count; ++i)
        if (suffix == choices[i].suffix)
            return choices[i].value;
    return fallback;
}

// The name serves as the label too, and is what PerformOperation later compares the argument with.
OperationControl radio(const std::string& name) {
    OperationControl control;
    control.name = control.label = name;
    control.AddAttribute("DATA_TYPE", "String");
    control.AddAttribute("CONTROL_TYPE", "Radio");
    return control;
}

// The index is the position of the value in the control's list, written as text. Nothing checks
// that the two agree, so callers must keep them in step with the order in which they add values.
void defaultAndCurrent(OperationControl& control, const std::string& value, const std::string& index) {
    control.AddAttribute("DEFAULT_VALUE", value);
    control.AddAttribute("DEFAULT_VALUE_INDEX", index);
    control.AddAttribute("CURRENT_VALUE", value);
    control.AddAttribute("CURRENT_VALUE_INDEX", index);
}

// The set of a controller's drive for the gathering; drives of no other
// set count as spares there.
unsigned int setOfDrive(const Common::shared_ptr<Core::Device>& drive) {
    const std::string type = drive->getValueFor("ATTR_NAME_DRIVE_TYPE");
    // A data drive with a transient association counts as transient only, so a drive falls in
    // exactly one set.
    if (type == "ATTR_VALUE_DRIVE_TYPE_DATA")
        return drive->hasAssociation("ASSOCIATION_TRANSIENT_DATA_DRIVE") ? SALBlinkDeviceHandler::SET_TRANSIENT
                                                                         : SALBlinkDeviceHandler::SET_DATA;
    if (type == "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED" || type == "ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING")
        return SALBlinkDeviceHandler::SET_UNASSIGNED;
    return SALBlinkDeviceHandler::SET_SPARE;
}

// With front set, drives go before the element that was first on entry and keep their own order: A
// and B added to X, Y give A, B, X, Y. On an empty list they are simply appended. This relies on
// list iterators staying valid across insertions. Without front, drives go to the end and those
// with a transient association are left out, as they belong to the transient set.
void addAssociated(const Common::shared_ptr<Core::Device>& device, const char* name, Devices& devices, bool front) {
    const Devices::iterator head = devices.begin();
    for (const Common::shared_ptr<Core::Device>& drive : VEKSAL_PRIVATE::_AssociatedDevices(device, name))
        if (front)
            devices.insert(head, drive);
        else if (!drive->hasAssociation("ASSOCIATION_TRANSIENT_DATA_DRIVE"))
            devices.push_back(drive);
}

// The device under the id; an id the manager does not hold adds nothing.
void addKnown(const std::string& id, Devices& devices) {
    Common::shared_ptr<Core::Device> device = VEKSAL_PRIVATE::SALGlobals.m_deviceManager.GetDevicePtr(id);
    if (device.get())
        devices.push_back(device);
}

} // namespace

// An on/off choice appears only for a controller whose LED information reports a nonzero count of
// identifying devices. In every other case the options for switching on stand alone, and
// PerformOperation then takes "on" as given.
OperationControls SALBlinkDeviceHandler::GetOperationControls(CapabilityPtr) {
    OperationControls controls;
    if (isController(m_pDevice) && m_pDevice->hasOperation("OPERATION_READ_DEVICE_LED_INFO")) {
        // This queries the device each time the controls are built, so the choice follows the
        // count reported at that moment.
        Core::OperationReturn info = m_pDevice->perform(m_pDevice->getOperation("OPERATION_READ_DEVICE_LED_INFO"));
        if (info.hasAttribute("ATTR_NAME_NUM_DEVICES_IDENTIFYING") &&
            Conversion::toNumber<unsigned int>(info.getValueFor("ATTR_NAME_NUM_DEVICES_IDENTIFYING")) != 0) {
            OperationControl leds = radio(kLeds);
            leds.values.push_back(kOn);
            OperationControls onControls;
            PublishLEDOnOptions(onControls);
            // The options hang below On alone, so Off brings no duration or drive choice with it.
            leds.AddValueControl(kOn, onControls);
            leds.values.push_back(kOff);
            // Off is the second value added, hence index 1.
            defaultAndCurrent(leds, kOff, "1");
            controls.push_back(leds);
            return controls;
        }
    }
    PublishLEDOnOptions(controls);
    return controls;
}

// Each device gets the duration. A controller adds a selector of single drives and an array adds a
// choice of sets; any other device gets the duration alone.
void SALBlinkDeviceHandler::PublishLEDOnOptions(OperationControls& controls) {
    OperationControl duration = radio(kDuration);
    for (const Choice& choice : kDurations)
        duration.values.push_back(kDurationPrefix + choice.suffix);
    // DEFAULT is the first row of kDurations, hence index 0.
    defaultAndCurrent(duration, kDurationPrefix + "DEFAULT", "0");
    controls.push_back(duration);
    if (isController(m_pDevice)) {
        OperationControl selector;
        selector.name = selector.label = kSelect;
        selector.AddAttribute("CONTROL_TYPE", "DriveSelector");
        selector.AddAttribute("DATA_TYPE", "DeviceID");
        selector.AddAttribute("CARDINALITY", "Multiple");
        selector.AddAttribute("USE_INTERFACE_FILTER", "Yes");
        selector.AddAttribute("INCREMENT", "1");
        // Drives without the blink operation are not offered.
        for (const Common::shared_ptr<Core::Device>& drive :
             VEKSAL_PRIVATE::_SALDevicesOfType(m_pDevice, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"))
            if (drive->hasOperation("OPERATION_WRITE_DEVICE_BLINK"))
                selector.values.push_back(drive->getValueFor("ATTR_NAME_UNIQUE_ID"));
        // The filters are worked out from the ids gathered above, so this has to follow the loop.
        const Common::vector<std::string> ids = selector.values;
        VEKSAL_PRIVATE::_SALGetPhysicalDriveByTypeFilters(ids, selector.filter);
        controls.push_back(selector);
    } else if (isType(m_pDevice, "ATTR_VALUE_TYPE_ARRAY")) {
        const unsigned int mask = GetAllowedDeviceSets(m_pDevice);
        OperationControl sets = radio(kSet);
        // True when the mask is exactly one set, where ALL would add no further choice. A mask of
        // 6, data and spare, lists ALL, DATA, SPARE; a mask of 2 lists DATA only.
        const bool single = mask == SET_UNASSIGNED || mask == SET_DATA || mask == SET_SPARE || mask == SET_TRANSIENT;
        if (!single)
            sets.values.push_back(kSetPrefix + "ALL");
        for (const Choice& choice : kSets)
            if (mask & static_cast<unsigned int>(choice.value))
                sets.values.push_back(kSetPrefix + choice.suffix);
        // The list has a first value even for a mask of 0, because 0 is not a single set and so
        // ALL was added.
        defaultAndCurrent(sets, sets.values[0], "0");
        controls.push_back(sets);
    }
}

unsigned int SALBlinkDeviceHandler::GetAllowedDeviceSets(Common::shared_ptr<Core::Device> device) {
    unsigned int mask = 0;
    if (isController(device)) {
        const bool hbaOnly = VEKSAL_PRIVATE::_SALIsControllerHBAOnly(device);
        const bool hbaLeds = device->hasAttributeAndIsTrue("ATTR_NAME_HBA_MODE_LED_SUPPORT");
        for (const Common::shared_ptr<Core::Device>& drive :
             VEKSAL_PRIVATE::_SALDevicesOfType(device, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE")) {
            const std::string type = drive->getValueFor("ATTR_NAME_DRIVE_TYPE");
            // setOfDrive calls every type it does not know a spare, so only these four types may
            // reach it. Other drives count as unassigned, and only when the controller is HBA-only
            // or the drive is in HBA mode and the controller supports its LED.
            if (type == "ATTR_VALUE_DRIVE_TYPE_DATA" || type == "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED" ||
                type == "ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING" || type == "ATTR_VALUE_DRIVE_TYPE_SPARE")
                mask |= setOfDrive(drive);
            else if (hbaOnly || (type == "ATTR_VALUE_DRIVE_TYPE_HBA_MODE" && hbaLeds))
                mask |= SET_UNASSIGNED;
        }
    } else if (isType(device, "ATTR_VALUE_TYPE_ARRAY")) {
        if (device->hasAssociation("ASSOCIATION_SPARE_DRIVE"))
            mask |= SET_SPARE;
        if (device->hasAssociation("ASSOCIATION_TRANSIENT_DATA_DRIVE"))
            mask |= SET_TRANSIENT;
        // The data association is taken to include the transient drives, so the set exists only if
        // some are left over. Four data drives with four transient ones give no data set; four
        // with two do.
        if (device->hasAssociation("ASSOCIATION_DATA_DRIVE") &&
            associated(device, "ASSOCIATION_DATA_DRIVE") > associated(device, "ASSOCIATION_TRANSIENT_DATA_DRIVE"))
            mask |= SET_DATA;
    }
    return mask;
}

// Drives are added to the list without clearing it, so several arguments can build up one list.
void SALBlinkDeviceHandler::GetDevicesForSet(Common::shared_ptr<Core::Device> device, Devices& devices, int mask) {
    const unsigned int bits = static_cast<unsigned int>(mask);
    // Only the exact value 255 takes this path. It adds the operation devices themselves by id and
    // does not consult the device passed in.
    if (bits == SET_ALL) {
        for (const std::string& id : VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds)
            addKnown(id, devices);
    } else if (isController(device)) {
        for (const Common::shared_ptr<Core::Device>& drive :
             VEKSAL_PRIVATE::_SALDevicesOfType(device, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"))
            if (bits & setOfDrive(drive))
                devices.push_back(drive);
    } else if (isType(device, "ATTR_VALUE_TYPE_ARRAY")) {
        // Spares go in first, then transient drives in front of them, then plain data drives at
        // the end. For all three bits, 4 + 8 + 2 = 14, an empty list ends up as transient, spare,
        // data.
        if (bits & SET_SPARE)
            addAssociated(device, "ASSOCIATION_SPARE_DRIVE", devices, true);
        if (bits & SET_TRANSIENT)
            addAssociated(device, "ASSOCIATION_TRANSIENT_DATA_DRIVE", devices, true);
        if (bits & SET_DATA)
            addAssociated(device, "ASSOCIATION_DATA_DRIVE", devices, false);
    }
}

DetailsPtr SALBlinkDeviceHandler::PerformOperation(int performCode) {
    DetailsPtr details(new OperationDetails(m_sOperationName, performCode));
    VEKSAL_PRIVATE::_SALGlobals& globals = VEKSAL_PRIVATE::SALGlobals;
    Devices devices;
    // Without an LED argument the request means on, and without a duration it means option 1,
    // DEFAULT.
    bool on = true;
    int option = 1;
    std::string setName;
    for (const NameValue& pair : m_argumentList) {
        if (pair.first == kLeds) {
            on = pair.second == kOn;
        } else if (pair.first == kDuration) {
            // The present option is also the fallback, so an unknown duration changes nothing.
            option = choiceOf(kDurations, sizeof(kDurations) / sizeof(kDurations[0]), pair.second, kDurationPrefix, option);
        } else if (pair.first == kSet) {
            // Cleared first because suffixOf leaves the string alone when it fails. The name is
            // kept for the choice of note below.
            setName.clear();
            suffixOf(pair.second, kSetPrefix, setName);
            // This sees only an off that came earlier in the list, so the on/off argument has to
            // precede the set. "ALL" is not in kSets and reaches SET_ALL through the fallback.
            if (on)
                GetDevicesForSet(m_pDevice, devices,
                                 choiceOf(kSets, sizeof(kSets) / sizeof(kSets[0]), pair.second, kSetPrefix, SET_ALL));
        } else if (pair.first == kSelect) {
            for (const std::string& id : GetDeviceIDs(pair.second))
                addKnown(id, devices);
        } else {
            // An argument of any other name falls back on the selected devices, provided the first
            // operation device is a physical drive.
            const std::string first = VEKSAL_PRIVATE::_SALFirstOperationDevice();
            if (!first.empty() && isType(globals.m_deviceManager.GetDevicePtr(first), "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"))
                for (const std::string& id : globals.m_selectedDeviceIds)
                    addKnown(id, devices);
        }
    }
    // Applied after the loop so that off wins over a duration wherever it stood among the
    // arguments.
    if (!on)
        option = 0;
    // Switching off goes through the same call, with option 0.
    globals.m_ledManager.BlinkOn(devices, static_cast<VEKSAL_PRIVATE::_SALLEDManager::LEDManagerDurationOption>(option));
    details->resultKind = "Executed";
    details->messages.clear();
    // Off has its own note. When switching on, only the set ALL goes without the warning; a
    // request with no set argument leaves the name empty and gets it too.
    if (option == 0)
        details->messages.push_back(OperationMessage("NOTE", "STR_NOTE_DEVICE_IDENTIFICATION_LEDS_OFF"));
    else if (setName != "ALL")
        details->messages.push_back(OperationMessage("NOTE", "STR_NOTE_DEVICE_IDENTIFICATION_LEDS_TYPE_CHANGE_WARNING"));
    // A note needs a page the user can close, so the buttons are replaced by a single dismiss
    // button. Without one the result stays "Executed".
    if (!details->messages.empty()) {
        details->resultKind = "ExecutedWithMessage";
        details->buttons.clear();
        details->buttons.push_back(VEKSAL_PRIVATE::_SALDismissButton("STR_DISMISS", true));
    }
    return details;
}

} // namespace VEKSAL
