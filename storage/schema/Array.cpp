#include "storage/schema/Array.h"

#include "foundation/Conversion.h"
#include "storage/schema/CodeNames.h"
#include "storage/schema/Finders.h"

namespace Schema {

namespace A = Interface::StorageMod::Array;

Array::Array(unsigned short arrayNumber, const LogicalDriveMap& logicalDrives, const PhysicalDriveMap& dataDrives,
             const PhysicalDriveMap& transientDataDrives, const PhysicalDriveMap& spareDrives,
             const PhysicalDriveMap& activeSpares, const PhysicalDriveMap& failedDrives,
             const LogicalDriveDetailsList& details, ArraySpareType spareType, bool acceleratedIO)
    : m_details(details), m_arrayNumber(arrayNumber), m_logicalDrives(logicalDrives), m_dataDrives(dataDrives),
      m_transientDataDrives(transientDataDrives), m_spareDrives(spareDrives), m_activeSpares(activeSpares),
      m_failedDrives(failedDrives), m_spareType(spareType), m_acceleratedIO(acceleratedIO), m_deleted(false) {
    publishType(A::ATTR_VALUE_TYPE_ARRAY);
    publish(A::ATTR_NAME_ARRAY_NUMBER, Conversion::toString<unsigned short>(arrayNumber));
    if (spareType == SPARE_TYPE_DEDICATED)
        publish(A::ATTR_NAME_SPARE_REBUILD_MODE, A::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED);
    else if (spareType == SPARE_TYPE_ROAMING)
        publish(A::ATTR_NAME_SPARE_REBUILD_MODE, A::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING);
}

bool Array::operator==(const Core::Device& other) const {
    const Array* array = sameKind(other);
    if (array == nullptr)
        return false;
    if (m_dataDrives.identical(array->m_dataDrives))
        return true;
    return m_logicalDrives.identical(array->m_logicalDrives) && m_dataDrives.sharesAny(array->m_dataDrives);
}

void Array::UpdateWith(DevicePtr fresh) {
    const Array* other = sameKind(fresh);
    if (other == nullptr)
        return;
    if (other != this) {
        m_arrayNumber = other->m_arrayNumber;
        m_logicalDrives = other->m_logicalDrives;
        m_dataDrives = other->m_dataDrives;
        m_transientDataDrives = other->m_transientDataDrives;
        m_spareDrives = other->m_spareDrives;
        m_activeSpares = other->m_activeSpares;
        m_failedDrives = other->m_failedDrives;
        m_spareType = other->m_spareType;
        m_details.clear();
        m_details = other->m_details;
        m_acceleratedIO = other->m_acceleratedIO;
    }
    m_deleted = false;
}

std::string Array::toStringImpl() const {
    return ownerText() + ",A:" + Conversion::toString<unsigned short>(m_arrayNumber);
}

std::string Array::driveTypeMixing(const unsigned char& code) {
    static const char* const names[] = {A::ATTR_VALUE_DRIVE_TYPE_MIXING_NOT_ALLOWED,
                                        A::ATTR_VALUE_DRIVE_TYPE_MIXING_NO_RESTRICTION,
                                        A::ATTR_VALUE_DRIVE_TYPE_MIXING_SAS_HDD_ONLY,
                                        A::ATTR_VALUE_DRIVE_TYPE_MIXING_SATA_HDD_ONLY,
                                        A::ATTR_VALUE_DRIVE_TYPE_MIXING_SSD_ONLY,
                                        A::ATTR_VALUE_DRIVE_TYPE_MIXING_SAS_SSD_ONLY,
                                        A::ATTR_VALUE_DRIVE_TYPE_MIXING_SATA_SSD_ONLY,
                                        A::ATTR_VALUE_DRIVE_TYPE_MIXING_SAS_ONLY,
                                        A::ATTR_VALUE_DRIVE_TYPE_MIXING_SATA_ONLY,
                                        A::ATTR_VALUE_DRIVE_TYPE_MIXING_NVME_ONLY};
    return CodeNames::at(names, code, A::ATTR_VALUE_DRIVE_TYPE_MIXING_NOT_ALLOWED);
}

} // namespace Schema
