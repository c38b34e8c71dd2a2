#include "cli/operations/CCreateOp.h"

#include "cli/operations/CDeleteOp.h"
#include "cli/console/CError.h"
#include "cli/language/CLIHelpers.h"
#include "cli/operations/OperationNames.h"
#include "core/DeviceFinder.h"
#include "core/SecretAttributes.h"
#include "foundation/Conversion.h"
#include "storage/schema/LogicalDrive.h"

namespace N = FacadeNames;

namespace {

// The first device at or below the root that carries every attribute.
CMFacade::DevicePtr findBelow(const CMFacade::DevicePtr& root,
                              std::initializer_list<std::pair<const char*, std::string> > criteria) {
    Core::DeviceFinder finder(root);
    for (const auto& criterion : criteria)
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(criterion.first,
                                                                            Core::AttributeValue(criterion.second)));
    return finder.find(Core::DeviceFinder::DOWN);
}

// Levels whose full stripe the controller's maximum does not limit.
const char* const kMirrorLevels[] = {N::ATTR_VALUE_RAID_0,      N::ATTR_VALUE_RAID_1,       N::ATTR_VALUE_RAID_10,
                                     N::ATTR_VALUE_RAID_1ZUR,   N::ATTR_VALUE_RAID_10ZUR,   N::ATTR_VALUE_RAID_1TRIPLE,
                                     N::ATTR_VALUE_RAID_10TRIPLE};

const char* const kHbaRefusal =
    "This operation is not supported in HBA mode, or while HBA mode is pending. If HBA mode is pending, cancel the "
    "pending HBA mode to perform RAID";

} // namespace

CCreateOp::CCreateOp(const std::string& raid, const std::string& numberparitygroups, const std::string& stripsize,
                     const std::string& sectors, const std::string& size, const std::string& arrayaccelerator,
                     const std::string& drives, const std::string& drivetype,
                     const std::string& parityinitializationmethod, const std::string& ssdiobypass,
                     const std::string& plaintextvolume, const std::string& user, const std::string& password,
                     const std::string& ssdoverprovisioningoptimization, const std::string& volatileencryptionkeys,
                     const std::string& logicaldrivelabel, bool bootArray, const NameMap& driveNames,
                     CLIPrinter& printer)
    : CPerformOp(printer), m_forced(false), m_raid(raid), m_numberparitygroups(numberparitygroups),
      m_stripsize(stripsize), m_sectors(sectors), m_size(size), m_arrayaccelerator(arrayaccelerator),
      m_drives(drives), m_drivetype(drivetype), m_parityinitializationmethod(parityinitializationmethod),
      m_ssdiobypass(ssdiobypass), m_plaintextvolume(plaintextvolume), m_user(user), m_password(password),
      m_ssdoverprovisioningoptimization(ssdoverprovisioningoptimization),
      m_volatileencryptionkeys(volatileencryptionkeys), m_logicaldrivelabel(logicaldrivelabel),
      m_bootArray(bootArray), m_ownPrinter(printer), m_facade(m_ownPrinter) {
    for (NameMap::const_iterator entry = driveNames.begin(); entry != driveNames.end(); ++entry)
        m_driveNames[entry->first] = entry->second;
    // The command log masks the passwords this operation passes on.
    Core::AddSecretAttributeName(N::ATTR_NAME_ENCRYPTION_PASSWORD);
    Core::AddSecretAttributeName(N::ATTR_NAME_CURRENT_PASSWORD);
}

CCreateOp::~CCreateOp() {}

void CCreateOp::setArgument(const OperationPtr& operation, const std::string& name, const std::string& value) {
    operation->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET, Core::DeviceOperation::NamedValue(name, Core::AttributeValue(value))));
}

void CCreateOp::error(const std::string& message) { CError::logError(m_ownPrinter, message, "", 1); }

void CCreateOp::hbaRefusal(DevicePtr controller) {
    const bool encryption =
        controller->hasAttributeAndIs(N::ATTR_NAME_ENCRYPTION_ENABLED, N::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE);
    error(std::string(kHbaRefusal) + (encryption ? " or encryption operations." : " operations."));
}

bool CCreateOp::ask(const std::string& question) {
    std::string answer;
    return CLI_HELPERS::userResponse(question, false, true, answer);
}

std::string CCreateOp::createArrayName() const {
    return m_bootArray ? N::OPERATION_WRITE_CREATE_BOOT_CONNECTOR_ARRAY : N::OPERATION_WRITE_CREATE_ARRAY;
}

bool CCreateOp::queryMode() const {
    for (const std::string* text : {&m_raid, &m_parityinitializationmethod, &m_numberparitygroups, &m_stripsize,
                                    &m_sectors, &m_size, &m_plaintextvolume, &m_ssdiobypass, &m_arrayaccelerator})
        if (*text == "?")
            return true;
    return false;
}

Common::pair<std::string, std::string> CCreateOp::nameValuePair(const std::string& text, const std::string& separator) {
    std::string pieces[2];
    std::string::size_type start = 0;
    for (int i = 0; i < 2 && start <= text.size(); ++i) {
        const std::string::size_type at = text.find(separator, start);
        pieces[i] = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (at == std::string::npos)
            break;
        start = at + separator.size();
    }
    return Common::pair<std::string, std::string>(pieces[0], pieces[1]);
}

