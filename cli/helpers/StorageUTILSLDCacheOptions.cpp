// "create type=ldcache" once the data logical drive is known: RAID level,
// size, cache line size and write policy resolved against what its
// caching volume operation offers, the questions, and the commit.

#include "cli/helpers/LDCacheCreation.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>

#include "cli/helpers/ArgumentsCleared.h"
#include "cli/console/CError.h"
#include "cli/console/CFormatter.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/facade/FacadeNames.h"
#include "common/Personality.h"
#include "core/CapabilityFinder.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"

using namespace LDCacheNames;
namespace N = FacadeNames;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::map<std::string, std::string> TextMap;
typedef CMFacade::CapabilityPtr CapabilityPtr;

const char kNoOptions[] = "There are no options currently available.";

// Looks up without inserting, so a missing key gives an empty text and the map stays unchanged.
std::string valueOf(const TextMap& map, const std::string& key) {
    const TextMap::const_iterator found = map.find(key);
    return found != map.end() ? found->second : "";
}

// Starts the entry if the key is new and otherwise extends it, which lets a default mark be added
// behind text stored earlier under the same key.
void append(TextMap& map, const std::string& key, const std::string& text) {
    TextMap::iterator found = map.find(key);
    if (found == map.end())
        map.insert(TextMap::value_type(key, text));
    else
        found->second += text;
}

bool isDefaultInstance(const CapabilityPtr& node) {
    return node->hasAttributeAndIs(CAP::ATTR_NAME_DEFAULT_VALUE, CAP::ATTR_VALUE_DEFAULT_VALUE_TRUE);
}

// The offered values of one option of the chosen level, keyed by level,
// "_" and value, and the one marked default.
struct LevelOption {
    const char* attribute;
    TextMap values;
    // Stays empty when no instance is marked as default. ldCacheCommit relies on that to tell "no
    // default offered" from a real value.
    std::string defaultValue;

    // Called only for the chosen level. For level "1" and value "64" the key is "1_64", the same
    // text that offers() builds; the two must keep the same format or no value would be accepted.
    void read(const CapabilityPtr& optionClass, const std::string& level) {
        for (Core::Capability::ChildIterator i = optionClass->beginChild(); i != optionClass->endChild(); ++i) {
            const std::string value = (*i)->getValueFor(attribute);
            values.insert(TextMap::value_type(level + "_" + value, value));
            if (isDefaultInstance(*i))
                defaultValue = value;
        }
    }
    bool offers(const std::string& level, const std::string& value) const {
        return values.find(level + "_" + value) != values.end();
    }
};

// The decimal text of a kilobyte count in whole megabytes.
std::string megabytes(const std::string& kilobytes) {
    // The shift by 10 divides by 1024 and drops the remainder: 2048 gives "2" and 2047 gives "1".
    return Conversion::toString(static_cast<std::uint64_t>(Common::toQWord(kilobytes) >> 10));
}

// Cuts the fraction so that sizes compare in whole megabytes, as the limits are stored. A default
// and a maximum of 1536 KB each give 1.5 MB against a limit of 1; compared with its fraction, the
// default would be refused.
long long wholePart(double value) { return static_cast<long long>(value); }

} // namespace

// Returns false without printing when the value was found and is not "?". Otherwise it prints the
// header and the entry stored under the key, if there is one, and returns true, which tells the
// caller to stop.
bool StorageUTILS::ShowLDCacheRaidOption(std::string& value, bool valueFound, std::string& header, std::string& key,
                                         Common::map<std::string, std::string> options) {
    if (value != "?" && valueFound)
        return false;
    m_printer.print_ln(header, 0);
    for (TextMap::const_iterator o = options.begin(); o != options.end(); ++o)
        if (o->first == key)
            m_printer.print_ln(o->second, 0);
    return true;
}

// Adds the display texts of one option's instances to the listing under the key and reports
// whether the value was among them. "default" is replaced in the caller's string by the concrete
// value. This depends on the default mark being visited before the value attribute: the mark sets
// defaultPending, and the next attribute then supplies the value and receives the " (default
// value)" suffix.
bool StorageUTILS::GetLDCacheRaidCapabilityInfo(Core::Capability::ChildIterator& position,
                                                const std::string& attributeName, std::string& value,
                                                const std::string& key,
                                                Common::map<std::string, std::string>& listings) {
    bool found = false;
    bool defaultPending = false;
    for (Core::Capability::ChildIterator i = (*position)->beginChild(); i != (*position)->endChild(); ++i) {
        std::string instanceValue;
        std::string display;
        for (Core::AttributeSource::const_iterator a = (*i)->beginAttribute(); a != (*i)->endAttribute(); ++a) {
            const std::string text = a->second.text();
            if (a->first == attributeName) {
                instanceValue = text;
                display = CLIStringMapper::getDisplayValue(attributeName, instanceValue, "");
                // std::tolower is undefined for negative arguments other than EOF, so a character
                // goes through unsigned char first.
                for (char& ch : display)
                    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            }
            if (value == text) {
                found = true;
            } else if (value == "default" && defaultPending) {
                value = instanceValue;
                found = true;
            }
            if (text == CAP::ATTR_VALUE_DEFAULT_VALUE_TRUE) {
                defaultPending = true;
                continue;
            }
            append(listings, key, "\n\t" + display);
            if (defaultPending) {
                append(listings, key, " (default value)");
                defaultPending = false;
            }
        }
    }
    return found;
}

