// The "Available options are:" listings of a capability, the smaller option
// printers built on them, and the text that refuses a keyword=value pair.

#include "cli/facade/CMFacade.h"

#include <algorithm>

#include "browsing/core/SALSorting.h"
#include "cli/console/CError.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/facade/CapabilityLookup.h"
#include "cli/facade/FacadeNames.h"
#include "core/CapabilityFinder.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "storage/schema/Array.h"
#include "storage/schema/LogicalDrive.h"

namespace N = FacadeNames;
namespace Caps = Interface::ZELTMod::Capability;

namespace {

using namespace CapabilityLookup;
// Lists the values a capability allows and turns down the ones it does not. capOptions packs its
// arguments into a Listing, takes the first row of kForms that fits and lets that form append its
// lines; if no row fits, generalForm lists the children one by one. The checking methods find the
// node of an attribute with classNamed, look for the value below it and, on a miss, show the
// listing for "?" or put it into an error text. A form reads its input from the Listing and only
// appends to the output string.
typedef CMFacade::DevicePtr DevicePtr;
typedef Core::Capability::ChildIterator ChildIterator;

// Stands alone as the whole answer for an empty capability, without the usual heading.
const char* const kNoOptions = "\n   There are no options currently available.\n";
// The id that means no boot drive is set; bootVolumeForm then leaves out the current drive.
const char* const kNoneBootVolume = "00000000000000000000000000000000";
// In KB, one below 2 TB: the first size above it, 2147483648 KB, is 2097152 MB, the figure
// sizeForm prints.
const unsigned long long kMbrLimitKB = 2147483647ull;

// What every form reads: the arguments of capOptions.
struct Listing {
    // Not const, although the Listing is, so that offeredSwitches can call hasCapOption on it.
    CMFacade& facade;
    CapabilityPtr capability;
    // This and the other references bind to the parameters of capOptions, so a Listing must not
    // outlive that call.
    const std::string& name;
    // May be empty; capOptionsEx passes no device, for example.
    DevicePtr device;
    const std::string& raid;
    const std::string& parityGroups;
    // Set when the values are unique ids of drives, which generalForm then replaces with drive
    // names.
    bool driveNames;
};



// The line break comes first, so an extra "\n" in front of a call makes a blank line, and the last
// line is left open for capOptions to end.
std::string line(const std::string& text) { return "\n   " + text; }

std::string minimumOf(const CapabilityPtr& node) { return node->getValueFor(Caps::ATTR_NAME_MINIMUM_VALUE); }
std::string maximumOf(const CapabilityPtr& node) { return node->getValueFor(Caps::ATTR_NAME_MAXIMUM_VALUE); }



// Changes ASCII letters only and does not depend on the locale; other bytes pass through
// untouched.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

// Turns bounds in KB into MB. The half added to the minimum rounds it to the nearest MB once the
// fraction is dropped: 1536 KB gives 1.5 + 0.5 = 2. The maximum gets no such half, so that it is
// not rounded up beyond what is available.
void sizeForm(const Listing& in, std::string& out) {
    const std::string minimum = minimumOf(in.capability);
    const std::string maximum = maximumOf(in.capability);
    const unsigned long long parsedMaximum = Conversion::toNumber<unsigned long long>(maximum);
    double low = decimalOf(minimum) / 1024 + 0.5;
    double high = decimalOf(maximum) / 1024;
    // Rounding can lift the minimum above the maximum. With both at 1536 KB, low is 2.0 and high
    // 1.5, so high is raised to 2.0 and Max is not shown below Min.
    if (low > high)
        high = low;
    out += line("Max: " + Conversion::toString(Conversion::saturatingCast<unsigned long long>(high)) +
                " (Units in MB)");
    out += line("Min: " + Conversion::toString(Conversion::saturatingCast<unsigned long long>(low)) +
                " (Units in MB)");
    // Compares the integer in KB, not the rounded MB figure, so the limit is exact.
    if (parsedMaximum > kMbrLimitKB)
        out += line("MaxMBR: Max. for MBR Partition Table (2097152 MB = 2 TB)");
}

// The bounds belong to the read share, and the opposite bound serves as the write share. With 0
// and 100 the first line is "0% read / 100% write" and the last "100% read / 0% write"; the dots
// stand for the steps between.
void cacheRatioForm(const Listing& in, std::string& out) {
    const std::string minimum = minimumOf(in.capability);
    const std::string maximum = maximumOf(in.capability);
    out += line(minimum + "% read / " + maximum + "% write") + line(".") + line(".") +
           line(maximum + "% read / " + minimum + "% write");
    out += "\n" + line("Values must be in increments of " +
                       in.capability->getValueFor(N::ATTR_NAME_CACHE_RATIO_INCREMENT) + "%");
}

void bypassThresholdForm(const Listing& in, std::string& out) {
    // The bounds count units of 16 KiB; in 64 bits so that no bound overflows.
    const long long step = Conversion::toNumber<int>("16");
    // A minimum of 1 and a maximum of 64 are shown as [16..1024] KiB.
    const long long low = step * Conversion::toNumber<int>(minimumOf(in.capability));
    const long long high = step * Conversion::toNumber<int>(maximumOf(in.capability));
    out += line("[" + std::to_string(low) + ".." + std::to_string(high) + "] KiB");
    out += "\n" + line("Values must be in increments of " + std::to_string(step));
}

void scanDurationForm(const Listing& in, std::string& out) {
    out += line("[" + Conversion::toString(Conversion::toNumber<int>(minimumOf(in.capability))) + ".." +
                Conversion::toString(Conversion::toNumber<int>(maximumOf(in.capability))) + "] seconds");
}

// The bounds are printed as the capability holds them, without conversion.
void postPromptForm(const Listing& in, std::string& out) {
    out += line("Max: " + maximumOf(in.capability)) + line("Min: " + minimumOf(in.capability));
}

// Serves two rows of kForms. The bounds are read as one-byte numbers and shown in hexadecimal.
void i2cAddressForm(const Listing& in, std::string& out) {
    out += line("Max: 0x" + Conversion::hexToString(Conversion::toNumber<unsigned char>(maximumOf(in.capability))));
    out += line("Min: 0x" + Conversion::hexToString(Conversion::toNumber<unsigned char>(minimumOf(in.capability))));
}

// The values of the current and the default child under the attribute.
void currentAndDefault(const CapabilityPtr& capability, const std::string& attribute, std::string& current,
                       std::string& fallback) {
    // Both strings must come in empty, because the loop stops as soon as both are filled. One
    // child may supply both values, and a string stays empty if no child carries its mark.
    for (ChildIterator i = capability->beginChild(); i != capability->endChild(); ++i) {
        if (!current.empty() && !fallback.empty())
            break;
        if (isCurrentMarked(*i))
            current = (*i)->getValueFor(attribute);
        if (isDefaultMarked(*i))
            fallback = (*i)->getValueFor(attribute);
    }
}

void surfaceDelayForm(const Listing& in, std::string& out) {
    std::string current, fallback;
    // Reads the children under the name the caller passed, so that name has to be the attribute
    // they hold.
    currentAndDefault(in.capability, in.name, current, fallback);
    // With bounds 0 and 30 and a current and default delay of 3 this reads "0 = disabled | [1..30]
    // secs (current: 3, default: 3)". The shown range starts at 1 because the minimum is spelled
    // out as the disabling value.
    out += line(minimumOf(in.capability) + " = disabled | [1.." + maximumOf(in.capability) + "] secs (current: " +
                current + ", default: " + fallback + ")") +
           "\n";
}

// A setting of the surface-scan mode: 0 disables, 1 is high priority,
// anything else is idle with that delay.
enum ScanMode { SCAN_DISABLE, SCAN_HIGH, SCAN_IDLE };

// Expects the value as the capability stores it, before surfaceModeForm divides it.
ScanMode scanModeOf(const std::string& value) { return value == "0" ? SCAN_DISABLE : value == "1" ? SCAN_HIGH : SCAN_IDLE; }

// Lists the three modes and marks the current and the default one. The attribute to read from the
// children depends on whether the capability offers the extended delay.
void surfaceModeForm(const Listing& in, std::string& out) {
    const bool extended =
        in.capability->hasAttributeAndIs(Caps::ATTR_NAME_ATTRIBUTE_NAME, N::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED);
    std::string current, fallback;
    currentAndDefault(in.capability,
                      extended ? N::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED : N::ATTR_NAME_SURFACE_ANALYSIS_DELAY,
                      current, fallback);
    // The modes must be settled before the division below: an extended value of 10 means idle, but
    // becomes 1 afterwards and would be taken for high priority.
    const ScanMode currentMode = scanModeOf(current);
    const ScanMode defaultMode = scanModeOf(fallback);
    // Extended delays are stored at ten times the shown figure, so 30 is shown as 3. The value 1
    // is the mark for high priority, not a delay, and stays as it is.
    if (extended)
        for (std::string* text : {&current, &fallback})
            if (*text != "1")
                *text = Conversion::toString(Conversion::toNumber<unsigned int>(*text) / 10u);
    out += line(std::string("disable") + (currentMode == SCAN_DISABLE ? " (current)" : "") +
                (defaultMode == SCAN_DISABLE ? " (default)" : ""));
    out += line(std::string("high") + (currentMode == SCAN_HIGH ? " (current)" : "") +
                (defaultMode == SCAN_HIGH ? " (default)" : ""));
    // Idle alone has a delay worth showing, so only this line carries the values.
    out += line(std::string("idle") +
                (currentMode == SCAN_IDLE ? " (current, with surfacescandelay=" + current + ")" : "") +
                (defaultMode == SCAN_IDLE ? " (default, with surfacescandelay=" + fallback + ")" : ""));
}

// Asks the finder for a device below the root that has both the type and the attribute value. The
// result may be empty and must be tested with get() before use.
DevicePtr firstBelow(const DevicePtr& root, const char* type, const char* name, const std::string& value) {
    Core::DeviceFinder finder(root);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(N::ATTR_NAME_TYPE, Core::AttributeValue(type)));
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(name, Core::AttributeValue(value)));
    return finder.find(Core::DeviceFinder::DOWN);
}

