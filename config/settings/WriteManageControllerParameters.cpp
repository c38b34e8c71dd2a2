/*
 * Offers the basic controller settings as a capability tree and writes the chosen ones back. The
 * filter admits the controller, getCapabilityPtr builds the tree from its present attributes, and
 * visit turns the text arguments into codes and flag bits. Most settings go into the parameter
 * block inside the lambda given to Modify; the surface analysis delay and scan count follow in a
 * second step, which is skipped if the first one failed. The tables at the top hold the value
 * codes, and the same support attributes steer both what is offered and what is written.
 */
#include "config/settings/WriteManageControllerParameters.h"

#include <algorithm>

#include "command/DeviceCommandReturn.h"
#include "config/settings/ControllerParameterBlock.h"
#include "config/settings/ControllerParameterNames.h"
#include "config/DeviceKindFilters.h"
#include "config/settings/ParameterCapabilities.h"
#include "config/settings/SurfaceAnalysisDelay.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
using namespace ControllerParameters;
using namespace ParameterCapabilities;

// A rebuild priority's code with and without rapid rebuild; any other text
// takes the last row.
struct RebuildCode {
    // The text to match, or null in the closing row, which matches everything.
    const char* value;
    // Code used when the controller supports rapid rebuild.
    std::uint8_t rapid;
    // Code used when it does not, so that a rapid name still maps to something the table defines.
    std::uint8_t plain;
};
// The search stops at the first match, so the null row has to stay last; a row placed after it
// would never be reached. The rapid high text gives 0x76 with rapid rebuild and 0x40 without it,
// whereas plain high gives 0x76 in both cases.
const RebuildCode kRebuildCodes[] = {
    {AC::ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH, 0x76, 0x40},  {AC::ATTR_VALUE_REBUILD_PRIORITY_HIGH, 0x76, 0x76},
    {AC::ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH, 0x4C, 0x40},
    {AC::ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM, 0x48, 0x40}, {AC::ATTR_VALUE_REBUILD_PRIORITY_MEDIUM, 0x48, 0x40},
    {AC::ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW, 0x40, 0x40},   {AC::ATTR_VALUE_REBUILD_PRIORITY_LOW, 0x00, 0x00},
    {nullptr, 0x76, 0x40},
};

// Expand priority codes; any other text is low.
const std::pair<const char*, std::uint8_t> kExpandCodes[] = {
    {AC::ATTR_VALUE_EXPAND_PRIORITY_HIGH, 0x76}, {AC::ATTR_VALUE_EXPAND_PRIORITY_MEDIUM, 0x40}, {nullptr, 0x00}};

// The switches kept in dwMoreNVRAMFlags, each taken only with its support.
struct SupportedFlag {
    // How the argument's text maps to the bit.
    FlagRule rule;
    // Name of the attribute that must be true on the controller before visit applies the rule.
    const char* support;
};
// These rules leave the byte field null and name the double-word field instead, the reverse of
// kDriveWriteCache.
const SupportedFlag kNvramFlags[] = {
    {{AC::ATTR_NAME_RIGHT_PHYS_ENABLED, AC::ATTR_VALUE_RIGHT_PHYS_ENABLED_TRUE, true, 0x20, nullptr, &Layout::dwMoreNVRAMFlags},
     AC::ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED},
    // The reader shows spare search on while the bit is clear.
    {{AC::ATTR_NAME_LOOK_FOR_MISSING_SPARES_AT_BOOT, AC::ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_TRUE, false, 0x200, nullptr,
      &Layout::dwMoreNVRAMFlags},
     AC::ATTR_NAME_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED},
    {{AC::ATTR_NAME_NOTIFY_DRIVER_ON_EVENT, AC::ATTR_VALUE_NOTIFY_DRIVER_ON_EVENT_FALSE, false, 0x4000, nullptr,
      &Layout::dwMoreNVRAMFlags},
     AC::ATTR_NAME_NOTIFY_DRIVER_ON_EVENT_SUPPORTED},
};

// Kept out of the table above because visit has to check for per-class policies before it applies
// this rule, and a conflict there ends the whole block update.
const FlagRule kDriveWriteCache = {AC::ATTR_NAME_DRIVE_WRITE_CACHE, AC::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED, true, 0x01,
                                   &Layout::bDriveConfigurationFlags, nullptr};

