// The logical-drive setup of the create operation and its option checks.

#include "cli/operations/CCreateOp.h"

#include "cli/console/CError.h"
#include "cli/console/CFormatter.h"
#include "cli/language/CLIHelpers.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/operations/OperationNames.h"
#include "common/Personality.h"
#include "core/CapabilityFinder.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"

namespace N = FacadeNames;
namespace Caps = Interface::ZELTMod::Capability;

namespace {

const char* const kLoginNeeded = "You must be logged in to perform this operation.";
const char* const kOverProvisioningWarning =
    "SSD Over Provisioning Optimization will be performed on the physical drives in this array. This process may "
    "take a long time and cause this application to appear unresponsive.";
const char* const kOverProvisioningInvalid =
    "Invalid parameters. ssdoverprovisioningoptimization\nAvailable options are:\n   on\n   off";

bool isSsdInterface(const std::string& type) {
    return type == N::ATTR_VALUE_INTERFACE_SAS_SSD || type == N::ATTR_VALUE_INTERFACE_SATA_SSD;
}

// By the interface of its data drives.
bool isSsdArray(const CMFacade::DevicePtr& array) { return isSsdInterface(CMFacade::ArrayDriveType(array)); }

bool isOneOf(const std::string& text, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (text == word)
            return true;
    return false;
}

// The first child of the capability root that describes the attribute.
Common::shared_ptr<Core::Capability> capabilityOf(const Common::shared_ptr<Core::Capability>& root,
                                                   const std::string& attribute) {
    if (!root)
        return root;
    Core::CapabilityFinder finder(root);
    finder.Add(Common::pair<std::string, Core::AttributeValue>(Caps::ATTR_NAME_ATTRIBUTE_NAME,
                                                               Core::AttributeValue(attribute)));
    return finder.find();
}

} // namespace

void CCreateOp::plainTextCheck(DevicePtr controller, ParameterPairs& arguments, bool& stop) {
    const std::string& text = m_plaintextvolume;
    const bool mixedTrue = controller->hasAttributeAndIs(N::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED,
                                                         N::ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE);
    const bool mixedFalse = controller->hasAttributeAndIs(N::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED,
                                                          N::ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_FALSE);
    if (text == "?") {
        m_ownPrinter.print_ln(std::string("\nAvailable options are:") + (mixedTrue ? "\n   yes" : "") + "\n   no\n");
        stop = true;
        return;
    }
    if (text.empty())
        return;
    if (text != "yes" && text != "no") {
        error(mixedTrue ? "Invalid parameters. plaintextvolume Available options are:\n   yes\n   no"
                        : "Invalid parameters. plaintextvolume Available options are:\n   no");
        stop = true;
        return;
    }
    if (!controller->hasAttributeAndIsTrue(N::ATTR_NAME_ENCRYPTION_SUPPORTED)) {
        error("Encryption not supported.");
        stop = true;
        return;
    }
    if (!controller->hasAttributeAndIsTrue(N::ATTR_NAME_ENCRYPTION_ENABLED)) {
        if (text == "no") {
            error("Encryption not enabled.");
            stop = true;
        }
        return;
    }
    if (!controller->hasAttribute(N::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED)) {
        error("Creating plain text volumes is not enabled on this controller.");
        stop = true;
        return;
    }
    if (mixedFalse) {
        if (text == "yes") {
            std::string message = "Creating plain text volumes is not allowed on this controller.";
            if (controller->hasAttributeAndIsTrue(N::ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE))
                message += " " + defaultStringMapper->LoadStr(
                                     N::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE);
            error(message);
            stop = true;
        }
        return;
    }
    const bool timedOut =
        controller->hasAttributeAndIs(N::ATTR_NAME_ENCRYPTION_LOGIN_STATUS, N::ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT);
    if ((!controller->hasAttribute(N::ATTR_NAME_ENCRYPTION_LOGIN_STATUS) && (m_user.empty() || m_password.empty())) ||
        (mixedTrue && text == "yes" && timedOut && m_password.empty())) {
        error(kLoginNeeded);
        stop = true;
        return;
    }
    arguments.push_back(Common::pair<std::string, std::string>(N::ATTR_NAME_ENCRYPTION_CREATE_PLAINTEXT_VOLUME, text));
}

