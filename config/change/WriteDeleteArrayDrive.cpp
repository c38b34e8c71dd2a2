#include "config/change/WriteDeleteArrayDrive.h"

#include "command/DeviceCommandReturn.h"
#include "config/ConfigModNames.h"
#include "config/SharedTransformationFilters.h"
#include "config/transform/VirtualArray.h"
#include "core/DeviceAssociation.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/Finders.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

namespace {

namespace AR = Interface::StorageMod::Array;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

const char* const UNIQUE_ID = Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID;

Common::shared_ptr<Core::DeviceAssociation> dataDrives(const Core::Device& array) {
    if (!array.hasAssociation(AR::ASSOCIATION_DATA_DRIVE))
        return Common::shared_ptr<Core::DeviceAssociation>();
    return array.getAssociation(AR::ASSOCIATION_DATA_DRIVE);
}

class WriteDeleteArrayDriveFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr array) const override {
        Common::shared_ptr<Core::DeviceAssociation> drives = dataDrives(*array);
        if (drives.get() == nullptr || drives->size() == 0) {
            Core::FilterReturn verdict;
            verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            verdict.Comment("No physical drives found");
            return verdict;
        }
        return FilterSEDIssues().apply(array);
    }
};

} // namespace

WriteDeleteArrayDrive::WriteDeleteArrayDrive() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteDeleteArrayDrive::~WriteDeleteArrayDrive() {}

std::string WriteDeleteArrayDrive::nameImpl() const { return Interface::ConfigMod::Array::OPERATION_WRITE_DELETE_ARRAY_DRIVE; }

unsigned int WriteDeleteArrayDrive::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteDeleteArrayDrive::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteDeleteArrayDriveFilter());
}

Common::shared_ptr<Core::Capability> WriteDeleteArrayDrive::getCapabilityPtr(DevicePtr array) {
    CapabilityPtr root(new Core::Capability());
    CapabilityPtr cls(new CapabilityClass(Core::AttributeValue(UNIQUE_ID), Core::AttributeValue(CAP::ATTR_VALUE_INSTANCE_TYPE_DEVICE),
                                          Core::AttributeValue(CAP::ATTR_VALUE_CARDINALITY_MULTIPLE),
                                          Core::AttributeValue(CAP::ATTR_VALUE_ACTION_ABSOLUTE),
                                          Core::AttributeValue(CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    Common::shared_ptr<Core::DeviceAssociation> drives = array.get() ? dataDrives(*array) : Common::shared_ptr<Core::DeviceAssociation>();
    const unsigned int count = drives.get() ? static_cast<unsigned int>(drives->size()) : 0;
    cls->Receive(Core::Attribute(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, Core::AttributeValue(std::to_string(count))));
    cls->Receive(Core::Attribute(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, Core::AttributeValue(std::string("1"))));
    if (drives.get())
        for (Core::DeviceList::iterator d = drives->beginDevice(); d != drives->endDevice(); ++d) {
            unsigned long long blocks = 0;
            Conversion::toNumber<unsigned long long>(blocks, (*d)->getValueFor(PD::ATTR_NAME_TOTAL_BLOCKS));
            cls->Subscribe(CapabilityPtr(new CapabilityInstance(Core::AttributeValue((*d)->getValueFor(UNIQUE_ID)), blocks == 0, blocks == 0)));
        }
    root->Subscribe(cls);
    return root;
}

Core::OperationReturn WriteDeleteArrayDrive::visit(Schema::Array& array) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    PhysicalDriveMap data(array.dataDriveList());
    PhysicalDriveMap spares(array.spareDriveList());
    DevicePtr controller = arrayControllerFinder(array.getDevicePtr());
    for (ArgumentList::const_iterator a = beginArgument(); a != endArgument() && ret; ++a) {
        if (a->first != ACTION_SET || a->second.first != UNIQUE_ID)
            continue;
        // Only a physical drive below the controller can leave the array;
        // any other device named is refused like an unknown id.
        DevicePtr found = controller.get() ? Schema::findFirstDown(controller, UNIQUE_ID, a->second.second.text()) : DevicePtr();
        Schema::PhysicalDrive* drive = dynamic_cast<Schema::PhysicalDrive*>(found.get());
        if (drive == nullptr) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, UNIQUE_ID, ret);
            break;
        }
        data.clear(drive->physicalDriveNumber());
    }
    if (!ret)
        return ret;
    Common::shared_ptr<VirtualArray> model = VirtualArrayFactory::getVirtualArray(array.getDevicePtr());
    model->Replace(data, spares, 0);
    ret = model->save(true);
    VirtualArrayFactory::dispose(model);
    return ret;
}

} // namespace Operations
