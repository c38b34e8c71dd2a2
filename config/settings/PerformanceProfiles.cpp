// The advanced parameters' capability tree: the performance profiles with
// the settings each stands for, then the top-level switches and the cache
// error handling values.

#include "config/settings/ControllerParameterNames.h"
#include "config/settings/ParameterCapabilities.h"
#include "config/settings/WriteManageAdvancedControllerParameters.h"
#include "foundation/Conversion.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;
using namespace ParameterCapabilities;

// Delays are compared and offered as text, so the numeric default is rendered once here and shared
// by the profile test and the capability nodes.
const std::string kDefaultDelay = std::to_string(ReadArrayControllerInfo::MNP_DEFAULT);

// The controller's present settings as the profiles compare them.
struct Present {
    // The Present flags record whether the controller has the attribute at all. They keep an
    // absent setting from counting against a profile and from getting a child node. sortOn has no
    // such flag.
    bool dpoPresent, dpoOn, sortOn, repairPresent, repairOn, depthPresent;
    std::string depth;
    bool delayPresent;
    std::string delay;
    // Must stay declared before scheduler: members are initialised in declaration order, and
    // scheduler's initialiser reads this flag.
    bool schedulerSupported;
    std::string scheduler;
    bool vod;

    explicit Present(const Core::Device& c)
        : dpoPresent(c.hasAttribute(AC::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION)),
          dpoOn(c.hasAttributeAndIs(AC::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION, AC::ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED)),
          sortOn(c.hasAttributeAndIs(AC::ATTR_NAME_ELEVATOR_SORT, AC::ATTR_VALUE_ELEVATOR_SORT_ENABLED)),
          repairPresent(c.hasAttribute(AC::ATTR_NAME_INCONSISTENCY_REPAIR_POLICY)),
          repairOn(c.hasAttributeAndIs(AC::ATTR_NAME_INCONSISTENCY_REPAIR_POLICY, AC::ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_ENABLED)),
          depthPresent(c.hasAttribute(AC::ATTR_NAME_QUEUE_DEPTH)), depth(c.getValueFor(AC::ATTR_NAME_QUEUE_DEPTH)),
          delayPresent(c.hasAttribute(AC::ATTR_NAME_MNP_DELAY)), delay(c.getValueFor(AC::ATTR_NAME_MNP_DELAY)),
          schedulerSupported(c.hasAttributeAndIs(AC::ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED,
                                                 AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED_TRUE)),
          scheduler(schedulerSupported ? c.getValueFor(AC::ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING) : std::string()),
          vod(c.hasAttributeAndIs(AC::ATTR_NAME_VOD_SUPPORTED, AC::ATTR_VALUE_VOD_SUPPORTED_TRUE)) {}

    // Whether the settings are those of a fixed profile.
    bool matches(bool dpo, bool sort, bool repair, const char* wantDepth, const std::string& wantDelay,
                 const char* wantScheduler) const {
        // A setting the controller lacks passes, one it has must equal the wanted value, and
        // elevator sort is compared in every case. With sort on and none of the other settings
        // present or supported, the default profile matches. A single difference, such as a depth
        // of 16 where automatic is wanted, is enough to fail.
        return !(dpoPresent && dpoOn != dpo) && sortOn == sort && !(repairPresent && repairOn != repair) &&
               (!depthPresent || depth == wantDepth) && (!delayPresent || delay == wantDelay) &&
               (!schedulerSupported || scheduler == wantScheduler);
    }
    // The same values are written out again for the default profile's node in getCapabilityPtr.
    // The two must change together, or a profile could be marked current while its children list
    // other settings than the controller's.
    bool isDefault() const {
        return matches(false, true, false, AC::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC, kDefaultDelay,
                       AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT);
    }
    // Cannot hold together with isDefault, because this profile wants elevator sort off and the
    // default wants it on. At most one fixed profile is therefore current.
    bool isVod() const {
        return vod && matches(true, false, true, AC::ATTR_VALUE_QUEUE_DEPTH_16, "0", AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50);
    }
};