void CCreateOp::bypassCheck(DevicePtr array, bool& stop) {
    if (isOneOf(m_ssdiobypass, {"enable", "disable", "default", "current"}))
        return;
    stop = true;
    const std::string keyword = CLI_HELPERS::ssdBypassKeyword(VEKPERSONALITY::GetPersonality(array) == 1);
    if (isSsdArray(array))
        m_ownPrinter.print_ln((m_ssdiobypass == "?" ? "" : "Invalid parameters. " + keyword + "\n") +
                              "Available options are:\n   disable\n   enable (default value)");
    else
        m_ownPrinter.print_ln("Invalid parameters. " + keyword + "\nThere are no options currently available.");
}

void CCreateOp::cachingCheck(bool& stop) {
    if (!isOneOf(m_arrayaccelerator, {"enable", "disable", "default"})) {
        m_ownPrinter.print_ln("\nAvailable options are:\n   enable (default value)\n   disable\n");
        stop = true;
    }
    if (m_ssdiobypass == "disable" && m_arrayaccelerator == "default")
        m_arrayaccelerator = "disable";
}

void CCreateOp::overProvisioningCheck(DevicePtr array, DevicePtr controller, bool& stop) {
    const std::string& text = m_ssdoverprovisioningoptimization;
    // By the array's own interface.
    const bool ssd = isSsdInterface(array->getValueFor(N::ATTR_NAME_INTERFACE));
    const bool capable = ssd && controller->hasAttributeAndIsTrue(N::ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_SUPPORTED);
    const bool offersCreate = array->hasOperation(N::OPERATION_WRITE_CREATE_LOGICAL_DRIVE);
    const std::string warning = "\n" + CFormatter().format(kOverProvisioningWarning, "Warning: ", 79);
    if (text.empty() || !offersCreate) {
        if (capable && offersCreate && array->beginChild() == array->endChild())
            m_ownPrinter.print_ln(warning);
        return;
    }
    const std::string value = CMFacade::toConfigMod(N::ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED, text);
    OperationPtr create = array->getOperation(N::OPERATION_WRITE_CREATE_LOGICAL_DRIVE);
    const bool offered = m_facade.hasCapOption(array, create, N::ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED, value);
    if (!capable) {
        error(offered || ssd ? "Overprovisioning optimization is not supported on this controller."
                             : "Overprovisioning optimization is only supported on solid state drives.");
        stop = true;
        return;
    }
    if (text != "on" && text != "off") {
        error(kOverProvisioningInvalid);
        stop = true;
        return;
    }
    if (offered) {
        if (text == "on")
            m_ownPrinter.print_ln(warning);
        setArgument(create, N::ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED, value);
    } else if (text == "off") {
        setArgument(create, N::ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED, value);
    } else if (!m_forced &&
               !ask("Overprovisioning optimization is only valid when the first logical drive is created on this "
                    "array. Would you like to continue with the logical drive creation? (y/n)")) {
        stop = true;
    }
}

void CCreateOp::cacheSizeQuestion(DevicePtr array, DevicePtr controller, bool& stop) {
    if (!controller->hasAttributeAndIsTrue(N::ATTR_NAME_SSD_CACHING_SUPPORTED) ||
        !controller->hasAttribute(N::ATTR_NAME_SSD_CACHING_MAX_CACHEABLE_DATA_VOLUME_SIZE_KB) ||
        !array->hasOperation(N::OPERATION_WRITE_CREATE_LOGICAL_DRIVE))
        return;
    const unsigned long long max = Conversion::toNumber<unsigned long long>(
        controller->getValueFor(N::ATTR_NAME_SSD_CACHING_MAX_CACHEABLE_DATA_VOLUME_SIZE_KB));
    OperationPtr create = array->getOperation(N::OPERATION_WRITE_CREATE_LOGICAL_DRIVE);
    const unsigned long long requested = Conversion::toNumber<unsigned long long>(
        m_facade.capLunSize(create->getCapabilityPtr(array), m_raid, m_numberparitygroups, m_stripsize, m_sectors,
                            m_size, N::OPERATION_WRITE_CREATE_LOGICAL_DRIVE));
    if (max == 0 || max >= requested)
        return;
    const std::string feature = VEKPERSONALITY::GetPersonality(array) == 1 ? "QRX Cachora" : "Flexora 4.0";
    if (!ask("The requested logical drive size is too large to cache using " + feature +
             ". The maximum data volume size that is cacheable using " + feature + " is " + std::to_string(max >> 30) +
             " TiBytes. Continue? (y/n)"))
        stop = true;
}

