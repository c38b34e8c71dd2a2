#include "storage/discovery/DiscoverArray.h"

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/PhysicalDeviceIterator.h"
#include "command/payload/Structures.h"
#include "core/DeviceFinder.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/discovery/DriveMapOps.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
typedef Payload::Layout::_IDENTIFY_CONTROLLER Identify;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG Config;
typedef Common::map<unsigned short, DiscoverArray::ArrayInfoList::iterator> NumberMap;

class DiscoverArrayFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        FilterControllerStatusNoEncryptionLockoutCheck status;
        FilterOFAStatus activation(0);
        FilterControllerStatusHBAMode hba;
        return chainFilters({&status, &activation, &hba}, device);
    }
};

bool anyDrive(const DriveMap& map) { return map.count() != 0; }

} // namespace

DiscoverArray::_ArrayInfo::_ArrayInfo(const BMICDevice& controller)
    : logicalDriveMap(controller), dataDriveList(controller), transientDataDriveList(controller),
      spareDriveList(controller), activeSpareList(controller), failedDriveList(controller), logicalDriveDetails(),
      spareType(Schema::Array::SPARE_TYPE_DEDICATED), acceleratedIOMode(false) {}

DiscoverArray::_ArrayInfo::_ArrayInfo() : spareType(Schema::Array::SPARE_TYPE_DEDICATED), acceleratedIOMode(false) {}

DiscoverArray::DiscoverArray() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

DiscoverArray::~DiscoverArray() {}

std::string DiscoverArray::nameImpl() const { return AC::OPERATION_DISCOVER_ARRAYS; }

unsigned int DiscoverArray::eTypeImpl() const { return TYPE_DISCOVER; }

Common::shared_ptr<Core::Filter> DiscoverArray::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new DiscoverArrayFilter());
}

Core::OperationReturn DiscoverArray::visit(Schema::ArrayController& controller) {
    return visit(controller, controller, controller);
}

DiscoverArray::ArrayInfoList::iterator DiscoverArray::AddArrayInfoToList(const _ArrayInfo& info, ArrayInfoList& list,
                                                                         const bool& keepExisting) {
    for (ArrayInfoList::iterator e = list.begin(); e != list.end(); ++e) {
        if (Discovery::commonDrives(e->dataDriveList, info.dataDriveList) == 0)
            continue;
        if (keepExisting)
            return e;
        Discovery::addDrives(e->logicalDriveMap, info.logicalDriveMap);
        Discovery::addDrives(e->dataDriveList, info.dataDriveList);
        Discovery::addDrives(e->transientDataDriveList, info.transientDataDriveList);
        Discovery::addDrives(e->spareDriveList, info.spareDriveList);
        Discovery::addDrives(e->activeSpareList, info.activeSpareList);
        Discovery::addDrives(e->failedDriveList, info.failedDriveList);
        if (info.spareType == Schema::Array::SPARE_TYPE_ROAMING)
            e->spareType = Schema::Array::SPARE_TYPE_ROAMING;
        e->acceleratedIOMode = e->acceleratedIOMode && info.acceleratedIOMode;
        return e;
    }
    list.push_back(info);
    ArrayInfoList::iterator last = list.end();
    return --last;
}

