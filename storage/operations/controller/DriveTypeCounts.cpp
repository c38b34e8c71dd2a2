// The counts of arrays, logical drives and drives below a controller by
// kind, with the cache-array and no-battery warnings, and the controller's
// product name.

#include "core/DeviceAssociation.h"
#include "storage/operations/controller/ControllerInfoPublishing.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"
#include "storage/schema/Array.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LDN = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
using namespace ControllerInfo;

// Tally for one publishing pass, zeroed on construction and filled by countArrays,
// countLogicalDrives and countDrives. The fields are 16 bits wide to match count(), which stores
// them.
struct Counts {
    std::uint16_t arrays = 0, cacheArrays = 0, dataLogical = 0, encryptedData = 0, cacheLogical = 0, cachedData = 0;
    std::uint16_t dataDrives = 0, cacheDrives = 0, spares = 0, unassigned = 0, hbaMode = 0, encryptionDrives = 0;
};

bool isCacheArray(const Core::Device& device) {
    return device.hasAttributeAndIs(AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_CACHE);
}

bool encrypted(const Core::Device& device) {
    return device.hasAttributeAndIs(LDN::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, LDN::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON);
}

// Counts arrays and also sums the data drives of arrays that hold encrypted data, which is why
// encryptionDrives is filled here and not in countDrives. A cache array is counted in both arrays
// and cacheArrays.
void countArrays(const Schema::ArrayController& c, Counts& n) {
    for (const Common::shared_ptr<Core::Device>& array : below(c, AR::ATTR_VALUE_TYPE_ARRAY)) {
        ++n.arrays;
        if (isCacheArray(*array))
            ++n.cacheArrays;
        // Looks for the first encrypted logical drive and then leaves the loop, so an array's data
        // drives are added once. An array of 4 data drives with three encrypted logical drives
        // adds 4, not 12.
        for (const Common::shared_ptr<Core::Device>& drive : below(*array, LDN::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
            if (!encrypted(*drive))
                continue;
            // The walk yields generic devices, while the data drive list belongs to the array
            // type. A device that is not of that type adds nothing.
            const Schema::Array* typed = dynamic_cast<const Schema::Array*>(array.get());
            if (typed != nullptr)
                n.encryptionDrives = static_cast<std::uint16_t>(n.encryptionDrives + typed->dataDriveList().count());
            break;
        }
    }
}

void countLogicalDrives(const Schema::ArrayController& c, Counts& n) {
    for (const Common::shared_ptr<Core::Device>& drive : below(c, LDN::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        // A logical drive without a type is left out of every tally here, the accelerator one
        // included.
        if (!drive->hasAttribute(LDN::ATTR_NAME_LOGICAL_DRIVE_TYPE))
            continue;
        const std::string type = drive->getValueFor(LDN::ATTR_NAME_LOGICAL_DRIVE_TYPE);
        if (type == LDN::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA) {
            ++n.dataLogical;
            if (encrypted(*drive))
                ++n.encryptedData;
        } else if (type == LDN::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE) {
            ++n.cacheLogical;
        }
        // Stands outside the type branches, so a drive of any type with its accelerator enabled is
        // counted, even one that is neither data nor cache.
        if (drive->hasAttributeAndIs(LDN::ATTR_NAME_ARRAY_ACCELERATOR, LDN::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED))
            ++n.cachedData;
    }
}

// A data drive lies on a cache array when one device of its data-drive
// association is one.
bool onCacheArray(const Core::Device& drive) {
    // A missing association, a null one and one with no cache array all give false, so countDrives
    // then treats the drive as an ordinary data drive.
    if (!drive.hasAssociation(PD::ASSOCIATION_DATA_DRIVE))
        return false;
    Common::shared_ptr<Core::DeviceAssociation> association = drive.getAssociation(PD::ASSOCIATION_DATA_DRIVE);
    if (association.get() == nullptr)
        return false;
    // Entries in the association may be null, so each is tested before it is dereferenced.
    for (Core::DeviceList::iterator d = association->beginDevice(); d != association->endDevice(); ++d)
        if (*d && isCacheArray(**d))
            return true;
    return false;
}

// Sorts the physical drives by their type attribute. A type not named below adds to no counter.
void countDrives(const Schema::ArrayController& c, Counts& n) {
    for (const Common::shared_ptr<Core::Device>& drive : below(c, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)) {
        const std::string type = drive->getValueFor(PD::ATTR_NAME_DRIVE_TYPE);
        const bool exposed = drive->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_EXPOSED_TO_OS, PD::ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE);
        if (type == PD::ATTR_VALUE_DRIVE_TYPE_DATA) {
            // The conditional yields one of the two counters itself, not a copy, so the increment
            // lands in the chosen field.
            ++(onCacheArray(*drive) ? n.cacheDrives : n.dataDrives);
        } else if (type == PD::ATTR_VALUE_DRIVE_TYPE_SPARE) {
            ++n.spares;
        } else if (type == PD::ATTR_VALUE_DRIVE_TYPE_HBA_MODE) {
            ++n.hbaMode;
        } else if (type == PD::ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING) {
            // A drive whose HBA mode is still pending counts only if it is already exposed to the
            // operating system.
            n.hbaMode = static_cast<std::uint16_t>(n.hbaMode + (exposed ? 1 : 0));
        } else if (type == PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED) {
            // An exposed unassigned drive is counted twice, as unassigned and as HBA mode. Two
            // unassigned drives, one of them exposed, give unassigned 2 and hbaMode 1, so the
            // counters can add up to more than the number of drives.
            ++n.unassigned;
            n.hbaMode = static_cast<std::uint16_t>(n.hbaMode + (exposed ? 1 : 0));
        }
    }
}

// Counts are stored as text, not as numbers, so whoever reads these attributes must expect a
// string.
void count(Core::AttributeSubscriber& c, const char* name, std::uint16_t value) {
    store(c, name, Core::AttributeValue(Conversion::toString(value)));
}

// One write-back logical drive is enough, and the walk stops at the first.
bool writeBackLogicalDrive(const Schema::ArrayController& c) {
    for (const Common::shared_ptr<Core::Device>& drive : below(c, LDN::ATTR_VALUE_TYPE_LOGICAL_DRIVE))
        if (drive->hasAttributeAndIs(LDN::ATTR_NAME_CACHE_WRITE_POLICY, LDN::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK))
            return true;
    return false;
}

} // namespace

