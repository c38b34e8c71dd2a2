// The master key name of the first target's controller ("setmasterkey")
// and the master key information block that the setup commands print after
// a key was set in local key mode.

#include "cli/commands/StorageCLI.h"

#include <cstring>

#include "cli/console/CError.h"
#include "cli/console/CFormatter.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/show/ControllerDetailNames.h"
#include "cli/commands/EncryptionMessages.h"
#include "cli/commands/EncryptionSetupNames.h"
#include "core/Capability.h"
#include "core/CapabilityFinder.h"
#include "system/host/Seam.h"

namespace N = FacadeNames;
namespace CAP = Interface::ZELTMod::Capability;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

using EncryptionMessages::kHbaPending;
using EncryptionMessages::kNotController;
using EncryptionMessages::kNotSupported;

const char* const kHostNameFile = "/proc/sys/kernel/hostname";
const std::size_t kHostNameBytes = 128;
const char* const kReminder =
    "\nIMPORTANT!!! Please record the Master Key. A method does not exist for recovering or displaying the Master "
    "Key once the value is set. Failure to provide the Master Key may result in encrypted data being "
    "inaccessible.\n";

// The host's name as the kernel reports it, at most 127 bytes up to the
// first line feed or zero; "Unknown" when it cannot be read.
std::string hostName() {
    char buffer[kHostNameBytes] = "Unknown";
    std::string contents;
    if (Core::SysMod::Host::host().ReadFile(kHostNameFile, contents)) {
        const std::size_t end = contents.find_first_of(std::string("\n\0", 2));
        contents = contents.substr(0, end);
        if (!contents.empty()) {
            std::memset(buffer, 0, sizeof(buffer));
            contents.copy(buffer, sizeof(buffer) - 1);
        }
    }
    return buffer;
}

} // namespace

void StorageCLI::ShowMasterKeyInfo(DevicePtr device, std::string& masterKey) {
    const DevicePtr controller = CMFacade::controller(device);
    std::string block = "Master Key Info:\n";
    block += CLIStringMapper::getDisplayName(N::ATTR_NAME_HOST_NAME) + ": " + hostName() + "\n";
    block += "Controller Name: " + CMFacade::deviceName(controller, 0) + "\n";
    if (controller->hasAttribute(N::ATTR_NAME_CONTROLLER_SERIAL_NUMBER))
        block += "Controller Serial Number: " + controller->getValueFor(N::ATTR_NAME_CONTROLLER_SERIAL_NUMBER) + "\n";
    block += "Master Key: " + masterKey;
    m_printer.print_ln(block);
}

bool StorageCLI::ExecuteSetLocalKEKCommand() {
    bool unused = false;
    ExecuteLoginCommand(true, unused);
    std::string masterKey = CLI_HELPERS::popValue(m_storUtils->m_paramList, "masterkey", "");
    const bool extraneous = m_storUtils->isExtraneousParams();
    const DevicePtr target = m_storUtils->m_targetList.empty() ? DevicePtr() : m_storUtils->m_targetList[0].first;
    const auto fail = [&](const std::string& message) {
        CError::logError(m_printer, message, "", 1);
        return false;
    };
    if (!target || !CMFacade::isTargetType(target, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        return fail(kNotController);
    if (extraneous)
        return false;
    const DevicePtr controller = CMFacade::controller(target);
    if (!controller->hasAttributeAndIs(N::ATTR_NAME_ENCRYPTION_SUPPORTED, N::ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE))
        return fail(kNotSupported);
    if (!controller->hasAttributeAndIs(N::ATTR_NAME_ENCRYPTION_ENABLED, N::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE))
        return fail("Encryption not enabled.");
    if (CMFacade::IsHBAModeNotCurrentAndHBAModePending(controller))
        return fail(kHbaPending);
    if (masterKey.empty())
        return fail("Invalid parameters. masterkey");
    if (m_facade.hasNonAsciiChars(masterKey))
        return fail(std::string("Invalid parameters. masterkey ") + " must only contain ASCII characters.");
    if (!controller->hasOperation(N::OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME)) {
        CError::logOperationError(m_printer, controller, N::OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME);
        return false;
    }
    Common::shared_ptr<Core::DeviceOperation> keyName = controller->getOperation(N::OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME);
    // Without a bounds node (the operation always offers one) the length is not checked.
    if (Common::shared_ptr<Core::Capability> tree = keyName->getCapabilityPtr(controller)) {
        Core::CapabilityFinder finder(tree);
        finder.Add(Common::pair<std::string, Core::AttributeValue>(CAP::ATTR_NAME_ATTRIBUTE_NAME,
                                                                   Core::AttributeValue(std::string(N::ATTR_NAME_KEK_NAME))));
        if (!checkTextBounds(finder.find(), "masterkey", masterKey))
            return false;
    }
    keyName->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::DeviceOperation::NamedValue(N::ATTR_NAME_KEK_NAME, Core::AttributeValue(masterKey))));
    const bool local = controller->hasAttributeAndIs(DetailNames::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED,
                                                     N::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE);
    const Core::OperationReturn result = controller->perform(keyName);
    const bool success = static_cast<bool>(result);
    if (!success) {
        m_facade.opErrMsg(result);
    } else if (local) {
        m_printer.print(CFormatter().format(kReminder, "", 79));
        ShowMasterKeyInfo(controller, masterKey);
    }
    controller->Reenumerate(Core::Device::ReenumeratePredicate());
    return success;
}

void StorageCLI::ExecuteSetLocalKEKAction() { ExecuteSetLocalKEKCommand(); }
