#include "config/erase/WriteSetSpareMode.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "config/erase/ArrayRepairNames.h"
#include "config/DeviceKindFilters.h"
#include "config/SharedTransformationFilters.h"
#include "config/cache/SpareMapWrite.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/schema/Array.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

namespace {

namespace SAC = Interface::StorageMod::ArrayController;
namespace SA = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_CONTROLLER_PARAMETERS CP;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
const std::uint64_t kPredictiveSpareBit = 0x80;

bool predictiveOn(const Core::Device& controller) {
    return controller.hasAttributeAndIs(SAC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, SAC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
}

Core::DeviceList devicesOfType(DevicePtr root, const char* type) {
    Core::DeviceList found;
    Schema::findDown(root, TYPE, type, found);
    return found;
}

// The sensed parameters, or an empty pointer when the sense failed.
Common::copy_ptr<_CONTROLLER_PARAMETERS> senseParameters(Schema::ArrayController& controller, Core::OperationReturn& ret) {
    SenseControllerCommand<SenseControllerParametersTrait> sense;
    if (!DeviceCommandReturn::executeCommand(sense, controller, ret) || !ret)
        return Common::copy_ptr<_CONTROLLER_PARAMETERS>();
    return sense.payload();
}

void setParameters(Schema::ArrayController& controller, const Common::copy_ptr<_CONTROLLER_PARAMETERS>& parameters,
                   Core::OperationReturn& ret) {
    SetControllerCommand<SetControllerParametersTrait> set(*parameters);
    DeviceCommandReturn::executeCommand(set, controller, ret);
}

void setBit(Common::copy_ptr<_CONTROLLER_PARAMETERS>& parameters, bool on) {
    Payload::Typed<CP> fields = Payload::typed(parameters);
    const std::uint64_t flags = fields.value(CP::bDriveConfigurationFlags);
    fields.set(CP::bDriveConfigurationFlags, on ? flags | kPredictiveSpareBit : flags & ~kPredictiveSpareBit);
}

bool bitSet(const Common::copy_ptr<_CONTROLLER_PARAMETERS>& parameters) {
    return (Payload::typed(parameters).value(CP::bDriveConfigurationFlags) & kPredictiveSpareBit) != 0;
}

// The logical drive and array tests of the filter.
Core::FilterReturn arrayVerdict(DevicePtr array, bool predictive) {
    Core::FilterReturn verdict;
    const Schema::Array* a = dynamic_cast<const Schema::Array*>(array.get());
    for (const DevicePtr& d : devicesOfType(array, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        if (d->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY)) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_HAS_MISSING_KEYS;
            return verdict;
        }
        if (predictive && d->hasAttributeAndIs(LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_0)) {
            if (a != nullptr && a->activeSpareList().count() > 0) {
                verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ACTIVE_SPARE;
                return verdict;
            }
            if (array->hasAttributeAndIs(SA::ATTR_NAME_SPARE_REBUILD_MODE, SA::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING)) {
                verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ROAMING_SPARE_ARRAY_HAS_RAID_0_DRIVE;
                return verdict;
            }
        }
        const Schema::LogicalDrive* drive = dynamic_cast<const Schema::LogicalDrive*>(d.get());
        if (drive != nullptr && drive->hasBadSEDStatus()) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_BAD_SED_STATUS;
            verdict.Comment("One or more logical drives have the status of ATTR_VALUE_STATUS_SED_LOCKED || "
                            "ATTR_VALUE_STATUS_SED_QUAL_IN_PROGRESS || ATTR_VALUE_STATUS_SED_QUAL_FAILED");
            return verdict;
        }
    }
    if (array->hasAttributeAndIs(SA::ATTR_NAME_IS_ARRAY_TRANSFORMING, SA::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE))
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING;
    return verdict;
}

class SpareModeFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr controller) const override {
        Core::FilterReturn verdict;
        if (!controller->hasAttributeAndIs(SAC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED,
                                           SAC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE)) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
            return verdict;
        }
        verdict = FilterControllerStatus().apply(controller);
        if (verdict)
            verdict = FilterOFAStatus(1).apply(controller);
        if (verdict)
            verdict = FilterAbnormalVolumeState().apply(controller);
        if (verdict && !Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableVEKScripting)
            verdict = FilterConfiguredController().apply(controller);
        const bool predictive = predictiveOn(*controller);
        for (const DevicePtr& array : devicesOfType(controller, SA::ATTR_VALUE_TYPE_ARRAY)) {
            if (!verdict)
                break;
            verdict = arrayVerdict(array, predictive);
        }
        return verdict;
    }
};

} // namespace