void CCreateOp::arrayLettersWarning(DevicePtr array, int number) {
    const unsigned short arrayNumber = Conversion::toNumber<unsigned short>(array->getValueFor(N::ATTR_NAME_ARRAY_NUMBER));
    DevicePtr controller = array->pParent();
    // Signed, so that the count ends below array 0.
    for (int n = static_cast<int>(arrayNumber) - 1; n >= 0; --n) {
        Core::DeviceFinder finder(controller);
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
            N::ATTR_NAME_TYPE, Core::AttributeValue(N::ATTR_VALUE_TYPE_ARRAY)));
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
            N::ATTR_NAME_ARRAY_NUMBER, Core::AttributeValue(std::to_string(n))));
        DevicePtr earlier = finder.find(Core::DeviceFinder::DOWN);
        if (!earlier)
            continue;
        int lowest = -1;
        for (Core::DeviceList::iterator child = earlier->beginChild(); child != earlier->endChild(); ++child)
            if ((*child)->hasAttributeAndIs(N::ATTR_NAME_TYPE, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
                const int drive = Conversion::toNumber<unsigned short>((*child)->getValueFor(N::ATTR_NAME_DRIVE_NUMBER));
                if (lowest < 0 || drive < lowest)
                    lowest = drive;
            }
        if (number < lowest) {
            m_ownPrinter.print("\n");
            m_ownPrinter.print(CFormatter().format(
                "Creation of this logical drive has caused array letters to become renamed.", "Warning: ", 79));
            m_ownPrinter.print("\n\n");
            return;
        }
    }
}

void CCreateOp::reportCreateFailure(const Core::OperationReturn& result, DevicePtr controller) {
    const std::string reason =
        result.getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_OPERATION_FAILURE_REASON);
    if (reason == N::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD &&
        controller->hasAttributeAndIsTrue(N::ATTR_NAME_ENCRYPTION_ENABLED)) {
        if (controller->hasAttributeAndIs(N::ATTR_NAME_ENCRYPTION_LOGIN_STATUS,
                                          N::ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_TIMEOUT)) {
            error(kLoginNeeded);
            return;
        }
        error(CLIStringMapper::getDisplayName(reason));
        m_ownPrinter.print_ln("You have " +
                              controller->getValueFor(m_user == "crypto"
                                                          ? N::ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO
                                                          : N::ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER) +
                              " login attempt(s) remaining");
    } else if (reason == N::ATTR_VALUE_OPERATION_FAILURE_REASON_CACHE_ERROR) {
        error("A cache configuration error occurred after logical drive creation. Check your cache hardware status "
              "for problems.");
    } else {
        m_facade.opErrMsg(result);
    }
}