// Returns the code of the first row that matches. A null row matches any text and so must close
// its table: with kExpandCodes, the medium text gives 0x40 and an unknown one 0x00. The final
// return is reached only for a table without such a row.
template <std::size_t N>
std::uint8_t codeOf(const std::pair<const char*, std::uint8_t> (&table)[N], const std::string& text) {
    for (const auto& row : table)
        if (row.first == nullptr || text == row.first)
            return row.second;
    return 0;
}

// Finds the row by text first and only then picks the column, so every priority name is accepted
// on every controller. The medium text, for instance, gives 0x48 with rapid rebuild and 0x40
// without.
std::uint8_t rebuildCode(const std::string& text, bool rapid) {
    for (const RebuildCode& row : kRebuildCodes)
        if (row.value == nullptr || text == row.value)
            return rapid ? row.rapid : row.plain;
    return 0;
}

// Selects the column in rebuildCode and the set of priority names shown by getCapabilityPtr, so
// the two stay in step.
bool rapidRebuild(const Core::AttributeSource& c) {
    return c.hasAttributeAndIs(AC::ATTR_NAME_RAPID_REBUILD_SUPPORTED, AC::ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE);
}

// Besides offering the phys switch, this lets a controller through the filter without the
// configured check.
bool rightPhysSupported(const Core::AttributeSource& c) {
    return c.hasAttributeAndIs(AC::ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED, AC::ATTR_VALUE_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED_TRUE);
}

std::string decimal(unsigned int n) { return std::to_string(n); }

// Requires good controller status and activation in each case, and a configured controller only
// where the phys switch is not supported.
class WriteManageControllerParametersFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        FilterControllerStatus status;
        FilterOFAStatus activation(1);
        Core::FilterReturn verdict = chainFilters({&status, &activation}, device);
        // The verdict is tested before the device is dereferenced, and a failed one is returned
        // with its own reason.
        if (!verdict || rightPhysSupported(*device))
            return verdict;
        return FilterConfiguredController().apply(device);
    }
};

} // namespace

WriteManageControllerParameters::WriteManageControllerParameters() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteManageControllerParameters::~WriteManageControllerParameters() {}

std::string WriteManageControllerParameters::nameImpl() const { return CAC::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS; }

unsigned int WriteManageControllerParameters::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteManageControllerParameters::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteManageControllerParametersFilter());
}

