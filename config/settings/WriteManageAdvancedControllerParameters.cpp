/*
 * Turns the operation's text arguments into fields of the controller's parameter block and, for
 * the MNP delay, into a command of its own. The filter decides whether the operation is available;
 * visit hands the controller to visitBMICDevice, which gives Modify a lambda that edits the block
 * through the tables and small lookup functions below. An argument that is not given leaves its
 * field alone, so one call can change a single setting. The delay command goes out last, and only
 * while the shared return value still shows success.
 */
#include "config/settings/WriteManageAdvancedControllerParameters.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Structures.h"
#include "config/settings/ControllerParameterBlock.h"
#include "config/settings/ControllerParameterNames.h"
#include "config/DeviceKindFilters.h"
#include "config/settings/ParameterCapabilities.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
using namespace ControllerParameters;
using namespace ParameterCapabilities;

// Upper limit for the MNP delay; visitBMICDevice lowers a larger request to this value instead of
// refusing it.
const std::uint16_t kMnpDelayMax = 1440;
// Stored in the depth field for the automatic setting, and also what depthOf yields for text it
// does not know.
const std::uint16_t kAutomaticDepth = 0xFFFF;

// The switches of the block, in the order they are taken.
const FlagRule kFlags[] = {
    {AC::ATTR_NAME_RAID1_WRITE_BUFFERING, AC::ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE, true, 0x40,
     &Layout::bControllerConfigurationFlags, nullptr},
    {AC::ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION,
     AC::ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_TRUE, true, 0x10, &Layout::bControllerConfigurationFlags,
     nullptr},
    {AC::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION, AC::ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED, true, 0x08,
     &Layout::bControllerConfigurationFlags, nullptr},
    {AC::ATTR_NAME_INCONSISTENCY_REPAIR_POLICY, AC::ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_ENABLED, true, 0x04,
     &Layout::bControllerConfigurationFlags, nullptr},
    // The set bit means coalescing off.
    {AC::ATTR_NAME_FIRMWARE_REQUEST_COALESCING, AC::ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_TRUE, false, 0x80,
     &Layout::bControllerConfigurationFlags, nullptr},
    {AC::ATTR_NAME_FAIL_DRIVES_WITH_SMART_ERRORS, AC::ATTR_VALUE_FAIL_DRIVES_WITH_SMART_ERRORS_ENABLED, true, 0x40,
     &Layout::bDriveConfigurationFlags, nullptr},
};

// Queue depths; any other text is automatic.
const std::pair<const char*, std::uint16_t> kDepths[] = {
    {AC::ATTR_VALUE_QUEUE_DEPTH_2, 2},   {AC::ATTR_VALUE_QUEUE_DEPTH_4, 4},   {AC::ATTR_VALUE_QUEUE_DEPTH_8, 8},
    {AC::ATTR_VALUE_QUEUE_DEPTH_16, 16}, {AC::ATTR_VALUE_QUEUE_DEPTH_32, 32}, {AC::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC, kAutomaticDepth}};

// Latency scheduler settings in code order; any other text is the default.
const char* const kLatencies[] = {
    AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT,      AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_LOW_250,
    AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_100,   AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50,
    AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_30, AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_10};

// The cache error handling values, each a byte of its own.
const std::pair<const char*, const Payload::Field<Layout, Payload::Kind::BYTE>*> kCacheValues[] = {
    {AC::ATTR_NAME_DCACHE_ERROR_HANDLING_VALUE, &Layout::bDcacheErrorHandling},
    {AC::ATTR_NAME_ICACHE_ERROR_HANDLING_VALUE, &Layout::bIcacheErrorHandling}};

// Compares the text with each row in turn, so the text for a depth of 8 gives 8, while text that
// matches no row gives 0xFFFF. No error is raised for unknown text.
std::uint16_t depthOf(const std::string& text) {
    for (const auto& row : kDepths)
        if (text == row.first)
            return row.second;
    return kAutomaticDepth;
}

// The code is the position in kLatencies, so reordering or inserting rows changes what is written
// to the controller. The LOW_250 text sits at index 1 and gives 1, the AGGRESSIVE_10 text gives 5,
// and unknown text gives 0, the same as the default row.
std::uint16_t latencyOf(const std::string& text) {
    for (std::uint16_t code = 0; code < sizeof(kLatencies) / sizeof(kLatencies[0]); ++code)
        if (text == kLatencies[code])
            return code;
    return 0;
}

// Asked by the filter and again by visitBMICDevice, because a controller let in for VOD alone must
// still have its latency setting left untouched.
bool schedulerSupported(const Core::AttributeSource& c) {
    return c.hasAttributeAndIs(AC::ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED, AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED_TRUE);
}

bool vodSupported(const Core::AttributeSource& c) { return c.hasAttributeAndIs(AC::ATTR_NAME_VOD_SUPPORTED, AC::ATTR_VALUE_VOD_SUPPORTED_TRUE); }