// A two-valued profile child: which of ENABLED / DISABLED is current, DISABLED the default unless `enabledDefault`.
CapabilityPtr enabledClass(const char* name, const char* enabled, const char* disabled, bool on, bool enabledDefault) {
    // The state is turned back into a text because switchClass compares texts: with on false the
    // disabled text is passed, the first value does not match and the second becomes current. The
    // two default flags are opposites, so exactly one value is the default.
    return switchClass(name, {enabled, enabledDefault}, {disabled, !enabledDefault}, on ? enabled : disabled);
}

} // namespace

// Builds one profile's node with a child class for each setting, from values passed in instead of
// read from a device. In a child, the current value is therefore the one the profile stands for,
// which for a fixed profile may differ from the controller's. The default marks in the children
// are the same for every profile.
Common::shared_ptr<Core::Capability> WriteManageAdvancedControllerParameters::createProfileCapability(
    const Core::AttributeValue& profile, bool isDefault, bool isCurrent, bool dpoPresent, bool dpoOn, bool sortOn,
    bool repairPresent, bool repairOn, bool depthPresent, const std::string& depth, bool delayPresent,
    const std::string& delay, bool schedulerSupported, const std::string& scheduler) {
    CapabilityPtr node(new CapabilityInstance(profile, isDefault, isCurrent));
    if (dpoPresent)
        node->Subscribe(enabledClass(AC::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION, AC::ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED,
                                     AC::ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED, dpoOn, false));
    // Added without a presence test, just as matches compares it without one.
    node->Subscribe(enabledClass(AC::ATTR_NAME_ELEVATOR_SORT, AC::ATTR_VALUE_ELEVATOR_SORT_ENABLED, AC::ATTR_VALUE_ELEVATOR_SORT_DISABLED,
                                 sortOn, true));
    if (repairPresent)
        node->Subscribe(enabledClass(AC::ATTR_NAME_INCONSISTENCY_REPAIR_POLICY, AC::ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_ENABLED,
                                     AC::ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_DISABLED, repairOn, false));
    // A depth outside these six texts leaves no value current. Only the custom profile can bring
    // that about, since the fixed ones pass automatic and 16.
    if (depthPresent)
        node->Subscribe(namedClass(AC::ATTR_NAME_QUEUE_DEPTH,
                                   {{AC::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC, true},
                                    {AC::ATTR_VALUE_QUEUE_DEPTH_32, false},
                                    {AC::ATTR_VALUE_QUEUE_DEPTH_16, false},
                                    {AC::ATTR_VALUE_QUEUE_DEPTH_8, false},
                                    {AC::ATTR_VALUE_QUEUE_DEPTH_4, false},
                                    {AC::ATTR_VALUE_QUEUE_DEPTH_2, false}},
                                   depth));
    // The default profile passes the default delay itself, so the texts are equal and merge into
    // one instance that is both current and default. A profile passing another delay gets that one
    // as current, followed by the default.
    if (delayPresent)
        node->Subscribe(numberClass(AC::ATTR_NAME_MNP_DELAY, CAP::ATTR_VALUE_INSTANCE_TYPE_TIME, "0", "1440", delay, kDefaultDelay, true));
    // Support decides here, not the presence of the setting's own attribute, in line with the test
    // in matches.
    if (schedulerSupported)
        node->Subscribe(namedClass(AC::ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING,
                                   {{AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT, true},
                                    {AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_LOW_250, false},
                                    {AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_100, false},
                                    {AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50, false},
                                    {AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_30, false},
                                    {AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_10, false}},
                                   scheduler));
    return node;
}

