// The controller parameters as attributes: port and controller mode, boot
// volumes, connector and expander settings, sanitize lock, drive write
// cache, priorities and the array-mode settings, PCIe relaxed ordering.

#include "storage/operations/controller/ControllerInfoPublishing.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace L = Payload::Layout;
typedef L::_CONTROLLER_PARAMETERS CP;
typedef L::_ADDITIONAL_PHYSICAL_PORT_INFO PI;
using namespace ControllerInfo;

// The port modes agree (0xFF matches any) and the mode they make.
void publishPortModes(Schema::ArrayController& c, const ReadArrayControllerInfo::Subsystem& subsystem) {
    unsigned int counted[3] = {0, 0, 0};
    std::uint64_t reference = 0xFF;
    bool match = true;
    forEachPort(Payload::typed(subsystem), [&](const Payload::Typed<PI>& port) {
        const std::uint64_t mode = port.value(PI::bConnectionMode);
        if (reference == 0xFF)
            reference = mode;
        if (mode < 3)
            ++counted[mode];
        match = mode == 0xFF || mode == reference;
        return match;
    });
    ControllerInfo::flag(c, AC::ATTR_NAME_ALL_PORTS_MATCH, match);
    const char* mode = AC::ATTR_VALUE_CONTROLLER_MODE_MIXED;
    if (counted[0] != 0 && counted[1] == 0 && counted[2] == 0)
        mode = AC::ATTR_VALUE_CONTROLLER_MODE_DRAVIN;
    else if (counted[0] == 0 && counted[1] != 0 && counted[2] == 0)
        mode = AC::ATTR_VALUE_CONTROLLER_MODE_HBA;
    store(c, AC::ATTR_NAME_CONTROLLER_MODE, Core::AttributeValue(std::string(mode)));
}

std::string sanitizeLock(const char* stem, std::uint64_t code) {
    static const char* const tails[] = {"NONE", "FREEZE", "ANTIFREEZE", "NONE"};
    return std::string(stem) + tails[code & 3];
}

// The eighteen drive write-cache policies: configured, unconfigured and HBA
// for each drive class, the NVMe ones only with NVMe configuration.
void publishDriveWriteCachePolicies(Schema::ArrayController& c, const Payload::Typed<CP>& p) {
    const bool raid = c.hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_PORT_SUPPORTS_RAID);
    const bool mixedModes = c.hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED);
    const bool mixed = mixedModes && c.hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_PORT_SUPPORTS_MIXED);
    const bool hba = mixedModes && c.hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_PORT_SUPPORTS_HBA);
    const bool nvme = c.hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_SUPPORTS_NVME_CONFIGURATION);
    ControllerInfo::flag(c, AC::ATTR_NAME_DWC_POLICY_SUPPORTS_CONFIGURED, raid || mixed);
    ControllerInfo::flag(c, AC::ATTR_NAME_DWC_POLICY_SUPPORTS_UNCONFIGURED, mixed);
    ControllerInfo::flag(c, AC::ATTR_NAME_DWC_POLICY_SUPPORTS_HBA, hba);
    ControllerInfo::flag(c, AC::ATTR_NAME_DWC_POLICY_SUPPORTS_SAS, true);
    ControllerInfo::flag(c, AC::ATTR_NAME_DWC_POLICY_SUPPORTS_SATA, true);
    ControllerInfo::flag(c, AC::ATTR_NAME_DWC_POLICY_SUPPORTS_NVME, nvme);
    unsigned char policy[6] = {0, 0, 0, 0, 0, 0};
    p.getBytes(CP::bDriveWriteCachePolicy, policy, sizeof(policy));
    static const char* const classes[] = {"SAS_HDD", "SAS_SSD", "SATA_HDD", "SATA_SSD", "NVME_HDD", "NVME_SSD"};
    const std::pair<const char*, bool> uses[] = {{"CONFIGURED", raid || mixed}, {"UNCONFIGURED", mixed},
                                                 {"HBA", hba}};
    for (const auto& use : uses) {
        if (!use.second)
            continue;
        for (unsigned int k = 0; k < (nvme ? 6u : 4u); ++k) {
            const std::string name = std::string("ATTR_NAME_DWC_POLICY_") + classes[k] + "_" + use.first;
            store(c, name, Core::AttributeValue(ReadArrayControllerInfo::DecodeDWCPolicy(name, policy)));
        }
    }
}

