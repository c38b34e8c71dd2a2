// "flash": one controller, drive, SEP or backplane written with the
// firmware image of a file, background activity paused around the write.

#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"
#include "cli/commands/FileImage.h"
#include "cli/commands/FlashRun.h"
#include "flash/FlashModNames.h"
#include "foundation/Paths.h"
#include "storage/operations/controller/ControllerInfoNames.h"

namespace {

namespace FAC = Interface::FlashMod::ArrayController;
namespace FSE = Interface::FlashMod::StorageEnclosure;
using FlashCommand::DevicePtr;

// The image and target checks; the kind found, or null after a refusal.
const FlashCommand::Kind* checked(FlashCommand::Run& run, const std::string& fileName, StorageCLI::FileImage& image) {
    if (fileName.empty()) {
        run.refuse("Invalid parameters. file must be specified.");
        return nullptr;
    }
    if (image.size() == 0) {
        run.refuse(VEKCOMMON::FileExists(fileName) ? "Invalid parameters. file cannot be opened."
                                                   : "Invalid parameters.  Regular file does not exist.");
        return nullptr;
    }
    // A container that does not convert goes as read: the device checks it.
    if (image.isUFI())
        image.convertUFItoRAW();
    run.data = image.data();
    run.size = image.size();
    if (run.utils.m_targetList.size() != 1) {
        run.refuse("Only one device can be specified for this operation.");
        return nullptr;
    }
    run.target = run.utils.m_targetList[0].first;
    const FlashCommand::Kind* kind = FlashCommand::KindOf(run.target);
    if (kind == nullptr) {
        run.refuse("Invalid target syntax. Flashing is only supported for controllers, physical drives, SEPs, or "
                   "backplane PICs.");
        return nullptr;
    }
    kind->checks(run);
    return kind;
}

// Pauses or resumes background activity; false when the device lacks it.
bool backgroundActivity(const DevicePtr& device, bool pause) {
    if (!device->hasOperation(FAC::OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE))
        return false;
    Common::shared_ptr<Core::DeviceOperation> operation =
        device->getOperation(FAC::OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE);
    FlashCommand::SetText(*operation, FAC::ATTR_NAME_BACKGROUND_ACTIVITY_STATE,
                          pause ? FAC::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE
                                : FAC::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_ENABLE);
    if (pause)
        FlashCommand::SetText(*operation, Interface::FlashMod::SEP::ATTR_NAME_DISABLE_HOTPLUG_EVENTS,
                              Interface::FlashMod::SEP::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_TRUE);
    device->perform(operation);
    return true;
}

Core::OperationReturn write(const FlashCommand::Run& run, const DevicePtr& device) {
    Common::shared_ptr<Core::DeviceOperation> operation = device->getOperation(run.operation);
    FlashCommand::SetImage(*operation, run);
    return device->perform(operation);
}

} // namespace

void StorageCLI::ExecuteFlashCommand() {
    FlashCommand::Run run(m_printer, *m_storUtils);
    const std::string fileName = CLI_HELPERS::popValue(m_storUtils->m_paramList, "file", "");
    StorageCLI::FileImage image(fileName);
    const FlashCommand::Kind* kind = checked(run, fileName, image);
    run.forced = CLI_HELPERS::popUnsettable(m_storUtils->m_paramList, "forced");
    m_storUtils->extraneousCheck(run.error);
    if (run.error)
        return;
    if (!run.target->hasOperation(run.operation)) {
        CError::logOperationError(m_printer, run.target, run.operation);
        return;
    }

    Common::shared_ptr<Core::DeviceOperation> operation = run.target->getOperation(run.operation);
    FlashCommand::SetImage(*operation, run);
    if (!kind->prepare(run, *operation))
        return;
    const DevicePtr controller = CMFacade::controller(run.target);
    m_printer.print_ln("Flashing in progress...");
    // A backplane's pause goes to the first of its box's backplanes.
    const DevicePtr paused = m_storUtils->m_targetList[0].first;
    const bool pausedController = backgroundActivity(controller, true);
    const bool pausedTarget = paused.get() != controller.get() && backgroundActivity(paused, true);

    Core::OperationReturn result = run.target->perform(operation);
    DevicePtr last = run.target;
    if (result && run.operation == FAC::OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE &&
        !run.target->hasAttributeAndIsTrue(Interface::StorageMod::ArrayController::ATTR_NAME_FLASH_CONTROLLER_ONCE))
        result = write(run, run.target);
    if (run.operation == FSE::OPERATION_WRITE_FLASH_BACKPLANE_PIC)
        for (std::size_t i = 1; result && i < m_storUtils->m_targetList.size(); ++i) {
            last = m_storUtils->m_targetList[i].first;
            result = write(run, last);
        }

    if (pausedTarget)
        backgroundActivity(paused, false);
    if (pausedController)
        backgroundActivity(controller, false);
    if (result)
        m_printer.print_ln("Done.");
    else
        m_facade.opErrMsg(result);
    if (run.requeryAfter)
        FlashCommand::FollowUp(run, last);
}