// The logical drive or, failing that, the physical drive of the boot id.
std::string bootDriveName(const DevicePtr& controller, const std::string& id) {
    // The two kinds of drive keep the id under different attributes, so each needs a search of its
    // own. The result is empty if neither finds a drive.
    const DevicePtr volume =
        firstBelow(controller, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE, N::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, id);
    if (volume.get())
        return CMFacade::ldName(volume, 0);
    const DevicePtr drive = firstBelow(controller, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, N::ATTR_NAME_DRIVE_UNIQUE_ID_LONG, id);
    return drive.get() ? CMFacade::pdName(drive, 0, true) : "";
}

// The forms that read the device take an empty one as a device without
// attributes or operations.
void bootVolumeForm(const Listing& in, std::string& out) {
    // Shows the offered precedences with the drive that now holds each one. The precedence comes
    // from the capability, the id of the current drive from the controller.
    const DevicePtr controller = in.device.get() ? CMFacade::controller(in.device) : DevicePtr();
    struct Precedence {
        const char* value;
        const char* holder;
        CapabilityPtr child;
    } precedences[] = {{N::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY, N::ATTR_NAME_BOOT_VOLUME_PRIMARY, CapabilityPtr()},
                       {N::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY, N::ATTR_NAME_BOOT_VOLUME_SECONDARY,
                        CapabilityPtr()}};
    // Children are first sorted into the table, so that primary is printed before secondary
    // whatever their order in the capability.
    for (ChildIterator i = in.capability->beginChild(); i != in.capability->endChild(); ++i) {
        if (precedences[0].child.get() && precedences[1].child.get())
            break;
        for (Precedence& precedence : precedences)
            if ((*i)->hasAttributeAndIs(N::ATTR_NAME_BOOT_VOLUME_PRECEDENCE, precedence.value))
                precedence.child = *i;
    }
    for (const Precedence& precedence : precedences) {
        // No child means that the capability does not offer this precedence.
        if (!precedence.child.get())
            continue;
        const std::string id = controller.get() ? controller->getValueFor(precedence.holder) : "";
        std::string text = CMFacade::attrNameToKeyword(
            in.device, precedence.child->getValueFor(N::ATTR_NAME_BOOT_VOLUME_PRECEDENCE));
        if (id != kNoneBootVolume)
            text += " (current drive: " + bootDriveName(controller, id) + ")";
        out += line(text);
    }
    // Offered whatever children the capability has.
    out += line("none");
}