std::string latencySetting(std::uint64_t code) {
    static const char* const settings[] = {
        AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT,      AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_LOW_250,
        AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_100,   AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50,
        AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_30, AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_10};
    return settings[code < 6 ? code : 0];
}

std::string queueDepth(std::uint64_t code) {
    Common::map<unsigned short, std::string> table;
    const std::pair<unsigned short, const char*> rows[] = {
        {2, AC::ATTR_VALUE_QUEUE_DEPTH_2},   {4, AC::ATTR_VALUE_QUEUE_DEPTH_4},   {8, AC::ATTR_VALUE_QUEUE_DEPTH_8},
        {16, AC::ATTR_VALUE_QUEUE_DEPTH_16}, {32, AC::ATTR_VALUE_QUEUE_DEPTH_32}, {0xFFFF, AC::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC}};
    for (const auto& row : rows)
        table.insert(Common::pair<unsigned short, std::string>(row.first, row.second));
    return table[static_cast<unsigned short>(code)];
}

const char* enabled(bool on, const char* yes, const char* no) { return on ? yes : no; }

void publishValue(Core::AttributeSubscriber& c, const char* name, const char* value) {
    publishText(c, name, value);
}

// The RAID 1 write-buffering and predictive spare support of 10g and 10h.
struct BufferingSupport {
    bool buffering = false, configuring = false, predictive = false;
};

BufferingSupport bufferingSupport(const ReadArrayControllerInfo::Identify& identify,
                                  const ReadArrayControllerInfo::Features& sf, bool flag) {
    typedef L::_SENSE_FEATURE_PAGE_2_RAID_SUB_PAGE_1 P;
    BufferingSupport b;
    const bool valid = ReadArrayControllerInfo::isEvenMoreControllerFlagsValid(identify);
    const std::uint64_t evenMore = valid ? identifyOf(identify).value(ID::dwEvenMoreControllerFlags) : 0;
    if (flag) {
        Page page(sf, 2, 1);
        if (page.counts()) {
            Payload::Typed<P> d = page.unbounded<P>();
            b.buffering = bit(d.value(P::bFlags), 3);
            b.predictive = page.length() > 2 && bit(d.value(P::bFlagsForSpares), 2);
        }
    } else {
        b.buffering = bit(evenMore, 5);
        b.predictive = bit(evenMore, 15);
    }
    b.configuring = bit(evenMore, 6);
    return b;
}

