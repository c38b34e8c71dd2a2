/*
 * Finds the storage enclosures of an array controller by sensing its boxes one by one, and drops
 * those that no longer answer. The visit first notes the enclosures already in the tree, then
 * probes box numbers until the controller's enclosure count is met. Each answering box becomes a
 * new enclosure, or is merged into one seen earlier in the same pass under the same identifier.
 * Two lists tie the steps together: `seen` holds the identifiers of this pass, and `existing`
 * shrinks as old enclosures are found again, so what is left at the end is stale.
 */
#include "storage/discovery/DiscoverStorageEnclosure.h"

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Structures.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DevicePathList.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/physical/ReadStorageEnclosureInfo.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/HostBusAdapter.h"
#include "storage/schema/StorageEnclosure.h"

namespace Operations {

namespace {

namespace SE = Interface::StorageMod::StorageEnclosure;
namespace AC = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_IDENTIFY_CONTROLLER Identify;
typedef Payload::Layout::_SENSE_BUS_PARAMETERS Bus;
typedef Payload::Layout::_BOX_INQUIRY_DATA Inquiry;
typedef Payload::Layout::_ALARM_STRUCTURE Alarm;

// An array controller must pass both the status and the activation filter. A host bus adapter gets
// by on its CSMI adapter type alone, and other devices are not applicable.
class DiscoverStorageEnclosureFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        const std::string type = device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
        if (type == AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) {
            FilterControllerStatusNoEncryptionLockoutCheck status;
            FilterOFAStatus activation(0);
            return chainFilters({&status, &activation}, device);
        }
        if (type == Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA &&
            device->hasAttributeAndIs(Interface::StorageMod::HostBusAdapter::ATTR_NAME_ADAPTER_TYPE,
                                      Interface::StorageMod::HostBusAdapter::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA))
            return verdict;
        verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        return verdict;
    }
};

// An empty string means the box gave no valid information for that part; the checks below then
// count it as neither critical nor degraded.
struct Statuses {
    std::string fan, power, temperature, overall;
};

// The fan, power supply and temperature statuses of a box's alarm bytes.
Statuses alarmStatuses(const Payload::Typed<Alarm>& alarm, unsigned int firstSepType) {
    const unsigned int valid = static_cast<unsigned int>(alarm.value(Alarm::bValidAlarmBits));
    const unsigned int status = static_cast<unsigned int>(alarm.value(Alarm::bAlarmStatus));
    const unsigned int temperature = static_cast<unsigned int>(alarm.value(Alarm::bTempStatus));
    Statuses s;
    if (valid & 0x01)
        s.fan = (status & 0x10) ? SE::ATTR_VALUE_FAN_STATUS_DEGRADED
                                : (status & 0x01) ? SE::ATTR_VALUE_FAN_STATUS_FAILURE : SE::ATTR_VALUE_FAN_STATUS_OK;
    // Only a default: a valid power bit in the next step overwrites it, so the order of the two
    // matters.
    if (firstSepType == 3)
        s.power = SE::ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_REDUNDANT;
    if (valid & 0x08)
        s.power = (status & 0x08) ? SE::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED
                                  : SE::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT;
    if (valid & 0x02)
        s.temperature = (temperature & 0x01) ? SE::ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION
                        : (temperature & 0x02) ? SE::ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION
                                               : SE::ATTR_VALUE_TEMPERATURE_STATUS_OK;
    return s;
}

// The power supply has no part in this; its worst status counts as degraded.
bool isCritical(const Statuses& s) {
    return s.fan == SE::ATTR_VALUE_FAN_STATUS_FAILURE || s.temperature == SE::ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION;
}

bool isDegraded(const Statuses& s) {
    return s.fan == SE::ATTR_VALUE_FAN_STATUS_DEGRADED || s.power == SE::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED ||
           s.temperature == SE::ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION;
}

// A new enclosure: critical before degraded.
std::string overallStatus(const Statuses& s) {
    if (isCritical(s))
        return SE::ATTR_VALUE_STATUS_CRITICAL;
    if (isDegraded(s))
        return SE::ATTR_VALUE_STATUS_DEGRADED;
    return SE::ATTR_VALUE_STATUS_OK;
}

