#include "config/transform/WriteManageDataDrives.h"

#include "config/transform/DataDriveChoices.h"
#include "config/transform/DataDriveNames.h"
#include "config/encryption/EncryptionFilters.h"
#include "foundation/Conversion.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace CA = Interface::ConfigMod::Array;
namespace CAP = Interface::ZELTMod::Capability;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

class WriteManageDataDrivesFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr array) const override {
        Core::FilterReturn verdict = DataDriveChoices::transformationChecks(array, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED);
        if (!verdict)
            return verdict;
        if (!DataDriveChoices::statusAllowsTransformation(*array, true))
            return DataDriveChoices::refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK);
        verdict = DataDriveChoices::logicalDriveChecks(array);
        if (!verdict)
            return verdict;
        const DataDriveComputations c = WriteManageDataDrives::computations();
        verdict = AllowExpandArrayFilter(c).apply(array);
        if (!verdict)
            verdict = AllowMoveArrayFilter(c).apply(array);
        if (!verdict)
            verdict = AllowShrinkArrayFilter(c).apply(array);
        if (!verdict)
            verdict = AllowReplaceArrayFilter(c).apply(array);
        if (!verdict)
            verdict = AllowMirrorArrayFilter(c).apply(array);
        if (!verdict)
            return verdict;
        return FilterEncryptionCheckControllerLockout().apply(arrayControllerFinder(array));
    }
};

// The drive choice of an expansion or mirror over the unassigned drives.
CapabilityPtr driveChoice(const Core::DeviceList& drives, std::uint64_t minimum, std::uint64_t maximum, std::uint64_t step) {
    CapabilityPtr choice = DataDriveChoices::newDriveClass();
    if (step != 0) {
        DataDriveChoices::publishNumber(*choice, CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, minimum);
        DataDriveChoices::publishNumber(*choice, CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, maximum);
        DataDriveChoices::publishNumber(*choice, CAP::ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT, step);
    } else {
        DataDriveChoices::publishNumber(*choice, CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, maximum);
        DataDriveChoices::publishNumber(*choice, CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, minimum);
    }
    for (const DevicePtr& drive : drives)
        DataDriveChoices::offerDrive(choice, *drive, false);
    return choice;
}

void offer(const CapabilityPtr& typeClass, const char* value, bool isDefault, const CapabilityPtr& choice) {
    CapabilityPtr instance = DataDriveChoices::newInstance(value, isDefault);
    instance->Subscribe(choice);
    typeClass->Subscribe(instance);
}

} // namespace

WriteManageDataDrives::WriteManageDataDrives() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteManageDataDrives::~WriteManageDataDrives() {}

std::string WriteManageDataDrives::nameImpl() const { return CA::OPERATION_WRITE_MANAGE_DATA_DRIVES; }

unsigned int WriteManageDataDrives::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteManageDataDrives::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteManageDataDrivesFilter());
}

DataDriveComputations WriteManageDataDrives::computations() {
    DataDriveComputations c;
    c.unassignedDrives = [](DevicePtr array, Core::DeviceList& drives, bool usedSpace, bool sameInterface, BootConnectorSide side) {
        return GetUnassignedDriveList(array, drives, usedSpace, sameInterface, side);
    };
    c.minDrivesForExpansion = [](DevicePtr array, DevicePtr controller, unsigned short most, std::string& reason) {
        const char* why = nullptr;
        const std::uint32_t least = GetMinDrivesRequiredForExpansion(array, controller, most, why);
        reason = why == nullptr ? std::string() : why;
        return static_cast<unsigned short>(least > 0xFFFF ? 0xFFFF : least);
    };
    c.canShrink = [](DevicePtr array) {
        unsigned short n = 0;
        const ShrinkParams plan = GetShrinkParams(array, n);
        return plan.ndpgPossible || plan.npgPossible;
    };
    return c;
}

CapabilityPtr WriteManageDataDrives::getCapabilityPtr(DevicePtr arrayDevice) {
    CapabilityPtr root(new Core::Capability());
    Schema::Array* array = dynamic_cast<Schema::Array*>(arrayDevice.get());
    DevicePtr controller = arrayControllerFinder(arrayDevice);
    if (array == nullptr || !controller.get())
        return root;
    const bool onBootConnector = arrayDevice->hasAttributeAndIsTrue(AR::ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR);
    CapabilityPtr typeClass = DataDriveChoices::newClass(CA::ATTR_NAME_TRANSFORMATION_TYPE, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                                         CAP::ATTR_VALUE_CARDINALITY_SINGLE);
    const DataDriveComputations c = computations();
    const bool expandAvailable = AllowExpandArrayFilter(c).apply(arrayDevice);
    if (expandAvailable) {
        const ExpansionParams plan =
            GetExpansionParams(arrayDevice, controller, Common::toWord(controller->getValueFor(AC::ATTR_NAME_MAX_DRIVES_PER_ARRAY)));
        Core::DeviceList drives;
        GetUnassignedDriveList(arrayDevice, drives, false, true, BOOT_CONNECTOR_SAME_SIDE);
        if (plan.ndpgPossible)
            offer(typeClass,
                  plan.hasParityGroups ? CA::ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY_NDPG : CA::ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY,
                  true, driveChoice(drives, plan.ndpgStep, plan.ndpgMaximum, plan.ndpgStep));
        if (plan.npgPossible)
            offer(typeClass, CA::ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY_NPG, !plan.ndpgPossible,
                  driveChoice(drives, plan.npgStep, plan.npgMaximum, plan.npgStep));
    }
    const bool moveAvailable = AllowMoveArrayFilter(c).apply(arrayDevice);
    if (moveAvailable)
        MoveArray(array, arrayDevice, onBootConnector, false,
                  DataDriveChoices::newInstance(CA::ATTR_VALUE_TRANSFORMATION_TYPE_MOVE_ARRAY, !expandAvailable), typeClass);
    const bool shrinkAvailable = AllowShrinkArrayFilter(c).apply(arrayDevice);
    if (shrinkAvailable)
        ShrinkArray(arrayDevice, array, onBootConnector, expandAvailable, moveAvailable, typeClass);
    const bool noneEarlier = !expandAvailable && !moveAvailable && !shrinkAvailable;
    const bool replaceAvailable = AllowReplaceArrayFilter(c).apply(arrayDevice);
    if (replaceAvailable)
        replaceArray(array, arrayDevice, DataDriveChoices::newInstance(CA::ATTR_VALUE_TRANSFORMATION_TYPE_REPLACE_ARRAY, noneEarlier), false,
                     typeClass);
    if (AllowReplaceArrayAcrossBootConnectorFilter(c).apply(arrayDevice))
        replaceArray(array, arrayDevice,
                     DataDriveChoices::newInstance(CA::ATTR_VALUE_TRANSFORMATION_TYPE_REPLACE_ARRAY_ACROSS_BOOT_CONNECTOR, noneEarlier),
                     true, typeClass);
    if (AllowMirrorArrayFilter(c).apply(arrayDevice)) {
        const std::uint32_t n = array->dataDriveList().count();
        Core::DeviceList drives;
        GetUnassignedDriveList(arrayDevice, drives, false, true, BOOT_CONNECTOR_SAME_SIDE);
        offer(typeClass, CA::ATTR_VALUE_TRANSFORMATION_TYPE_MIRROR_ARRAY, noneEarlier && !replaceAvailable, driveChoice(drives, n, n, 0));
    }
    if (typeClass->size() != 0)
        Core::CapabilityPublisher::Publish(*root, typeClass);
    return root;
}

} // namespace Operations
