// The detail page of a logical drive: its header, details, acceleration,
// caching statistics, parity or mirror groups, device path and summary.

#include "browsing/details/SALDetailPages.h"

#include "browsing/core/SALDeviceAPI.h"
#include "browsing/status/SALDisplayValue.h"
#include "browsing/core/SALPerform.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"

namespace VEKSAL_PRIVATE {

namespace {

// Builds the page for one logical drive, either an ordinary data drive or a drive that serves as
// SSD cache for another. The entry function gathers the drive, its parents, RAID level and size
// once into a Facts, and the helpers read that and append rows to the section they are handed. The
// level is tested twice: first for the header, then for everything after it. Progress texts,
// acceleration kinds and group kinds come from tables searched from the top, so the order of
// entries and the helpers' order of calls decide what the page shows and where.
typedef Common::shared_ptr<Core::Device> DevicePtr;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
const char* const LOGICAL_DRIVE_TYPE = "ATTR_NAME_LOGICAL_DRIVE_TYPE";
// This type value sets Facts::caching, which switches label, section title and rows, and it keeps
// the acceleration section off the page.
const char* const TYPE_CACHE = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE";
const char* const STATUS = "ATTR_NAME_STATUS";
const char* const RAID = "ATTR_NAME_RAID";
const char* const CACHING_ASSOCIATION = "ATTR_NAME_CACHING_ASSOCIATION";
// Marks a drive that is served by a caching drive; only with this role does the page look for that
// other drive.
const char* const PRIMARY_LUN_ROLE = "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN";
// While the drive has this status the current write policy row is left out, both for a caching
// drive and for an SSD-accelerated one.
const char* const UNSUPPORTED = "ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER";
const char* const VOLUME_ID = "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER";
// Stands in for a missing volume id, so bootRow needs a single comparison to cover a drive without
// the attribute and one that reports this value.
const char* const NO_VOLUME_ID = "00000000000000000000000000000000";
const char* const LINE_SIZE = "ATTR_NAME_SSD_CACHING_CACHE_LINE_SIZE_KB";

// What the page works out once.
struct Facts {
    DevicePtr drive;
    // The drive's parent, empty when it has none. It is taken by position in the tree and its type
    // is not checked.
    DevicePtr array;
    // The parent of the parent, empty when either step is missing. Nothing proves here that it is
    // a controller, so the device path checks its type before using it as one.
    DevicePtr controller;
    bool caching;
    // The raw RAID value, compared as text with the group table and with the RAID 50 and 60
    // values.
    std::string raid;
    std::string size;
};

struct ProgressRule {
    // Compared with the drive's status attribute. A status may occur in several rows, and the
    // first row that is not passed over ends the search.
    const char* status;
    // Empty: the status itself.
    const char* shownStatus;
    // Name of the attribute that holds the progress for this status, not the progress itself.
    const char* percent;
    // Passed over when the drive lacks the percent.
    bool onlyWithPercent;
};

// In order; recovering has a rule of its own.
const ProgressRule progressRules[] = {
    {"ATTR_VALUE_STATUS_EXPANDING", "", "ATTR_NAME_EXPAND_PERCENT_COMPLETE", false},
    {"ATTR_VALUE_STATUS_RPI_IN_PROGRESS", "", "ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED", false},
    {"ATTR_VALUE_STATUS_RECOVERING", "GUI_VALUE_STATUS_RECOVERING_FAULT_TOLERANCE",
     "ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE", true},
    {"ATTR_VALUE_STATUS_RECOVERING", "ATTR_VALUE_STATUS_REBUILDING", "ATTR_NAME_REBUILD_PERCENT_COMPLETE", false},
    {"ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION", "", "ATTR_NAME_EXPAND_PERCENT_COMPLETE", false},
    {"ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING", "", "ATTR_NAME_EXPAND_PERCENT_COMPLETE", false},
};

// One way a drive can be accelerated. The table of these stands after the row functions because it
// stores their addresses.
struct Accelerator {
    const char* value;
    const char* shortKey;
    // Appends the rows special to this kind. It is called without a null test, so a kind with
    // nothing to add must name noRows.
    void (*rows)(const Facts&, DetailSection&);
};

// Ties a RAID level to the child groups that make it up. A level missing from the table simply
// gets no group section.
struct GroupKind {
    const char* raid;
    const char* title;
    // The type value of the child devices to list, paired with the name key under which they are
    // shown.
    const char* groupType;
    const char* groupName;
};

const GroupKind groupKinds[] = {
    {"ATTR_VALUE_RAID_50", "STR_PARITY_GROUPS", "ATTR_VALUE_TYPE_PARITY_GROUP", "GUI_NAME_PG"},
    {"ATTR_VALUE_RAID_60", "STR_PARITY_GROUPS", "ATTR_VALUE_TYPE_PARITY_GROUP", "GUI_NAME_PG"},
    {"ATTR_VALUE_RAID_1", "STR_MIRROR_GROUPS", "ATTR_VALUE_TYPE_MIRROR_GROUP", "GUI_NAME_MG"},
    {"ATTR_VALUE_RAID_10", "STR_MIRROR_GROUPS", "ATTR_VALUE_TYPE_MIRROR_GROUP", "GUI_NAME_MG"},
    {"ATTR_VALUE_RAID_1ZUR", "STR_MIRROR_GROUPS", "ATTR_VALUE_TYPE_MIRROR_GROUP", "GUI_NAME_MG"},
    {"ATTR_VALUE_RAID_10ZUR", "STR_MIRROR_GROUPS", "ATTR_VALUE_TYPE_MIRROR_GROUP", "GUI_NAME_MG"},
    {"ATTR_VALUE_RAID_1TRIPLE", "STR_MIRROR_GROUPS", "ATTR_VALUE_TYPE_MIRROR_GROUP", "GUI_NAME_MG"},
    {"ATTR_VALUE_RAID_10TRIPLE", "STR_MIRROR_GROUPS", "ATTR_VALUE_TYPE_MIRROR_GROUP", "GUI_NAME_MG"},
};

// A drive number shown from 1, kept to 16 bits.
std::string shownNumber(const std::string& stored) {
    // A stored 0 is shown as 1. The sum is computed as int and cut back to 16 bits, so a stored
    // 65535 comes out as 0 rather than 65536.
    return std::to_string(static_cast<unsigned short>(Conversion::toNumber<unsigned short>(stored) + 1));
}

// Returns a text key and its argument joined by a bar, so drive number 0 without special roles
// gives "STR_LDRIVE_NAME|1". The tests run from backup to cached to caching, and the first that
// holds decides the label.
std::string driveLabel(const Facts& facts) {
    const DevicePtr& drive = facts.drive;
    std::string number = shownNumber(drive->getValueFor("ATTR_NAME_DRIVE_NUMBER"));
    if (drive->hasAttributeAndIs(LOGICAL_DRIVE_TYPE, "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP") ||
        drive->hasAttributeAndIs(LOGICAL_DRIVE_TYPE, "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN"))
        return "STR_BACKUP_LDRIVE_NAME|" + number;
    if (drive->hasAttributeAndIs(CACHING_ASSOCIATION, PRIMARY_LUN_ROLE))
        return "STR_CACHED_LDRIVE_NAME|" + number;
    if (facts.caching) {
        // A caching drive is labelled with the number in its primary LUN attribute and not its
        // own: a primary LUN of 2 shows 3. Without that attribute a question mark takes the
        // number's place.
        number = drive->hasAttribute("ATTR_NAME_PRIMARY_LUN") ? shownNumber(drive->getValueFor("ATTR_NAME_PRIMARY_LUN")) : "?";
        return "STR_ACTIVE_CACHE_LDRIVE_NAME|" + number;
    }
    return "STR_LDRIVE_NAME|" + number;
}

// A drive without messages whose first operating-system volume is in use is locked.
std::string statusOverlay(const DevicePtr& drive) {
    _DeviceStatus status;
    std::string overlay = _DeviceStatusOverlay(drive, status);
    // The association may come back null, and its list may be empty, so both are tested before the
    // first volume is dereferenced.
    Common::shared_ptr<Core::DeviceAssociation> volumes = drive->getAssociation("ASSOCIATION_STORAGE_VOLUME_DEVICE");
    if (volumes && volumes->beginDevice() != volumes->endDevice() && overlay == "ICON_OVERLAY_STATUS_OK" &&
        (*volumes->beginDevice())->hasAttributeAndIs("ATTR_NAME_VOLUME_IN_USE", "ATTR_VALUE_VOLUME_IN_USE_TRUE"))
        overlay = "ICON_OVERLAY_STATUS_LOCKED";
    return overlay;
}

// The value past a prefix of the given length; the whole text when shorter.
std::string pastPrefix(const std::string& text, std::string::size_type prefix) {
    // The length test is needed because substr throws when the start lies beyond the end. A text
    // exactly as long as the prefix gives an empty result.
    return text.size() < prefix ? text : text.substr(prefix);
}

// Shows the requested write policy only when it differs from the current one, so a request already
// in effect adds no row.
void requestedPolicyRow(const DevicePtr& drive, DetailSection& section) {
    const char* const requested = "ATTR_NAME_CACHE_WRITE_POLICY_REQUESTED";
    if (!drive->hasAttribute(requested))
        return;
    const std::string current = drive->getValueFor("ATTR_NAME_CACHE_WRITE_POLICY");
    const std::string wanted = drive->getValueFor(requested);
    // The two values carry prefixes of different length, so they can only be compared by their
    // tails, after 29 and 39 characters. When either is too short to hold its prefix, the full
    // texts are compared instead.
    const bool whole = current.size() < 29 || wanted.size() < 39;
    if (whole ? current != wanted : pastPrefix(current, 29) != pastPrefix(wanted, 39))
        _DisplayAttr(requested, drive, section);
}

// Adds the status with its progress when a rule fits, else the plain status. A recovering drive
// with the fault tolerance percent stops at the first recovering rule; one without it passes on to
// the rebuilding rule.
void statusRow(const Facts& facts, DetailSection& section) {
    const DevicePtr& drive = facts.drive;
    for (const ProgressRule& rule : progressRules) {
        if (!drive->hasAttributeAndIs(STATUS, rule.status))
            continue;
        // Passing over instead of stopping lets a later rule for the same status take its turn.
        if (rule.onlyWithPercent && !drive->hasAttribute(rule.percent))
            continue;
        _DisplayStatusWithPercent(*rule.shownStatus ? rule.shownStatus : rule.status, rule.percent, drive, section);
        return;
    }
    if (drive->hasAttributeAndIs(STATUS, "ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED")) {
        // The text names the array by its label, so a drive without an array gets no status row at
        // all in this state.
        if (facts.array)
            _AppendRow(section, STATUS,
                       "ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED|" +
                           facts.array->getValueFor("ATTR_NAME_ARRAY_LABEL"));
        return;
    }
    _DisplayAttr(STATUS, drive, section);
}

void parityInitializationRow(const DevicePtr& drive, DetailSection& section) {
    const char* const status = "ATTR_NAME_PARITY_INITIALIZATION_STATUS";
    const char* const inProgress = "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS";
    // In this status the status row already shows parity progress, from the extended percentage,
    // so a second row would repeat it.
    if (drive->hasAttributeAndIs(STATUS, "ATTR_VALUE_STATUS_RPI_IN_PROGRESS"))
        return;
    if (!drive->hasAttributeAndIs(status, inProgress)) {
        _DisplayAttr(status, drive, section);
        return;
    }
    const char* const percent = "ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE";
    // With a percent of 40 the value becomes "STR_PARITY_INITIALIZATION_IN_PROGRESS_PCT|40";
    // without one the plain in-progress value is shown.
    _AppendRow(section, status,
               drive->hasAttribute(percent) ? "STR_PARITY_INITIALIZATION_IN_PROGRESS_PCT|" + drive->getValueFor(percent)
                                            : std::string(inProgress));
}

void cachingRows(const Facts& facts, DetailSection& section) {
    const DevicePtr& drive = facts.drive;
    // A data drive gets just its cache state here. For a caching drive detailsSection has already
    // put that state at the top when it was not good.
    if (!facts.caching) {
        _DisplayAttr("ATTR_NAME_LU_CACHE_STATE", drive, section);
        return;
    }
    _DisplayAttr("ATTR_NAME_CACHE_WRITE_POLICY_STATUS", drive, section);
    if (!drive->hasAttributeAndIs(STATUS, UNSUPPORTED))
        _DisplayAttr("ATTR_NAME_CACHE_WRITE_POLICY", drive, section);
    // Stays outside the status test above, so a differing request is still shown when the current
    // policy is held back.
    requestedPolicyRow(drive, section);
    _DisplayAttr(RAID, drive, section);
    if (drive->hasAttribute(LINE_SIZE))
        _AppendRow(section, LINE_SIZE, "STR_KIB|" + drive->getValueFor(LINE_SIZE));
}

void bootRow(const Facts& facts, DetailSection& section) {
    const DevicePtr& drive = facts.drive;
    const std::string volume = drive->hasAttribute(VOLUME_ID) ? drive->getValueFor(VOLUME_ID) : NO_VOLUME_ID;
    // The row needs a controller that supports boot volumes and a usable volume id; the controller
    // is tested first because it may be empty.
    if (!facts.controller || volume == NO_VOLUME_ID ||
        !facts.controller->hasAttributeAndIsTrue("ATTR_NAME_BOOT_VOLUME_SUPPORTED"))
        return;
    _AppendBootRoleRow(*facts.controller, volume, section);
}

// Rows for a drive that is not a cache. The order of the calls is the order on the page.
void dataDriveRows(const Facts& facts, DetailSection& section) {
    const DevicePtr& drive = facts.drive;
    _DisplayAttr("ATTR_NAME_DRIVE_TYPE", drive, section);
    _DisplayAttr(LOGICAL_DRIVE_TYPE, drive, section);
    _AppendRow(section, "ATTR_NAME_VOLUME_SIZE_KB", facts.size);
    // These two levels are shown together with their group count, so RAID 50 with 2 groups gives
    // "STR_RAID_WITH_NPG|ATTR_VALUE_RAID_50|2".
    if (facts.raid == "ATTR_VALUE_RAID_50" || facts.raid == "ATTR_VALUE_RAID_60")
        _AppendRow(section, RAID, "STR_RAID_WITH_NPG|" + facts.raid + "|" + drive->getValueFor("ATTR_NAME_PARITY_GROUP_COUNT"));
    else
        _DisplayAttr(RAID, drive, section);
    if (drive->hasAttribute(LOGICAL_DRIVE_TYPE) && !drive->hasAttributeAndIs(LOGICAL_DRIVE_TYPE, TYPE_CACHE)) {
        // One combined row needs all three numbers: 8 cylinders, 4 heads and 2 sectors show as "8
        // / 4 / 2". If one is missing, each attribute is handled by itself instead.
        if (drive->hasAttribute("ATTR_NAME_CYLINDERS") && drive->hasAttribute("ATTR_NAME_HEADS") &&
            drive->hasAttribute("ATTR_NAME_SECTORS"))
            _AppendRow(section, "ATTR_NAME_DRIVE_GEOMETRY",
                       drive->getValueFor("ATTR_NAME_CYLINDERS") + " / " + drive->getValueFor("ATTR_NAME_HEADS") + " / " +
                           drive->getValueFor("ATTR_NAME_SECTORS"));
        else
            for (const char* name : {"ATTR_NAME_HEADS", "ATTR_NAME_SECTORS", "ATTR_NAME_CYLINDERS"})
                _DisplayAttr(name, drive, section);
    }
    _DisplayFullStripeSize(drive, section);
    for (const char* name : {VOLUME_ID, "ATTR_NAME_DRIVE_ACCESS_NAME", "ATTR_NAME_LOGICAL_DRIVE_NAME"})
        _DisplayAttr(name, drive, section);
    bootRow(facts, section);
    _DisplayStorageVolumeInformation(drive, section);
    _DisplayAttr("ATTR_NAME_BACKUP_TIMESTAMP", drive, section);
}

// Builds the main section in page order and splits near the end: a caching drive closes with
// number, volume id and size, while a data drive gets the longer list from dataDriveRows.
DetailSection detailsSection(const Facts& facts) {
    const DevicePtr& drive = facts.drive;
    DetailSection section(facts.caching ? "STR_CACHORA_DETAILS" : "STR_LOGICAL_DRIVE_DETAILS", DetailRows());
    // A caching drive shows its cache state ahead of the status row, and only when it is something
    // other than good.
    if (facts.caching && drive->hasAttribute("ATTR_NAME_LU_CACHE_STATE") &&
        !drive->hasAttributeAndIs("ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_GOOD"))
        _AppendRow(section, "ATTR_NAME_LU_CACHE_STATE", drive->getValueFor("ATTR_NAME_LU_CACHE_STATE"));
    statusRow(facts, section);
    _DisplayAttr("ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR", drive, section);
    parityInitializationRow(drive, section);
    _DisplayAttr("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", drive, section);
    _DisplayAttr("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE", drive, section);
    // The backup setting is shown only while the keys are volatile.
    if (drive->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
                                 "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"))
        _DisplayAttr("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP", drive, section);
    cachingRows(facts, section);
    if (!drive->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS",
                                  "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP"))
        _DisplayAttr("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS", drive, section);
    if (facts.caching) {
        _DisplayAttr("ATTR_NAME_DRIVE_NUMBER", drive, section);
        _DisplayAttr(VOLUME_ID, drive, section);
        _AppendRow(section, "ATTR_NAME_VOLUME_SIZE_KB", facts.size);
    } else {
        dataDriveRows(facts, section);
    }
    return section;
}