// Builds one child class per setting that applies to this device. A null device yields an empty
// root, not a null pointer, so callers can walk the result without a special case.
Common::shared_ptr<Core::Capability> WriteManageControllerParameters::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    CapabilityPtr root(new Core::Capability());
    if (!device.get())
        return root;
    // The settings in this block are shown only for a configured controller. The switches after it
    // are not tied to that check, which matches the filter letting unconfigured controllers in for
    // the phys switch.
    if (FilterConfiguredController().apply(device)) {
        Core::DeviceFinder finder(device);
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                                                           Core::AttributeValue(AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)));
        Common::shared_ptr<Core::Device> found = finder.find(Core::DeviceFinder::DOWN);
        // The cast gives null both when nothing was found and when the device is of another type;
        // the expand priority is then left out and the rest of the tree is still built.
        const Schema::ArrayController* controller = dynamic_cast<const Schema::ArrayController*>(found.get());
        if (controller != nullptr &&
            (controller->getTransformationMemorySize() != 0 || controller->getPowerlessTransformSupport()))
            root->Subscribe(namedClass(AC::ATTR_NAME_EXPAND_PRIORITY,
                                       {{AC::ATTR_VALUE_EXPAND_PRIORITY_HIGH, false},
                                        {AC::ATTR_VALUE_EXPAND_PRIORITY_MEDIUM, true},
                                        {AC::ATTR_VALUE_EXPAND_PRIORITY_LOW, false}},
                                       device->getValueFor(AC::ATTR_NAME_EXPAND_PRIORITY)));
        const std::string rebuild = device->getValueFor(AC::ATTR_NAME_REBUILD_PRIORITY);
        // Only one family of names is offered: the rapid ones where the controller supports them,
        // the plain ones elsewhere. Both subscribe under the same attribute name.
        if (rapidRebuild(*device))
            root->Subscribe(namedClass(AC::ATTR_NAME_REBUILD_PRIORITY,
                                       {{AC::ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH, true},
                                        {AC::ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH, false},
                                        {AC::ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM, false},
                                        {AC::ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW, false}},
                                       rebuild));
        else
            root->Subscribe(namedClass(AC::ATTR_NAME_REBUILD_PRIORITY,
                                       {{AC::ATTR_VALUE_REBUILD_PRIORITY_HIGH, false},
                                        {AC::ATTR_VALUE_REBUILD_PRIORITY_MEDIUM, true},
                                        {AC::ATTR_VALUE_REBUILD_PRIORITY_LOW, false}},
                                       rebuild));
        root->Subscribe(numberClass(AC::ATTR_NAME_POST_PROMPT_TIMEOUT, CAP::ATTR_VALUE_INSTANCE_TYPE_TIME,
                                    decimal(ReadArrayControllerInfo::POST_PROMPT_TIMEOUT_MIN),
                                    decimal(ReadArrayControllerInfo::POST_PROMPT_TIMEOUT_MAX),
                                    device->getValueFor(AC::ATTR_NAME_POST_PROMPT_TIMEOUT),
                                    decimal(ReadArrayControllerInfo::POST_PROMPT_TIMEOUT_DEFAULT), false));
        if (device->hasAttribute(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY)) {
            // The default delay depends on this flag: 15 seconds when a firmware update is needed,
            // otherwise 3. The extended class below gives the same delays in tenths of a second,
            // 150 and 30, so the two pairs must be changed together.
            const bool update = device->hasAttributeAndIs(AC::ATTR_NAME_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE,
                                                          AC::ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE);
            root->Subscribe(numberClass(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY, CAP::ATTR_VALUE_INSTANCE_TYPE_TIME, "0",
                                        decimal(kSurfaceDelayMaxSeconds), device->getValueFor(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY),
                                        update ? "15" : "3", true));
            root->Subscribe(numberClass(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, CAP::ATTR_VALUE_INSTANCE_TYPE_TIME, "0",
                                        decimal(kSurfaceDelayMaxTenths),
                                        device->getValueFor(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED), update ? "150" : "30",
                                        true));
        }
        // The controller's own maximum bounds the range, so both the present count and the maximum
        // have to be known before the class can be offered.
        if (device->hasAttributeAndIs(AC::ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED, AC::ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_TRUE) &&
            device->hasAttribute(AC::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT) &&
            device->hasAttribute(AC::ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT))
            root->Subscribe(numberClass(AC::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT, CAP::ATTR_VALUE_INSTANCE_TYPE_NUMERIC, "1",
                                        device->getValueFor(AC::ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT),
                                        device->getValueFor(AC::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT), "1", false));
        // Left out where per-class policies are supported, since visit refuses the argument on
        // such a controller.
        if (device->hasAttribute(AC::ATTR_NAME_DRIVE_WRITE_CACHE) &&
            !device->hasAttributeAndIsTrue(AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT))
            root->Subscribe(switchClass(AC::ATTR_NAME_DRIVE_WRITE_CACHE, {AC::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED, false},
                                        {AC::ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED, true},
                                        device->getValueFor(AC::ATTR_NAME_DRIVE_WRITE_CACHE)));
    }
    // Each row pairs a support check with the two values of its switch, and the loop below skips
    // rows whose check failed.
    const struct {
        bool offered;
        const char* name;
        Named first, second;
    } switches[] = {
        {rightPhysSupported(*device), AC::ATTR_NAME_RIGHT_PHYS_ENABLED, {AC::ATTR_VALUE_RIGHT_PHYS_ENABLED_TRUE, false},
         {AC::ATTR_VALUE_RIGHT_PHYS_ENABLED_FALSE, true}},
        {device->hasAttributeAndIsTrue(AC::ATTR_NAME_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED),
         AC::ATTR_NAME_LOOK_FOR_MISSING_SPARES_AT_BOOT, {AC::ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_TRUE, true},
         {AC::ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_FALSE, false}},
        {device->hasAttributeAndIsTrue(AC::ATTR_NAME_NOTIFY_DRIVER_ON_EVENT_SUPPORTED), AC::ATTR_NAME_NOTIFY_DRIVER_ON_EVENT,
         {AC::ATTR_VALUE_NOTIFY_DRIVER_ON_EVENT_TRUE, false}, {AC::ATTR_VALUE_NOTIFY_DRIVER_ON_EVENT_FALSE, true}},
    };
    for (const auto& s : switches)
        if (s.offered)
            root->Subscribe(switchClass(s.name, s.first, s.second, device->getValueFor(s.name)));
    return root;
}