// Keeps the first child for each of the two flags and prints flush before disable, in whatever
// order the children come. Other flags are not listed.
void cacheFlagForm(const Listing& in, std::string& out) {
    CapabilityPtr flush, disable;
    for (ChildIterator i = in.capability->beginChild(); i != in.capability->endChild(); ++i) {
        if (flush.get() && disable.get())
            break;
        if (!flush.get() && (*i)->hasAttributeAndIs(N::ATTR_NAME_CACHE_FLAG, N::ATTR_VALUE_CACHE_FLAG_FLUSH))
            flush = *i;
        if (!disable.get() && (*i)->hasAttributeAndIs(N::ATTR_NAME_CACHE_FLAG, N::ATTR_VALUE_CACHE_FLAG_DISABLE))
            disable = *i;
    }
    for (const CapabilityPtr& child : {flush, disable})
        if (child.get())
            out += line(CMFacade::attrNameToKeyword(in.device, child->getValueFor(N::ATTR_NAME_CACHE_FLAG)));
}

// The switch values the device's operation offers, true first, each shown
// by the capability's child for it; a value without a child is left out.
void offeredSwitches(const Listing& in, const char* operation, const std::string& attribute, const char* on,
                     const char* off, std::string& out) {
    // A value has to pass two tests: the device's operation must offer it, and the capability must
    // have a child for it. Without a device, the operation or its object nothing is added, and the
    // listing is left with its heading alone.
    if (!in.device.get() || !in.device->hasOperation(operation))
        return;
    const CMFacade::OperationPtr offering = in.device->getOperation(operation);
    if (!offering.get())
        return;
    for (const char* value : {on, off}) {
        if (!in.facade.hasCapOption(in.device, offering, attribute, value))
            continue;
        const CapabilityPtr child = in.facade.hasCapOption2(in.capability, attribute, value);
        if (child.get())
            out += line(CMFacade::attrNameToKeyword(in.device, child->getValueFor(attribute)));
    }
}

