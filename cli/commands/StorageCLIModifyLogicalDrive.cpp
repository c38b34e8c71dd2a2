// The modify keywords that reshape logical drives: migration of the RAID
// level, parity groups and strip size, and extension to a larger size.

#include <string>

#include "cli/console/CError.h"
#include "cli/language/CLIHelpers.h"
#include "cli/commands/StorageCLI.h"
#include "common/Personality.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/discovery/DiscoveryNames.h"

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;

const char kMustBeLogicalDrive[] = "The specified target must be a logicaldrive.";
const char kLogicalDriveType[] = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
const char kMigrate[] = "OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE";
const char kExtend[] = "OPERATION_WRITE_EXTEND_LOGICAL_DRIVE";
const char kStateRefusal[] =
    "The logical drive is in a state which prevents this operation from completing. Use the \"show\" command for more "
    "information.";

typedef Common::shared_ptr<Core::Device> DevicePtr;

bool statusOK(const DevicePtr& drive) {
    return drive->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_OK);
}

// The array's logical drives that are not RAID 0.
unsigned int redundantCount(const DevicePtr& array) {
    Core::DeviceFinder finder(array);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                                                Core::AttributeValue(kLogicalDriveType)));
    Core::DeviceList drives;
    finder.find(drives, Core::DeviceFinder::DOWN);
    unsigned int count = 0;
    for (const DevicePtr& d : drives)
        if (d->getValueFor(LD::ATTR_NAME_RAID) != "ATTR_VALUE_RAID_0")
            ++count;
    return count;
}

} // namespace

void StorageCLI::ModifyMigration(bool forced) {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    const std::string raid = CLI_HELPERS::popValue(parameters, "raid", "current");
    const std::string groups = CLI_HELPERS::popValue(parameters, "numberparitygroups", "default");
    std::string strip = CLI_HELPERS::popValue(parameters, "stripesize", "");
    if (strip.empty())
        strip = CLI_HELPERS::popValue(parameters, "stripsize", "default");
    else
        m_printer.print("Warning: stripesize is deprecated. Use stripsize instead.\n");
    bool failed = false;
    m_storUtils->extraneousCheck(failed);
    m_storUtils->targetCheck(failed, kLogicalDriveType, kMustBeLogicalDrive);
    if (failed)
        return;
    const DevicePtr drive = m_storUtils->m_targetList[0].first;
    const DevicePtr controller = CLI_HELPERS::arrayControllerFinder(drive);
    const DevicePtr array = drive->pParent();
    if (array.get() && array->hasAssociation(Interface::StorageMod::Array::ASSOCIATION_SPARE_DRIVE) && controller.get() &&
        controller->hasAttributeAndIs(Interface::StorageMod::ArrayController::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                      Interface::StorageMod::ArrayController::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED) &&
        raid == "0" && drive->getValueFor(LD::ATTR_NAME_RAID) != LD::ATTR_VALUE_RAID_0 && redundantCount(array) == 1 && !forced) {
        std::string answer;
        if (!CLI_HELPERS::userResponse("Please note any spare(s) assigned to this array will become unassigned drive(s) after "
                                       "the logical drive migration has completed. Continue? (y/n)",
                                       false, true, answer))
            return;
    }
    // The status is refused with a message also after the spare question.
    if (!statusOK(drive)) {
        CError::logError(m_printer, kStateRefusal, "", 1);
        return;
    }
    const std::string raidValue = CMFacade::toConfigMod(LD::ATTR_NAME_RAID, raid == "current" ? drive->getValueFor(LD::ATTR_NAME_RAID) : raid);
    const std::string stripValue =
        CMFacade::toConfigMod(LD::ATTR_NAME_STRIPE_SIZE_KB, strip == "default" ? drive->getValueFor(LD::ATTR_NAME_STRIPE_SIZE_KB) : strip);
    const DevicePtr named = CMFacade::controller(drive);
    if (drive->hasOperation(kMigrate)) {
        const CMFacade::CapabilityPtr tree = drive->getOperation(kMigrate)->getCapabilityPtr(drive);
        const CMFacade::CapabilityPtr raidClass = CMFacade::findClass(tree, LD::ATTR_NAME_RAID);
        const CMFacade::CapabilityPtr level = CMFacade::findInstance(raidClass, LD::ATTR_NAME_RAID, raidValue);
        if (!level.get()) {
            if (raidValue != "?")
                CError::logError(m_printer, CMFacade::capError(named, LD::ATTR_NAME_RAID, CError::typed(raid)), "", 1);
            m_printer.print_ln(m_facade.capOptions(raidClass, LD::ATTR_NAME_RAID, DevicePtr(), "", "", false));
            return;
        }
        const CMFacade::CapabilityPtr stripClass = CMFacade::findClass(raidClass, LD::ATTR_NAME_STRIPE_SIZE_KB);
        if (stripClass.get() && !CMFacade::findInstance(stripClass, LD::ATTR_NAME_STRIPE_SIZE_KB, stripValue).get()) {
            if (stripValue != "?")
                CError::logError(m_printer, CMFacade::capError(named, LD::ATTR_NAME_STRIPE_SIZE_KB, CError::typed(strip)), "", 1);
            m_printer.print_ln(m_facade.capOptions(stripClass, LD::ATTR_NAME_STRIPE_SIZE_KB, DevicePtr(), "", "", false));
            return;
        }
    }
    CMFacade::ParameterPairs arguments;
    arguments.push_back(Common::pair<std::string, std::string>(LD::ATTR_NAME_RAID, raid));
    arguments.push_back(Common::pair<std::string, std::string>(LD::ATTR_NAME_PARITY_GROUP_COUNT, groups));
    arguments.push_back(Common::pair<std::string, std::string>(LD::ATTR_NAME_STRIPE_SIZE_KB, strip));
    m_storUtils->ProcessOp(kMigrate, arguments, false);
}

