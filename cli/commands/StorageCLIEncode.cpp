// The action word "encode": plaintext logical drives of the targets, or
// every logical drive an array target can encode, made encrypted, keeping
// or destroying their data.

#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/commands/EncryptionArguments.h"
#include "cli/commands/EncryptionMessages.h"
#include "cli/commands/EncryptionState.h"
#include "config/ConfigModNames.h"
#include "config/encryption/EncryptionNames.h"
#include "config/encryption/EncryptionVolumeNames.h"
#include "core/Capability.h"
#include "core/CapabilityFinder.h"

namespace N = FacadeNames;
namespace CMA = Interface::ConfigMod::ArrayController;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

using EncryptionArguments::setArgument;
using EncryptionMessages::kNotEnabled;
using EncryptionMessages::kNotSupported;
using EncryptionState::loggedIn;
using EncryptionState::oneButtonMode;

const char* const kEncode = CMA::OPERATION_WRITE_SET_ENCRYPTION_ENCODE;
const char* const kPreserve = CMA::ATTR_NAME_ENCRYPTION_ENCODE_PRESERVE_DATA;
const char* const kDataLost = "All data on this logical drive will be lost. Continue? (y/n)";

// What any target's encode operation offers for keeping the data.
struct Offers {
    bool preserve = false;
    bool destroy = false;
    bool both() const { return preserve && destroy; }
};

void scanOffers(const DevicePtr& device, Offers& offers) {
    if (!device->hasOperation(kEncode))
        return;
    const CapabilityPtr tree = device->getOperation(kEncode)->getCapabilityPtr(device);
    if (!tree)
        return;
    const CapabilityPtr node = Core::CapabilityFinder(tree).find();
    if (!node)
        return;
    for (auto child = node->beginChild(); child != node->endChild() && !offers.both(); ++child) {
        if (!(*child)->hasAttribute(kPreserve))
            continue;
        const std::string value = (*child)->getValueFor(kPreserve);
        offers.preserve = offers.preserve || value == CMA::ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_TRUE;
        offers.destroy = offers.destroy || value == CMA::ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_FALSE;
    }
}

std::string notLoggedIn() {
    return CLIStringMapper::getDisplayName(Interface::ConfigMod::UnavailableOperationReason::
                                               ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_LOGGED_IN);
}

} // namespace

void StorageCLI::ExecuteEncodeCommand() {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    const std::string choice = CLI_HELPERS::popValue(parameters, "preservedata", "yes");
    const bool forced = CLI_HELPERS::popUnsettable(parameters, "forced");
    bool loginReported = false;
    ExecuteLoginCommand(true, loginReported);
    bool stop = false;
    m_storUtils->extraneousCheck(stop);
    StorageUTILS::TargetList& targets = m_storUtils->m_targetList;
    if (stop || targets.empty())
        return;
    const auto fail = [&](const std::string& message) {
        CError::logError(m_printer, message, "", 1);
        stop = true;
    };
    const DevicePtr first = targets[0].first;
    const DevicePtr firstController = CMFacade::controller(first);
    const bool arrays = CMFacade::isTargetType(first, N::ATTR_VALUE_TYPE_ARRAY);
    const bool volumes = arrays || CMFacade::isTargetType(first, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    Offers offers;
    for (auto entry = targets.begin(); volumes && entry != targets.end(); ++entry) {
        if (CError::errorCode() != 0 || offers.both())
            break;
        scanOffers(entry->first, offers);
    }
    if (!EncryptionState::supported(firstController))
        return fail(kNotSupported);
    if (!EncryptionState::enabled(firstController))
        return fail(kNotEnabled);
    if (choice != "yes" && choice != "no") {
        if (choice == "?") {
            m_printer.print_ln(std::string("Available options are:\n") + (offers.preserve ? "   yes (default)\n" : "") +
                               (offers.destroy ? "   no\n" : ""));
            return;
        }
        std::string message = std::string("Invalid parameters. preservedata\nAvailable options are:\n") +
                              (offers.preserve ? "yes (default)\n" : "") + (offers.destroy ? "no\n" : "");
        if (!offers.preserve && !offers.destroy)
            message = "There are no options currently available.";
        return fail(message);
    }
    if (oneButtonMode(firstController))
        return fail(CLIStringMapper::getDisplayName(N::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE));
    if (!loggedIn(firstController)) {
        if (!loginReported)
            fail(notLoggedIn());
        return;
    }
    std::string unused = CLI_HELPERS::NULL_STR;
    if (choice == "no" && !forced && !CLI_HELPERS::userResponse(kDataLost, m_interactive, true, unused))
        return;
    if (!volumes)
        return fail(EncryptionMessages::kNotLogicalDrive);

    for (auto entry = targets.begin(); entry != targets.end() && CError::errorCode() == 0; ++entry) {
        const DevicePtr device = entry->first;
        const DevicePtr controller = CMFacade::controller(device);
        if (!stop && EncryptionState::stateRefusal(controller))
            fail(EncryptionState::stateRefusal(controller));
        if (!loggedIn(controller)) {
            std::string message = notLoggedIn();
            if (oneButtonMode(controller))
                message += ". " + CLIStringMapper::getDisplayName(
                                      N::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE);
            fail(message);
        }
        if (stop) {
            CError::logOperationError(m_printer, device, kEncode);
            continue;
        }
        if (!device->hasOperation(kEncode)) {
            if (device->hasAttributeAndIs(N::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, N::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON))
                CError::logError(m_printer, "Volume is already encrypted.", "", 1);
            else
                CError::logOperationError(m_printer, device, kEncode);
            stop = true;
            continue;
        }
        Common::shared_ptr<Core::DeviceOperation> encode = device->getOperation(kEncode);
        if (arrays) {
            if (const CapabilityPtr ids = EncryptionState::argumentNode(encode->getCapabilityPtr(device), N::ATTR_NAME_UNIQUE_ID))
                for (auto value = ids->beginChild(); value != ids->endChild(); ++value)
                    if ((*value)->hasAttribute(N::ATTR_NAME_UNIQUE_ID))
                        setArgument(encode, N::ATTR_NAME_UNIQUE_ID, (*value)->getValueFor(N::ATTR_NAME_UNIQUE_ID));
        }
        if (choice == "yes" && !offers.preserve)
            fail("Encoding a volume with data preservation is not currently allowed. The cache is currently disabled.");
        else if (choice == "no" && !offers.destroy)
            fail("Encoding a volume without data preservation is not currently allowed.");
        else
            setArgument(encode, kPreserve, CMFacade::toConfigMod(kPreserve, choice));
        if (!stop) {
            const Core::OperationReturn result = device->perform(encode);
            if (!result) {
                if (loggedIn(controller))
                    m_facade.opErrMsg(result);
                else
                    CError::logError(m_printer, notLoggedIn(), "", 1);
            }
        }
        encode->ClearArgumentList();
    }
}