Core::OperationReturn DiscoverArray::visit(Core::Device& controller, ConcreteBMICDevice& bmic, ConcreteSCSIDevice& scsi) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    PhysicalDriveMap allData(bmic), allSpares(bmic);
    ArrayInfoList arrays;
    NumberMap numbers;

    SenseControllerCommand<IdentifyControllerTrait> identify;
    if (!DeviceCommandReturn::executeCommand(identify, bmic, result))
        return result;
    Payload::Typed<Identify> id = Payload::typed(identify.payload());
    unsigned int reported = static_cast<unsigned int>(id.value(Identify::bConfiguredLogicalDrives));
    if (reported == 255)
        reported = static_cast<unsigned int>(id.value(Identify::wExtendedLogicalUnitCount));

    const bool rpiSupported = controller.hasAttributeAndIs(AC::ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED,
                                                           AC::ATTR_VALUE_RAPID_PARITY_INITIALIZATION_SUPPORTED_TRUE);
    const bool bypassSupported =
        controller.hasAttributeAndIs(AC::ATTR_NAME_IO_BYPASS_SUPPORTED, AC::ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE);
    unsigned int found = 0;
    for (unsigned int n = 0; result && n < bmic.maxLogicalUnits() && found < reported; ++n) {
        const unsigned short number = static_cast<unsigned short>(n);
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> config(number);
        SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(number);
        if (!DeviceCommandReturn::executeCommand(config, bmic, result) ||
            !DeviceCommandReturn::executeCommand(status, bmic, result))
            break;
        const std::string state = Schema::LogicalDrive::volumeStatus(status.payload());
        if ((state == LD::ATTR_VALUE_STATUS_RPI_IN_PROGRESS || state == LD::ATTR_VALUE_STATUS_RPI_QUEUED) && !rpiSupported)
            continue;
        Payload::Typed<Config> c = Payload::typed(config.payload());
        if (c.value(Config::wAssignedDrives) == 0)
            continue;
        ++found;
        _ArrayInfo info(bmic);
        info.logicalDriveMap.set(number);
        info.dataDriveList = LogicalDriveConfigDataDriveMap(bmic, config.payload());
        info.spareDriveList = LogicalDriveConfigSpareDriveMap(bmic, config.payload());
        info.activeSpareList = LogicalDriveStatusActiveSpareMap(bmic, status.payload());
        info.failedDriveList = LogicalDriveStatusFailureMap(bmic, status.payload());
        Discovery::addDrives(allData, info.dataDriveList);
        Discovery::addDrives(allSpares, info.spareDriveList);
        Discovery::addDrives(allSpares, info.activeSpareList);
        if (c.value(Config::bConfigurationFlags) & 0x02) {
            SenseLogicalDriveCommand<SenseOriginalLogicalDriveConfigurationTrait> original(number);
            if (DeviceCommandReturn::executeCommand(original, bmic, result)) {
                info.transientDataDriveList = LogicalDriveConfigDataDriveMap(bmic, original.payload());
                Discovery::removeDrives(info.transientDataDriveList, info.dataDriveList);
            }
        }
        const unsigned int flags = static_cast<unsigned int>(c.value(Config::bMoreUnitFlags));
        if (anyDrive(info.spareDriveList) && (flags & 0x01))
            info.spareType = Schema::Array::SPARE_TYPE_ROAMING;
        info.acceleratedIOMode = bypassSupported && (flags & 0x08) != 0;
        numbers.insert(NumberMap::value_type(number, AddArrayInfoToList(info, arrays, false)));
    }
    if (!result)
        return result;

    // Arrays of the tree that hold no logical drive yet.
    Core::DeletedDeviceFinder finder(controller.getDevicePtr());
    finder.AddAttribute(Core::Attribute(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                        Core::AttributeValue(std::string(Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY))));
    Core::DeviceList kept;
    finder.find(kept, Core::DeviceFinder::DOWN);
    for (Core::DeviceList::iterator d = kept.begin(); d != kept.end(); ++d) {
        const Schema::Array* array = dynamic_cast<const Schema::Array*>(d->get());
        if (array == nullptr || anyDrive(array->logicalDriveMap()) || array->isDeleted())
            continue;
        _ArrayInfo info(bmic);
        Discovery::addDrives(info.dataDriveList, array->dataDriveList());
        Discovery::addDrives(info.spareDriveList, array->spareDriveList());
        info.spareType = anyDrive(info.spareDriveList) ? array->spareType() : Schema::Array::SPARE_TYPE_DEDICATED;
        info.acceleratedIOMode = array->isAcceleratedIOMode();
        AddArrayInfoToList(info, arrays, true);
    }

    LogicalDeviceIterator logical(scsi);
    for (NumberMap::iterator n = numbers.begin(); n != numbers.end(); ++n) {
        LogicalDeviceIterator::IndexMap::iterator handle = logical.findInternal(n->first);
        Schema::Array::LogicalDriveDetails details;
        details.text = handle != logical.endInternal() ? handle->second : std::string();
        details.number = n->first;
        n->second->logicalDriveDetails.push_back(details);
    }

    unsigned short k = 0;
    for (ArrayInfoList::iterator a = arrays.begin(); a != arrays.end(); ++a, ++k) {
        Discovery::removeDrives(a->transientDataDriveList, allData);
        Discovery::removeDrives(a->transientDataDriveList, allSpares);
        Discovery::handOver(controller, new Schema::Array(k, a->logicalDriveMap, a->dataDriveList, a->transientDataDriveList,
                                                          a->spareDriveList, a->activeSpareList, a->failedDriveList,
                                                          a->logicalDriveDetails, a->spareType, a->acceleratedIOMode));
    }
    return result;
}

} // namespace Operations
