#include "config/erase/WriteModifyRIS.h"

#include <cstring>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Structures.h"
#include "config/erase/EraseNames.h"
#include "core/Filter.h"
#include "storage/operations/root/ArgumentCapability.h"

namespace Operations {

namespace {

namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CPD = Interface::ConfigMod::PhysicalDrive;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_SENSE_MNP_STATISTICS M;

const unsigned char kReadMode = 0x02;
const unsigned char kSetMode = 0x08;
const unsigned char kEraseMode = 0x10;
const unsigned char kResetMode = 0x84;
const unsigned char kSets = 2;

// Drive index low byte, statistics set and mode in the address; the index's
// high byte in the unit's high byte.
template <class Command>
void address(Command& command, unsigned short index, unsigned char set, unsigned char mode) {
    command.SetAddress(static_cast<unsigned int>(index & 0xFF) << 24 | static_cast<unsigned int>(set) << 16 |
                       static_cast<unsigned int>(mode) << 8);
}

class SenseMNPStatisticsSet : public SensePhysicalDriveCommand<SenseMNPStatisticsTrait, false> {
public:
    SenseMNPStatisticsSet(unsigned short index, unsigned char set) : SensePhysicalDriveCommand(index), m_set(set) {
        NoCache(true);
        mode(kReadMode);
    }
    void mode(unsigned char m) { address(*this, DriveNumber(), m_set, m); }

private:
    unsigned char m_set;
};

class SetMNPStatistics : public SetPhysicalDriveCommand<SetMNPStatisticsTrait, false> {
public:
    SetMNPStatistics(unsigned short index, unsigned char set) : SetPhysicalDriveCommand(index) {
        address(*this, index, set, kSetMode);
    }
};

class ResetMNPStatistics : public SetPhysicalDriveCommand<ResetMNPStatisticsTrait, false> {
public:
    ResetMNPStatistics(unsigned short index, unsigned char mode) : SetPhysicalDriveCommand(index) {
        address(*this, index, 0, mode);
    }
};

struct Option {
    const char* value;
    bool isDefault;
    void (*edit)(WriteModifyRIS&, Schema::PhysicalDrive&, Core::OperationReturn&);
};

// In the order offered and compared.
const Option kOptions[] = {
    {CPD::ATTR_VALUE_MODIFY_RIS_OPTIONS_RESET_ALL_MNP_STATISTICS, false,
     [](WriteModifyRIS& op, Schema::PhysicalDrive& d, Core::OperationReturn& r) { op.OperationResetMNP(d, r); }},
    {CPD::ATTR_VALUE_MODIFY_RIS_OPTIONS_CLEAR_PREDICTIVE_FAIL, true,
     [](WriteModifyRIS& op, Schema::PhysicalDrive& d, Core::OperationReturn& r) { op.OperationModifySmartTrip(d, r, true); }},
    {CPD::ATTR_VALUE_MODIFY_RIS_OPTIONS_SET_PREDICTIVE_FAIL, false,
     [](WriteModifyRIS& op, Schema::PhysicalDrive& d, Core::OperationReturn& r) { op.OperationModifySmartTrip(d, r, false); }},
    {CPD::ATTR_VALUE_MODIFY_RIS_OPTIONS_ERASE_MNP_DATA, false,
     [](WriteModifyRIS& op, Schema::PhysicalDrive& d, Core::OperationReturn& r) { op.OperationEraseMNP(d, r); }},
};

// Drive states the edits are offered for.
const char* const kEditableStates[] = {PD::ATTR_VALUE_STATUS_OK, PD::ATTR_VALUE_STATUS_TRANSIENT_DATA_DRIVE,
                                       PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE};

class WriteClearSmartTripInRISFilter : public Core::Filter {
public:
    explicit WriteClearSmartTripInRISFilter(const WriteModifyRIS* operation) : m_operation(operation) {}

protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        if (device->hasAttribute(PD::ATTR_NAME_STATUS)) {
            const std::string status = device->getValueFor(PD::ATTR_NAME_STATUS);
            bool editable = false;
            for (const char* s : kEditableStates)
                editable = editable || status == s;
            if (!editable) {
                verdict = "ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_PHYSICAL_DRIVE";
                return verdict;
            }
        }
        if (device->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID)) {
            verdict = Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
            verdict.Comment("The operation is not available on drives that are unsupported for RAID configuration");
        }
        return verdict;
    }

private:
    const WriteModifyRIS* m_operation;
};

void failed(Core::OperationReturn& result) { result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE); }

} // namespace

WriteModifyRIS::WriteModifyRIS() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteModifyRIS::~WriteModifyRIS() {}

std::string WriteModifyRIS::nameImpl() const { return CPD::OPERATION_WRITE_MODIFY_RIS; }

unsigned int WriteModifyRIS::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteModifyRIS::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteClearSmartTripInRISFilter(this));
}

Common::shared_ptr<Core::Capability> WriteModifyRIS::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> options = stringArgumentClass(CPD::ATTR_NAME_MODIFY_RIS_OPTIONS);
    for (const Option& o : kOptions)
        offerValue(*options, o.value, o.isDefault, o.isDefault);
    root->Subscribe(options);
    return root;
}

unsigned short WriteModifyRIS::GetDriveIndex(Schema::PhysicalDrive& drive) { return drive.physicalDriveNumber(); }

void WriteModifyRIS::OperationEraseMNP(Schema::PhysicalDrive& drive, Core::OperationReturn& result) {
    ResetMNPStatistics erase(GetDriveIndex(drive), kEraseMode);
    if (!erase(drive))
        failed(result);
}

void WriteModifyRIS::OperationResetMNP(Schema::PhysicalDrive& drive, Core::OperationReturn& result) {
    ResetMNPStatistics reset(GetDriveIndex(drive), kResetMode);
    std::memcpy(reset.payload().bytes(), kStatisticsResetNotice, sizeof(kStatisticsResetNotice));
    if (!reset(drive))
        failed(result);
}

void WriteModifyRIS::OperationModifySmartTrip(Schema::PhysicalDrive& drive, Core::OperationReturn& result, bool clear) {
    const unsigned short index = GetDriveIndex(drive);
    for (unsigned char set = 0; set < kSets && static_cast<bool>(result); ++set) {
        SenseMNPStatisticsSet read(index, set);
        read(drive);
        if (!read(drive)) {
            failed(result);
            return;
        }
        SetMNPStatistics write(index, set);
        write.payload() = read.payload();
        Payload::typed(write.payload()).set(M::dwPredictiveFailureErrors, clear ? 0u : 1u);
        if (!write(drive))
            failed(result);
        read.mode(kSetMode);
        read(drive);
    }
}

Core::OperationReturn WriteModifyRIS::visit(Schema::PhysicalDrive& drive) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(CPD::ATTR_NAME_MODIFY_RIS_OPTIONS))
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    const std::string option = getArgValue(CPD::ATTR_NAME_MODIFY_RIS_OPTIONS);
    for (const Option& o : kOptions) {
        if (option != o.value)
            continue;
        o.edit(*this, drive, result);
        return result;
    }
    DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, CPD::ATTR_NAME_MODIFY_RIS_OPTIONS,
                                         result);
    return result;
}

} // namespace Operations
