// Queries of an operation's capability tree, checks of console values
// against it, and logical-drive sizes resolved in it.

#include "cli/facade/CMFacade.h"

#include "cli/facade/FacadeNames.h"
#include "core/CapabilityFinder.h"
#include "foundation/Conversion.h"

namespace N = FacadeNames;
namespace Caps = Interface::ZELTMod::Capability;

namespace {

typedef CMFacade::CapabilityPtr CapabilityPtr;
typedef Core::Capability::ChildIterator ChildIterator;

bool isDefaultMarked(const CapabilityPtr& node) {
    return node->hasAttributeAndIs(Caps::ATTR_NAME_DEFAULT_VALUE, Caps::ATTR_VALUE_DEFAULT_VALUE_TRUE);
}

bool isCurrentMarked(const CapabilityPtr& node) {
    return node->hasAttributeAndIs(Caps::ATTR_NAME_CURRENT_VALUE, Caps::ATTR_VALUE_CURRENT_VALUE_TRUE);
}

// The node holds (name, value), or carries the default marker for "default".
bool holdsValue(const CapabilityPtr& node, const std::string& name, const std::string& value) {
    return node->hasAttributeAndIs(name, value) || (value == "default" && isDefaultMarked(node));
}

// The first direct child that describes the argument.
CapabilityPtr classOf(const CapabilityPtr& root, const std::string& name) {
    return Core::CapabilityFinder(root).findAttributeName(name);
}

// The first direct child that holds exactly (name, value).
CapabilityPtr childHolding(const CapabilityPtr& node, const std::string& name, const std::string& value) {
    if (!node.get())
        return CapabilityPtr();
    for (ChildIterator i = node->beginChild(); i != node->endChild(); ++i)
        if ((*i)->hasAttributeAndIs(name, value))
            return *i;
    return CapabilityPtr();
}

CapabilityPtr firstChild(const CapabilityPtr& node) {
    return node->beginChild() == node->endChild() ? CapabilityPtr() : *node->beginChild();
}

double numberOf(const std::string& text) {
    double value = 0;
    Conversion::toNumber(value, text);
    return value;
}

long long wholePart(double value) { return Conversion::saturatingCast<long long>(value); }

bool isDigits(const std::string& text) { return text.find_first_not_of("0123456789") == std::string::npos; }

const unsigned long long kMbrLimitKB = 2147483648ull;

// The limits of a ranged class and the value being judged.
struct Range {
    CapabilityPtr node;
    std::string value;

    double minimum() const { return numberOf(node->getValueFor(Caps::ATTR_NAME_MINIMUM_VALUE)); }
    double maximum() const { return numberOf(node->getValueFor(Caps::ATTR_NAME_MAXIMUM_VALUE)); }
    bool is(const char* word) const { return value == word; }
};

// Sizes typed in MB against limits in KiB.
bool volumeSizeFits(const Range& r) {
    double kilobytes = r.is("default") ? 0 : numberOf(r.value) * 1024;
    if (r.is("maxmbr"))
        kilobytes = static_cast<double>(kMbrLimitKB);
    const unsigned long long low = Conversion::saturatingCast<unsigned long long>(r.minimum() + 0.5);
    const unsigned long long high = Conversion::saturatingCast<unsigned long long>(r.maximum());
    if (kilobytes >= static_cast<double>(low) && kilobytes <= static_cast<double>(high))
        return true;
    return r.is("default") || r.is("max") || r.is("min");
}

// Read "/" write percentages adding up to 100, the read part a multiple of
// the increment. Without an increment no numeric ratio passes.
bool cacheRatioFits(const Range& r) {
    double read = 0;
    double write = 0;
    if (!r.is("default")) {
        const std::string::size_type slash = r.value.find('/');
        read = numberOf(r.value.substr(0, slash));
        write = slash == std::string::npos ? read : numberOf(r.value.substr(slash + 1));
    }
    const long long increment = wholePart(numberOf(r.node->getValueFor(N::ATTR_NAME_CACHE_RATIO_INCREMENT)));
    if (increment != 0 && read + write == 100 && read >= 0 && read <= 100 && write >= 0 && write <= 100 &&
        wholePart(read) % increment == 0)
        return true;
    return r.is("default") || r.is("max");
}

// KiB in multiples of 16; the limits count 16-KiB units.
bool bypassThresholdFits(const Range& r) {
    const double kilobytes = r.is("default") ? 0 : numberOf(r.value);
    if (r.minimum() * 16 <= kilobytes && kilobytes <= r.maximum() * 16 && wholePart(kilobytes) % 16 == 0)
        return true;
    return r.is("default") || r.is("max");
}

bool scanDurationFits(const Range& r) {
    if (r.value.empty() || !isDigits(r.value))
        return false;
    const double seconds = numberOf(r.value);
    return r.minimum() <= seconds && seconds <= r.maximum();
}

bool i2cAddressFits(const Range& r) {
    if (r.is("?"))
        return false;
    const double address = Conversion::hexStringToByte(r.value);
    return r.minimum() <= address && address <= r.maximum();
}

// The open-range classes judged by a rule instead of by their instances, in
// the order they are tried.
const struct {
    const char* attribute;
    bool (*fits)(const Range&);
} kRangedClasses[] = {
    {N::ATTR_NAME_VOLUME_SIZE_KB, volumeSizeFits},
    {N::ATTR_NAME_CACHE_RATIO_READ_PERCENT, cacheRatioFits},
    {N::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE, bypassThresholdFits},
    {N::ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS, scanDurationFits},
    {N::ATTR_NAME_CONTROLLER_I2C_ADDRESS, i2cAddressFits},
    {N::ATTR_NAME_OOB_I2C_SLAVE_ADDRESS, i2cAddressFits},
};

// The console RAID level as the value of the creation tree.
std::string raidValue(const std::string& level) {
    static const char* const kLevels[][2] = {{"default", "default"},
                                             {"1+0", N::ATTR_VALUE_RAID_10},
                                             {"1+0zur", N::ATTR_VALUE_RAID_10ZUR},
                                             {"1+0triple", N::ATTR_VALUE_RAID_10ZUR}};
    for (const auto& row : kLevels)
        if (level == row[0])
            return row[1];
    return "ATTR_VALUE_RAID_" + level;
}

// A special size word resolved by one volume-size class.
bool resolveSize(const CapabilityPtr& sizes, const std::string& size, std::string& result) {
    if (size == "max" || size == "min") {
        result = sizes->getValueFor(size == "max" ? Caps::ATTR_NAME_MAXIMUM_VALUE : Caps::ATTR_NAME_MINIMUM_VALUE);
        return true;
    }
    if (size != "default")
        return false;
    for (ChildIterator i = sizes->beginChild(); i != sizes->endChild(); ++i)
        if (isDefaultMarked(*i)) {
            result = (*i)->getValueFor(N::ATTR_NAME_VOLUME_SIZE_KB);
            return true;
        }
    return false;
}

} // namespace