void controllerCacheRows(const Facts& facts, DetailSection& section) {
    const DevicePtr& drive = facts.drive;
    const char* const arrayAccelerator = "ATTR_NAME_ARRAY_ACCELERATOR";
    if (!drive->hasAttributeAndIs(arrayAccelerator, "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED")) {
        _DisplayAttr("ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", drive, section);
        return;
    }
    // The controller is looked up by its own id before its cache status is read. Without a
    // controller, or when the lookup finds nothing, the section gets no further rows.
    const DevicePtr owner = facts.controller ? SALFindById(facts.controller, SALDeviceId(facts.controller)) : DevicePtr();
    if (!owner)
        return;
    const std::string cacheStatus = owner->getValueFor("ATTR_NAME_CACHE_STATUS");
    // A disabled cache on the controller overrides the drive's own enabled flag: the row then
    // carries the controller's cache status under the accelerator's display name.
    if (owner->hasAttribute("ATTR_NAME_CACHE_STATUS") && (cacheStatus == "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED" ||
                                                          cacheStatus == "ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED"))
        _AppendRow(section, _getDisplayName(arrayAccelerator), cacheStatus);
    else
        _DisplayAttr(arrayAccelerator, drive, section);
}

// Adds the write policy rows for the accelerated drive itself, then follows it to its caching
// drive for RAID level, line size, size and statistics.
void ssdCacheRows(const Facts& facts, DetailSection& section) {
    const DevicePtr& drive = facts.drive;
    _DisplayAttr("ATTR_NAME_CACHE_WRITE_POLICY_STATUS", drive, section);
    if (!drive->hasAttributeAndIs(STATUS, UNSUPPORTED))
        _DisplayAttr("ATTR_NAME_CACHE_WRITE_POLICY", drive, section);
    requestedPolicyRow(drive, section);
    _DisplayAttr("ATTR_NAME_CACHE_FLUSH_PROGRESS_PERCENT", drive, section);
    // Everything below describes the other drive, so it needs a controller to search from, the
    // primary role and the number of the cache LUN.
    if (!facts.controller || !drive->hasAttributeAndIs(CACHING_ASSOCIATION, PRIMARY_LUN_ROLE) ||
        !drive->hasAttribute("ATTR_NAME_CACHE_LUN"))
        return;
    Core::DeviceFinder finder(facts.controller);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(TYPE, Core::AttributeValue("ATTR_VALUE_TYPE_LOGICAL_DRIVE")));
    // The number is parsed and written out again, so the search compares plain decimal text
    // whatever form the attribute had. The type condition keeps other kinds of device with the
    // same number out.
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
        "ATTR_NAME_DRIVE_NUMBER",
        Core::AttributeValue(std::to_string(Conversion::toNumber<int>(drive->getValueFor("ATTR_NAME_CACHE_LUN"))))));
    const DevicePtr cachingDrive = finder.find(Core::DeviceFinder::DOWN);
    if (!cachingDrive)
        return;
    _AppendRow(section, "STR_CACHORA_RAID", cachingDrive->getValueFor(RAID));
    if (cachingDrive->hasAttribute(LINE_SIZE))
        _AppendRow(section, LINE_SIZE, "STR_KIB|" + cachingDrive->getValueFor(LINE_SIZE));
    _AppendRow(section, "ATTR_NAME_CACHE_LUN_SIZE", _SALGetLogicalDriveSize(cachingDrive, true));
    __PublishCachoraStatistics(cachingDrive, section);
}

