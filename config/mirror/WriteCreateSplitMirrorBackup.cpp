#include "config/mirror/WriteCreateSplitMirrorBackup.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "config/create/CreateNames.h"
#include "config/DeviceKindFilters.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/mirror/FilterMirrorBackupAndRollbackSupported.h"
#include "config/mirror/MirrorNames.h"
#include "config/mirror/SplitMirrorSupport.h"
#include "config/create/WriteCreateLogicalDrive.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace CA = Interface::ConfigMod::Array;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG L;
typedef Common::shared_ptr<Core::Device> DevicePtr;

class WriteCreateSplitMirrorBackupFilter : public Core::Filter {
public:
    explicit WriteCreateSplitMirrorBackupFilter(WriteCreateSplitMirrorBackup* operation) : m_operation(operation) {}

protected:
    Core::FilterReturn applyImpl(DevicePtr array) const override {
        Core::FilterReturn verdict = SplitMirror::healthyDataArray(array, true);
        if (verdict)
            verdict = FilterMirrorBackupAndRollbackSupported().apply(array);
        if (verdict)
            verdict = SplitMirror::arrayStatus(array, true);
        if (!verdict)
            return verdict;
        DevicePtr controller = arrayControllerFinder(array);
        Core::DeviceList drives = logicalDriveFinder(array);
        const Schema::Array* access = dynamic_cast<const Schema::Array*>(array.get());
        if (drives.empty() || access == nullptr) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED;
            verdict.Comment("The array logical drive count is 0");
            return verdict;
        }
        bool twoWay = false;
        bool nWay = false;
        for (auto d = drives.begin(); verdict && d != drives.end(); ++d) {
            if (!(*d)->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_OK)) {
                verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK;
                verdict.Comment("The array status is not OK - ATTR_NAME_STATUS != OK");
                break;
            }
            SplitMirror::volatileKeys(**d, verdict);
            if (verdict)
                SplitMirror::mirrorLevel(**d, twoWay, nWay, true, verdict);
        }
        if (!verdict)
            return verdict;
        if (!SplitMirror::roomFor(controller, *access, static_cast<unsigned int>(drives.size()))) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED;
            verdict.Comment("The maximum number or logical drives for this controller has been reached");
            return verdict;
        }
        verdict = FilterEncryptionCheckControllerLockout().apply(controller.get() ? controller : array);
        if (verdict)
            SplitMirror::takeCapabilityReason(m_operation->getCapabilityPtr(array), verdict);
        return verdict;
    }

private:
    WriteCreateSplitMirrorBackup* m_operation;
};

} // namespace

WriteCreateSplitMirrorBackup::WriteCreateSplitMirrorBackup() {}

WriteCreateSplitMirrorBackup::~WriteCreateSplitMirrorBackup() {}

std::string WriteCreateSplitMirrorBackup::nameImpl() const { return CA::OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP; }

unsigned int WriteCreateSplitMirrorBackup::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteCreateSplitMirrorBackup::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteCreateSplitMirrorBackupFilter(const_cast<WriteCreateSplitMirrorBackup*>(this)));
}

Common::shared_ptr<Core::Capability> WriteCreateSplitMirrorBackup::getCapabilityPtr(DevicePtr device) { return driveChoices(device); }

Core::OperationReturn WriteCreateSplitMirrorBackup::visit(Schema::Array& array) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    DevicePtr controller = arrayControllerFinder(array.getDevicePtr());
    LogicalDriveMap used;
    PhysicalDriveMap named;
    if (!SplitMirror::startSplit(*this, array, controller, used, named, result))
        return result;
    unsigned int stamp = 0;
    Schema::LogicalDrive::GenerateBackupTimestamp(stamp);
    const LogicalDriveMap& numbers = array.logicalDriveMap();
    for (unsigned int n = 0; n < numbers.size() && result; ++n) {
        if (!numbers.isSet(n))
            continue;
        unsigned short m = 0;
        if (!SplitMirror::sendSplit(array, static_cast<unsigned short>(n), used, true, named, m, result))
            break;

        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> fresh(m);
        fresh.NoCache(true);
        if (!DeviceCommandReturn::executeCommand(fresh, array, result) || !result)
            break;
        SplitMirror::ConfigPtr backup = fresh.payload();
        LogicalDriveConfigDataDriveMap(array, backup).WriteTo(backup);
        Payload::Typed<L> f = Payload::typed(backup);
        f.set(L::bVEKScratchPadLogicalDriveProperty, f.value(L::bVEKScratchPadLogicalDriveProperty) | 0x02);
        f.set(L::dwVEKScratchPadBackupTimestamp, stamp);
        Schema::LogicalDrive::Stamp(controller, array, backup);
        SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(m, *backup);
        if (!DeviceCommandReturn::executeCommand(set, array, result) || !result)
            break;

        // Identified and labelled as the create operation names a new drive.
        WriteCreateLogicalDrive().SetupLogicalDriveName(array, m, result);
    }
    return result;
}

} // namespace Operations
