#include "config/mirror/WriteHealArray.h"

#include "command/DeviceCommandReturn.h"
#include "config/erase/ArrayRepairHelpers.h"
#include "config/erase/ArrayRepairNames.h"
#include "config/transform/VirtualArray.h"
#include "config/create/WriteCreateLogicalDrive.h"
#include "storage/schema/Finders.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

namespace {

namespace SAC = Interface::StorageMod::ArrayController;
namespace SA = Interface::StorageMod::Array;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CA = Interface::ConfigMod::Array;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Common::shared_ptr<Core::Device> DevicePtr;
using Transformation::numberOf;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
const char* const UNIQUE_ID = Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID;
const unsigned short MISSING_DRIVE_NUMBER = 254;

// Removes each drive of the map from the controller's boot volume entries.
void clearBootEntries(DevicePtr storage, const PhysicalDriveMap& drives) {
    for (unsigned int n = 0; n < drives.size(); ++n) {
        if (!drives.isSet(n))
            continue;
        Core::DeviceList found;
        Schema::findDown(storage, TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DEVICE_NUMBER, std::to_string(n), found);
        if (!found.empty())
            WriteCreateLogicalDrive::ClearPdrivesFromBootVolumeListbyPhysicalDrive(storage, found.front());
    }
}

} // namespace

WriteHealArray::WriteHealArray() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteHealArray::~WriteHealArray() {}

std::string WriteHealArray::nameImpl() const { return CA::OPERATION_WRITE_HEAL_ARRAY; }

unsigned int WriteHealArray::eTypeImpl() const { return TYPE_WRITE; }

Core::OperationReturn WriteHealArray::visit(Schema::Array& array) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    const DevicePtr device = array.getDevicePtr();
    PhysicalDriveMap data(array);
    data.merge(array.dataDriveList());
    PhysicalDriveMap spares(array);
    spares.merge(array.spareDriveList());
    const DevicePtr storage = storageSystemFinder(device);
    const DevicePtr controller = arrayControllerFinder(device);
    const bool missingCounted =
        controller.get() != nullptr && controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_MISSING_DRIVE_COUNT_SUPPORTED);
    const std::uint64_t minimum = minimumDriveSize(device);
    unsigned short F = 0;
    unsigned short R = 0;
    unsigned short S = 0;
    for (const DevicePtr& d : associatedDevices(array, SA::ASSOCIATION_DATA_DRIVE)) {
        const Schema::PhysicalDrive* drive = dynamic_cast<const Schema::PhysicalDrive*>(d.get());
        if (drive == nullptr || !isFailedDrive(*d))
            continue;
        data.clear(drive->physicalDriveNumber());
        if (!(drive->physicalDriveNumber() == MISSING_DRIVE_NUMBER && missingCounted))
            ++F;
    }
    if (missingCounted)
        F = static_cast<unsigned short>(F + getVerifiedMissingDriveCount(&array));
    for (const DevicePtr& d : associatedDevices(array, SA::ASSOCIATION_SPARE_DRIVE)) {
        const Schema::PhysicalDrive* drive = dynamic_cast<const Schema::PhysicalDrive*>(d.get());
        if (drive == nullptr || !isFailedDrive(*d))
            continue;
        spares.clear(drive->physicalDriveNumber());
        ++S;
    }
    PhysicalDriveMap named(array);
    for (const std::string& id : absoluteArguments(*this, UNIQUE_ID)) {
        if (!ret)
            break;
        const DevicePtr found = deviceByUniqueId(storage, id);
        const Schema::PhysicalDrive* drive = dynamic_cast<const Schema::PhysicalDrive*>(found.get());
        // A replacement is a physical drive, named once, that is no drive of
        // this array already; its assignment is the capability tree's rule.
        if (drive == nullptr || array.dataDriveList().isSet(drive->physicalDriveNumber()) || array.spareDriveList().isSet(drive->physicalDriveNumber()) ||
            named.isSet(drive->physicalDriveNumber()) || !named.set(drive->physicalDriveNumber())) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, UNIQUE_ID, ret);
            break;
        }
        const std::uint64_t usable = found->hasAttribute(PD::ATTR_NAME_TOTAL_BLOCKS) && found->hasAttribute(PD::ATTR_NAME_RIS_BLOCKS)
                                         ? numberOf(*found, PD::ATTR_NAME_TOTAL_BLOCKS) - numberOf(*found, PD::ATTR_NAME_RIS_BLOCKS)
                                         : 0;
        if (usable != 0 && usable < minimum)
            ret = failureWith(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_SIZE_TOO_SMALL);
        data.set(drive->physicalDriveNumber());
        ++R;
    }
    if (ret && F != R)
        ret = failureWith(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS);
    if (ret) {
        Common::shared_ptr<VirtualArray> model = VirtualArrayFactory::getVirtualArray(device);
        model->Replace(data, spares, 0);
        ret = model->save(true);
        VirtualArrayFactory::dispose(model);
    }
    // The drives of the new set leave the boot entries, whether or not the
    // heal went through.
    if (storage.get() != nullptr && storage->hasAttributeAndIsTrue(SAC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED))
        clearBootEntries(storage, data);
    if (ret && S != 0)
        ret.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_EXTENDED_INFO,
                                    Core::AttributeValue(std::string(Status::ATTR_VALUE_OPERATION_EXTENDED_INFO_SPARE_REMOVED))));
    return ret;
}

} // namespace Operations