// Names the attribute itself, so the listing does not depend on the name the caller passed.
void volatileKeyForm(const Listing& in, std::string& out) {
    offeredSwitches(in, N::OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS, N::ATTR_NAME_VOLATILE_KEY,
                    N::ATTR_VALUE_VOLATILE_KEY_TRUE, N::ATTR_VALUE_VOLATILE_KEY_FALSE, out);
}

// Uses the caller's name as the attribute, unlike volatileKeyForm, so the caller has to pass the
// attribute's own name.
void controllerPasswordForm(const Listing& in, std::string& out) {
    offeredSwitches(in, N::OPERATION_WRITE_SET_ENCRYPTION_CONTROLLER_PASSWORD_SKIP, in.name,
                    N::ATTR_VALUE_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED_TRUE,
                    N::ATTR_VALUE_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED_FALSE, out);
}

// A child can be both current and default and then gets both marks, current first.
std::string marks(const CapabilityPtr& child) {
    return std::string(isCurrentMarked(child) ? " (current value)" : "") +
           (isDefaultMarked(child) ? " (default value)" : "");
}

void discoveryProtocolForm(const Listing& in, std::string& out) {
    for (ChildIterator i = in.capability->beginChild(); i != in.capability->endChild(); ++i) {
        // The line is begun before the attribute is tested, so a child without it leaves an empty
        // line.
        out += line("");
        if ((*i)->hasAttribute(in.name))
            out += CMFacade::attrNameToKeyword(in.device, (*i)->getValueFor(in.name)) + marks(*i);
    }
}

