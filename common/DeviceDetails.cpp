/*
 * Turns device attributes and raw counts into the texts and rows of a details page. A disk listing
 * runs from the device's storage-volume association through each disk to its disk-extent children,
 * and the rows land in the caller's section in the order they are added. Partition sizes take two
 * steps, SizeBracket choosing the unit and GuiSizeConvert the number, and both expect the size in
 * KiB. The tables are constant and nothing is kept between calls.
 */
#include "common/DeviceDetails.h"

#include <cctype>
#include <cmath>

#include "common/Status.h"
#include "core/DeviceAssociation.h"
#include "foundation/Conversion.h"
#include "storage/schema/PublishedNames.h"

namespace VEKCOMMON {

namespace {

namespace SV = Interface::StorageMod::StorageVolume;
namespace DE = Interface::StorageMod::DiskExtent;

// The text is returned whole, unit key included, so a row can use STR_MB where the formula knows
// only STR_GB: 636508 blocks come to 325 MB, which the formula would write as STR_GB|0.3.
struct FixedSize {
    unsigned long long blocks;
    const char* text;
};

// Block counts of small drives sold under sizes the formula would not give.
const FixedSize fixedSizes[] = {
    {636508ull, "STR_MB|330"},    {644700ull, "STR_MB|330"},    {1082808ull, "STR_MB|550"},   {1091000ull, "STR_MB|550"},
    {2042808ull, "STR_GB|1.05"},  {2051000ull, "STR_GB|1.05"},  {4110000ull, "STR_GB|2.1"},   {8371888ull, "STR_GB|4.3"},
    {8377808ull, "STR_GB|4.3"},   {8380080ull, "STR_GB|4.3"},   {8386000ull, "STR_GB|4.3"},   {17765308ull, "STR_GB|9.1"},
    {17765332ull, "STR_GB|9.1"},
};

struct UnitScale {
    const char* unit;
    // How many KiB make one of the unit: 1048576 for a GiB, which is 1024 times 1024.
    long double divisor;
    bool oneDecimal;
};

// A unit that SizeBracket can return needs a row here, or GuiSizeConvert answers with an empty
// text. The TB, GB and MB spellings share the power-of-two divisors of TiB, GiB and MiB.
const UnitScale unitScales[] = {
    {"STR_TB", 1073741824.0L, true}, {"TB", 1073741824.0L, true}, {"STR_TIB", 1073741824.0L, true},
    {"STR_TIB_PERCENT", 1073741824.0L, true}, {"TiB", 1073741824.0L, true},
    {"STR_GB", 1048576.0L, true}, {"GB", 1048576.0L, true}, {"STR_GIB", 1048576.0L, true},
    {"STR_GIB_PERCENT", 1048576.0L, true}, {"GiB", 1048576.0L, true},
    {"STR_MB", 1024.0L, false}, {"MB", 1024.0L, false}, {"STR_MIB", 1024.0L, false},
    {"STR_MIB_PERCENT", 1024.0L, false}, {"MiB", 1024.0L, false},
};

// Rows that a details page marks; the delay rows also carry the delay flag.
struct MarkedRow {
    const char* name;
    bool delay;
};

const MarkedRow markedRows[] = {
    {"ATTR_NAME_IS_BOOT_CONTROLLER", false}, {"ATTR_NAME_BOOT_VOLUME_PRIMARY", false},
    {"ATTR_NAME_BOOT_VOLUME_SECONDARY", false}, {"ATTR_NAME_ARRAY_ACCELERATOR", false},
    {"ATTR_NAME_SURFACE_ANALYSIS_DELAY", true}, {"ATTR_NAME_MNP_DELAY", true},
};

unsigned long long blockCount(const std::string& text) {
    return Conversion::toNumber<unsigned long long>(text);
}

void appendRow(DetailSection& section, const CommonAttribute& row) {
    section.second.push_back(row);
}

// Returns a template key with its arguments joined by "|". The size is itself a key with an
// argument, so it stands in brackets: 1610612736 bytes are 1572864 KiB, above the GiB limit, and
// give [STR_GIB|1.5].
std::string partitionText(const Common::shared_ptr<Core::Device>& extent) {
    const std::string number = Conversion::toString(blockCount(extent->getValueFor(DE::ATTR_NAME_DISK_EXTENT_NUMBER)));
    const char* kind = extent->hasAttributeAndIsTrue(DE::ATTR_NAME_DISK_EXTENT_WINDOWS_DYNAMIC_DISK) ? "STR_PARTITION_TYPE_DYNAMIC"
                                                                                                      : "STR_PARTITION_TYPE_BASIC";
    double bytes = 0;
    Conversion::toNumber(bytes, extent->getValueFor(DE::ATTR_NAME_DISK_EXTENT_SIZE));
    const long double kib = static_cast<long double>(bytes * (1.0 / 1024.0));
    const std::string unit = SizeBracket(kib, false, false);
    const std::string size = "[" + unit + "|" + GuiSizeConvert(kib, unit) + "]";
    // A missing mount point shows as STR_NONE, while one that is present but empty selects the
    // template without a mount argument.
    const std::string mount =
        extent->hasAttribute(DE::ATTR_NAME_DISK_EXTENT_MOUNT_POINT) ? extent->getValueFor(DE::ATTR_NAME_DISK_EXTENT_MOUNT_POINT) : "STR_NONE";
    if (mount.empty())
        return "STR_PARTITION_INFO_TEMPLATE_NO_MOUNT_POINT|" + number + "|" + kind + "|" + size;
    return "STR_PARTITION_INFO_TEMPLATE|" + number + "|" + kind + "|" + size + "|" + mount;
}

void addDiskRows(const Common::shared_ptr<Core::Device>& disk, DetailSection& section, const std::string& show) {
    // A disk without an access name gets no row of its own, and its disk id is not shown either,
    // but its partitions are still listed below.
    if (disk->hasAttribute(SV::ATTR_NAME_DRIVE_ACCESS_NAME)) {
        std::string value = disk->getValueFor(SV::ATTR_NAME_DRIVE_ACCESS_NAME);
        if (disk->hasAttribute(SV::ATTR_NAME_VOLUME_DISK_ID))
            value += " (Disk" + disk->getValueFor(SV::ATTR_NAME_VOLUME_DISK_ID) + ")";
        SetCommonAttribute(SV::ATTR_NAME_DRIVE_ACCESS_NAME, value, section, show);
    }
    Common::map<std::string, std::string> partitions;
    Common::list<std::string> numbers;
    for (Core::DeviceList::iterator child = disk->beginChild(); child != disk->endChild(); ++child) {
        if (!(*child)->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, DE::ATTR_VALUE_TYPE_DISK_EXTENT))
            continue;
        // Uses the same conversion as partitionText, so the text sorted by is the number shown in
        // the row.
        const std::string number = Conversion::toString(blockCount((*child)->getValueFor(DE::ATTR_NAME_DISK_EXTENT_NUMBER)));
        partitions[number] = partitionText(*child);
        numbers.push_back(number);
    }
    // Number texts in byte order: "10" before "2".
    Common::sort(numbers.begin(), numbers.end());
    for (Common::list<std::string>::iterator number = numbers.begin(); number != numbers.end(); ++number)
        SetCommonAttribute("STR_PARTITION_INFORMATION", partitions[*number], section, show);
}

} // namespace