std::string StorageCLI::cacheableQuestion(int personality, unsigned long long maximumKiB) {
    const char* brand = personality == 1 ? "QRX Cachora" : "Flexora 4.0";
    return std::string("The requested logical drive size is too large to cache using ") + brand +
           ". The maximum data volume size that is cacheable using " + brand + " is " + Conversion::toString(maximumKiB >> 30) +
           " TiBytes. Continue? (y/n)";
}

void StorageCLI::ModifyExtension(bool forced) {
    const std::string size = CLI_HELPERS::popValue(m_storUtils->m_paramList, "size", "");
    bool failed = false;
    m_storUtils->extraneousCheck(failed);
    m_storUtils->targetCheck(failed, kLogicalDriveType, kMustBeLogicalDrive);
    if (failed)
        return;
    const DevicePtr drive = m_storUtils->m_targetList[0].first;
    if (!statusOK(drive)) {
        // Status not OK with the extension offered ends without a message,
        // but not as done.
        if (drive->hasOperation(kExtend))
            CError::setErrorCode(1);
        else
            CError::logOperationError(m_printer, drive, kExtend);
        return;
    }
    if (size != "?" && !forced) {
        namespace AC = Interface::StorageMod::ArrayController;
        const DevicePtr controller = CLI_HELPERS::arrayControllerFinder(drive);
        std::string answer;
        if (controller.get() && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SSD_CACHING_SUPPORTED) &&
            controller->hasAttribute(AC::ATTR_NAME_SSD_CACHING_MAX_CACHEABLE_DATA_VOLUME_SIZE_KB) && drive->hasOperation(kExtend)) {
            const unsigned long long maximum = Common::toQWord(controller->getValueFor(AC::ATTR_NAME_SSD_CACHING_MAX_CACHEABLE_DATA_VOLUME_SIZE_KB));
            const unsigned long long requested = Common::toQWord(
                m_facade.capLunSize(drive->getOperation(kExtend)->getCapabilityPtr(drive), "", "", "", "", size, kExtend));
            if (maximum != 0 && maximum < requested &&
                !CLI_HELPERS::userResponse(cacheableQuestion(VEKPERSONALITY::GetPersonality(drive), maximum), false, true, answer))
                return;
        }
        if (!CLI_HELPERS::userResponse("Extension may not be supported on certain operating systems. Performing extension on "
                                       "these operating systems can cause data to become inaccessible. See VEK documentation "
                                       "for details. Continue? (y/n) ",
                                       false, true, answer))
            return;
    }
    CMFacade::ParameterPairs arguments;
    arguments.push_back(Common::pair<std::string, std::string>(LD::ATTR_NAME_VOLUME_SIZE_KB, size));
    m_storUtils->ProcessOp(kExtend, arguments, false);
}