void noRows(const Facts&, DetailSection&) {}

const Accelerator accelerators[] = {
    {"ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_ALL_DISABLED", "STR_LOGICAL_DRIVE_ACCELERATOR_ALL_DISABLED_SHORT", noRows},
    {"ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE", "STR_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE_SHORT",
     controllerCacheRows},
    {"ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS", "STR_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS_SHORT", noRows},
    {"ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_SSD_CACHE", "STR_LOGICAL_DRIVE_ACCELERATOR_SSD_CACHE_SHORT", ssdCacheRows},
};

void appendAcceleration(const Facts& facts, DetailPage& page) {
    const DevicePtr& drive = facts.drive;
    // A drive without a type and a caching drive get no acceleration section.
    if (!drive->hasAttribute(LOGICAL_DRIVE_TYPE) || drive->hasAttributeAndIs(LOGICAL_DRIVE_TYPE, TYPE_CACHE))
        return;
    DetailSection section("ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", DetailRows());
    const std::string accelerator = drive->getValueFor("ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR");
    for (const Accelerator& row : accelerators) {
        if (accelerator != row.value)
            continue;
        _AppendRow(section, "STR_LOGICAL_DRIVE_ACCELERATOR_SHORT", row.shortKey);
        row.rows(facts, section);
        break;
    }
    // Pushed even when no table entry matched; the section then has its title and no rows.
    page.push_back(section);
}