// Subscribes the profile class to the root first, then the switches, then the cache classes. The
// profiles work from one snapshot of the device, while the switches and caches read their
// attributes directly.
Common::shared_ptr<Core::Capability> WriteManageAdvancedControllerParameters::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    CapabilityPtr root(new Core::Capability());
    // A null device gets a bare root; the return has to come before Present dereferences the
    // pointer.
    if (!device.get())
        return root;
    const Present p(*device);
    const bool isDefault = p.isDefault(), isVod = p.isVod();
    CapabilityPtr profiles = argumentClass(AC::ATTR_NAME_PERFORMANCE_PROFILE, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                           CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    // The presence flags come from the controller but the values are the profile's own, so the
    // node lists what choosing the profile means, without settings the controller lacks.
    profiles->Subscribe(createProfileCapability(Core::AttributeValue(std::string(AC::ATTR_VALUE_PERFORMANCE_PROFILE_DEFAULT)), true,
                                                isDefault, p.dpoPresent, false, true, p.repairPresent, false, p.depthPresent,
                                                AC::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC, p.delayPresent, kDefaultDelay,
                                                p.schedulerSupported, AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT));
    // Left out entirely when unsupported; isVod tests the same flag, so a profile that is not
    // offered is never the current one. The values repeat those in isVod and must change with
    // them.
    if (p.vod)
        profiles->Subscribe(createProfileCapability(Core::AttributeValue(std::string(AC::ATTR_VALUE_PERFORMANCE_PROFILE_VOD)), false,
                                                    isVod, p.dpoPresent, true, false, p.repairPresent, true, p.depthPresent,
                                                    AC::ATTR_VALUE_QUEUE_DEPTH_16, p.delayPresent, "0", p.schedulerSupported,
                                                    AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50));
    // Current exactly when neither fixed profile matches, so one offered profile is current at all
    // times. Its children carry the controller's present values, even when a fixed profile is the
    // current one.
    profiles->Subscribe(createProfileCapability(Core::AttributeValue(std::string(AC::ATTR_VALUE_PERFORMANCE_PROFILE_CUSTOM)), false,
                                                !isDefault && !isVod, p.dpoPresent, p.dpoOn, p.sortOn, p.repairPresent, p.repairOn,
                                                p.depthPresent, p.depth, p.delayPresent, p.delay, p.schedulerSupported, p.scheduler));
    root->Subscribe(profiles);

    const struct {
        // The attribute that must be true for the switch to be offered; null offers it
        // unconditionally.
        const char* support;
        const char* name;
        // The order matters: switchClass compares only the first value and treats any other text
        // as the second.
        Named first, second;
    } switches[] = {
        {AC::ATTR_NAME_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING, AC::ATTR_NAME_RAID1_WRITE_BUFFERING,
         {AC::ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE, false}, {AC::ATTR_VALUE_RAID1_WRITE_BUFFERING_FALSE, true}},
        {AC::ATTR_NAME_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL, AC::ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION,
         {AC::ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_TRUE, false},
         {AC::ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_FALSE, true}},
        {nullptr, AC::ATTR_NAME_FAIL_DRIVES_WITH_SMART_ERRORS, {AC::ATTR_VALUE_FAIL_DRIVES_WITH_SMART_ERRORS_ENABLED, false},
         {AC::ATTR_VALUE_FAIL_DRIVES_WITH_SMART_ERRORS_DISABLED, true}},
        {nullptr, AC::ATTR_NAME_FIRMWARE_REQUEST_COALESCING, {AC::ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_TRUE, true},
         {AC::ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_FALSE, false}},
    };
    // Switches are offered in table order. For request coalescing the default is the first value,
    // unlike the other three, so a controller reporting false there shows the second value as
    // current and the first as default.
    for (const auto& s : switches)
        if (s.support == nullptr || device->hasAttributeAndIsTrue(s.support))
            root->Subscribe(switchClass(s.name, s.first, s.second, device->getValueFor(s.name)));
    // Instruction cache first, then data cache.
    const std::pair<const char*, bool> caches[] = {{AC::ATTR_NAME_ICACHE_ERROR_HANDLING_VALUE, false},
                                                   {AC::ATTR_NAME_DCACHE_ERROR_HANDLING_VALUE, true}};
    for (const auto& cache : caches) {
        // The flag selects the cache being asked about, so one cache can be offered without the
        // other.
        if (!SupportsConfiguringCacheErrorBehavior(device, cache.second))
            continue;
        CapabilityPtr cls = argumentClass(cache.first, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING, CAP::ATTR_VALUE_INSTANCE_RANGE_OPEN);
        limits(cls, "0", "255");
        // Offered as the converted byte, not as the attribute's text, and marked current but not
        // default; the class has no default instance.
        offer(cls, Core::AttributeValue(Common::toByte(device->getValueFor(cache.first))), false, true);
        root->Subscribe(cls);
    }
    return root;
}

} // namespace Operations