CapabilityPtr CMFacade::findTypeWithName(CapabilityPtr node, const std::string& type, const std::string& name,
                                         const std::string& value) {
    CapabilityPtr found;
    if (!node.get())
        return found;
    for (ChildIterator i = node->beginChild(); i != node->endChild(); ++i)
        if ((*i)->type() == type && holdsValue(*i, name, value))
            found = *i;
    return found;
}

CapabilityPtr CMFacade::findInstance(CapabilityPtr node, const std::string& name, const std::string& value) {
    return findTypeWithName(node, Caps::ATTR_NAME_CAPABILITY_INSTANCE, name, value);
}

CapabilityPtr CMFacade::findClass(CapabilityPtr node, const std::string& name) {
    return findTypeWithName(node, Caps::ATTR_NAME_CAPABILITY_CLASS, Caps::ATTR_NAME_ATTRIBUTE_NAME, name);
}

CapabilityPtr CMFacade::capFinder(CapabilityPtr node, const std::string& name, const std::string& value) {
    if (!node.get())
        return node;
    for (ChildIterator k = node->beginChild(); k != node->endChild(); ++k) {
        if (!(*k)->hasAttributeAndIs(Caps::ATTR_NAME_ATTRIBUTE_NAME, name))
            continue;
        CapabilityPtr match;
        for (ChildIterator g = (*k)->beginChild(); g != (*k)->endChild(); ++g)
            if (holdsValue(*g, name, value))
                match = *g;
        if (match.get())
            return match;
    }
    return node;
}

bool CMFacade::hasCapInstanceOption(CapabilityPtr node, const std::string& name, const std::string& value) {
    return childHolding(node, name, value).get() != nullptr;
}

bool CMFacade::hasCapOption(DevicePtr device, OperationPtr operation, const std::string& name,
                            const std::string& value) {
    return childHolding(classOf(operation->getCapabilityPtr(device), name), name, value).get() != nullptr;
}

std::string CMFacade::getDefaultOption(CapabilityPtr root, const std::string& name) {
    const CapabilityPtr values = classOf(root, name);
    if (!values.get())
        return "";
    for (ChildIterator i = values->beginChild(); i != values->endChild(); ++i)
        if (isDefaultMarked(*i))
            return (*i)->getValueFor(name);
    return "";
}

bool CMFacade::capAttrVal(DevicePtr device, OperationPtr operation, const std::string& name, std::string& value) {
    const CapabilityPtr root = operation->getCapabilityPtr(device);
    if (!root.get())
        return false;
    bool found = false;
    if (root->hasAttribute(name)) {
        value = root->getValueFor(name);
        found = true;
    }
    const CapabilityPtr values = classOf(root, name);
    if (values.get()) {
        value = values->getValueFor(name);
        found = true;
    }
    return found;
}