// The full stripe of a stripe size on the array or logical drive.
unsigned long long fullStripeMultiplier(const Listing& in) {
    // The two classes get the multiplier differently: an array has its data drives counted and
    // passed in, while a logical drive works it out through its own method. The casts accept an
    // empty device, and any other class gives 0.
    const unsigned short groups = Conversion::toNumber<unsigned short>(in.parityGroups);
    if (const Schema::Array* array = dynamic_cast<const Schema::Array*>(in.device.get()))
        return static_cast<unsigned long long>(Schema::LogicalDrive::CalcUserFullStripeMultiplier(
            static_cast<unsigned short>(array->dataDriveList().count()), in.raid, groups));
    if (const Schema::LogicalDrive* drive = dynamic_cast<const Schema::LogicalDrive*>(in.device.get()))
        return static_cast<unsigned long long>(drive->GetUserFullStripeMultiplier(0, in.raid, groups));
    return 0;
}

// Goes from display text back to a keyword. The display texts are put in lower case because
// generalForm has already done so with the value; text that matches neither gives an empty string.
std::string shrinkWord(const std::string& value) {
    static const std::pair<const char*, const char*> kWords[] = {
        {N::ATTR_VALUE_SHRINK_TYPE_REMOVE_PARITY_GROUPS, "yes"}, {N::ATTR_VALUE_SHRINK_TYPE_ORIGINAL, "no"}};
    for (const auto& word : kWords)
        if (value == lowerCase(CLIStringMapper::getDisplayValue(N::ATTR_NAME_SHRINK_TYPE, word.first, "")))
            return word.second;
    return "";
}