// Appends the sections after the details, in page order: acceleration, statistics, groups, device
// path, summary. The last two are added for every drive that gets this far.
void appendFurtherSections(const Facts& facts, DetailPage& page) {
    const DevicePtr& drive = facts.drive;
    appendAcceleration(facts, page);
    if (facts.caching) {
        DetailSection statistics("STR_CACHORA_STATS", DetailRows());
        // The section is kept only when the call reports true, so no empty statistics title
        // appears.
        if (__PublishCachoraStatistics(drive, statistics))
            page.push_back(statistics);
    }
    for (const GroupKind& kind : groupKinds) {
        if (facts.raid != kind.raid)
            continue;
        DetailSection groups(kind.title, DetailRows());
        _DisplayChildPGList(kind.groupType, kind.groupName, drive, groups);
        page.push_back(groups);
        break;
    }
    DetailSection path(STR_DEVICE_PATH, DetailRows());
    if (facts.controller && facts.controller->hasAttributeAndIs(TYPE, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER")) {
        bool embedded = false;
        std::string location, label, marketingLabel;
        _GetControllerLocationAndLabel(facts.controller, embedded, location, label, marketingLabel);
        // Path rows carry label and device id together in the row's name and leave the value
        // empty, here and for the array below.
        _AppendRow(path, marketingLabel + "|" + SALDeviceId(facts.controller), "");
    }
    if (facts.array)
        _AppendRow(path, _SALGetArrayLabel(facts.array, true) + "|" + SALDeviceId(facts.array), "");
    page.push_back(path);
    DetailSection summary(STR_LESS_INFO, DetailRows());
    _DisplayAttr(RAID, drive, summary);
    _DisplayAttr("Disk Name", "ATTR_NAME_DRIVE_ACCESS_NAME", drive, summary);
    page.push_back(summary);
}

} // namespace