bool CMFacade::hasPDCapOption(DevicePtr device, OperationPtr operation, const std::string& uniqueId) {
    const CapabilityPtr root = operation->getCapabilityPtr(device);
    if (!root.get() || root->beginChild() == root->endChild())
        return false;
    const CapabilityPtr first = *root->beginChild();
    for (ChildIterator a = first->beginChild(); a != first->endChild(); ++a)
        for (ChildIterator b = (*a)->beginChild(); b != (*a)->endChild(); ++b)
            if (childHolding(*b, N::ATTR_NAME_UNIQUE_ID, uniqueId).get())
                return true;
    return false;
}

CapabilityPtr CMFacade::hasCapOption2(CapabilityPtr classNode, const std::string& name, const std::string& value) {
    if (!classNode.get())
        return CapabilityPtr();
    if (classNode->hasAttributeAndIs(Caps::ATTR_NAME_INSTANCE_RANGE, Caps::ATTR_VALUE_INSTANCE_RANGE_OPEN))
        for (const auto& ranged : kRangedClasses)
            if (classNode->hasAttributeAndIs(Caps::ATTR_NAME_ATTRIBUTE_NAME, ranged.attribute))
                return ranged.fits(Range{classNode, value}) ? firstChild(classNode) : CapabilityPtr();
    for (ChildIterator i = classNode->beginChild(); i != classNode->endChild(); ++i)
        if ((*i)->hasAttributeAndIs(name, value) || (value == "default" && isDefaultMarked(*i)) ||
            (value == "current" && isCurrentMarked(*i)))
            return *i;
    return CapabilityPtr();
}

bool CMFacade::validateRange(DevicePtr device, const std::string& operation, const std::string& name,
                             const std::string& value, const std::string& keyword, const std::string& parentName,
                             const std::string& parentValue) {
    const OperationPtr offered = device->getOperation(operation);
    if (!offered.get())
        return true;
    const CapabilityPtr parent = classOf(offered->getCapabilityPtr(device), parentName);
    if (!parent.get())
        return true;
    CapabilityPtr range;
    for (ChildIterator i = parent->beginChild(); i != parent->endChild() && !range.get(); ++i) {
        if (!(*i)->hasAttributeAndIs(parentName, parentValue))
            continue;
        for (ChildIterator g = (*i)->beginChild(); g != (*i)->endChild() && !range.get(); ++g)
            for (ChildIterator c = (*g)->beginChild(); c != (*g)->endChild(); ++c)
                if ((*c)->hasAttribute(name)) {
                    range = *g;
                    break;
                }
    }
    if (!range.get() || value.empty())
        return true;
    std::string message = (value == "?" ? keyword : "Invalid parameters. " + keyword) + "\nAvailable options are:";
    const std::string minimum = range->getValueFor(Caps::ATTR_NAME_MINIMUM_VALUE);
    const std::string maximum = range->getValueFor(Caps::ATTR_NAME_MAXIMUM_VALUE);
    if (range->hasAttribute(Caps::ATTR_NAME_MINIMUM_VALUE))
        message += "\n   min: " + minimum;
    if (range->hasAttribute(Caps::ATTR_NAME_MAXIMUM_VALUE))
        message += "\n   max: " + maximum;
    if (isDigits(value)) {
        const unsigned int number = Conversion::toNumber<unsigned int>(value);
        if (number >= Conversion::toNumber<unsigned int>(minimum) && number <= Conversion::toNumber<unsigned int>(maximum))
            return true;
    }
    m_printer.print_ln(message, 0);
    return false;
}

std::string CMFacade::capLunSize(CapabilityPtr root, const std::string& raid, const std::string& parityGroups,
                                 const std::string& stripSize, const std::string& sectors, const std::string& size,
                                 const std::string& operation) {
    if (size == "maxmbr")
        return Conversion::toString<unsigned long long>(kMbrLimitKB);
    if (isDigits(size))
        return Conversion::toString<unsigned long long>(Conversion::toNumber<unsigned long long>(size) * 1024);
    CapabilityPtr node = root;
    if (operation == N::OPERATION_WRITE_CREATE_LOGICAL_DRIVE) {
        const std::pair<const char*, std::string> levels[] = {{N::ATTR_NAME_RAID, raidValue(raid)},
                                                              {N::ATTR_NAME_PARITY_GROUP_COUNT, parityGroups},
                                                              {N::ATTR_NAME_STRIPE_SIZE_KB, stripSize},
                                                              {N::ATTR_NAME_SECTORS, sectors}};
        for (const auto& level : levels)
            node = capFinder(node, level.first, level.second);
    }
    if (!node.get())
        return "0";
    std::string result;
    for (ChildIterator i = node->beginChild(); i != node->endChild(); ++i)
        if ((*i)->hasAttributeAndIs(Caps::ATTR_NAME_ATTRIBUTE_NAME, N::ATTR_NAME_VOLUME_SIZE_KB) &&
            resolveSize(*i, size, result))
            return result;
    return "0";
}