bool CCreateOp::getDeviceOp(DevicePtr target, OperationPtr&) {
    DevicePtr controller = CMFacade::controller(target);
    bool badType = false;
    if (!m_drivetype.empty())
        badType = !m_facade.driveTypeCheck(controller, m_drivetype, false);
    m_drivetype = CMFacade::toConfigMod(N::ATTR_NAME_INTERFACE, m_drivetype);
    if (badType)
        return false;

    if (controller->hasAttributeAndIsTrue(N::ATTR_NAME_HBA_MODE_ENABLED) ||
        CMFacade::connector(target)->hasAttributeAndIs(N::ATTR_NAME_PORT_MODE, N::ATTR_VALUE_PORT_MODE_HBA)) {
        hbaRefusal(controller);
        return false;
    }

    DevicePtr array = target;
    if (!arraySetup(array, true))
        return false;
    std::string number;
    const bool created = ldSetup(array, number);
    if (!created) {
        // A new array left without a logical drive goes again.
        if (array != target && !findBelow(array, {{N::ATTR_NAME_TYPE, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE}}))
            m_facade.DeleteArray(array);
        return false;
    }
    bool bypassChanged = false;
    if (m_ssdiobypass != "?")
        bypassChanged = bypassStep(array, controller);
    if (controller->hasAttributeAndIs(N::ATTR_NAME_ADAPTER_TYPE, N::ATTR_VALUE_ADAPTER_TYPE_KORHBA) &&
        controller->hasAttributeAndIs(N::ATTR_NAME_CONTROLLER_MODE, N::ATTR_VALUE_CONTROLLER_MODE_DRAVIN))
        m_arrayaccelerator.clear();
    if (number.empty())
        return false;
    DevicePtr logicalDrive =
        findBelow(array, {{N::ATTR_NAME_TYPE, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE}, {N::ATTR_NAME_DRIVE_NUMBER, number}});
    if (!logicalDrive)
        return false;
    if (!fullStripeChecks(array, controller, logicalDrive))
        return false;
    if (!m_arrayaccelerator.empty())
        cachingStep(array, controller, logicalDrive, bypassChanged);
    if (!m_volatileencryptionkeys.empty())
        volatileKeyStep(target, controller, logicalDrive);
    return false;
}

bool CCreateOp::fullStripeChecks(DevicePtr array, DevicePtr controller, DevicePtr logicalDrive) {
    if (!logicalDrive->hasAttribute(N::ATTR_NAME_STRIPE_SIZE_KB) || !logicalDrive->hasAttribute(N::ATTR_NAME_RAID))
        return true;
    const std::string raid = logicalDrive->getValueFor(N::ATTR_NAME_RAID);
    unsigned short groups = 0;
    if (raid == N::ATTR_VALUE_RAID_50 || raid == N::ATTR_VALUE_RAID_60)
        groups = static_cast<unsigned short>(
            Conversion::toNumber<int>(logicalDrive->getValueFor(N::ATTR_NAME_PARITY_GROUP_COUNT)));
    const unsigned long long strip =
        Conversion::toNumber<unsigned long long>(logicalDrive->getValueFor(N::ATTR_NAME_STRIPE_SIZE_KB));
    const unsigned short drives = static_cast<unsigned short>(CMFacade::ArrayPDCount(logicalDrive->pParent()));
    const unsigned long long fullStripe = Schema::LogicalDrive::CalcFullStripeMultiplier(drives, raid, groups) * strip;
    if (!controller->hasAttribute(N::ATTR_NAME_TRANSFORMATION_CACHE_SIZE_KB))
        return true;
    const unsigned long long cache = Common::toQWord(controller->getValueFor(N::ATTR_NAME_TRANSFORMATION_CACHE_SIZE_KB));
    const unsigned long long transformation =
        Schema::LogicalDrive::CalcTransformationStripeMultiplier(drives, raid, groups) * strip;
    if (cache != 0 && cache < transformation && !m_forced &&
        !ask("The logical drive full stripe size exceeds the transformation capabilities of this controller: Heal "
             "Array will not be available for this logical drive's parent array. Operations such as expansion and "
             "migration may not be available for this logical drive or its parent array. Continue? (y/n)")) {
        deleteNew(array, logicalDrive);
        return false;
    }
    for (const char* level : kMirrorLevels)
        if (raid == level)
            return true;
    if (!controller->hasAttribute(N::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE_KB) ||
        fullStripe <= Common::toQWord(controller->getValueFor(N::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE_KB)))
        return true;
    error("The logical drive full stripe size exceeds the capabilities of this controller. The drive will not be "
          "created.");
    deleteNew(array, logicalDrive);
    return false;
}

void CCreateOp::deleteNew(DevicePtr array, DevicePtr logicalDrive) {
    {
        CDeleteOp remover(m_ownPrinter);
        remover(logicalDrive);
    }
    array->Reenumerate(Core::Device::ReenumeratePredicate());
}