// Lists one child per line for capabilities without a form of their own. The order of the steps
// matters, as each one works on the text the one before it left.
void generalForm(const Listing& in, std::string& out) {
    unsigned int stripeSizes = 0;
    const bool stripes = in.name == N::ATTR_NAME_STRIPE_SIZE_KB;
    // A full stripe can be worked out only with a RAID level and an array or logical drive to
    // count drives on; otherwise the bare stripe sizes are listed.
    const bool fullStripes = stripes && !in.raid.empty() && in.device.get() &&
                             (CMFacade::isTargetType(in.device, N::ATTR_VALUE_TYPE_ARRAY) ||
                              CMFacade::isTargetType(in.device, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    for (ChildIterator i = in.capability->beginChild(); i != in.capability->endChild(); ++i) {
        out += line("");
        if (!(*i)->hasAttribute(in.name))
            continue;
        const std::string raw = (*i)->getValueFor(in.name);
        std::string value = CLIStringMapper::getDisplayValue(in.name, raw, "");
        // The display value is taken as a unique id here. This comes before the change to lower
        // case, so that the lookup gets the id unaltered.
        if (in.driveNames)
            value = in.device.get() ? CMFacade::getPDNameFromUID(CMFacade::controller(in.device), value) : "";
        value = lowerCase(value);
        // Counts stripe sizes even when no full stripe is shown; the count puts the label on the
        // first one only. With a multiplier of 3, raw sizes 256 and 512 add " / Full Stripe Size:
        // 768 kb" and " / 1536 kb".
        if (stripes && ++stripeSizes && fullStripes) {
            const unsigned long long full = Conversion::toNumber<unsigned long long>(raw) * fullStripeMultiplier(in);
            value += std::string(" / ") + (stripeSizes == 1 ? "Full Stripe Size: " : "") + Conversion::toString(full) +
                     " kb";
        }
        // Keeps the display text in brackets after the yes or no that shrinkWord finds for it.
        if (in.name == N::ATTR_NAME_SHRINK_TYPE)
            value = shrinkWord(value) + " (" + value + ")";
        // Shows the switch word instead of the state, the same "disable" that surfaceModeForm
        // lists.
        if (value == "disabled")
            value = "disable";
        else if (value == "enabled")
            value = "enable";
        out += value + marks(*i);
    }
}

// A form appends its lines only; heading and final line end belong to capOptions.
typedef void (*Form)(const Listing&, std::string&);

// Recognised in this order; the first row that fits builds the lines. A
// row without an attribute fits by the name the caller passes.
struct FormRow {
    // Compared with the attribute name the capability offers. It may be null only in a row that
    // has an argument.
    const char* offers;
    // If set, the row also demands an open instance range. A capability for the same attribute
    // without one can fall through to generalForm, which lists its children.
    bool range;
    // If set, it alone decides, and the two fields above are not looked at.
    const char* argument;
    Form form;
};

// A new special listing needs a form and a row here. Since the first fit wins, a capability that
// offers the plain surface analysis delay gets surfaceDelayForm before the name "surfacescanmode"
// is tried.
const FormRow kForms[] = {
    {N::ATTR_NAME_VOLUME_SIZE_KB, true, nullptr, sizeForm},
    {N::ATTR_NAME_CACHE_RATIO_READ_PERCENT, true, nullptr, cacheRatioForm},
    {N::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE, true, nullptr, bypassThresholdForm},
    {N::ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS, true, nullptr, scanDurationForm},
    {N::ATTR_NAME_POST_PROMPT_TIMEOUT, true, nullptr, postPromptForm},
    {N::ATTR_NAME_CONTROLLER_I2C_ADDRESS, true, nullptr, i2cAddressForm},
    {N::ATTR_NAME_OOB_I2C_SLAVE_ADDRESS, true, nullptr, i2cAddressForm},
    {N::ATTR_NAME_SURFACE_ANALYSIS_DELAY, false, nullptr, surfaceDelayForm},
    {nullptr, false, "surfacescanmode", surfaceModeForm},
    {N::ATTR_NAME_BOOT_VOLUME_PRECEDENCE, false, nullptr, bootVolumeForm},
    {N::ATTR_NAME_CACHE_FLAG, false, nullptr, cacheFlagForm},
    {N::ATTR_NAME_VOLATILE_KEY, false, nullptr, volatileKeyForm},
    {N::ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL, false, nullptr, discoveryProtocolForm},
    {N::ATTR_NAME_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED, false, nullptr, controllerPasswordForm},
};

// The argument is tested first because such a row has no attribute to compare.
bool fits(const FormRow& row, const Listing& in) {
    if (row.argument)
        return in.name == row.argument;
    const bool range = in.capability->hasAttributeAndIs(Caps::ATTR_NAME_INSTANCE_RANGE, Caps::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    return (!row.range || range) && in.capability->hasAttributeAndIs(Caps::ATTR_NAME_ATTRIBUTE_NAME, row.offers);
}

} // namespace

// An empty capability is a normal input and gives the text for no options, so callers can pass the
// result of classNamed unchecked.
std::string CMFacade::capOptions(CapabilityPtr capability, const std::string& name, DevicePtr device,
                                 std::string raid, std::string parityGroups, bool driveNames) {
    if (!capability.get())
        return kNoOptions;
    const Listing in{*this, capability, name, device, raid, parityGroups, driveNames};
    std::string out = "\nAvailable options are:";
    // Stays in place when no row fits.
    Form form = generalForm;
    for (const FormRow& row : kForms)
        if (fits(row, in)) {
            form = row.form;
            break;
        }
    form(in, out);
    return out + "\n";
}

// A plainer listing than capOptions gives: no heading, and an empty string if the capability or
// the class is missing. The class name serves twice, to find the node and to read the value of
// each child. Unlike in marks, the default comes before the current mark.
std::string CMFacade::CapClassInstanceOptionsWithDefaults(DevicePtr device, CapabilityPtr capability,
                                                          std::string className, bool markCurrent) {
    std::string result;
    if (!capability.get())
        return result;
    const CapabilityPtr classNode = classNamed(capability, className);
    if (!classNode.get())
        return result;
    for (ChildIterator i = classNode->beginChild(); i != classNode->endChild(); ++i) {
        result += "   " + attrNameToKeyword(device, (*i)->getValueFor(className));
        if (isDefaultMarked(*i))
            result += " (default value)";
        if (markCurrent && isCurrentMarked(*i))
            result += " (current value)";
        result += "\n";
    }
    return result;
}

// Starts from the drives below the controller and keeps those whose unique id has a child in the
// class. The output thus follows the drive sort order, not the order of the capability.
std::string CMFacade::pdCapOptions(DevicePtr device, CapabilityPtr driveClass) {
    Core::DeviceFinder finder(controller(device));
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
        N::ATTR_NAME_TYPE, Core::AttributeValue(N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    std::vector<DevicePtr> drives(found.begin(), found.end());
    // Stable, so drives that the predicate holds equal stay in the order the finder gave.
    std::stable_sort(drives.begin(), drives.end(), VEKSAL_PRIVATE::_PhysicalDriveSortPredicate());
    std::string result;
    for (const DevicePtr& drive : drives)
        if (childMatching(driveClass, N::ATTR_NAME_UNIQUE_ID, drive->getValueFor(N::ATTR_NAME_UNIQUE_ID)).get())
            result += "   " + pdName(drive, 0, true) + "\n";
    return result;
}

std::string CMFacade::capOptionsEx(DevicePtr device, OperationPtr operation, const std::string& name) {
    // The empty device, RAID level and parity groups mean that no full stripe sizes are shown. The
    // operation must not be empty.
    return capOptions(classNamed(operation->getCapabilityPtr(device), name), name, DevicePtr(), "", "", false);
}

// True means the value is allowed and nothing was printed. False also covers "?", where the
// listing is the answer asked for and not an error, so callers should not go on with the value.
bool CMFacade::hasCapOptionAndShowMessage(DevicePtr device, OperationPtr operation, const std::string& name,
                                          const std::string& value, const std::string& errorText) {
    const CapabilityPtr classNode = classNamed(operation->getCapabilityPtr(device), name);
    // The value is converted by toConfigMod first, because the children hold the stored form and
    // not the one typed.
    if (hasCapOption2(classNode, name, toConfigMod(name, value)).get())
        return true;
    const std::string listing = capOptionsEx(device, operation, name);
    if (value == "?")
        m_printer.print_ln(listing, 0);
    else
        CError::logError(m_printer, "Invalid parameters. " + errorText + listing, "", 1);
    return false;
}

// Looks up the child for one instance, then the nested class below it, and checks the value there.
// With showMessages the result is "OK" or empty and refusals go to the console; without it, an
// accepted value gives an empty string and a refused one the text to show. A missing node gives an
// empty string in both modes.
std::string CMFacade::showCapOptionForInstanceString(CapabilityPtr classNode, const std::string& instanceAttribute,
                                                     const std::string& instanceValue, const std::string& nestedClass,
                                                     const std::string& value, bool showMessages) {
    if (!classNode.get())
        return "";
    const CapabilityPtr chosen = childMatching(classNode, instanceAttribute, instanceValue);
    if (!chosen.get())
        return "";
    const CapabilityPtr nested = classNamed(chosen, nestedClass);
    if (!nested.get())
        return "";
    const std::string listing = capOptions(nested, nestedClass, DevicePtr(), "", "", false);
    // The value is compared as passed, without the conversion hasCapOptionAndShowMessage makes, so
    // the caller must supply the stored form.
    if (hasCapOption2(nested, nestedClass, value).get())
        return showMessages ? "OK" : "";
    // Here the caller does the printing, so the prefix is left off for "?", which is a question
    // and not an error.
    if (!showMessages)
        return value == "?" ? listing : "Invalid parameters. " + listing;
    if (value == "?")
        m_printer.print_ln(listing, 0);
    else
        CError::logError(m_printer, "Invalid parameters. " + listing, "", 1);
    return "";
}

bool CMFacade::showCapOptionForInstance(CapabilityPtr classNode, const std::string& instanceAttribute,
                                        const std::string& instanceValue, const std::string& nestedClass,
                                        const std::string& value) {
    // Relies on "OK", which is returned only with showMessages set; the last argument must stay
    // true.
    return showCapOptionForInstanceString(classNode, instanceAttribute, instanceValue, nestedClass, value, true) == "OK";
}

std::string CMFacade::capError(DevicePtr device, const std::string& name, const std::string& value) {
    // Gives, for instance, "raid=7" in quotes, then "is not a valid option for array A". Width 0
    // keeps the padding for sort keys out of the message.
    return "\"" + attrNameToKeyword(device, name) + "=" + value + "\" is not a valid option for " +
           deviceName(device, 0);
}