// Judges the array controller found beneath the device's storage system, not the device it was
// handed.
class WriteManageAdvancedControllerParametersFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::DeviceFinder finder(::storageSystemFinder(device));
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                                                           Core::AttributeValue(AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)));
        Common::shared_ptr<Core::Device> controller = finder.find(Core::DeviceFinder::DOWN);
        FilterControllerStatus status;
        FilterOFAStatus activation(1);
        FilterConfiguredController configured;
        Core::FilterReturn verdict = chainFilters({&status, &activation, &configured}, controller);
        // Either feature is enough, so only a controller lacking both is turned down here. The
        // verdict is tested first, which keeps the reason of an earlier filter from being
        // overwritten.
        if (verdict && !vodSupported(*controller) && !schedulerSupported(*controller)) {
            verdict = Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
            verdict.Comment("VOD and FLS are both not supported");
        }
        return verdict;
    }
};

} // namespace

WriteManageAdvancedControllerParameters::WriteManageAdvancedControllerParameters() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteManageAdvancedControllerParameters::~WriteManageAdvancedControllerParameters() {}

std::string WriteManageAdvancedControllerParameters::nameImpl() const {
    return CAC::OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS;
}

unsigned int WriteManageAdvancedControllerParameters::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteManageAdvancedControllerParameters::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteManageAdvancedControllerParametersFilter());
}

Core::OperationReturn WriteManageAdvancedControllerParameters::visit(Schema::ArrayController& controller) {
    return visitBMICDevice(controller.getDevicePtr(), controller);
}

Core::OperationReturn WriteManageAdvancedControllerParameters::visitBMICDevice(Common::shared_ptr<Core::Device> device, BMICDevice& bmic) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    const bool delay = hasArgument(AC::ATTR_NAME_MNP_DELAY);
    // With a null device the scheduler counts as unsupported, and its argument is then skipped
    // without an error.
    const bool scheduler = device.get() != nullptr && schedulerSupported(*device);

    // The lambda returns whether any field was set, which tells a request with block settings from
    // one that holds the MNP delay alone.
    Modify(bmic, [&](Block& block, Core::OperationReturn&) {
        bool changed = false;
        for (const FlagRule& rule : kFlags) {
            if (!hasArgument(rule.argument))
                continue;
            applyFlag(block, rule, getArgValue(rule.argument));
            changed = true;
        }
        if (hasArgument(AC::ATTR_NAME_ELEVATOR_SORT)) {
            // The field is inverted: 0 stands for sorting enabled, and any text other than the
            // enabled value stores 1.
            block.set(Layout::bElevatorState, getArgValue(AC::ATTR_NAME_ELEVATOR_SORT) == AC::ATTR_VALUE_ELEVATOR_SORT_ENABLED ? 0 : 1);
            changed = true;
        }
        if (hasArgument(AC::ATTR_NAME_QUEUE_DEPTH)) {
            block.set(Layout::wQueueDepth, depthOf(getArgValue(AC::ATTR_NAME_QUEUE_DEPTH)));
            changed = true;
        }
        if (scheduler && hasArgument(AC::ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING)) {
            block.set(Layout::wElevatorLatencySetting, latencyOf(getArgValue(AC::ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING)));
            changed = true;
        }
        // The bound repeats the number of rows in kCacheValues by hand, so a third row would be
        // ignored until it is raised too.
        for (unsigned int i = 0; i < 2; ++i) {
            if (!hasArgument(kCacheValues[i].first))
                continue;
            block.set(*kCacheValues[i].second, Common::toByte(getArgValue(kCacheValues[i].first)));
            changed = true;
        }
        return changed;
    }, ret);
    // A failed block update ends the work here, so no delay is sent after an error.
    if (!ret || !delay)
        return ret;
    SetControllerCommand<SetMNPDelayTrait> set;
    const std::uint16_t minutes = Common::toWord(getArgValue(AC::ATTR_NAME_MNP_DELAY));
    // A request of 2000 is sent as 1440, while 60 goes out unchanged.
    Payload::typed(set.payload()).set(Payload::Layout::_MNP_DELAY::wDelay, std::min(minutes, kMnpDelayMax));
    DeviceCommandReturn::executeCommand(set, bmic, ret);
    return ret;
}

// Two conditions must hold: the firmware is of one of two families, and the controller reports
// support for the cache asked about. A null controller answers false.
bool WriteManageAdvancedControllerParameters::SupportsConfiguringCacheErrorBehavior(Common::shared_ptr<Core::Device> controller,
                                                                                   bool dataCache) {
    if (!controller.get())
        return false;
    if (!controller->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MILTROVA) &&
        !controller->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH))
        return false;
    return controller->hasAttributeAndIsTrue(dataCache ? AC::ATTR_NAME_DCACHE_ERROR_HANDLING_SUPPORTED
                                                       : AC::ATTR_NAME_ICACHE_ERROR_HANDLING_SUPPORTED);
}

} // namespace Operations