// Clears the old counts, walks the devices below the controller, stores the new counts and then
// decides the two warnings. The warnings are attributes that exist only while their condition
// holds.
void ReadArrayControllerInfo::publishDriveTypeCounts(Schema::ArrayController& c) {
    // The clearing matters for the encryption drive count, which is stored again only when
    // encryption is enabled; otherwise an old number would stay.
    static const char* const cleared[] = {
        AC::ATTR_NAME_ARRAY_COUNT,                AC::ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT,
        AC::ATTR_NAME_CACHED_DATA_LOGICAL_DRIVE_COUNT, AC::ATTR_NAME_CACHE_ARRAY_COUNT,
        AC::ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT,  AC::ATTR_NAME_DATA_PHYSICAL_DRIVE_COUNT,
        AC::ATTR_NAME_CACHE_PHYSICAL_DRIVE_COUNT, AC::ATTR_NAME_SPARE_PHYSICAL_DRIVE_COUNT,
        AC::ATTR_NAME_UNASSIGNED_PHYSICAL_DRIVE_COUNT, AC::ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT,
        AC::ATTR_NAME_HBA_MODE_PHYSICAL_DRIVE_COUNT};
    for (const char* name : cleared)
        c.Clear(name);
    Counts n;
    countArrays(c, n);
    countLogicalDrives(c, n);
    count(c, AC::ATTR_NAME_ARRAY_COUNT, n.arrays);
    count(c, AC::ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT, n.dataLogical);
    count(c, AC::ATTR_NAME_CACHED_DATA_LOGICAL_DRIVE_COUNT, n.cachedData);
    count(c, AC::ATTR_NAME_CACHE_ARRAY_COUNT, n.cacheArrays);
    count(c, AC::ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT, n.cacheLogical);
    count(c, AC::ATTR_NAME_ENCRYPTED_DATA_LOGICAL_DRIVE_COUNT, n.encryptedData);
    // One cache array is accepted and leaves this attribute absent; two or more store it as true.
    c.Clear(AC::ATTR_NAME_CACHE_ARRAY_COUNT_ERROR);
    if (n.cacheArrays > 1)
        ControllerInfo::flag(c, AC::ATTR_NAME_CACHE_ARRAY_COUNT_ERROR, true);
    countDrives(c, n);
    count(c, AC::ATTR_NAME_DATA_PHYSICAL_DRIVE_COUNT, n.dataDrives);
    count(c, AC::ATTR_NAME_CACHE_PHYSICAL_DRIVE_COUNT, n.cacheDrives);
    count(c, AC::ATTR_NAME_SPARE_PHYSICAL_DRIVE_COUNT, n.spares);
    count(c, AC::ATTR_NAME_UNASSIGNED_PHYSICAL_DRIVE_COUNT, n.unassigned);
    count(c, AC::ATTR_NAME_HBA_MODE_PHYSICAL_DRIVE_COUNT, n.hbaMode);
    // The number was already summed by countArrays. The enabling attribute is one that
    // publishEncryptionInfo stores, so its value must be up to date before this method runs.
    if (c.hasAttributeAndIs(AC::ATTR_NAME_ENCRYPTION_ENABLED, AC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE))
        count(c, AC::ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT, n.encryptionDrives);
    c.Clear(AC::ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING);
    // All conditions must hold. A missing battery status counts as not OK, and a caching version
    // of exactly "1" rules the warning out. The walk over the logical drives comes last, so it is
    // made only when the attribute tests have passed.
    const bool warned = c.hasAttributeAndIs(LDN::ATTR_NAME_NO_BATTERY_WRITE_CACHE, LDN::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED) &&
                        !c.hasAttributeAndIs(AC::ATTR_NAME_BATTERY_STATUS, AC::ATTR_VALUE_BATTERY_STATUS_OK) &&
                        c.hasAttributeAndIs(AC::ATTR_NAME_SSD_CACHING_SUPPORTED, AC::ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE) &&
                        c.getValueFor(AC::ATTR_NAME_SSD_CACHING_VERSION) != "1" && writeBackLogicalDrive(c);
    if (warned)
        ControllerInfo::flag(c, AC::ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING, true);
}