// Resolves the options in dependency order, asks the remaining questions and performs the
// operation on the data drive. The RAID level comes first because the other options hang below it,
// then the cache line size because the size range hangs below that. Later checks are skipped once
// c.stop is set, and the arguments are set only after the last question.
void StorageUTILS::ldCacheCommit(LDCache& c) {
    const char* create = CA::OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE;
    if (!c.dataDrive->hasOperation(create)) {
        CError::logOperationError(m_printer, c.dataDrive, create);
        c.stop = true;
        return;
    }
    std::string raidListing = "\n\"raid\" Available options are:\n";
    std::string policyListing = "\n\"writepolicy\" Available options are:\n";
    std::string lineListing = "\n\"cachelinesize\" Available options are:\n";
    TextMap raids;
    TextMap minimums;
    TextMap maximums;
    TextMap defaultSizes;
    LevelOption policies{LD::ATTR_NAME_CACHE_WRITE_POLICY, TextMap(), ""};
    LevelOption lines{LD::ATTR_NAME_CACHE_LINE_SIZE_KB, TextMap(), ""};
    // The converted level is kept apart from c.raid, which still holds what was typed for the "?"
    // test and the failure path. The loop below relies on "default" coming through this conversion
    // unchanged.
    std::string raid = CMFacade::toConfigMod(N::ATTR_NAME_RAID, c.raid);
    bool raidFound = false;

    const CMFacade::OperationPtr operation = c.dataDrive->getOperation(create);
    const ArgumentsCleared cleared(operation);
    const CapabilityPtr root = operation->getCapabilityPtr(c.dataDrive);
    CapabilityPtr levels;
    if (root) {
        Core::CapabilityFinder finder(root);
        finder.Add(Common::pair<std::string, Core::AttributeValue>(CAP::ATTR_NAME_ATTRIBUTE_NAME,
                                                                   Core::AttributeValue(std::string(N::ATTR_NAME_RAID))));
        levels = finder.find();
    }
    // No RAID class: the command ends here, the caching array untouched.
    if (!levels)
        return;
    // Walks the levels to the end even after a match, so that the listing is complete for "?" and
    // for a level that is not offered.
    for (Core::Capability::ChildIterator l = levels->beginChild(); l != levels->endChild(); ++l) {
        const std::string level = (*l)->getValueFor(N::ATTR_NAME_RAID);
        raidListing += "\n\t" + defaultStringMapper->LoadStr(level);
        if (level == raid) {
            raids.insert(TextMap::value_type(level, level));
            raidFound = true;
        }
        if ((*l)->hasAttributeAndIsTrue(CAP::ATTR_NAME_DEFAULT_VALUE)) {
            append(raids, level, " (default value)");
            raidListing += " (default value)";
            // From here on raid names a real level, which the option keys and the operation
            // argument below need.
            if (raid == "default") {
                raid = level;
                raidFound = true;
            }
        }
        // Only the chosen level goes further. With levels A, B (default) and C and "default" asked
        // for, A is skipped because nothing is found yet, B replaces "default" and is read, and C
        // is skipped because it differs from B.
        if (!raidFound || level != raid)
            continue;
        for (Core::Capability::ChildIterator k = (*l)->beginChild(); k != (*l)->endChild(); ++k) {
            if ((*k)->hasAttributeAndIs(CAP::ATTR_NAME_ATTRIBUTE_NAME, LD::ATTR_NAME_CACHE_WRITE_POLICY))
                policies.read(*k, level);
            if ((*k)->hasAttributeAndIs(CAP::ATTR_NAME_ATTRIBUTE_NAME, LD::ATTR_NAME_CACHE_LINE_SIZE_KB))
                lines.read(*k, level);
        }
        // Has to happen before the size lookup, which searches for the class by a concrete line
        // size. If no default is marked, "default" stays and later means that no argument is sent.
        if (c.lineSize == "default" && !lines.defaultValue.empty())
            c.lineSize = lines.defaultValue;
        // A question about the line size still needs a range for the size checks, so the default
        // line size stands in for "?" here without changing c.lineSize.
        const std::string shownLine = c.lineSize == "?" && !lines.defaultValue.empty() ? lines.defaultValue : c.lineSize;
        const CapabilityPtr line = (*l)->findClassWithThisInstanceValue(LD::ATTR_NAME_CACHE_LINE_SIZE_KB, shownLine, false);
        const CapabilityPtr sizes = line ? line->findChildCapabilityClass(N::ATTR_NAME_VOLUME_SIZE_KB, false) : CapabilityPtr();
        // A line size that is not offered leads to no size class. The three size maps then stay
        // empty, and the line size is reported further down.
        if (!sizes)
            continue;
        maximums.insert(TextMap::value_type(raid, megabytes(sizes->getValueFor(CAP::ATTR_NAME_MAXIMUM_VALUE))));
        minimums.insert(TextMap::value_type(raid, megabytes(sizes->getValueFor(CAP::ATTR_NAME_MINIMUM_VALUE))));
        // Kept in kilobytes, unlike the limits above, which are converted to whole megabytes.
        defaultSizes.insert(TextMap::value_type(raid, sizes->getDefaultInstanceChild(N::ATTR_NAME_VOLUME_SIZE_KB)));
    }

    if (c.raid == "?") {
        m_printer.print_ln(raidListing, 0);
        c.stop = true;
    } else {
        // "?" was answered in the branch above, so this prints only when the level was not found.
        // The assignment sets c.stop afresh from the result.
        c.stop = ShowLDCacheRaidOption(c.raid, raidFound, raidListing, c.raid, raids);
        if (c.stop)
            ldCacheReport(c, "Caching Array/Volume not created.");
    }

    if (!c.stop) {
        // Without both limits the texts are empty and the range test further down is skipped.
        const bool ranged = !minimums.empty() && !maximums.empty();
        const std::string minimum = ranged ? valueOf(minimums, raid) : "";
        const std::string maximum = ranged ? valueOf(maximums, raid) : "";
        const std::string defaultSize = ranged ? valueOf(defaultSizes, raid) : "";
        const std::string range =
            "\n   Max: " + maximum + " (Units in MB)\n   Min: " + minimum + " (Units in MB)\n   Default: " +
            Conversion::toString(static_cast<std::uint64_t>(std::strtod(defaultSize.c_str(), nullptr) * 0.0009765625)) +
            " (Units in MB)";
        // Set only for the default, since that text is in kilobytes while "min", "max" and typed
        // numbers are in megabytes.
        bool kilobytes = false;
        if (c.size == "?") {
            m_printer.print_ln("\n\"size\" Available options are:" + range, 0);
            c.stop = true;
        } else if (c.size == "default") {
            c.size = defaultSize;
            kilobytes = true;
        } else if (c.size == "max") {
            c.size = maximum;
        } else if (c.size == "min") {
            c.size = minimum;
        } else if (!isAllDigits(c.size)) {
            ldCacheReport(c, "Invalid parameters. \"size=" + CError::typed(c.size) + "\"\n\"size\" Available options are:" + range);
        }
        if (!c.stop && ranged) {
            // The size is brought to megabytes for the test and to kilobytes for the argument. A
            // typed 100 becomes 100.0 and then "102400.000000"; a default of 1536 is multiplied by
            // 1/1024 to 1.5 and ends as "1536.000000".
            const double megabyteSize = std::strtod(c.size.c_str(), nullptr) * (kilobytes ? 0.0009765625 : 1.0);
            if (wholePart(megabyteSize) < wholePart(std::strtod(minimum.c_str(), nullptr)) ||
                wholePart(megabyteSize) > wholePart(std::strtod(maximum.c_str(), nullptr))) {
                ldCacheReport(c, "Invalid parameters. \"size\" Value must be between " + minimum + " and " + maximum +
                                     " MB");
            } else {
                char text[64];
                std::snprintf(text, sizeof text, "%f", megabyteSize * 1024.0);
                c.size = text;
            }
        }
    }

    for (TextMap::const_iterator l = lines.values.begin(); l != lines.values.end(); ++l)
        if (l->first.find(raid + "_") != std::string::npos)
            lineListing += "   " + l->second + (l->first == raid + "_" + lines.defaultValue ? " (default)" : "") + "\n";
    if (!c.stop && c.lineSize == "?") {
        m_printer.print_ln(lines.values.empty() ? kNoOptions : lineListing, 0);
        c.stop = true;
    }
    // Compared as typed, before the conversion below. "default" can only be left here when the
    // level marks no default line size, so it is not looked up.
    if (c.lineSize != "default" && !c.stop && !lines.offers(raid, c.lineSize))
        ldCacheReport(c, "Invalid parameters." + lineListing);

    c.lineSize = CMFacade::toConfigMod(LD::ATTR_NAME_CACHE_LINE_SIZE_KB, c.lineSize);
    // Converted before its checks, because the policies were stored with the operation's own
    // values and not with the keywords a user types.
    c.writePolicy = CMFacade::toConfigMod(LD::ATTR_NAME_CACHE_WRITE_POLICY, c.writePolicy);

    const DevicePtr target = m_targetList[0].first;
    for (TextMap::const_iterator p = policies.values.begin(); p != policies.values.end(); ++p)
        if (p->first.find(raid + "_") != std::string::npos)
            policyListing += CMFacade::attrNameToKeyword(target, p->second) +
                             (p->first == raid + "_" + policies.defaultValue ? " (default)" : "") + "\n";
    if (!c.stop && c.writePolicy == "?") {
        m_printer.print_ln(policies.values.empty() ? kNoOptions : policyListing, 0);
        c.stop = true;
    }
    if (c.writePolicy != "default") {
        if (!c.stop && !policies.offers(raid, c.writePolicy))
            ldCacheReport(c, "Invalid parameters." + policyListing);
    } else if (!policies.defaultValue.empty()) {
        // Resolving the default before the next test makes the data loss question apply to a
        // default writeback policy as well as to a typed one.
        c.writePolicy = policies.defaultValue;
    }

    if (raid == LD::ATTR_VALUE_RAID_0 && c.writePolicy == LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK)
        forcedCheck(c.stop, c.forced,
                    "Specifying the writeback cache write policy when using a RAID 0 cache volume could result in "
                    "data loss in the event of failure of the cache volume. Continue? (y/n)");
    // Looks for self-encrypting drives below the caching array itself, so the question also covers
    // an array that was targeted or reused and not just one made from given drives.
    Core::DeviceFinder finder(c.cachingArray);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
        N::ATTR_NAME_TYPE, Core::AttributeValue(std::string(N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))));
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
        PD::ATTR_NAME_DRIVE_FEATURE_SED, Core::AttributeValue(std::string(PD::ATTR_VALUE_DRIVE_FEATURE_SED_TRUE))));
    Core::DeviceList selfEncrypting;
    finder.find(selfEncrypting, Core::DeviceFinder::DOWN);
    if (!selfEncrypting.empty())
        forcedCheck(c.stop, c.forced,
                    "One or more SEDs have been selected for this array. If a SED becomes locked, the volumes on the "
                    "array may become degraded or inaccessible. If this occurs, unlock the SED(s) and warm boot the "
                    "server.\nContinue? (y/n)");
    // Refused questions, listings and invalid options meet here. An array without children is
    // removed again, and one that already carries a volume is kept.
    if (c.stop) {
        ldCacheDropEmptyArray(c);
        return;
    }

    const Core::DeviceOperation::EnAction set = Core::DeviceOperation::ACTION_SET;
    typedef Core::DeviceOperation::NamedValue Named;
    operation->SetArgument(Core::DeviceOperation::Argument(set, Named(N::ATTR_NAME_RAID, Core::AttributeValue(raid))));
    operation->SetArgument(
        Core::DeviceOperation::Argument(set, Named(N::ATTR_NAME_VOLUME_SIZE_KB, Core::AttributeValue(c.size))));
    // "default" is left over only when the level marks no default of its own. The argument is then
    // omitted, because the word itself is not a value of the operation.
    if (c.writePolicy != "default")
        operation->SetArgument(Core::DeviceOperation::Argument(
            set, Named(LD::ATTR_NAME_CACHE_WRITE_POLICY, Core::AttributeValue(c.writePolicy))));
    if (c.lineSize != "default")
        operation->SetArgument(Core::DeviceOperation::Argument(
            set, Named(LD::ATTR_NAME_CACHE_LINE_SIZE_KB, Core::AttributeValue(c.lineSize))));
    const Core::OperationReturn result = c.dataDrive->perform(operation);
    if (!result) {
        m_facade.opErrMsg(result);
        c.stop = true;
        return;
    }
    const std::string feature = VEKPERSONALITY::GetPersonality(c.dataDrive) == 1 ? "QRX Cachora" : "Flexora 4.0";
    const std::string notice = feature + " is currently enabled on this controller and certain operations are not "
                               "available until " + feature + " is disabled. These operations include, but are not "
                               "limited to expansion, migration, and heal array. To disable " + feature +
                               ", delete the " + feature + " array on the controller.";
    // Reached only after the operation has succeeded, since the failure branch above returns
    // first.
    m_printer.print("\n" + CFormatter().format(notice, "", 79) + "\n\n");
}