void publishArraySettings(Schema::ArrayController& c, const Payload::Typed<CP>& p, unsigned short logicalDrives,
                          const BufferingSupport& b) {
    const bool transformer = ReadArrayControllerInfo::isATransformer(c);
    const bool none = logicalDrives == 0;
    const std::uint64_t config = p.value(CP::bControllerConfigurationFlags);
    const std::uint64_t drives = p.value(CP::bDriveConfigurationFlags);
    if (transformer)
        publishText(c, AC::ATTR_NAME_EXPAND_PRIORITY,
                    Schema::ArrayController::expandPriority(logicalDrives, static_cast<unsigned char>(p.value(CP::bExpandPriority))));
    publishText(c, AC::ATTR_NAME_REBUILD_PRIORITY,
                Schema::ArrayController::rebuildPriority(
                    c.hasAttributeAndIs(AC::ATTR_NAME_RAPID_REBUILD_SUPPORTED, AC::ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE),
                    logicalDrives, static_cast<unsigned char>(p.value(CP::bRebuildPriority))));
    publishValue(c, AC::ATTR_NAME_ELEVATOR_SORT,
                 enabled(none || p.value(CP::bElevatorState) == 0, AC::ATTR_VALUE_ELEVATOR_SORT_ENABLED,
                         AC::ATTR_VALUE_ELEVATOR_SORT_DISABLED));
    if (c.hasAttributeAndIs(AC::ATTR_NAME_VOD_SUPPORTED, AC::ATTR_VALUE_VOD_SUPPORTED_TRUE)) {
        publishText(c, AC::ATTR_NAME_QUEUE_DEPTH,
                    none ? std::string(AC::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC) : queueDepth(p.value(CP::wQueueDepth)));
        if (c.hasAttributeAndIsTrue(AC::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION_SUPPORTED))
            publishValue(c, AC::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION,
                         enabled(!none && bit(config, 3), AC::ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED,
                                 AC::ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED));
        if (c.hasAttributeAndIsTrue(AC::ATTR_NAME_INCONSISTENCY_REPAIR_POLICY_SUPPORTED))
            publishValue(c, AC::ATTR_NAME_INCONSISTENCY_REPAIR_POLICY,
                         enabled(!none && bit(config, 2), AC::ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_ENABLED,
                                 AC::ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_DISABLED));
    }
    if (c.hasAttributeAndIs(AC::ATTR_NAME_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL,
                            AC::ATTR_VALUE_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL_TRUE))
        ControllerInfo::flag(c, AC::ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION, bit(config, 4));
    // The flag names coalescing off.
    ControllerInfo::flag(c, AC::ATTR_NAME_FIRMWARE_REQUEST_COALESCING, !bit(config, 7));
    ControllerInfo::flag(c, AC::ATTR_NAME_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING, b.buffering);
    ControllerInfo::flag(c, AC::ATTR_NAME_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING, b.configuring);
    if (b.buffering)
        ControllerInfo::flag(c, AC::ATTR_NAME_RAID1_WRITE_BUFFERING, bit(config, 6));
    ControllerInfo::flag(c, AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED, b.predictive);
    publishValue(c, AC::ATTR_NAME_FAIL_DRIVES_WITH_SMART_ERRORS,
                 enabled(bit(drives, 6), AC::ATTR_VALUE_FAIL_DRIVES_WITH_SMART_ERRORS_ENABLED,
                         AC::ATTR_VALUE_FAIL_DRIVES_WITH_SMART_ERRORS_DISABLED));
    if (b.predictive)
        publishValue(c, AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                     enabled(bit(drives, 7), AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED,
                             AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED));
    const std::uint64_t nvram = p.value(CP::dwMoreNVRAMFlags);
    if (c.hasAttributeAndIs(AC::ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED, AC::ATTR_VALUE_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED_TRUE))
        ControllerInfo::flag(c, AC::ATTR_NAME_RIGHT_PHYS_ENABLED, bit(nvram, 5));
    if (c.hasAttributeAndIsTrue(AC::ATTR_NAME_NOTIFY_DRIVER_ON_EVENT_SUPPORTED))
        ControllerInfo::flag(c, AC::ATTR_NAME_NOTIFY_DRIVER_ON_EVENT, bit(nvram, 14));
    if (c.hasAttributeAndIs(AC::ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED, AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED_TRUE))
        store(c, AC::ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING,
              Core::AttributeValue(latencySetting(p.value(CP::wElevatorLatencySetting))));
    if (c.hasAttributeAndIsTrue(AC::ATTR_NAME_DCACHE_ERROR_HANDLING_SUPPORTED))
        store(c, AC::ATTR_NAME_DCACHE_ERROR_HANDLING_VALUE,
              Core::AttributeValue(static_cast<std::uint8_t>(p.value(CP::bDcacheErrorHandling))));
    if (c.hasAttributeAndIsTrue(AC::ATTR_NAME_ICACHE_ERROR_HANDLING_SUPPORTED))
        store(c, AC::ATTR_NAME_ICACHE_ERROR_HANDLING_VALUE,
              Core::AttributeValue(static_cast<std::uint8_t>(p.value(CP::bIcacheErrorHandling))));
    if (transformer)
        publishValue(c, AC::ATTR_NAME_CURRENT_REBUILD_MODE,
                     enabled(p.value(CP::dwTotalStructureLength) > 196 && bit(p.value(CP::dwMoreConfigFlags), 2),
                             AC::ATTR_VALUE_CURRENT_REBUILD_MODE_MANUAL, AC::ATTR_VALUE_CURRENT_REBUILD_MODE_AUTOMATIC));
}

} // namespace

