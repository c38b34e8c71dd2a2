#include "browsing/core/SALSorting.h"

#include "browsing/core/SALGlobals.h"
#include "foundation/Conversion.h"
#include "storage/schema/PublishedNames.h"

namespace VEKSAL_PRIVATE {

namespace {

namespace PD = Interface::StorageMod::PhysicalDrive;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace DeviceNs = Interface::ZELTMod::Device;

SALDevicePtr deviceAt(SALDeviceIds& ids, unsigned int position) {
    // A position past the list reads as an empty id, which no device has.
    const std::string id = position < ids.size() ? ids[position] : std::string();
    return SALGlobals.m_deviceManager.GetDevicePtr(id);
}

// Either device lacks the attribute.
bool lacks(const Core::Device& a, const Core::Device& b, const char* name) {
    return !a.hasAttribute(name) || !b.hasAttribute(name);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool portBefore(const std::string& pa, const std::string& pb) {
    if (pa.size() != pb.size())
        return pa.size() < pb.size();
    if (pa.size() != 2)
        return pa < pb;
    const bool digitA = isDigit(pa[1]);
    const bool digitB = isDigit(pb[1]);
    if (digitA && digitB)
        return pa < pb;
    if (digitA != digitB)
        return digitB;
    if (pa[1] == pb[1])
        return static_cast<signed char>(pa[0]) < static_cast<signed char>(pb[0]);
    return pa[1] != 'E';
}

} // namespace

bool _PhysicalDriveSortPredicate::operator()(SALDevicePtr a, const SALDevicePtr& b) const {
    if (!a || !b)
        return true;
    if (lacks(*a, *b, PD::ATTR_NAME_PORT))
        return true;
    const std::string pa = a->getValueFor(PD::ATTR_NAME_PORT);
    const std::string pb = b->getValueFor(PD::ATTR_NAME_PORT);
    if (pa != pb)
        return portBefore(pa, pb);
    if (lacks(*a, *b, PD::ATTR_NAME_BOX))
        return true;
    const std::string boxA = a->getValueFor(PD::ATTR_NAME_BOX);
    const std::string boxB = b->getValueFor(PD::ATTR_NAME_BOX);
    if (boxA != boxB)
        return Conversion::toNumber<int>(boxA) < Conversion::toNumber<int>(boxB);
    if (lacks(*a, *b, PD::ATTR_NAME_BAY))
        return true;
    return Conversion::toNumber<int>(a->getValueFor(PD::ATTR_NAME_BAY)) < Conversion::toNumber<int>(b->getValueFor(PD::ATTR_NAME_BAY));
}

bool _PhysicalDriveSortPredicate::operator()(unsigned int a, unsigned int b) {
    SALDevicePtr first = deviceAt(deviceIds, a);
    return (*this)(first, deviceAt(deviceIds, b));
}

bool _NonDravinPhysicalDriveSortPredicate::operator()(SALDevicePtr a, const SALDevicePtr& b) const {
    if (!a || !b)
        return true;
    if (lacks(*a, *b, PD::ATTR_NAME_SERIAL_NUMBER))
        return true;
    return a->getValueFor(PD::ATTR_NAME_SERIAL_NUMBER) < b->getValueFor(PD::ATTR_NAME_SERIAL_NUMBER);
}

bool _LogicalArraySortPredicate::operator()(SALDevicePtr a, const SALDevicePtr& b) const {
    if (!a || !b)
        return true;
    const char* number = Interface::StorageMod::Array::ATTR_NAME_ARRAY_NUMBER;
    if (lacks(*a, *b, number))
        return true;
    return a->getValueFor(number) < b->getValueFor(number);
}

bool _LogicalArraySortPredicate::operator()(unsigned int a, unsigned int b) {
    SALDevicePtr first = deviceAt(deviceIds, a);
    return (*this)(first, deviceAt(deviceIds, b));
}

bool _LogicalDriveSortPredicate::operator()(SALDevicePtr a, SALDevicePtr b) const {
    if (!a || !b)
        return true;
    const char* key = sortKey == 1 ? LD::ATTR_NAME_DATA_OFFSET : LD::ATTR_NAME_DRIVE_NUMBER;
    if (lacks(*a, *b, key))
        return true;
    return Conversion::toNumber<unsigned long long>(a->getValueFor(key)) <
           Conversion::toNumber<unsigned long long>(b->getValueFor(key));
}

bool _LogicalDriveSortPredicate::operator()(unsigned int a, unsigned int b) {
    SALDevicePtr first = deviceAt(deviceIds, a);
    return (*this)(first, deviceAt(deviceIds, b));
}

bool _DravinControllerSortPredicate::operator()(SALDevicePtr a, SALDevicePtr b) const {
    const char* slot = Interface::StorageMod::ArrayController::ATTR_NAME_SLOT;
    if (!a || !b || lacks(*a, *b, slot))
        return true;
    return a->getValueFor(slot) < b->getValueFor(slot);
}

bool _ArraySortPredicate::operator()(std::string a, std::string b) const {
    const std::string::size_type colonA = a.rfind(':');
    const std::string::size_type colonB = b.rfind(':');
    const std::string partA = colonA == std::string::npos ? a : a.substr(colonA + 1);
    const std::string partB = colonB == std::string::npos ? b : b.substr(colonB + 1);
    return Conversion::toNumber<int>(partA) < Conversion::toNumber<int>(partB);
}

bool _ConfiguredDriveSortPredicate::operator()(unsigned int a, unsigned int b) {
    SALDevicePtr first = deviceAt(deviceIds, a);
    SALDevicePtr second = deviceAt(deviceIds, b);
    if (!first || !second)
        return true;

    const bool logicalA = first->hasAttributeAndIs(DeviceNs::ATTR_NAME_TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    const bool logicalB = second->hasAttributeAndIs(DeviceNs::ATTR_NAME_TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    if (logicalA != logicalB)
        return logicalA;
    if (logicalA) {
        if (!first->hasParent() || !second->hasParent())
            return true;
        SALDevicePtr arrayA = first->pParent();
        SALDevicePtr arrayB = second->pParent();
        if (arrayA->getValueFor(DeviceNs::ATTR_NAME_UNIQUE_ID) == arrayB->getValueFor(DeviceNs::ATTR_NAME_UNIQUE_ID))
            return _LogicalDriveSortPredicate(1)(first, second);
        return _LogicalArraySortPredicate()(arrayA, arrayB);
    }

    const bool dataA = first->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_DATA);
    const bool dataB = second->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_DATA);
    if (dataA != dataB)
        return dataA;
    return _PhysicalDriveSortPredicate()(first, second);
}

} // namespace VEKSAL_PRIVATE
