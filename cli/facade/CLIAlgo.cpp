#include "cli/facade/CLIAlgo.h"

#include <cctype>
#include <utility>

#include "cli/facade/FacadeNames.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "foundation/Set.h"

namespace N = FacadeNames;

namespace CLIALGO {

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

// Parent kind, member kind and association name, joined without separator.
const Common::set<std::string>& admittedAssociations() {
    static const char* const kAdmitted[][3] = {
        {N::ATTR_VALUE_TYPE_ARRAY, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, N::ASSOCIATION_DATA_DRIVE},
        {N::ATTR_VALUE_TYPE_ARRAY, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, N::ASSOCIATION_SPARE_DRIVE},
        {N::ATTR_VALUE_TYPE_ARRAY, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, N::ASSOCIATION_TRANSIENT_DATA_DRIVE},
        {N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, N::ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE},
        {N::ATTR_VALUE_TYPE_STORAGE_SYSTEM, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, N::ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE},
        {N::ATTR_VALUE_TYPE_STORAGE_SYSTEM, N::ATTR_VALUE_TYPE_INITIATOR, N::ASSOCIATION_INITIATOR_WITH_ACCESS},
        {N::ATTR_VALUE_TYPE_LOGICAL_DRIVE, N::ATTR_VALUE_TYPE_INITIATOR, N::ASSOCIATION_INITIATOR_WITH_ACCESS},
    };
    static Common::set<std::string> mAssoc;
    if (mAssoc.empty())
        for (const auto& entry : kAdmitted)
            mAssoc.insert(std::string(entry[0]) + entry[1] + entry[2]);
    return mAssoc;
}

bool kindMatches(const DevicePtr& device, const std::string& kind) {
    return kind.empty() || device->getValueFor(N::ATTR_NAME_TYPE) == kind;
}

bool isControllerKind(const std::string& kind) {
    return kind == N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER || kind == N::ATTR_VALUE_TYPE_STORAGE_SYSTEM;
}

bool isDriveKind(const std::string& kind) {
    return kind == N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE || kind == N::ATTR_VALUE_TYPE_TAPE_DRIVE;
}

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

int numberOf(const DevicePtr& device, const char* name) {
    int value = 0;
    Conversion::toNumber<int>(value, device->getValueFor(name));
    return value;
}

// Two differing ports of two characters each.
bool shortPortBefore(const std::string& a, const std::string& b) {
    const bool digitA = isDigit(a[1]);
    const bool digitB = isDigit(b[1]);
    if (digitA && digitB)
        return a < b;
    if (digitA)
        return false;
    if (digitB)
        return true;
    if (a[1] == b[1])
        return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]);
    return a[1] != 'E';
}

// Exchanges neighbours the comparison does not keep in order, walking one
// entry less each pass; the handles move, the nodes stay.
void exchangeSort(Core::DeviceList& devices) {
    std::size_t n = devices.size();
    for (; n > 1; --n) {
        Core::DeviceList::iterator first = devices.begin();
        Core::DeviceList::iterator second = first;
        ++second;
        for (std::size_t i = 1; i < n; ++i, ++first, ++second)
            if (!seSortFunc(*first, *second))
                std::swap(*first, *second);
    }
}

} // namespace

bool seSortFunc(DevicePtr a, DevicePtr& b) {
    if (!a->hasAttribute(N::ATTR_NAME_PORT) || !b->hasAttribute(N::ATTR_NAME_PORT))
        return true;
    const std::string portA = a->getValueFor(N::ATTR_NAME_PORT);
    const std::string portB = b->getValueFor(N::ATTR_NAME_PORT);
    if (portA != portB) {
        if (portA.size() == 2 && portB.size() == 2)
            return shortPortBefore(portA, portB);
        if (portA.size() != portB.size())
            return portA.size() < portB.size();
        return portA < portB;
    }
    if (!a->hasAttribute(N::ATTR_NAME_BOX) || !b->hasAttribute(N::ATTR_NAME_BOX))
        return true;
    if (a->getValueFor(N::ATTR_NAME_BOX) != b->getValueFor(N::ATTR_NAME_BOX))
        return numberOf(a, N::ATTR_NAME_BOX) < numberOf(b, N::ATTR_NAME_BOX);
    if (!a->hasAttribute(N::ATTR_NAME_BAY) || !b->hasAttribute(N::ATTR_NAME_BAY))
        return true;
    return numberOf(a, N::ATTR_NAME_BAY) < numberOf(b, N::ATTR_NAME_BAY);
}

Core::DeviceList getChildren(DevicePtr parent, std::string kind) {
    const Common::set<std::string>& admitted = admittedAssociations();
    Core::DeviceList result;
    const std::string parentKind = parent->getValueFor(N::ATTR_NAME_TYPE);

    for (Core::AssociationList::iterator a = parent->beginAssociation(); a != parent->endAssociation(); ++a) {
        if (!a->get())
            continue;
        for (Core::DeviceList::iterator m = (*a)->beginDevice(); m != (*a)->endDevice(); ++m) {
            const std::string entry = parentKind + (*m)->getValueFor(N::ATTR_NAME_TYPE) + (*a)->name();
            if (admitted.find(entry) != admitted.end() && kindMatches(*m, kind))
                result.push_back(*m);
        }
    }

    const bool underController = isControllerKind(parentKind);
    for (Core::DeviceList::iterator c = parent->beginChild(); c != parent->endChild(); ++c)
        if (kindMatches(*c, kind) && !(underController && isDriveKind((*c)->getValueFor(N::ATTR_NAME_TYPE))))
            result.push_back(*c);

    if (underController && (kind.empty() || kind == N::ATTR_VALUE_TYPE_TAPE_DRIVE)) {
        Core::DeviceFinder finder(parent);
        finder.AddAttribute(Core::Attribute(N::ATTR_NAME_TYPE, Core::AttributeValue(N::ATTR_VALUE_TYPE_TAPE_DRIVE)));
        finder.find(result, Core::DeviceFinder::DOWN);
    }

    exchangeSort(result);
    return result;
}

} // namespace CLIALGO
