// The settings the create operation applies once the logical drive exists:
// the array's SSD I/O bypass, the new drive's caching and its volatile keys.

#include "cli/operations/CCreateOp.h"

#include "cli/console/CError.h"
#include "cli/console/CFormatter.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/operations/OperationNames.h"
#include "cli/helpers/StorageUTILS.h"
#include "cli/language/CLIHelpers.h"
#include "common/Personality.h"
#include "core/CapabilityFinder.h"

namespace N = FacadeNames;
namespace Caps = Interface::ZELTMod::Capability;

bool CCreateOp::bypassStep(DevicePtr array, DevicePtr controller) {
    controller->Reenumerate(Core::Device::ReenumeratePredicate());
    const bool own = VEKPERSONALITY::GetPersonality(array) == 1;
    const std::string keyword = CLI_HELPERS::ssdBypassKeyword(own);
    const std::string feature = CLI_HELPERS::ssdBypassFeature(own);
    const std::string mode = array->getValueFor(N::ATTR_NAME_ACCELERATION_MODE);
    if (!array->hasOperation(N::OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION)) {
        if (m_ssdiobypass == "disable") {
            if (m_parityinitializationmethod == "rapid")
                m_ownPrinter.print_ln(CFormatter().format(
                    "The " + feature +
                        " could not be disabled at this time and it will remain enabled after initialization "
                        "completes. " +
                        defaultStringMapper->LoadStr(controller->hasAttributeAndIsTrue(N::ATTR_NAME_ALL_RAID_RPI_SUPPORTED)
                                                         ? N::STR_MSG_LD_RPI_IN_PROGRESS_OEM
                                                         : N::STR_MSG_LD_RPI_IN_PROGRESS_QRX),
                    "Warning: ", 79));
        } else if (m_ssdiobypass != "default" && mode == N::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT) {
            m_ownPrinter.print_ln("Invalid parameters. " + keyword + " - Ignoring");
        }
        return false;
    }
    if ((mode == N::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH && m_ssdiobypass == "enable") ||
        (mode == N::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT && m_ssdiobypass == "disable"))
        return false;
    if (mode == N::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT && m_ssdiobypass == "enable" && !m_forced &&
        !ask("This will cause the " + feature + " setting to be changed for the entire array. Continue? (y/n)"))
        return false;
    ParameterPairs pairs(1, Common::pair<std::string, std::string>(N::ATTR_NAME_ACCELERATION_MODE, m_ssdiobypass));
    if (!m_facade.processParams(array, N::OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION, pairs, false))
        return false;
    OperationPtr operation = array->getOperation(N::OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION);
    if (m_ssdiobypass == "default" || mode == pairs[0].second)
        return false;
    setArgument(operation, N::ATTR_NAME_ACCELERATION_MODE, pairs[0].second);
    m_facade.opErrMsg(array->perform(operation));
    return true;
}

void CCreateOp::cachingStep(DevicePtr array, DevicePtr controller, DevicePtr logicalDrive, bool bypassChanged) {
    const bool ioPath =
        array->hasAttributeAndIs(N::ATTR_NAME_ACCELERATION_MODE, N::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH);
    const bool apply = (!bypassChanged && !ioPath) ||
                       ((m_arrayaccelerator == "enable" || m_arrayaccelerator == "default") && m_ssdiobypass == "disable");
    if (!apply) {
        if (ioPath && m_arrayaccelerator == "enable")
            m_ownPrinter.print_ln(StorageUTILS::CachingBypassWarning(array));
        return;
    }
    controller->Reenumerate(Core::Device::ReenumeratePredicate());
    if (!controller->hasOperation(N::OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR))
        return;
    StorageUTILS(m_ownPrinter, false).ChangeArrayAccel(logicalDrive, m_arrayaccelerator);
    array->Refresh();
}

void CCreateOp::loginError(DevicePtr controller) {
    error("Turning on/off volatile encryption keys require that the crypto user be logged in. Please login and use "
          "the \"modify\" command to set the volatile encryption keys on your newly created logical drive. For "
          "example \"ld 1 modify volatileencryptionkeys=on\" or \"ld 1 modify volatileencryptionkeys=off\"");
    if (controller->hasAttributeAndIs(N::ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE, N::ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE))
        m_ownPrinter.print_ln(CFormatter().format(
            "Warning: Turning on/off volatile encryption keys is not supported in express local encryption mode.", "",
            79));
}

void CCreateOp::volatileKeyStep(DevicePtr target, DevicePtr controller, DevicePtr logicalDrive) {
    const bool loggedIn =
        controller->hasAttributeAndIs(N::ATTR_NAME_ENCRYPTION_LOGIN_STATUS, N::ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO);
    if (!loggedIn && m_password.empty()) {
        loginError(controller);
        return;
    }
    if (!loggedIn && controller->hasOperation(N::OPERATION_WRITE_SET_ENCRYPTION_LOGIN)) {
        OperationPtr login = controller->getOperation(N::OPERATION_WRITE_SET_ENCRYPTION_LOGIN);
        setArgument(login, N::ATTR_NAME_ENCRYPTION_MYROLE, CMFacade::toConfigMod(N::ATTR_NAME_ENCRYPTION_MYROLE, m_user));
        setArgument(login, N::ATTR_NAME_CURRENT_PASSWORD, m_password);
        if (!controller->perform(login)) {
            loginError(controller);
            return;
        }
        controller->Reenumerate(Core::Device::ReenumeratePredicate());
    }
    if (!logicalDrive->hasOperation(N::OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS)) {
        CError::logOperationError(m_ownPrinter, logicalDrive, N::OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS);
        return;
    }
    OperationPtr options = logicalDrive->getOperation(N::OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS);
    if (m_volatileencryptionkeys == "on") {
        Common::shared_ptr<Core::Capability> root = options->getCapabilityPtr(target);
        Common::shared_ptr<Core::Capability> node;
        if (root) {
            Core::CapabilityFinder finder(root);
            finder.Add(Common::pair<std::string, Core::AttributeValue>(Caps::ATTR_NAME_ATTRIBUTE_NAME,
                                                                       Core::AttributeValue(N::ATTR_NAME_VOLATILE_KEY)));
            node = finder.find();
        }
        Common::shared_ptr<Core::Capability> option;
        if (node)
            option = m_facade.hasCapOption2(node, N::ATTR_NAME_VOLATILE_KEY, N::ATTR_VALUE_VOLATILE_KEY_TRUE);
        if (option && option->beginChild() != option->endChild() &&
            m_facade.hasCapInstanceOption(*option->beginChild(), N::ATTR_NAME_VOLATILE_KEY_ACTION,
                                          N::ATTR_VALUE_VOLATILE_KEY_ACTION_BACKUP))
            setArgument(options, N::ATTR_NAME_VOLATILE_KEY_ACTION, N::ATTR_VALUE_VOLATILE_KEY_ACTION_BACKUP);
    }
    setArgument(options, N::ATTR_NAME_VOLATILE_KEY,
                CMFacade::toConfigMod(N::ATTR_NAME_VOLATILE_KEY, m_volatileencryptionkeys));
    m_facade.opErrMsg(logicalDrive->perform(options));
}