// A merged enclosure: degraded before critical, else the box's own status.
std::string mergedStatus(const Statuses& merged, const std::string& fresh) {
    if (isDegraded(merged))
        return SE::ATTR_VALUE_STATUS_DEGRADED;
    if (isCritical(merged))
        return SE::ATTR_VALUE_STATUS_CRITICAL;
    return fresh;
}

// The bytes of a fixed field as they stand, NULs included.
std::string rawText(const unsigned char* bytes, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(bytes), size);
}

// Returns a plain pointer without ownership, or null if no enclosure below the parent has the
// identifier. It stays valid only while something else, normally the tree, holds the device.
Core::Device* findEnclosure(Core::Device& parent, const std::string& identifier) {
    Core::DeviceList enclosures;
    Schema::findDown(parent.getDevicePtr(), Interface::ZELTMod::Device::ATTR_NAME_TYPE, SE::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE,
                     enclosures);
    for (Core::DeviceList::iterator e = enclosures.begin(); e != enclosures.end(); ++e) {
        const Schema::StorageEnclosure* enclosure = dynamic_cast<const Schema::StorageEnclosure*>(e->get());
        if (enclosure != nullptr && enclosure->uniqueIdentifier() == identifier)
            return e->get();
    }
    return nullptr;
}

} // namespace

DiscoverStorageEnclosure::DiscoverStorageEnclosure() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

DiscoverStorageEnclosure::~DiscoverStorageEnclosure() {}

std::string DiscoverStorageEnclosure::nameImpl() const { return AC::OPERATION_DISCOVER_STORAGE_ENCLOSURES; }

unsigned int DiscoverStorageEnclosure::eTypeImpl() const { return TYPE_DISCOVER; }

Common::shared_ptr<Core::Filter> DiscoverStorageEnclosure::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new DiscoverStorageEnclosureFilter());
}

// The result reflects the identify command alone; a box that cannot be sensed is passed over
// without changing it. If identify fails no box is probed, so `existing` stays full and the loop
// at the end clears all the enclosures noted at the start.
Core::OperationReturn DiscoverStorageEnclosure::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    // Must be collected before probing, or enclosures added in this pass would be among the
    // candidates for removal.
    Core::DeviceList existing;
    Schema::findDown(controller.getDevicePtr(), Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                     SE::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, existing);
    Common::list<std::string> seen;
    SenseControllerCommand<IdentifyControllerTrait> identify;
    if (DeviceCommandReturn::executeCommand(identify, static_cast<ConcreteBMICDevice&>(controller), result)) {
        const unsigned int count = static_cast<unsigned int>(Payload::typed(identify.payload()).value(Identify::bEnclosureCount));
        unsigned int found = 0;
        // Box numbers may have gaps, hence the separate count of hits. With a count of 2 and boxes
        // 0 and 3 present, boxes 0 to 3 are probed and the loop stops. A count too high for the
        // boxes present ends after box 15, and a count of zero probes nothing.
        for (unsigned int box = 0; count != 0 && found < count && box <= 15; ++box) {
            unsigned char low = static_cast<unsigned char>(box), high = 0;
            if (discover(controller, controller, low, high, seen, existing, controller.getDevicePtr()))
                ++found;
        }
    }
    // Walks the local list, so clearing a child from its parent does not disturb the iteration. An
    // enclosure without a parent has nothing to be removed from.
    for (Core::DeviceList::iterator e = existing.begin(); e != existing.end(); ++e)
        if (Common::shared_ptr<Core::Device> parent = (*e)->pParent())
            parent->clear(*e);
    return result;
}