WriteSetSpareMode::WriteSetSpareMode() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetSpareMode::~WriteSetSpareMode() {}

std::string WriteSetSpareMode::nameImpl() const { return CAC::OPERATION_WRITE_SET_SPARE_MODE; }

unsigned int WriteSetSpareMode::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetSpareMode::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new SpareModeFilter());
}

CapabilityPtr WriteSetSpareMode::getCapabilityPtr(DevicePtr controller) {
    CapabilityPtr root(new Core::Capability());
    const bool predictive = controller.get() != nullptr && predictiveOn(*controller);
    CapabilityPtr cls(new CapabilityClass(Core::AttributeValue(CAC::ATTR_NAME_SPARE_MODE),
                                          Core::AttributeValue(CAP::ATTR_VALUE_INSTANCE_TYPE_STRING),
                                          Core::AttributeValue(CAP::ATTR_VALUE_CARDINALITY_SINGLE),
                                          Core::AttributeValue(CAP::ATTR_VALUE_ACTION_ABSOLUTE),
                                          Core::AttributeValue(CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    cls->Subscribe(CapabilityPtr(new CapabilityInstance(Core::AttributeValue(CAC::ATTR_VALUE_SPARE_MODE_LEGACY), true, !predictive)));
    cls->Subscribe(CapabilityPtr(
        new CapabilityInstance(Core::AttributeValue(CAC::ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD), false, predictive)));
    root->Subscribe(cls);
    return root;
}

Core::OperationReturn WriteSetSpareMode::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(CAC::ATTR_NAME_SPARE_MODE)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CAC::ATTR_NAME_SPARE_MODE, ret);
        return ret;
    }
    const bool enabled = predictiveOn(controller);
    const std::string mode = getArgValue(CAC::ATTR_NAME_SPARE_MODE);
    if (mode == CAC::ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD) {
        if (!enabled)
            FlipPredictiveSpareMode(controller, ret);
    } else if (mode == CAC::ATTR_VALUE_SPARE_MODE_LEGACY) {
        if (enabled)
            FlipPredictiveSpareMode(controller, ret);
    } else {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, CAC::ATTR_NAME_SPARE_MODE, ret);
    }
    return ret;
}

void WriteSetSpareMode::FlipPredictiveSpareMode(Schema::ArrayController& controller, Core::OperationReturn& ret) {
    Common::copy_ptr<_CONTROLLER_PARAMETERS> parameters = senseParameters(controller, ret);
    if (parameters.get() == nullptr)
        return;
    if (!bitSet(parameters)) {
        setBit(parameters, true);
        setParameters(controller, parameters, ret);
        AddOrClearSparesToRaid0Volumes(controller, ret, false);
        return;
    }
    setBit(parameters, false);
    AddOrClearSparesToRaid0Volumes(controller, ret, true);
    setParameters(controller, parameters, ret);
}

void WriteSetSpareMode::TurnOffPredictiveSpareMode(Schema::ArrayController& controller, Core::OperationReturn& ret) {
    Common::copy_ptr<_CONTROLLER_PARAMETERS> parameters = senseParameters(controller, ret);
    if (parameters.get() == nullptr || !bitSet(parameters))
        return;
    setBit(parameters, false);
    AddOrClearSparesToRaid0Volumes(controller, ret, true);
    setParameters(controller, parameters, ret);
}

void WriteSetSpareMode::AddOrClearSparesToRaid0Volumes(Schema::ArrayController& controller, Core::OperationReturn& ret,
                                                       bool clear) {
    for (const DevicePtr& a : devicesOfType(controller.getDevicePtr(), SA::ATTR_VALUE_TYPE_ARRAY)) {
        Schema::Array* array = dynamic_cast<Schema::Array*>(a.get());
        if (array == nullptr)
            continue;
        PhysicalDriveMap spares(*array);
        spares.merge(array->spareDriveList());
        if (clear)
            spares.clear();
        for (const DevicePtr& d : devicesOfType(a, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
            const Schema::LogicalDrive* drive = dynamic_cast<const Schema::LogicalDrive*>(d.get());
            if (drive == nullptr || !d->hasAttributeAndIs(LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_0) ||
                !d->hasAttribute(LD::ATTR_NAME_STATUS) || d->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_FAILED))
                continue;
            // A failed sense moves on; once `ret` has failed nothing more is sent.
            RewriteSpareMap(*array, drive->logicalDriveNumber(), spares, BlockFinish(), ret);
        }
    }
}

} // namespace Operations
