// "vstats": a controller's virtualization statistics log, printed or
// written to a file, optionally cleared by the controller after the read.

#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"
#include "cli/facade/FacadeNames.h"
#include "diagnostics/DiagnosticModNames.h"
#include "foundation/AtomicFile.h"
#include "foundation/Conversion.h"
#include "storage/operations/controller/ControllerInfoNames.h"

namespace Diag = Interface::DiagnosticMod::ArrayController;

namespace {

void setArgument(Core::DeviceOperation& operation, const char* name, const char* value) {
    operation.SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET, Core::DeviceOperation::NamedValue(name, Core::AttributeValue(value))));
}

} // namespace

void StorageCLI::ExecuteReadVirtualizationStats() {
    const std::string fileName = CLI_HELPERS::popValue(m_storUtils->m_paramList, "file", "");
    const std::string clear = CLI_HELPERS::popValue(m_storUtils->m_paramList, "clearstats", "");
    bool stop = false;
    m_storUtils->extraneousCheck(stop);
    if (stop) {
        CError::logError(m_printer, "Invalid parameters.", "", 1);
        return;
    }
    m_storUtils->targetCheck(stop, FacadeNames::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                             "The specified target must be a controller.");
    if (stop)
        return;
    const Common::shared_ptr<Core::Device> controller = m_storUtils->m_targetList[0].first;
    if (!controller->hasOperation(Diag::OPERATION_READ_DEBUG_LOG) ||
        !controller->hasAttributeAndIsTrue(
            Interface::StorageMod::ArrayController::ATTR_NAME_SMR_VIRTUALIZATION_SUPPORTED)) {
        CError::logError(m_printer, "This operation is not applicable to the selected controller.", "", 1);
        return;
    }
    Common::shared_ptr<Core::DeviceOperation> operation = controller->getOperation(Diag::OPERATION_READ_DEBUG_LOG);
    setArgument(*operation, Diag::ATTR_NAME_LOG_TYPE, Diag::ATTR_VALUE_LOG_TYPE_VIRTUALIZATION_STATS);
    if (clear == "true")
        setArgument(*operation, Diag::ATTR_NAME_CLEAR_LOG, Diag::ATTR_VALUE_CLEAR_LOG_TRUE);
    const Core::OperationReturn result = controller->perform(operation);
    if (!result) {
        CError::logOperationError(m_printer, controller, Diag::OPERATION_READ_DEBUG_LOG);
        return;
    }
    // The size is read as a 16-bit number: a multiple of 65536 counts as empty.
    if (Common::toWord(result.getValueFor(Diag::ATTR_NAME_DEBUG_LOG_SIZE)) == 0)
        return;
    const std::string text = result.getValueFor(Diag::ATTR_NAME_DEBUG_LOG_TEXT);
    if (fileName.empty()) {
        m_printer.print(text);
        return;
    }
    // Written whole or not at all; a write that fails is reported as the
    // file that could not be opened.
    if (!Common::WriteFileAtomically(fileName, text))
        CError::logError(m_printer, "Could not open file " + CError::typed(fileName), "", 1);
}