// Returns true if the box exists, whether it was added or merged, and false if the sense fails or
// the box is empty; the caller counts on this to know when to stop. Failures are not reported in
// any other way.
bool DiscoverStorageEnclosure::discover(Core::Device& parent, BMICDevice& access, unsigned char& boxLow,
                                        unsigned char& boxHigh, Common::list<std::string>& seen, Core::DeviceList& existing,
                                        Common::shared_ptr<Core::Device> controller) {
    SenseControllerCommand<SenseBusParametersTrait> sense;
    // The low number fills the low byte and the high number the next: low 5 and high 1 address
    // 261.
    sense.SetAddress(static_cast<unsigned int>(boxLow) + 256u * boxHigh);
    if (!sense(access))
        return false;
    const Common::copy_ptr<_SENSE_BUS_PARAMETERS>& payload = sense.payload();
    Payload::Typed<Bus> p = Payload::typed(payload);
    // Such an answer describes no enclosure. Any one of the three being nonzero is enough to go
    // on.
    if (p.value(Bus::bInquiryValid) == 0 && p.value(Bus::bBayCount) == 0 && p.value(Bus::bExpanderCount) == 0)
        return false;
    const unsigned char box = static_cast<unsigned char>(p.value(Bus::bPhysicalBox));
    std::string serial = p.text(Bus::sChassisSerialNumber).substr(0, 24);
    std::string identifier = Common::Trim(serial);
    // Without a chassis serial the controller's unique id stands in, so the identifier is not left
    // to the box numbers alone.
    if (identifier.empty())
        identifier = controller->getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_UNIQUE_ID);
    // Uses the numbers the box was asked for, not the physical box it reports. Serial ABC with low
    // 2 and high 0 becomes ABC20, which keeps boxes with one serial, or with none, apart.
    identifier += Conversion::toString(static_cast<unsigned int>(boxLow)) + Conversion::toString(static_cast<unsigned int>(boxHigh));

    // Lays the alarm structure over its place inside the bus parameters, so no second command is
    // sent.
    Payload::Typed<Alarm> alarm(payload.bytes() + Bus::alarmData.offset, Bus::alarmData.size);
    Statuses fresh = alarmStatuses(alarm, static_cast<unsigned int>(p.valueAt(Bus::bSEPDeviceTypes, 0)));
    const std::string freshOverall = overallStatus(fresh);
    const bool longNames = controller->hasAttributeAndIsTrue(AC::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED);

    bool known = false;
    for (Common::list<std::string>::iterator s = seen.begin(); s != seen.end(); ++s)
        known = known || *s == identifier;
    if (known) {
        Core::Device* found = findEnclosure(parent, identifier);
        // Nothing to merge into, yet the box did answer, so it still counts as found.
        if (found == nullptr)
            return true;
        // The reference cast cannot throw here, since findEnclosure returns only devices that
        // passed the same cast.
        dynamic_cast<Schema::StorageEnclosure&>(*found).AddDriveCageLocation(Schema::StorageEnclosure::Location(boxLow, boxHigh));
        Statuses merged = fresh;
        // Fan and temperature keep what the enclosure already has; this box's value is published
        // only where the attribute is missing. The pointers lead into `merged`, so a kept value
        // also enters the overall status below.
        for (std::pair<const char*, std::string*> kept :
             {std::make_pair(SE::ATTR_NAME_FAN_STATUS, &merged.fan), std::make_pair(SE::ATTR_NAME_TEMPERATURE_STATUS, &merged.temperature)}) {
            if (found->hasAttribute(kept.first))
                *kept.second = found->getValueFor(kept.first);
            else
                Discovery::publishText(*found, kept.first, *kept.second);
        }
        // Power follows rules of its own: no information from this box removes the attribute, a
        // stored "not redundant" gives way to the new value, and any other stored value is kept.
        if (fresh.power.empty()) {
            found->Clear(SE::ATTR_NAME_POWER_SUPPLY_STATUS);
        } else if (found->hasAttributeAndIs(SE::ATTR_NAME_POWER_SUPPLY_STATUS, SE::ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_REDUNDANT)) {
            Discovery::publishText(*found, SE::ATTR_NAME_POWER_SUPPLY_STATUS, fresh.power);
        } else if (found->hasAttribute(SE::ATTR_NAME_POWER_SUPPLY_STATUS)) {
            merged.power = found->getValueFor(SE::ATTR_NAME_POWER_SUPPLY_STATUS);
        }
        Discovery::publishText(*found, SE::ATTR_NAME_STATUS, mergedStatus(merged, freshOverall));
        // The index moves on to the box merged last, while the drive cage locations gather them
        // all.
        Discovery::publishValue(*found, SE::ATTR_NAME_BOX_INDEX, Core::AttributeValue(boxLow));
        return true;
    }

    // Recorded before the enclosure is built, so a later box with this identifier takes the merge
    // path above.
    seen.push_back(identifier);
    Schema::StorageEnclosure* enclosure = new Schema::StorageEnclosure(box, serial, identifier);
    // Takes ownership at once, so the enclosure is freed if a later step throws before the parent
    // receives it.
    Common::shared_ptr<Core::Device> held(enclosure);
    enclosure->AddDriveCageLocation(Schema::StorageEnclosure::Location(boxLow, boxHigh));
    const unsigned int flags = static_cast<unsigned int>(p.value(Bus::wConnectionFlags));
    Discovery::publishText(*enclosure, SE::ATTR_NAME_LOCATION,
                           (flags & 0x0001) ? SE::ATTR_VALUE_LOCATION_EXTERNAL : SE::ATTR_VALUE_LOCATION_INTERNAL);
    Discovery::publishText(*enclosure, SE::ATTR_NAME_FAN_STATUS, fresh.fan);
    if (fresh.power.empty())
        enclosure->Clear(SE::ATTR_NAME_POWER_SUPPLY_STATUS);
    else
        Discovery::publishText(*enclosure, SE::ATTR_NAME_POWER_SUPPLY_STATUS, fresh.power);
    Discovery::publishText(*enclosure, SE::ATTR_NAME_TEMPERATURE_STATUS, fresh.temperature);
    Discovery::publishText(*enclosure, SE::ATTR_NAME_STATUS, freshOverall);

    const unsigned int present = static_cast<unsigned int>(p.value(Bus::bRedundantPathPresentMap));
    const unsigned int failed = static_cast<unsigned int>(p.value(Bus::bRedundantPathFailureMap));
    std::string multiDomain;
    // A failed path outranks the cabling flags, which are looked at only if a redundant path is
    // present. Present 0x02, failed 0 and flags 0x2001 give "cabling not recommended" on an
    // external box. With both maps zero the text stays empty and is published as such.
    if (failed != 0)
        multiDomain = SE::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE;
    else if (present != 0)
        multiDomain = (flags & 0x6000) ? SE::ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED
                                       : SE::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK;
    Discovery::publishValue(*enclosure, SE::ATTR_NAME_MULTI_DOMAIN_STATUS, Core::AttributeValue(multiDomain));
    // The active path's long connector name, else the two port bytes as
    // they stand.
    Discovery::publishText(*enclosure, SE::ATTR_NAME_PORT,
                           Discovery::activePort(payload.bytes() + Bus::bLongConnectorName.offset,
                                                 static_cast<unsigned int>(p.value(Bus::bActivePathNumber)), longNames,
                                                 payload.bytes() + Bus::sPhysicalPort.offset, true));
    Discovery::publishValue(*enclosure, SE::ATTR_NAME_BOX_INDEX, Core::AttributeValue(boxLow));
    // The inquiry bytes mean something only with this flag set; otherwise the three identity
    // attributes are not published from here.
    if (p.value(Bus::bInquiryValid) != 0) {
        const unsigned char* inquiry = payload.bytes() + Bus::boxInquiryData.offset;
        const struct {
            const char* name;
            unsigned int offset, size;
        } identity[] = {
            {SE::ATTR_NAME_PRODUCT_ID, Inquiry::sProductID.offset, Inquiry::sProductID.size},
            {SE::ATTR_NAME_VENDOR_ID, Inquiry::sVendorID.offset, Inquiry::sVendorID.size},
            {SE::ATTR_NAME_FIRMWARE_REVISION, Inquiry::sProductRevision.offset, Inquiry::sProductRevision.size},
        };
        for (const auto& i : identity)
            Discovery::publishValue(*enclosure, i.name, Core::AttributeValue(rawText(inquiry + i.offset, i.size)));
    }
    if (controller->hasAttributeAndIsTrue(AC::ATTR_NAME_DUAL_DOMAIN_ENABLED))
        Discovery::publishPathList(*enclosure, SE::ATTR_NAME_MULTI_DOMAIN_PATHS, Discovery::enclosurePaths(payload, longNames));
    ReadStorageEnclosureInfo::publishBackplaneInfo(*enclosure, payload);
    // Takes the rediscovered enclosure off the removal list, or the visit would clear it at the
    // end. The loop must stop after the erase, which invalidates the iterator.
    for (Core::DeviceList::iterator e = existing.begin(); e != existing.end(); ++e)
        if (**e == *enclosure) {
            existing.erase(e);
            break;
        }
    ReadStorageEnclosureInfo::publishMarketingName(held);
    // Comes last, so the parent receives an enclosure whose attributes are already filled in.
    parent.receive(held);
    return true;
}

} // namespace Operations
