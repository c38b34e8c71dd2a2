// The controller's spare activation mode: its listing, the spare command's
// mode step and the modify keyword "spareactivationmode".

#include <string>

#include "cli/helpers/ArgumentsCleared.h"
#include "cli/commands/ArrayCommandHelpers.h"
#include "cli/console/CError.h"
#include "cli/language/CLIHelpers.h"
#include "cli/commands/SpareRun.h"
#include "core/DeviceFinder.h"

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

const char kSetSpareMode[] = "OPERATION_WRITE_SET_SPARE_MODE";
const char kSpareMode[] = "ATTR_NAME_SPARE_MODE";

// The question a mode keyword asks before it is set; null for none.
const char* modeQuestion(const std::string& keyword, bool defaultDisables) {
    // Null is an answer the callers act on: it means the word sets no mode that has to be
    // confirmed, which covers "?", a misspelt word and, for one caller, "default".
    if (keyword == "predictive")
        return SpareTexts::kEnablingQuestion;
    // The two callers treat "default" differently. The spare command passes false, so "default"
    // yields null and ends in the option listing; the modify command passes true, so "default" is
    // confirmed with the same question as "failure".
    if (keyword == "failure" || (defaultDisables && keyword == "default"))
        return SpareTexts::kDisablingQuestion;
    return nullptr;
}

} // namespace

void StorageCLI::PrintSpareActivationModeCapability(DevicePtr controller) {
    if (!controller->hasOperation(kSetSpareMode)) {
        CError::logOperationError(m_printer, controller, kSetSpareMode);
        return;
    }
    m_printer.print_ln(m_facade.capOptionsEx(controller, controller->getOperation(kSetSpareMode), kSpareMode), 0);
}

// Needs at least one target. It reports back through run.stop alone: a missing controller, an
// unknown word or a declined question sets it.
void StorageCLI::spareActivationModeStep(SpareRun& run) {
    const DevicePtr controller = CMFacade::controller(m_storUtils->m_targetList[0].first);
    if (!controller.get()) {
        run.stop = true;
        return;
    }
    const char* question = modeQuestion(run.mode, false);
    // A null question doubles as the test for an unknown word, so "?", "default" and typing errors
    // all print the options and end the run here.
    if (question == nullptr) {
        PrintSpareActivationModeCapability(controller);
        run.stop = true;
        return;
    }
    if (!run.forced && !ArrayCommand::confirmed(question)) {
        run.stop = true;
        return;
    }
    // A stop already set on entry ends the step here, before the controller is written to.
    if (run.stop)
        return;
    if (!controller->hasOperation(kSetSpareMode)) {
        CError::logOperationError(m_printer, controller, kSetSpareMode);
    } else {
        Common::shared_ptr<Core::DeviceOperation> op = controller->getOperation(kSetSpareMode);
        ArgumentsCleared cleared(op);
        ArrayCommand::setArgument(*op, kSpareMode, CMFacade::toConfigMod(kSpareMode, run.mode));
        const Core::OperationReturn result = controller->perform(op);
        // A failed write is reported but leaves run.stop as it was, so the caller cannot read this
        // failure from it.
        if (!result)
            m_facade.opErrMsg(result);
    }
    // Reached after a successful write, after a failed one and when the operation is not offered;
    // the early returns above skip it.
    controller->Reenumerate(Core::Device::ReenumeratePredicate());
}

// Reads the front parameter and the first target without testing for empty lists, so both must
// hold an entry. Only the first target is searched for logical drives before SetupAndProcess takes
// over.
void StorageCLI::ModifySpareActivationMode(bool forced) {
    const DevicePtr first = m_storUtils->m_targetList[0].first;
    const std::string value = m_storUtils->m_paramList.front().second;
    if (value == "?") {
        PrintSpareActivationModeCapability(first);
        return;
    }
    Core::DeviceList logicalDrives;
    Core::DeviceFinder finder(first);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue("ATTR_VALUE_TYPE_LOGICAL_DRIVE")));
    finder.find(logicalDrives, Core::DeviceFinder::DOWN);
    if (logicalDrives.empty()) {
        CError::logError(m_printer,
                         first->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD",
                                                  "ATTR_VALUE_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD_TRUE")
                             ? "One or more drives are locked due to a missing controller password."
                             : "The specified device does not have any logical drives.",
                         "", 1);
        return;
    }
    const char* question = modeQuestion(value, true);
    // A word without a question is not refused here; it goes on to SetupAndProcess unasked, as
    // does any word when forced.
    if (question != nullptr && !forced && !ArrayCommand::confirmed(question))
        return;
    m_storUtils->SetupAndProcess("spareactivationmode", kSpareMode, kSetSpareMode, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER",
                                 "The specified target must be a controller.", false);
}
