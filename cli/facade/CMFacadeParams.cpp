// Parameter processing: a command's (attribute name, value) pairs checked
// against the capability tree of one operation, in pair order, and
// rewritten into the values the operation takes; the open ranges converted
// from the console's units.

#include "cli/facade/CMFacade.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "cli/console/CError.h"
#include "cli/facade/CapabilityLookup.h"
#include "cli/facade/FacadeNames.h"
#include "common/StringSplit.h"
#include "core/CapabilityFinder.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"

namespace N = FacadeNames;
namespace Caps = Interface::ZELTMod::Capability;

namespace {

using namespace CapabilityLookup;
typedef CMFacade::DevicePtr DevicePtr;
typedef Core::Capability::ChildIterator ChildIterator;

const char* const kNoOptionsLine = "There are no options currently available.";




// A limit with its fraction dropped, for an exact comparison.
double wholeLimit(double limit) {
    return static_cast<double>(Conversion::saturatingCast<unsigned long long>(limit));
}

bool isDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The value of the class's default instance, or "0".
std::string defaultOf(const CapabilityPtr& classNode, const std::string& attribute) {
    for (ChildIterator i = classNode->beginChild(); i != classNode->endChild(); ++i)
        if ((*i)->hasAttributeAndIs(Caps::ATTR_NAME_DEFAULT_VALUE, Caps::ATTR_VALUE_DEFAULT_VALUE_TRUE))
            return (*i)->getValueFor(attribute);
    return "0";
}

// One open-range conversion: the value typed rewritten in place, or an
// error message (the value then stays as it was).
struct RangeClass {
    const CapabilityPtr& range;
    std::string minimum() const { return range->getValueFor(Caps::ATTR_NAME_MINIMUM_VALUE); }
    std::string maximum() const { return range->getValueFor(Caps::ATTR_NAME_MAXIMUM_VALUE); }
};

typedef bool (*Converter)(const RangeClass& in, std::string& value, std::string& error);

// Megabytes typed, kilobytes taken.
bool convertSize(const RangeClass& in, std::string& value, std::string&) {
    if (value == "default" || value == "max")
        value = in.maximum();
    else if (value == "maxmbr")
        value = "2147483648";
    else if (value == "min")
        value = in.minimum();
    else {
        const unsigned long long kilobytes = Conversion::toNumber<unsigned long long>(value) << 10;
        const double requested = decimalOf(value) * 1024.0;
        if (requested == wholeLimit(decimalOf(in.minimum()) + 0.5))
            value = in.minimum();
        else if (requested == wholeLimit(decimalOf(in.maximum())))
            value = in.maximum();
        else
            value = Conversion::toString(kilobytes);
    }
    return true;
}

// Read percent "/" write percent typed (one number for both), read percent
// taken.
bool convertCacheRatio(const RangeClass& in, std::string& value, std::string& error) {
    if (value == "max") {
        value = in.maximum();
        return true;
    }
    if (value == "default") {
        value = Conversion::toString(decimalOf(defaultOf(in.range, "ATTR_NAME_CACHE_RATIO_READ_PERCENT")));
        return true;
    }
    const std::string::size_type slash = value.find('/');
    const std::string read = value.substr(0, slash);
    const std::string write = slash == std::string::npos ? value : value.substr(slash + 1);
    if (!isDigits(read) || !isDigits(write)) {
        error = "Invalid cache ratio.";
        return false;
    }
    const double share = decimalOf(read);
    if (share == wholeLimit(decimalOf(in.minimum())))
        value = in.minimum();
    else if (share == wholeLimit(decimalOf(in.maximum())))
        value = in.maximum();
    else
        value = Conversion::toString(share);
    return true;
}

// KiB typed in multiples of 16, units of 16 KiB taken.
bool convertBypassThreshold(const RangeClass& in, std::string& value, std::string& error) {
    if (value == "max") {
        value = in.maximum();
        return true;
    }
    if (value == "default") {
        value = Conversion::toString(decimalOf(defaultOf(in.range, "ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE")));
        return true;
    }
    const double typed = decimalOf(value);
    const std::uint32_t whole = Conversion::saturatingCast<std::uint32_t>(typed);
    const bool valid = typed == static_cast<double>(whole) && (whole & 15u) == 0 &&
                       16.0 * decimalOf(in.minimum()) <= typed && typed <= 16.0 * decimalOf(in.maximum());
    if (!valid) {
        error = "Invalid write cache bypass threshold.";
        return false;
    }
    value = Conversion::toString(typed * 0.0625);
    return true;
}

bool convertScanDuration(const RangeClass& in, std::string& value, std::string&) {
    if (value == "max")
        value = in.maximum();
    else if (value == "min")
        value = in.minimum();
    return true;
}

const std::pair<const char*, Converter> kConversions[] = {
    {N::ATTR_NAME_VOLUME_SIZE_KB, convertSize},
    {N::ATTR_NAME_CACHE_RATIO_READ_PERCENT, convertCacheRatio},
    {N::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE, convertBypassThreshold},
    {N::ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS, convertScanDuration},
};

Converter converterFor(const CapabilityPtr& classNode) {
    if (!classNode->hasAttributeAndIs(Caps::ATTR_NAME_INSTANCE_RANGE, Caps::ATTR_VALUE_INSTANCE_RANGE_OPEN))
        return nullptr;
    for (const auto& conversion : kConversions)
        if (classNode->hasAttributeAndIs(Caps::ATTR_NAME_ATTRIBUTE_NAME, conversion.first))
            return conversion.second;
    return nullptr;
}

// Refused pairs that are kept as typed: the operation applies its own
// default or checks the value itself. A null operation or value fits any.
struct KeptRefusal {
    const char* name;
    const char* operation;
    const char* value;
};

const KeptRefusal kKeptRefusals[] = {
    {N::ATTR_NAME_UNIQUE_ID, N::OPERATION_WRITE_MOVE_LOGICAL_DRIVE, nullptr},
    {N::ATTR_NAME_PARITY_INITIALIZATION_METHOD, nullptr, N::ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID},
    {N::ATTR_NAME_PARITY_INITIALIZATION_METHOD, nullptr, N::ATTR_VALUE_PARITY_INITIALIZATION_METHOD_DEFAULT},
    {N::ATTR_NAME_ACCELERATION_MODE, N::OPERATION_WRITE_CREATE_LOGICAL_DRIVE, N::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT},
};

bool keptRefusal(const std::string& operation, const std::string& name, const std::string& value) {
    if (value == "default")
        return true;
    for (const KeptRefusal& row : kKeptRefusals)
        if (name == row.name && (!row.operation || operation == row.operation) && (!row.value || value == row.value))
            return true;
    return false;
}

// A piece of a listing as a unique id: upper case, cut at the first white
// space after its first character, trailing white space removed.
std::string uniqueIdOf(std::string piece) {
    static const char* const kSpace = " \n\r\t";
    std::transform(piece.begin(), piece.end(), piece.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const std::string::size_type cut = piece.size() > 1 ? piece.find_first_of(kSpace, 1) : std::string::npos;
    if (cut != std::string::npos)
        piece.erase(cut);
    const std::string::size_type last = piece.find_last_not_of(kSpace);
    piece.erase(last == std::string::npos ? 0 : last + 1);
    return piece;
}

// Where the next pair's class is looked up, and what earlier pairs chose.
struct Walk {
    CapabilityPtr current;
    CapabilityPtr previous;
    std::string raid;
    std::string parityGroups;
};

} // namespace

bool CMFacade::processParams(DevicePtr device, const std::string& operation, ParameterPairs& pairs,
                             bool continueOnError) {
    unsigned int queries = 0;
    for (unsigned int i = 0; i < pairs.size(); ++i)
        queries += pairs[i].second == "?" ? 1 : 0;
    if (queries > 1) {
        CError::logError(m_printer, "Only one query can be issued at a time.", "", 1);
        return false;
    }
    if (!device->hasOperation(operation)) {
        if (!device->hasUnavailableOperationReason(operation))
            CError::logError(m_printer,
                             "This operation is not supported with the current configuration. Use the \"show\" "
                             "command on devices to show additional details about the configuration.",
                             "", 1);
        else if (CError::UnavailableReasonFor(device, operation) ==
                 N::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED)
            CError::logError(m_printer,
                             "This operation cannot be completed because the maximum number of logical drives "
                             "supported on this controller has been reached.",
                             "", 1);
        else
            CError::logOperationError(m_printer, device, operation);
        return false;
    }
    const bool heal = operation == N::OPERATION_WRITE_HEAL_ARRAY;
    const bool oneLevel = heal || operation == N::OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS;
    Walk walk{device->getOperation(operation)->getCapabilityPtr(device), CapabilityPtr(), "", "1"};

    // Every failure sets the result false; a command that has already
    // recorded an error examines no further pair.
    bool result = true;
    for (unsigned int p = 0; p < pairs.size() && result && CError::m_nErrorCode == 0; ++p) {
        const std::string& name = pairs[p].first;
        std::string& value = pairs[p].second;
        const std::string translated = toConfigMod(name, value);
        if (operation == N::OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS && walk.current.get()) {
            Core::CapabilityFinder finder(walk.current);
            finder.Add(Common::pair<std::string, Core::AttributeValue>(
                Caps::ATTR_NAME_ATTRIBUTE_NAME, Core::AttributeValue(N::ATTR_NAME_PERFORMANCE_PROFILE)));
            Core::Capability::CapabilityList profiles;
            finder.findRecursive(profiles);
            for (const CapabilityPtr& profile : profiles) {
                const CapabilityPtr custom = childMatching(profile, N::ATTR_NAME_PERFORMANCE_PROFILE,
                                                           N::ATTR_VALUE_PERFORMANCE_PROFILE_CUSTOM);
                if (custom.get())
                    walk.current = custom;
            }
        }
        CapabilityPtr classNode = classNamed(walk.current, name);
        if (!classNode.get() && walk.previous.get())
            classNode = classNamed(walk.previous, name);
        const CapabilityPtr matched = hasCapOption2(classNode, name, translated);
        std::string listing = capOptions(classNode, name, device, walk.raid, walk.parityGroups, false);
        const bool accepted = name != N::ATTR_NAME_STRIPE_SIZE_KB || translated == value || value == "current" ||
                              value == "default";
        const bool markRatio = name == N::ATTR_NAME_CACHE_RATIO_READ_PERCENT;
        if (markRatio && device->hasAttribute(N::ATTR_NAME_CACHE_RATIO) &&
            listing.find(kNoOptionsLine) == std::string::npos)
            InsertCacheRatioCurrentValue(listing, device);

        if (value == "?" && !heal) {
            if (!markRatio && operation == N::OPERATION_WRITE_ERASE_DRIVE)
                listing = pdName(device, 0, true) + " " + listing;
            m_printer.print_ln(listing, 0);
            result = false;
        } else if (!accepted || !matched.get()) {
            if (keptRefusal(operation, name, value))
                continue;
            result = false;
            if (name == N::ATTR_NAME_PARITY_INITIALIZATION_METHOD) {
                CError::logError(m_printer, "Invalid parameters. parityinitializationmethod \n" + listing, "", 1);
            } else if (heal && name == N::ATTR_NAME_UNIQUE_ID) {
                const std::string names = getPDNameFromUID(controller(device), value);
                std::string message = translated == "?" ? "" : "Syntax Error.";
                if (!names.empty())
                    message = "Invalid drive(s) specified: " + names;
                message += "\nAvailable options are:";
                Core::DeviceFinder finder(device->pParent());
                finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
                    N::ATTR_NAME_TYPE, Core::AttributeValue(N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)));
                Core::DeviceList drives;
                finder.find(drives, Core::DeviceFinder::DOWN);
                for (const std::string& piece : VEKCOMMON::split(listing, " ")) {
                    const std::string id = uniqueIdOf(piece);
                    for (const DevicePtr& drive : drives)
                        if (drive->getValueFor(N::ATTR_NAME_UNIQUE_ID) == id) {
                            message += "\n   " + pdName(drive, 0, true);
                            break;
                        }
                }
                if (value == "?")
                    m_printer.print_ln(message, 0);
                else
                    CError::logError(m_printer, message, "", 1);
            } else if (continueOnError) {
                m_printer.print_ln(capError(device, name, value) + listing + "Execution will continue ...\n", 0);
            } else {
                CError::logError(m_printer, capError(device, name, CError::typed(value)), listing, 1);
            }
        } else {
            walk.previous = walk.current;
            walk.current = matched;
            if (const Converter convert = converterFor(classNode)) {
                std::string error;
                std::string converted = value;
                if (convert(RangeClass{classNode}, converted, error)) {
                    value = converted;
                } else {
                    CError::logError(m_printer, error, "", 1);
                    result = false;
                }
                continue;
            }
            value = matched->getValueFor(name);
            if (name == N::ATTR_NAME_RAID)
                walk.raid = value;
            else if (name == N::ATTR_NAME_PARITY_GROUP_COUNT)
                walk.parityGroups = value;
            if (oneLevel)
                walk.current = walk.previous;
        }
    }
    return result;
}