// Returns an empty page when the level asks for no header, and the header alone when it asks for
// no details. The device must not be null, since it is used without a test.
DetailPage _SALGetLogicalDriveDetails(Common::shared_ptr<Core::Device> device, int level) {
    DetailPage page;
    if (!_HeaderWanted(level))
        return page;
    Facts facts;
    // Every field is set here before a helper runs; the caching flag has no default, so a new
    // early use must come after its line.
    facts.drive = device;
    facts.array = device->hasParent() ? device->pParent() : DevicePtr();
    facts.controller = facts.array && facts.array->hasParent() ? facts.array->pParent() : DevicePtr();
    facts.caching = device->hasAttributeAndIs(LOGICAL_DRIVE_TYPE, TYPE_CACHE);
    facts.raid = device->getValueFor(RAID);
    facts.size = _SALGetLogicalDriveSize(device, true);

    DetailSection header(L0, DetailRows());
    _AppendRow(header, LABEL, driveLabel(facts));
    // A caching drive's header leaves out the RAID level; the details show it instead.
    if (!facts.caching)
        _AppendRow(header, RAID_LEVEL, facts.raid);
    _AppendRow(header, SIZE, facts.size);
    _AppendRow(header, ICON, "ICON_DATA_LOGICAL_DRIVE");
    _AppendRow(header, ICON_OVERLAY_STATUS, statusOverlay(device));
    if (device->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"))
        _AppendRow(header, ICON_OVERLAY_STATE, "ICON_OVERLAY_STATE_ENCRYPTION");
    if (device->hasAttributeAndIs("ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE"))
        _AppendRow(header, ICON_OVERLAY_INACTIVE_TASK, "ICON_OVERLAY_INACTIVE_TASK_QUEUED");
    _AppendRow(header, DEVICE_TYPE, VEKSAL::SALTypeLogicalDrive);
    page.push_back(header);
    if (!_DetailsWanted(level))
        return page;
    page.push_back(detailsSection(facts));
    appendFurtherSections(facts, page);
    return page;
}

} // namespace VEKSAL_PRIVATE
