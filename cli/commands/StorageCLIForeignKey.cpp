// The action words "import" (a foreign master key handed to a controller
// in local key mode) and "rescankeys" (a controller with a remote key
// manager fetches its keys again).

#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"
#include "cli/commands/EncryptionArguments.h"
#include "cli/commands/EncryptionMessages.h"
#include "cli/commands/EncryptionSetupNames.h"
#include "cli/commands/EncryptionState.h"
#include "config/ConfigModNames.h"

namespace N = FacadeNames;
namespace CMA = Interface::ConfigMod::ArrayController;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

const char* const kImport = CMA::OPERATION_WRITE_SET_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT;
const char* const kRescan = CMA::OPERATION_WRITE_SET_ENCRYPTION_RESCAN_KEYS;

} // namespace

bool StorageCLI::ExecuteImportForeignKeyCommand() {
    bool unused = false;
    ExecuteLoginCommand(true, unused);
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    std::string masterKey = CLI_HELPERS::popValue(parameters, "masterkey", "");
    const EncryptionArguments::WipeOnExit wipe{masterKey};
    CLI_HELPERS::popUnsettable(parameters, "forced");
    const bool extraneous = m_storUtils->isExtraneousParams();
    const DevicePtr target = EncryptionState::firstTarget(m_storUtils->m_targetList);
    if (!target)
        return false;
    std::string refusal;
    bool failed = true;
    if (!CMFacade::isTargetType(target, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        refusal = EncryptionMessages::kNotController;
    else if (extraneous)
        ;
    else if (const char* state = EncryptionState::stateRefusal(target))
        refusal = state;
    else if (m_facade.hasNonAsciiChars(masterKey))
        refusal = std::string("Invalid parameters. masterkey ") + " must only contain ASCII characters.";
    else
        failed = false;
    if (!refusal.empty())
        CError::logError(m_printer, refusal, "", 1);
    target->Reenumerate(Core::Device::ReenumeratePredicate());
    if (failed)
        return false;
    if (!target->hasOperation(kImport)) {
        CError::logOperationError(m_printer, target, kImport);
        return false;
    }
    Common::shared_ptr<Core::DeviceOperation> operation = target->getOperation(kImport);
    EncryptionArguments::setArgument(operation, N::ATTR_NAME_KEK_NAME, masterKey);
    m_facade.opErrMsg(target->perform(operation));
    operation->ClearArgumentList();
    target->Reenumerate(Core::Device::ReenumeratePredicate());
    return true;
}

void StorageCLI::ExecuteImportForeignKeyAction() { ExecuteImportForeignKeyCommand(); }

void StorageCLI::ExecuteRescanKeysCommand() {
    const bool extraneous = m_storUtils->isExtraneousParams();
    const DevicePtr target = EncryptionState::firstTarget(m_storUtils->m_targetList);
    if (!target || !CMFacade::isTargetType(target, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        return CError::logError(m_printer, EncryptionMessages::kNotController, "", 1);
    if (extraneous)
        return;
    if (const char* refusal = EncryptionState::stateRefusal(target))
        return CError::logError(m_printer, refusal, "", 1);
    if (!target->hasOperation(kRescan))
        return CError::logOperationError(m_printer, target, kRescan);
    m_facade.opErrMsg(target->perform(target->getOperation(kRescan)));
    target->Reenumerate(Core::Device::ReenumeratePredicate());
}
