// Whether a controller holds a configuration it cannot serve, explained.

#include "cli/language/CLIHelpers.h"
#include "cli/facade/CMFacade.h"
#include "cli/language/TargetNames.h"
#include "core/DeviceFinder.h"
#include "reports/presenter/CKDXPresenter.h"

namespace N = FacadeNames;
namespace T = TargetNames;

namespace {

const char* const kDataLoss = " Any configuration command (e.g. logical drive creation, array expansion, etc.) or "
                              "modification to the controller will result in the loss of all existing data on the "
                              "disabled volume(s).";
const char* const kOverwritten =
    " You may reconfigure the controller, but the existing configuration and data will be overwritten and potentially "
    "lost.";

struct StatusSentence {
    const char* status;
    std::string sentence;
};

const StatusSentence kSentences[] = {
    {T::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_CONFIG,
     std::string("has an unsupported configuration.") + kOverwritten},
    {T::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_VOLUMES_REACHED,
     std::string("contains more logical drives than are supported in the current configuration.") + kDataLoss},
    {T::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_PDRIVES_REACHED,
     std::string("has a configuration that requires more physical drives than are currently supported.") +
         kOverwritten},
    {T::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_NOT_BACKWARDS_COMPATIBLE,
     std::string("contains a volume that was created with a different version of controller firmware and is not "
                 "backward-compatible with the current version of firmware.") +
         kOverwritten},
    {T::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_PARITY_RAID,
     std::string("contains one or more logical drives with a RAID level that is not supported in the current "
                 "configuration.") +
         kDataLoss},
    {T::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_EXPANDER_FOUND_ON_ZMR,
     "is connected to a SAS expander which is not supported due to a missing cache module, out of date firmware, or "
     "unsupported configuration. Access to the storage may be disabled. If access to the storage is available, making "
     "any configuration change will lead to potential data loss on those logical drives."},
    {T::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_EXCEEDED_ZMR_MAX_VOLUMES,
     std::string("is operating without a cache module and contains more logical drives than are supported in the "
                 "current configuration.") +
         kDataLoss},
    {T::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_VOLUME_POS_ON_ZMR,
     std::string("is operating without a cache module and has a bad volume position.") + kDataLoss},
    {T::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_ZMR_RAID,
     std::string("is operating without a cache module and contains one or more logical drives with a RAID level that "
                 "is not supported in the current configuration.") +
         kDataLoss},
    {T::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_DRIVE_INDEX_ON_ZMR,
     std::string("is operating without a cache module and has an invalid physical drive connection.") + kDataLoss},
    {T::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_REDUNDANT_PATHS_NOT_SUPPORTED,
     "contains redundant connections to one or more physical drives that are not supported in the current "
     "configuration. Remove the redundant connection(s)."},
    {T::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNFLUSHABLE_CACHE_FROM_LOCKED_SED,
     "cannot be configured because a logical volume with one or more locked SED(s) has been found. Unlock the locked "
     "SED(s) and perform a warm boot."},
};

const std::string kUnknownStatus = std::string("has an unknown disabled configuration status message.") + kDataLoss;

const std::string& sentenceFor(const std::string& status) {
    for (const StatusSentence& row : kSentences)
        if (status == row.status)
            return row.sentence;
    return kUnknownStatus;
}

// The name the diagnostic report gives the device (a controller with its slot).
std::string marketingName(const Common::shared_ptr<Core::Device>& controller) {
    return VEKSDL_PRIVATE::CKDXPresenter::marketingName(controller);
}

} // namespace

namespace CLI_HELPERS {

bool isInvalidConfiguration(CLIPrinter& printer, Common::shared_ptr<Core::Device> controller, bool printStatus) {
    bool invalid = false;
    const char* const status = T::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS;
    if (controller->hasAttribute(status) &&
        !controller->hasAttributeAndIs(status, T::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_OK)) {
        if (printStatus)
            printer.print_ln("\n\nController: " + marketingName(controller) + " " +
                             sentenceFor(controller->getValueFor(status)));
        invalid = true;
    }
    Core::DeviceFinder finder(controller);
    finder.AddAttribute(
        Common::pair<std::string, Core::AttributeValue>(N::ATTR_NAME_TYPE, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE));
    Core::DeviceList drives;
    finder.find(drives, Core::DeviceFinder::DOWN);
    bool listed = false;
    for (const Common::shared_ptr<Core::Device>& drive : drives) {
        if (!drive->hasAttributeAndIs(T::ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER, T::ATTR_VALUE_UNSUPPORTED_CONFIG_MEMBER_TRUE))
            continue;
        if (listed) {
            printer.print(", ");
        } else {
            printer.print_ln("\nController: " + marketingName(controller));
            printer.print_ln("The following physical drive(s) is part of a logical drive that is not supported by the "
                             "current configuration. Any configuration command (e.g. logical drive creation, array "
                             "expansion, etc.) or modification to the controller will result in the loss of all "
                             "existing data on the disabled logical drive(s).");
        }
        std::string location = " ";
        if (CMFacade::isBoxBay(drive, false) && drive->hasAttribute(N::ATTR_NAME_PORT))
            location += drive->getValueFor(N::ATTR_NAME_PORT);
        if (drive->hasAttribute(N::ATTR_NAME_BOX))
            location += ":" + drive->getValueFor(N::ATTR_NAME_BOX);
        if (drive->hasAttribute(N::ATTR_NAME_BAY))
            location += ":" + drive->getValueFor(N::ATTR_NAME_BAY);
        printer.print(location);
        listed = true;
    }
    if (listed)
        printer.print_ln("");
    return invalid || listed;
}

} // namespace CLI_HELPERS
