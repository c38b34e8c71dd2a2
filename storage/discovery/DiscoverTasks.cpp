/*
 * Gives an array controller one task child for its surface scan. visit passes the controller in
 * three roles: the object that receives the task, the device that answers the sense command and
 * the source of the handle. The task is filled in first and handed over last.
 */
#include "storage/discovery/DiscoverTasks.h"

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Structures.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/Tasks.h"

namespace Operations {

namespace {

namespace TK = Interface::StorageMod::Tasks;
namespace AC = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_SURFACE_STATUS Surface;

// Serves both to construct the task and as its published name, so the two stay alike.
const char kSurfaceScan[] = "SurfaceScan";

} // namespace

DiscoverTasks::DiscoverTasks() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

DiscoverTasks::~DiscoverTasks() {}

std::string DiscoverTasks::nameImpl() const { return AC::OPERATION_DISCOVER_TASKS; }

unsigned int DiscoverTasks::eTypeImpl() const { return TYPE_DISCOVER; }

Common::shared_ptr<Core::Filter> DiscoverTasks::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new Discovery::StandardDiscoveryFilter());
}

Core::OperationReturn DiscoverTasks::visit(Schema::ArrayController& controller) {
    return discover(controller, controller, controller);
}

// A device of another type gets no task, and the result is still success.
Core::OperationReturn DiscoverTasks::discover(Core::Device& device, BMICDevice& access, ConcreteSCSIDevice& scsi) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    if (device.hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        DiscoverSurfaceScan(device, access, scsi);
    return result;
}

void DiscoverTasks::DiscoverSurfaceScan(Core::Device& controller, BMICDevice& access, ConcreteSCSIDevice& scsi) {
    Schema::Tasks* task = new Schema::Tasks(scsi.handle(), kSurfaceScan);
    // Takes ownership at once; task remains a plain alias, valid while held or the controller
    // keeps the object.
    Common::shared_ptr<Core::Device> held(task);
    Discovery::publishText(*task, TK::ATTR_NAME_TASK_NAME, kSurfaceScan);
    Discovery::publishText(*task, TK::ATTR_NAME_TASK_TYPE, TK::ATTR_VALUE_TASK_TYPE_SURFACE_SCAN);
    SenseControllerCommand<SenseSurfaceStatusTrait> sense;
    // Kept apart from discover's result, so a failed sense is not reported to the caller.
    Core::OperationReturn own;
    // A delay of 15 reads as running and 0 as stopped.
    if (DeviceCommandReturn::executeCommand(sense, access, own))
        Discovery::publishText(*task, TK::ATTR_NAME_TASK_STATUS,
                               Payload::typed(sense.payload()).value(Surface::wSurfaceDelay) != 0
                                   ? TK::ATTR_VALUE_TASK_STATUS_RUNNING
                                   : TK::ATTR_VALUE_TASK_STATUS_STOPPED);
    controller.receive(held);
}

} // namespace Operations
