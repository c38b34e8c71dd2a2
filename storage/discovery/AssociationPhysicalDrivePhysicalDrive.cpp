/*
 * Links a spare drive with the data drives it currently replaces, using the status each logical
 * drive of the controller reports. The filter admits only spares below a controller with logical
 * drives; visit then hands one predicate to the base class, which asks it about the physical
 * drives of that controller. The predicate reads spare tables through ActiveSpareEntries and
 * matches on device numbers. Its search result and decoded entries are state for a single visit,
 * so a predicate must not outlive the visit or serve a second spare. GetActiveSpareForList uses
 * the same reader to give one logical drive's whole table.
 */
#include "storage/discovery/AssociationPhysicalDrivePhysicalDrive.h"

#include <map>
#include <memory>

#include "command/ControllerTraits.h"
#include "command/BMICDevice.h"
#include "command/DeviceCommandReturn.h"
#include "command/ReadCommandCache.h"
#include "command/payload/Structures.h"
#include "core/AssociationPass.h"
#include "core/Filter.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/DriveMap.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

namespace {

namespace SM = Interface::StorageMod;
namespace PD = Interface::StorageMod::PhysicalDrive;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Payload::Layout::_LOGICAL_DRIVE_STATUS Status;

class AssociationPhysicalDrivePhysicalDriveFilter : public Core::Filter {
protected:
    // A spare that passes all three tests gets the verdict just as it was constructed. The
    // controller is tested first, so any device below a controller without logical drives is
    // turned down for that reason, whatever its own type.
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict;
        DevicePtr system = storageSystemFinder(device);
        // The presence test must stay ahead of the conversion, so that a missing count is never
        // converted to a number.
        if (!system.get() || !system->hasAttribute(SM::ArrayController::ATTR_NAME_LOGICAL_DRIVE_COUNT) ||
            Conversion::toNumber<unsigned int>(system->getValueFor(SM::ArrayController::ATTR_NAME_LOGICAL_DRIVE_COUNT)) == 0) {
            verdict = SM::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED;
            return verdict;
        }
        if (!device->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)) {
            verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            verdict.Comment("Device is not a physical drive - ATTR_NAME_TYPE == ATTR_VALUE_TYPE_PHYSICAL_DRIVE");
            return verdict;
        }
        if (!device->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_SPARE)) {
            verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            verdict.Comment("Device is not a spare drive - ATTR_NAME_DRIVE_TYPE != ATTR_VALUE_DRIVE_TYPE_SPARE");
        }
        return verdict;
    }
};

// One read of a logical drive's status; its active spare table, spare
// number -> the drive it replaces, asked entry by entry.
class ActiveSpareEntries {
public:
    // The constructor does the read. When the command fails, m_units stays 0 and m_active stays
    // null, which makes bound() 0 and lets find() refuse every number without touching the
    // payload.
    explicit ActiveSpareEntries(Schema::LogicalDrive& drive) : m_status(drive.logicalDriveNumber()), m_units(0) {
        Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
        if (!DeviceCommandReturn::executeCommand(m_status, drive, result))
            return;
        m_units = drive.maxPhysicalUnits();
        m_active.reset(new LogicalDriveStatusActiveSpareMap(drive, m_status.payload()));
    }
    // The status was read.
    bool read() const { return m_active != nullptr; }
    // Spare numbers at or beyond this have no entry.
    unsigned int bound() const {
        if (!m_active)
            return 0;
        // Both limits count: the drive's unit maximum and the size of the bitmap. With 128 units
        // and a bitmap of 64, only numbers 0 to 63 are looked up.
        return m_units < m_active->size() ? m_units : m_active->size();
    }
    // Writes replaced only when it returns true, so a caller that uses the value regardless must
    // set it beforehand.
    bool find(unsigned int n, unsigned short& replaced) const {
        if (n >= bound() || !m_active->isSet(n))
            return false;
        Payload::Typed<Status> s = Payload::typed(m_status.payload());
        // Up to 128 units the replaced drive is one byte in a map indexed by spare number. Above
        // that, the status holds an offset to a separate list with two bytes for each spare.
        if (m_units <= 128) {
            replaced = static_cast<unsigned short>(s.valueAt(Status::pbBigSpareToReplaceMap, n));
            return true;
        }
        const unsigned char* bytes = m_status.payload().bytes();
        const unsigned int size = m_status.payload().getSize();
        const unsigned int list = static_cast<unsigned int>(s.value(Status::wOffsetToExtendedSpareToReplaceMap));
        // Both bytes of the entry must lie inside the payload, since the offset comes from the
        // device. With the list at 600 and n = 3 the entry is bytes 606 and 607, so a size of 607
        // is refused and 608 is enough.
        if (list + 2 * n + 1 >= size)
            return false;
        // The low byte comes first: 0x05 followed by 0x01 gives 0x0105, which is 261.
        replaced = static_cast<unsigned short>(bytes[list + 2 * n] | (bytes[list + 2 * n + 1] << 8));
        return true;
    }

private:
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> m_status;
    unsigned int m_units;
    // Null until a status read succeeds; read() and bound() take their answer from this.
    std::unique_ptr<LogicalDriveStatusActiveSpareMap> m_active;
};

// Leaves number untouched and returns false when the drive carries no device number, so a missing
// number cannot be mistaken for drive 0.
bool deviceNumber(const Core::Device& drive, unsigned short& number) {
    if (!drive.hasAttribute(PD::ATTR_NAME_DEVICE_NUMBER))
        return false;
    number = Conversion::toNumber<unsigned short>(drive.getValueFor(PD::ATTR_NAME_DEVICE_NUMBER));
    return true;
}