void ReadArrayControllerInfo::publishParameterInfo(Schema::ArrayController& c, const Identify& identify,
                                                   const Parameters& parameters, const Subsystem& subsystem,
                                                   const std::string&, const Features& sf, bool flag) {
    Payload::Typed<CP> p = Payload::typed(parameters);
    Payload::Typed<ID> id = identifyOf(identify);
    if (c.hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED))
        publishPortModes(c, subsystem);
    const std::uint64_t configured = id.value(ID::bConfiguredLogicalDrives);
    const unsigned short logicalDrives =
        static_cast<unsigned short>(configured == 0xFF ? id.value(ID::wExtendedLogicalUnitCount) : configured);
    decimal(c, AC::ATTR_NAME_POST_PROMPT_TIMEOUT, p.value(CP::bPOSTPromptTimeout));
    if (c.hasAttributeAndIs(AC::ATTR_NAME_BOOT_VOLUME_SUPPORTED, AC::ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE)) {
        publishText(c, AC::ATTR_NAME_BOOT_VOLUME_PRIMARY, hexField(p, CP::sPrimaryBootLUN));
        publishText(c, AC::ATTR_NAME_BOOT_VOLUME_SECONDARY, hexField(p, CP::sSecondaryBootLUN));
    }
    c.Clear(AC::ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION);
    c.Clear(AC::ATTR_NAME_RAID1_WRITE_BUFFERING);
    c.Clear(AC::ATTR_NAME_FIRMWARE_REQUEST_COALESCING);
    if (c.hasAttributeAndIsTrue(AC::ATTR_NAME_CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED)) {
        const std::uint64_t connector = p.value(CP::bConnectorModeFlags) & 3;
        ControllerInfo::flag(c, AC::ATTR_NAME_PORT_MODE_CHANGED_WITHOUT_USER_INPUT, connector == 1);
        ControllerInfo::flag(c, AC::ATTR_NAME_PORT_MODE_CONFLICT_USER_INPUT_REQUIRED, connector == 2);
    }
    if (c.hasAttributeAndIsTrue(AC::ATTR_NAME_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED)) {
        store(c, AC::ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS,
              Core::AttributeValue(static_cast<std::uint16_t>(p.value(CP::wExpanderSpinupMinDuration))));
        store(c, AC::ATTR_NAME_EXPANDER_SCAN_TIMEOUT_SECONDS,
              Core::AttributeValue(static_cast<std::uint16_t>(p.value(CP::wScanDevicesTimeOutPeriod))));
    }
    if (c.hasAttributeAndIsTrue(AC::ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED)) {
        const std::uint64_t policy = p.value(CP::bSanitizePolicy);
        store(c, AC::ATTR_NAME_SANITIZE_LOCK, Core::AttributeValue(sanitizeLock("ATTR_VALUE_SANITIZE_LOCK_", policy)));
        store(c, AC::ATTR_NAME_PENDING_SANITIZE_LOCK,
              Core::AttributeValue(sanitizeLock("ATTR_VALUE_PENDING_SANITIZE_LOCK_", policy >> 4)));
        ControllerInfo::flag(c, AC::ATTR_NAME_SANITIZE_LOCK_CHANGED, (policy & 3) != ((policy >> 4) & 3));
    }
    if (c.hasAttributeAndIsTrue(AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT))
        publishDriveWriteCachePolicies(c, p);
    else if (!bit(id.value(ID::dwYetMoreControllerFlags), 14))
        publishValue(c, AC::ATTR_NAME_DRIVE_WRITE_CACHE,
                     enabled(logicalDrives != 0 && bit(p.value(CP::bDriveConfigurationFlags), 0),
                             AC::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED, AC::ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED));
    if (c.isDravinMode())
        publishArraySettings(c, p, logicalDrives, bufferingSupport(identify, sf, flag));
    if (!c.hasAttributeAndIsTrue(AC::ATTR_NAME_PCIE_RELAXED_ORDERING_SUPPORTED))
        return;
    publishValue(c, AC::ATTR_NAME_PCIE_RELAXED_ORDERING_CURRENT,
                 enabled(p.value(CP::bPCIeRelaxedOrderingCurrent) != 0, AC::ATTR_VALUE_PCIE_RELAXED_ORDERING_CURRENT_ENABLED,
                         AC::ATTR_VALUE_PCIE_RELAXED_ORDERING_CURRENT_DISABLED));
    publishValue(c, AC::ATTR_NAME_PCIE_RELAXED_ORDERING_PENDING,
                 enabled(p.value(CP::bPCIeRelaxedOrderingPending) != 0, AC::ATTR_VALUE_PCIE_RELAXED_ORDERING_PENDING_ENABLED,
                         AC::ATTR_VALUE_PCIE_RELAXED_ORDERING_PENDING_DISABLED));
}

} // namespace Operations