// ATTR_NAME_SERIAL_NUMBER loses its prefix, becomes Serial_Number in the loop and SerialNumber
// once the underscores go. Prefixes are removed wherever they occur in the name, not only at its
// start.
std::string MakeAttributeReadable(std::string name) {
    static const char* const prefixes[] = {"ATTR_NAME_", "STR_", "GUI_NAME_"};
    for (const char* prefix : prefixes)
        Replace(name, prefix, "");
    // A name made only of prefixes is empty by now, and name[0] below needs a character.
    if (name.empty())
        return "";
    std::string readable(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
    for (std::string::size_type i = 1; i < name.size(); ++i) {
        // The character functions need a value in the unsigned char range, so a negative char must
        // be converted first. The first unprintable character ends the text.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isprint(c))
            break;
        // A letter after an underscore keeps the case it has and is not raised: serial_number
        // gives Serialnumber. The underscores must stay until the loop is over, since they mark
        // where words begin.
        readable += (i >= 2 && name[i - 1] == '_') ? static_cast<char>(c) : static_cast<char>(std::tolower(c));
    }
    Replace(readable, "_", "");
    return readable;
}

std::string BlocksToMarketingPhysicalSizeStr(std::string blocks) {
    const unsigned long long count = blockCount(blocks);
    for (const FixedSize& fixed : fixedSizes)
        if (count == fixed.blocks)
            return fixed.text;
    // Integer division truncates at each step: 1953525168 blocks are 1000204 MB, so the result is
    // STR_GB|1000.2.
    const unsigned long long megabytes = count * 512ull / 1000000ull;
    return "STR_GB|" + Conversion::toString(megabytes / 1000ull) + "." + Conversion::toString(megabytes % 1000ull / 100ull);
}

std::string BlocksToBytes(std::string count, unsigned long long factor) {
    return Conversion::toString(blockCount(count) * factor);
}

std::string _ConvertKB(std::string kib, const std::string& unit) {
    unsigned long long count = blockCount(kib);
    // Other units leave the count as it came, so it must already be in that unit. The division
    // drops the remainder: 2047 with STR_MIB gives STR_MIB|1.
    if (unit == "STR_MIB")
        count /= 1024ull;
    return unit + "|" + Conversion::toString(count);
}

void Truncate(std::string& text) {
    static const char* const prefixes[] = {"ATTR_NAME_", "STR_"};
    // The order of the prefixes outranks their place in the text: STR_A|ATTR_NAME_PORT becomes
    // PORT. The return after one cut leaves later prefixes standing, so STR_STR_A becomes STR_A.
    for (const char* prefix : prefixes) {
        const std::string::size_type at = text.find(prefix);
        if (at != std::string::npos) {
            text.erase(0, at + std::string(prefix).size());
            return;
        }
    }
}

std::string SizeBracket(long double kib, bool percent, bool unitWord) {
    const char* word = "MiB";
    const char* key = "STR_MIB";
    // The limits are exclusive: exactly 1048576 KiB is still MiB and reads 1024. Sizes under one
    // MiB stay in MiB too.
    if (kib > 1073741824.0L) {
        word = "TiB";
        key = "STR_TIB";
    } else if (kib > 1048576.0L) {
        word = "GiB";
        key = "STR_GIB";
    }
    // The word form ignores percent.
    if (unitWord)
        return word;
    return std::string(key) + (percent ? "_PERCENT" : "");
}

std::string GuiSizeConvert(long double kib, std::string unit) {
    for (const UnitScale& scale : unitScales) {
        if (unit != scale.unit)
            continue;
        if (scale.oneDecimal) {
            // Scaling by ten before the floor cuts instead of rounding: 1.99 becomes 19.9, then
            // 19, then 1.9.
            const double tenths = static_cast<double>(kib / scale.divisor * 10.0L);
            const std::string text = Conversion::toString(static_cast<long double>(std::floor(tenths) / 10.0));
            const std::string::size_type point = text.find('.');
            // Many tenths have no exact binary form, so the text may carry more digits; it is cut
            // after the first one behind the point.
            return point == std::string::npos ? text : text.substr(0, point + 2);
        }
        const std::string text = Conversion::toString(std::floor(kib / scale.divisor));
        return text.substr(0, text.find('.'));
    }
    return "";
}

void SetCommonAttribute(const std::string& name, std::string value, DetailSection& section, std::string show) {
    if (show == "false")
        return;
    // The constructor leaves the flags false, so a row added here is never marked.
    CommonAttribute row;
    row.name = name;
    row.value = value;
    appendRow(section, row);
}

void AddCommonAttribute(const std::string& name, Common::shared_ptr<Core::Device> device, DetailSection& section,
                        std::string show) {
    CommonAttribute row;
    row.name = name;
    row.value = GetValueWithNA(name, device);
    // Being in the table sets the mark; the table's own flag only decides the delay.
    for (const MarkedRow& marked : markedRows) {
        if (name == marked.name) {
            row.markFlag = true;
            row.delayFlag = marked.delay;
        }
    }
    // The row is renamed only after the value was read and the marks were looked up, as both go by
    // the attribute's name.
    if (name == "ATTR_NAME_ENCRYPTION_ENABLED")
        row.name = "STR_ENCRYPTION_ENABLED";
    // An attribute whose text is itself NA counts as missing here, since GetValueWithNA returns
    // the same text for both.
    if (show == "false" || (row.value == "NA" && show != "true"))
        return;
    appendRow(section, row);
}

Common::vector<std::string> GetRISStatus(Common::shared_ptr<Core::Device> device) {
    _DeviceStatus status;
    SALDeviceStatus(device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID), device, status, true);
    static const struct {
        int level;
        const char* key;
    } keys[] = {{STATUS_FAIL, "STATUS_FAIL"}, {STATUS_FATAL, "STATUS_FATAL"}, {STATUS_WARN, "STATUS_WARN"}};
    // A highest level that matches no row stays STATUS_INFO.
    std::string key = "STATUS_INFO";
    for (const auto& row : keys) {
        if (status.highestLevel() == row.level) {
            key = row.key;
            break;
        }
    }
    Common::vector<std::string> summary;
    summary.push_back("NA");
    summary.push_back(key);
    summary.push_back(key);
    return summary;
}

void DisplayStorageVolumeInformation(Common::shared_ptr<Core::Device> device, DetailSection& section, std::string show) {
    // A device without the association leaves the section as it was.
    if (!device->hasAssociation(SV::ASSOCIATION_STORAGE_VOLUME_DEVICE))
        return;
    Common::shared_ptr<Core::DeviceAssociation> disks = device->getAssociation(SV::ASSOCIATION_STORAGE_VOLUME_DEVICE);
    for (Core::DeviceList::iterator disk = disks->beginDevice(); disk != disks->endDevice(); ++disk)
        addDiskRows(*disk, section, show);
}

} // namespace VEKCOMMON