// Each call asks for the status of the controller's logical drives afresh.
// While the controller's read cache answers a repeated status read, every
// read after the first of a visit gets the same bytes back without reaching
// the controller, so a status read well is decoded once per visit.
class ActiveSparePredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
public:
    ActiveSparePredicate() : AssociationPredicate(PD::ASSOCIATION_ACTIVE_SPARE, BOTH) {}
    // True when some logical drive lists the candidate as replaced by the spare. The roles are not
    // interchangeable: the first device must be the spare and the second a data drive. The members
    // it fills are mutable because the base class declares this call const.
    bool operator()(DevicePtr spare, DevicePtr candidate) const override {
        // These attribute tests come before any search or status read, so a candidate that cannot
        // match costs no command.
        if (spare.get() == candidate.get() ||
            !spare->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_SPARE) ||
            !candidate->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_DATA))
            return false;
        unsigned short s = 0, d = 0;
        if (!deviceNumber(*spare, s) || !deviceNumber(*candidate, d))
            return false;
        // The pass changes no device: the controller's logical drives are
        // searched once per visit.
        if (!m_searched) {
            const DevicePtr system = storageSystemFinder(spare);
            Core::DevicesOfTypeBelow(system, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, m_logicalDrives);
            m_cached = servedFromCache(system);
            m_searched = true;
        }
        // The search goes on past a logical drive that names another replaced drive, because each
        // has its own table. If one lists spare 12 for drive 5 and another lists it for drive 7,
        // candidates 5 and 7 are both accepted.
        for (Core::DeviceList::const_iterator ld = m_logicalDrives.begin(); ld != m_logicalDrives.end(); ++ld) {
            Schema::LogicalDrive* drive = dynamic_cast<Schema::LogicalDrive*>(ld->get());
            unsigned short replaced = 0;
            if (drive != nullptr && replacedBy(*drive, s, replaced) && replaced == d)
                return true;
        }
        return false;
    }

private:
    struct Entry {
        bool found;
        unsigned short replaced;
    };

    // All three must hold: the controller gives access to its handle, caching is on in general,
    // and it is on for that handle. Otherwise nothing is kept and each candidate leads to new
    // status reads.
    static bool servedFromCache(const DevicePtr& system) {
        const ConcreteBMICDevice* access = dynamic_cast<const ConcreteBMICDevice*>(system.get());
        return access != nullptr && GetCommandCacheState() && GetCacheStateForDevice(access->handle());
    }

    // What the logical drive's status lists as replaced by spare s.
    bool replacedBy(Schema::LogicalDrive& drive, unsigned short s, unsigned short& replaced) const {
        // The key is the logical drive alone, without the spare number. That is enough only
        // because s is the same in every call of one visit; a predicate shared between spares
        // would return the first spare's answer for the second.
        std::map<const Schema::LogicalDrive*, Entry>::const_iterator kept = m_kept.find(&drive);
        if (kept != m_kept.end()) {
            replaced = kept->second.replaced;
            return kept->second.found;
        }
        const ActiveSpareEntries entries(drive);
        const bool found = entries.find(s, replaced);
        // A failed read is not kept, so the next candidate tries it again. A good read without an
        // entry for the spare is kept as not found, with replaced still at the caller's 0.
        if (m_cached && entries.read())
            m_kept[&drive] = Entry{found, replaced};
        return found;
    }

    mutable bool m_searched = false;
    mutable bool m_cached = false;
    // Filled once per predicate; the raw pointers used as keys in m_kept come from this list.
    mutable Core::DeviceList m_logicalDrives;
    mutable std::map<const Schema::LogicalDrive*, Entry> m_kept;
};

} // namespace

// A device that is not a logical drive also gives the empty map.
Common::map<unsigned short, unsigned short> GetActiveSpareForList(DevicePtr device) {
    Common::map<unsigned short, unsigned short> table;
    Schema::LogicalDrive* drive = dynamic_cast<Schema::LogicalDrive*>(device.get());
    if (drive == nullptr)
        return table;
    // One status read serves the whole loop below; numbers without an active entry are simply left
    // out of the map.
    const ActiveSpareEntries entries(*drive);
    for (unsigned int n = 0; n < entries.bound(); ++n) {
        unsigned short replaced = 0;
        if (entries.find(n, replaced))
            table.insert(Common::map<unsigned short, unsigned short>::value_type(static_cast<unsigned short>(n), replaced));
    }
    return table;
}

// The type given here is the candidate type: buildAssociations offers the predicate only physical
// drives.
AssociationPhysicalDrivePhysicalDrive::AssociationPhysicalDrivePhysicalDrive()
    : Core::DeviceAssociationOperation(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) {}

std::string AssociationPhysicalDrivePhysicalDrive::nameImpl() const {
    return PD::OPERATION_ASSOCIATION_PHYSICAL_DRIVE_PHYSICAL_DRIVE;
}

Common::shared_ptr<Core::Filter> AssociationPhysicalDrivePhysicalDrive::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new AssociationPhysicalDrivePhysicalDriveFilter());
}

// Reports success whether or not a link was made, since a spare that replaces nothing is a normal
// case. The list holds a plain pointer to the local predicate, which therefore has to live until
// buildAssociations returns.
Core::OperationReturn AssociationPhysicalDrivePhysicalDrive::visit(Core::Device& device) {
    ActiveSparePredicate predicate;
    PredicateList predicates;
    predicates.push_back(&predicate);
    DevicePtr self = device.getDevicePtr();
    buildAssociations(self, predicates, storageSystemFinder(self));
    return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

} // namespace Operations