bool CCreateOp::ldSetup(DevicePtr& array, std::string& number) {
    DevicePtr controller = CMFacade::controller(array);
    ParameterPairs arguments;
    bool stop = false;
    plainTextCheck(controller, arguments, stop);
    bypassCheck(array, stop);
    cachingCheck(stop);
    typedef Common::pair<std::string, std::string> Pair;
    arguments.push_back(Pair(N::ATTR_NAME_RAID, m_raid));
    arguments.push_back(Pair(N::ATTR_NAME_PARITY_INITIALIZATION_METHOD, m_parityinitializationmethod));
    arguments.push_back(Pair(N::ATTR_NAME_PARITY_GROUP_COUNT, m_numberparitygroups));
    arguments.push_back(Pair(N::ATTR_NAME_STRIPE_SIZE_KB, m_stripsize));
    arguments.push_back(Pair(N::ATTR_NAME_SECTORS, m_sectors));
    arguments.push_back(Pair(N::ATTR_NAME_VOLUME_SIZE_KB, m_size));
    bool sizeQuery = false;
    for (const std::string* text : {&m_raid, &m_parityinitializationmethod, &m_numberparitygroups, &m_stripsize,
                                    &m_sectors, &m_size})
        sizeQuery = sizeQuery || *text == "?";
    if (!stop && !m_forced && !sizeQuery)
        cacheSizeQuestion(array, controller, stop);
    if (!stop)
        overProvisioningCheck(array, controller, stop);
    if (!stop && !m_forced && CLI_HELPERS::isSEDSelectedIn(array) &&
        !ask("One or more SEDs have been selected for this array. If a SED becomes locked, the volumes on the array "
             "may become degraded or inaccessible. If this occurs, unlock the SED(s) and warm boot the "
             "server.\nContinue? (y/n)"))
        stop = true;
    OperationPtr create = array->getOperation(N::OPERATION_WRITE_CREATE_LOGICAL_DRIVE);
    if (CError::m_nErrorCode != 0 || stop || !m_facade.processParams(array, N::OPERATION_WRITE_CREATE_LOGICAL_DRIVE,
                                                                     arguments, false)) {
        // Nothing is performed: drop what the checks set on the operation.
        if (create)
            create->ClearArgumentList();
        return false;
    }
    CLI_HELPERS::ParameterList translated;
    for (ParameterPairs::iterator entry = arguments.begin(); entry != arguments.end(); ++entry)
        translated.push_back(*entry);
    if (!CMFacade::checkRPIRAID(controller, m_parityinitializationmethod, translated)) {
        if (CError::m_nErrorCode == 0)
            error("Rapid Parity Initialization is not supported for the specified RAID value");
        if (create)
            create->ClearArgumentList();
        return false;
    }
    if (!create)
        return false;
    for (ParameterPairs::iterator entry = arguments.begin(); entry != arguments.end(); ++entry)
        if (entry->second != "default")
            setArgument(create, entry->first, entry->second);
    if (!m_password.empty()) {
        setArgument(create, N::ATTR_NAME_ENCRYPTION_PASSWORD, m_password);
        if (m_user.empty())
            m_user = "crypto";
    }
    if (!m_user.empty())
        setArgument(create, N::ATTR_NAME_ENCRYPTION_MYROLE, CMFacade::toConfigMod(N::ATTR_NAME_ENCRYPTION_MYROLE, m_user));
    if (!m_logicaldrivelabel.empty()) {
        Common::shared_ptr<Core::Capability> label =
            capabilityOf(create->getCapabilityPtr(array), N::ATTR_NAME_LOGICAL_DRIVE_NAME);
        if (label && m_logicaldrivelabel.size() > Conversion::toNumber<unsigned long long>(
                                                      label->getValueFor(Caps::ATTR_NAME_MAXIMUM_VALUE)))
            m_ownPrinter.print_ln("Warning: The logicaldrivelabel specified has been truncated. Use the \"modify "
                                  "logicaldrivelabel\" command to modify it.");
        setArgument(create, N::ATTR_NAME_LOGICAL_DRIVE_NAME, m_logicaldrivelabel);
    }
    Core::OperationReturn result = array->perform(create);
    if (result.hasAttribute(N::ATTR_NAME_DRIVE_NUMBER)) {
        number = result.getValueFor(N::ATTR_NAME_DRIVE_NUMBER);
        if (Conversion::toNumber<unsigned short>(array->getValueFor(N::ATTR_NAME_ARRAY_NUMBER)) != 0)
            arrayLettersWarning(array, Conversion::toNumber<int>(number));
    }
    if (!result)
        reportCreateFailure(result, controller);
    return CError::m_nErrorCode == 0;
}
