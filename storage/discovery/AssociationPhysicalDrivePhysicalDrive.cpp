#include "storage/discovery/AssociationPhysicalDrivePhysicalDrive.h"

#include <memory>
#include <unordered_set>

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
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
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict;
        DevicePtr system = storageSystemFinder(device);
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
    explicit ActiveSpareEntries(Schema::LogicalDrive& drive) : m_status(drive.logicalDriveNumber()), m_units(0) {
        Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
        if (!DeviceCommandReturn::executeCommand(m_status, drive, result))
            return;
        m_units = drive.maxPhysicalUnits();
        m_active.reset(new LogicalDriveStatusActiveSpareMap(drive, m_status.payload()));
    }
    // Spare numbers at or beyond this have no entry.
    unsigned int bound() const {
        if (!m_active)
            return 0;
        return m_units < m_active->size() ? m_units : m_active->size();
    }
    bool find(unsigned int n, unsigned short& replaced) const {
        if (n >= bound() || !m_active->isSet(n))
            return false;
        Payload::Typed<Status> s = Payload::typed(m_status.payload());
        if (m_units <= 128) {
            replaced = static_cast<unsigned short>(s.valueAt(Status::pbBigSpareToReplaceMap, n));
            return true;
        }
        const unsigned char* bytes = m_status.payload().bytes();
        const unsigned int size = m_status.payload().getSize();
        const unsigned int list = static_cast<unsigned int>(s.value(Status::wOffsetToExtendedSpareToReplaceMap));
        if (list + 2 * n + 1 >= size)
            return false;
        replaced = static_cast<unsigned short>(bytes[list + 2 * n] | (bytes[list + 2 * n + 1] << 8));
        return true;
    }

private:
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> m_status;
    unsigned int m_units;
    std::unique_ptr<LogicalDriveStatusActiveSpareMap> m_active;
};

bool deviceNumber(const Core::Device& drive, unsigned short& number) {
    if (!drive.hasAttribute(PD::ATTR_NAME_DEVICE_NUMBER))
        return false;
    number = Conversion::toNumber<unsigned short>(drive.getValueFor(PD::ATTR_NAME_DEVICE_NUMBER));
    return true;
}

// One visit asks about one spare and every drive of its controller. The
// status of a logical drive depends on neither, so each is read once per
// visit, at the first candidate that needs it, and what the tables say the
// spare replaces is kept for the candidates after it.
class ActiveSparePredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
public:
    ActiveSparePredicate() : AssociationPredicate(PD::ASSOCIATION_ACTIVE_SPARE, BOTH), m_read(false) {}
    bool operator()(DevicePtr spare, DevicePtr candidate) const override {
        // Once read, a spare that replaces nothing links to no candidate.
        if (m_read && m_replaced.empty())
            return false;
        if (spare.get() == candidate.get() ||
            !spare->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_SPARE) ||
            !candidate->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_DATA))
            return false;
        unsigned short s = 0, d = 0;
        if (!deviceNumber(*spare, s) || !deviceNumber(*candidate, d))
            return false;
        return replacedBy(spare, s).count(d) != 0;
    }

private:
    // The drives that any logical drive of the controller lists as replaced
    // by spare number s.
    const std::unordered_set<unsigned short>& replacedBy(const DevicePtr& spare, unsigned short s) const {
        if (m_read)
            return m_replaced;
        m_read = true;
        // The pass searches the controller's logical drives once, not once
        // per spare; each status is read and only its entry for s looked at.
        Core::DeviceList logicalDrives;
        Core::DevicesOfTypeBelow(storageSystemFinder(spare), SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
                                 logicalDrives);
        for (Core::DeviceList::iterator ld = logicalDrives.begin(); ld != logicalDrives.end(); ++ld) {
            Schema::LogicalDrive* drive = dynamic_cast<Schema::LogicalDrive*>(ld->get());
            if (drive == nullptr)
                continue;
            unsigned short replaced = 0;
            if (ActiveSpareEntries(*drive).find(s, replaced))
                m_replaced.insert(replaced);
        }
        return m_replaced;
    }

    mutable bool m_read;
    mutable std::unordered_set<unsigned short> m_replaced;
};

} // namespace

Common::map<unsigned short, unsigned short> GetActiveSpareForList(DevicePtr device) {
    Common::map<unsigned short, unsigned short> table;
    Schema::LogicalDrive* drive = dynamic_cast<Schema::LogicalDrive*>(device.get());
    if (drive == nullptr)
        return table;
    const ActiveSpareEntries entries(*drive);
    for (unsigned int n = 0; n < entries.bound(); ++n) {
        unsigned short replaced = 0;
        if (entries.find(n, replaced))
            table.insert(Common::map<unsigned short, unsigned short>::value_type(static_cast<unsigned short>(n), replaced));
    }
    return table;
}

AssociationPhysicalDrivePhysicalDrive::AssociationPhysicalDrivePhysicalDrive()
    : Core::DeviceAssociationOperation(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) {}

std::string AssociationPhysicalDrivePhysicalDrive::nameImpl() const {
    return PD::OPERATION_ASSOCIATION_PHYSICAL_DRIVE_PHYSICAL_DRIVE;
}

Common::shared_ptr<Core::Filter> AssociationPhysicalDrivePhysicalDrive::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new AssociationPhysicalDrivePhysicalDriveFilter());
}

Core::OperationReturn AssociationPhysicalDrivePhysicalDrive::visit(Core::Device& device) {
    ActiveSparePredicate predicate;
    PredicateList predicates;
    predicates.push_back(&predicate);
    DevicePtr self = device.getDevicePtr();
    buildAssociations(self, predicates, storageSystemFinder(self));
    return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

} // namespace Operations