// Works in two steps that share one return value: the block settings first, then the surface
// analysis command.
Core::OperationReturn WriteManageControllerParameters::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    // Worked out once here and captured by the lambda, where it picks the rebuild code column.
    const bool rapid = rapidRebuild(controller);
    Modify(controller, [&](Block& block, Core::OperationReturn& result) {
        bool changed = false;
        if (hasArgument(AC::ATTR_NAME_POST_PROMPT_TIMEOUT)) {
            block.set(Layout::bPOSTPromptTimeout, Common::toByte(getArgValue(AC::ATTR_NAME_POST_PROMPT_TIMEOUT)));
            changed = true;
        }
        if (hasArgument(AC::ATTR_NAME_EXPAND_PRIORITY)) {
            block.set(Layout::bExpandPriority, codeOf(kExpandCodes, getArgValue(AC::ATTR_NAME_EXPAND_PRIORITY)));
            changed = true;
        }
        if (hasArgument(AC::ATTR_NAME_REBUILD_PRIORITY)) {
            // The text high stores 0x76 whatever the controller supports; the text low stores
            // 0x00.
            block.set(Layout::bRebuildPriority, rebuildCode(getArgValue(AC::ATTR_NAME_REBUILD_PRIORITY), rapid));
            changed = true;
        }
        if (hasArgument(kDriveWriteCache.argument)) {
            // Per-class policies rule the drive write cache; nothing is set.
            if (controller.hasAttributeAndIsTrue(AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT)) {
                // False reports no change to Modify, even though a time-out or priority may
                // already have been set in the block above.
                DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, AC::ATTR_NAME_DRIVE_WRITE_CACHE, result);
                return false;
            }
            applyFlag(block, kDriveWriteCache, getArgValue(kDriveWriteCache.argument));
            changed = true;
        }
        for (const SupportedFlag& f : kNvramFlags) {
            // An argument for a switch the controller does not support is passed over without an
            // error, and it does not count as a change.
            if (!hasArgument(f.rule.argument) || !controller.hasAttributeAndIsTrue(f.support))
                continue;
            applyFlag(block, f.rule, getArgValue(f.rule.argument));
            changed = true;
        }
        // Stays false when the request holds only surface analysis arguments, which are dealt with
        // after this call.
        return changed;
    }, ret);

    // The delay and the scan count go out in one call, so a request for either one has to supply
    // both.
    const bool count = hasArgument(AC::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT);
    if (!ret || !(count || hasArgument(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED) ||
                  hasArgument(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY)))
        return ret;
    // Numbers are cut to their member's width, then to the delay's limit.
    std::uint16_t delay = 30;
    // The first source present wins: requested tenths, requested seconds, the controller's present
    // tenths, its present seconds, and last the 30 set above, which is 3 seconds. The present
    // value matters when only the scan count was asked for, as the delay would otherwise be
    // changed along with it. The result is in tenths throughout, so a request for 7 seconds
    // becomes 70 if the limit allows it.
    if (hasArgument(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED))
        delay = std::min(Common::toWord(getArgValue(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED)), kSurfaceDelayMaxTenths);
    else if (hasArgument(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY))
        delay = static_cast<std::uint16_t>(
            std::min(Common::toWord(getArgValue(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY)), kSurfaceDelayMaxSeconds) * 10);
    else if (controller.hasAttribute(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED))
        delay = Common::toWord(controller.getValueFor(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED));
    else if (controller.hasAttribute(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY))
        delay = static_cast<std::uint16_t>(Common::toWord(controller.getValueFor(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY)) * 10);
    // Remains 0 unless a count was requested and the controller both supports parallel scans and
    // states its maximum.
    std::uint8_t scans = 0;
    if (count && controller.hasAttributeAndIs(AC::ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED, AC::ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_TRUE) &&
        controller.hasAttribute(AC::ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT)) {
        const std::uint8_t maximum = Common::toByte(controller.getValueFor(AC::ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT));
        // Held between 1 and the maximum: with a maximum of 16, a request for 20 gives 16 and a
        // request for 0 gives 1. A maximum of 0 also ends as 1.
        scans = std::min(Common::toByte(getArgValue(AC::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT)), maximum);
        if (scans == 0)
            scans = 1;
    }
    SetSurfaceAnalysisDelay(controller, delay, scans, ret);
    return ret;
}

} // namespace Operations