namespace {

// Product names of the controller models; several models share a name and
// one has none.
const std::pair<const char*, const char*> kProductNames[] = {
#include "command/admission/ControllerProductNames.inc"
};

} // namespace

// The map is built from the table on the first call and then shared by all callers through a
// reference they can modify. Anything a caller adds or changes is seen by later lookups.
Common::map<std::string, std::string>& ReadArrayControllerInfo::controllerMarketingNameList() {
    static Common::map<std::string, std::string> s_ControllerMarketingNameList;
    if (s_ControllerMarketingNameList.empty())
        for (const auto& row : kProductNames)
            s_ControllerMarketingNameList.insert(Common::pair<std::string, std::string>(row.first, row.second));
    return s_ControllerMarketingNameList;
}

// Tries three sources in turn: the product name table, then a name joined from vendor, family and
// product ids, and the fixed default. The default is returned for a null controller, one without a
// name attribute, or an unlisted model without a vendor id.
std::string ReadArrayControllerInfo::ArrayControllerMarketingNameFor(Core::Device* controller) {
    std::string result = "Dravin";
    if (controller == nullptr || !controller->hasAttribute(AC::ATTR_NAME_CONTROLLER_NAME))
        return result;
    Common::map<std::string, std::string>& names = controllerMarketingNameList();
    const std::string model = controller->getValueFor(AC::ATTR_NAME_CONTROLLER_NAME);
    // The lookup by find comes first because indexing a map with an unknown key would add an entry
    // to the shared list. A listed model returns its table entry directly, with no fall back to
    // the vendor id.
    if (names.find(model) != names.end())
        return Common::Trim(names[model]);
    if (!controller->hasAttribute(AC::ATTR_NAME_CONTROLLER_VENDOR_ID))
        return result;
    result = Common::Trim(controller->getValueFor(AC::ATTR_NAME_CONTROLLER_VENDOR_ID));
    // Blank parts are skipped so that no double space appears. Vendor "V", a blank family and
    // product "P4" give "V P4".
    for (const char* part : {AC::ATTR_NAME_FAMILY_ID, AC::ATTR_NAME_CONTROLLER_PRODUCT_ID}) {
        const std::string text = Common::Trim(controller->getValueFor(part));
        if (!text.empty())
            result += " " + text;
    }
    // Needed when the vendor id is blank: the joined text then begins with the space put before
    // the first part.
    return Common::Trim(result);
}

} // namespace Operations
