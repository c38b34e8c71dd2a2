#include "config/DeviceKindFilters.h"

#include "config/SharedTransformationFilters.h"
#include "config/TransformationNames.h"
#include "foundation/Conversion.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/Finders.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

typedef Common::shared_ptr<Core::Device> DevicePtr;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;

// One refusal of a device kind whose type attribute fails a test.
struct KindRule {
    const char* deviceType;
    const char* typeName;
    const char* value;
    bool refuseWhenEqual;
    const char* comment;
};

Core::FilterReturn applyKindRules(const DevicePtr& device, const KindRule* rules, std::size_t count) {
    Core::FilterReturn verdict;
    for (std::size_t i = 0; i < count; ++i) {
        const KindRule& rule = rules[i];
        if (!device->hasAttributeAndIs(TYPE, rule.deviceType))
            continue;
        if (device->hasAttributeAndIs(rule.typeName, rule.value) != rule.refuseWhenEqual)
            continue;
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE;
        verdict.Comment(rule.comment);
        break;
    }
    return verdict;
}

// The walk stops at the first such drive.
bool hasDriveInStatus(const DevicePtr& controller, const char* status) {
    return Schema::findFirstDown(controller, TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_STATUS, status).get() != nullptr;
}

} // namespace

FilterIsDataLogicalDevice::FilterIsDataLogicalDevice(bool requireCacheArray) : m_requireCacheArray(requireCacheArray) {}

Core::FilterReturn FilterIsDataLogicalDevice::applyImpl(DevicePtr device) const {
    const KindRule dataArray = {AR::ATTR_VALUE_TYPE_ARRAY, AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_DATA, false,
                                "This array is not a data array - ATTR_NAME_ARRAY_TYPE != ATTR_VALUE_ARRAY_TYPE_DATA"};
    const KindRule cacheArray = {AR::ATTR_VALUE_TYPE_ARRAY, AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_CACHE, false,
                                 "This array is not a cache array - ATTR_NAME_ARRAY_TYPE != ATTR_VALUE_ARRAY_TYPE_CACHE"};
    const KindRule rules[] = {
        m_requireCacheArray ? cacheArray : dataArray,
        {LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA, false,
         "This logical volume is not a data volume - (ATTR_NAME_LOGICAL_DRIVE_TYPE) != ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"}};
    return applyKindRules(device, rules, sizeof rules / sizeof rules[0]);
}

Core::FilterReturn FilterIsNotBackupLogicalDevice::applyImpl(DevicePtr device) const {
    static const KindRule rules[] = {
        {AR::ATTR_VALUE_TYPE_ARRAY, AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP, true,
         "This array is a backup array - ATTR_NAME_ARRAY_TYPE == ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP"},
        {LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, LD::ATTR_NAME_LOGICAL_DRIVE_TYPE,
         LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP, true,
         "This logical volume is a backup volume - ATTR_NAME_LOGICAL_DRIVE_TYPE == "
         "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP"}};
    return applyKindRules(device, rules, sizeof rules / sizeof rules[0]);
}

Core::FilterReturn FilterIsNotCaching::applyImpl(DevicePtr device) const {
    Core::FilterReturn verdict;
    DevicePtr controller = controllerOrNotApplicable(device, verdict);
    if (!controller.get() || !controller->hasAttribute(AC::ATTR_NAME_CACHE_ARRAY_COUNT))
        return verdict;
    const unsigned short arrays = Conversion::toNumber<unsigned short>(controller->getValueFor(AC::ATTR_NAME_CACHE_ARRAY_COUNT));
    const unsigned short drives =
        Conversion::toNumber<unsigned short>(controller->getValueFor(AC::ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT));
    if (arrays == 0 && drives == 0)
        return verdict;
    verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_CACHE_DRIVE;
    verdict.Comment("The array controller currently has a caching array");
    verdict.Advice("Delete the caching array on this controller");
    return verdict;
}

namespace {

// The controller reader publishes only the support flags; an enablement the
// controller does not publish follows its support flag, so a controller that
// supports split mirroring is not refused for a flag nobody sets.
bool splitMirrorEnabled(const Core::Device& controller, const std::string& enabled, const std::string& enabledTrue,
                        const std::string& supported, const std::string& supportedTrue) {
    if (controller.hasAttribute(enabled))
        return controller.hasAttributeAndIs(enabled, enabledTrue);
    return controller.hasAttributeAndIs(supported, supportedTrue);
}

} // namespace

Core::FilterReturn FilterSplitMirrorSupported::applyImpl(DevicePtr device) const {
    typedef Interface::StorageMod::GlobalCapabilityMaskClass Switches;
    Core::FilterReturn verdict;
    // No controller at all is refused like a failed one: neither can be asked.
    DevicePtr controller = arrayControllerFinder(device);
    if (controller.get() && controller->hasAttributeAndIs(AC::ATTR_NAME_SPLIT_MIRROR_SUPPORTED, AC::ATTR_VALUE_SPLIT_MIRROR_SUPPORTED_TRUE)) {
        if (!splitMirrorEnabled(*controller, AC::ATTR_NAME_SPLIT_MIRROR_ENABLED, AC::ATTR_VALUE_SPLIT_MIRROR_ENABLED_TRUE,
                                AC::ATTR_NAME_SPLIT_MIRROR_SUPPORTED, AC::ATTR_VALUE_SPLIT_MIRROR_SUPPORTED_TRUE))
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPLIT_MIRROR_NOT_SUPPORTED;
        else if (!Switches::m_EnableOfflineSupport &&
                 !splitMirrorEnabled(*controller, AC::ATTR_NAME_ONLINE_SPLIT_MIRROR_ENABLED,
                                     AC::ATTR_VALUE_ONLINE_SPLIT_MIRROR_ENABLED_TRUE, AC::ATTR_NAME_ONLINE_SPLIT_MIRROR_SUPPORTED,
                                     AC::ATTR_VALUE_ONLINE_SPLIT_MIRROR_SUPPORTED_TRUE))
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED;
    } else if (dynamic_cast<const Schema::ArrayController*>(controller.get()) == nullptr) {
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_INTERNAL_ERROR;
    } else {
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPLIT_MIRROR_NOT_SUPPORTED;
    }
    if (Switches::m_EnableVEKScriptingSplitJoin)
        verdict = true;
    return verdict;
}

Core::FilterReturn FilterConfiguredController::applyImpl(DevicePtr device) const {
    Core::FilterReturn verdict;
    verdict = Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED;
    DevicePtr controller = controllerOrNotApplicable(device, verdict);
    if (!controller.get())
        return verdict;
    if (controller->hasAttribute(AC::ATTR_NAME_LOGICAL_DRIVE_COUNT) &&
        Conversion::toNumber<int>(controller->getValueFor(AC::ATTR_NAME_LOGICAL_DRIVE_COUNT)) != 0 &&
        (hasDriveInStatus(controller, PD::ATTR_VALUE_STATUS_OK) ||
         hasDriveInStatus(controller, PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE))) {
        verdict = true;
        return verdict;
    }
    verdict.Comment("There are no logical drives on this controller");
    return verdict;
}
