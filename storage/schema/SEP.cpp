#include "storage/schema/SEP.h"

#include <cstdlib>

#include "storage/schema/CodeNames.h"
#include "storage/schema/Finders.h"
#include "system/SysModUtils.h"

namespace Schema {

namespace SEPN = Interface::StorageMod::SEP;

SEP::SEP(const std::string& handle, bool csmi, const std::string& identifier)
    : ConcreteSCSIDevice(handle), ConcreteCSMIDevice(handle), m_csmi(csmi), m_identifier(identifier) {
    publishType(SEPN::ATTR_VALUE_TYPE_SEP);
    publish(SEPN::ATTR_NAME_DEVICE_NUMBER, std::to_string(bmicIndex()));
}

SEP::~SEP() {}

unsigned short SEP::bmicIndex() const { return Core::SysMod::getDeviceIndex(handle()); }

std::string SEP::sepType(const unsigned char& code) {
    static const char* const types[] = {SEPN::ATTR_VALUE_SEP_TYPE_SIMPLE, SEPN::ATTR_VALUE_SEP_TYPE_DIRECT_SGPIO,
                                        SEPN::ATTR_VALUE_SEP_TYPE_SGPIO_OVER_SMP, SEPN::ATTR_VALUE_SEP_TYPE_SSP,
                                        SEPN::ATTR_VALUE_SEP_TYPE_DIRECT_I2C};
    return CodeNames::at(types, code, SEPN::ATTR_VALUE_SEP_TYPE_SIMPLE);
}

bool SEP::supports(const char* const* products, unsigned int count, float minimumRevision) const {
    if (!hasAttribute(SEPN::ATTR_NAME_PRODUCT_ID) || !hasAttribute(SEPN::ATTR_NAME_FIRMWARE_REVISION))
        return false;
    const std::string product = getValueFor(SEPN::ATTR_NAME_PRODUCT_ID);
    const std::string revisionText = getValueFor(SEPN::ATTR_NAME_FIRMWARE_REVISION);
    const float revision = static_cast<float>(std::strtod(revisionText.c_str(), nullptr));
    for (unsigned int i = 0; i < count; ++i)
        if (product == products[i])
            return revision >= minimumRevision;
    return false;
}

bool SEP::SupportSEPZoning() const {
    static const char* const products[] = {QR_PRODUCT_ID_PN02, QR_PRODUCT_ID_PN03, QR_PRODUCT_ID_PN04};
    return supports(products, 3, 3.1f);
}

bool SEP::SupportsStaticZoningModes() const {
    static const char* const products[] = {PRODUCT_ID_PN11, PRODUCT_ID_PN26};
    return supports(products, 2, 2.0f);
}

std::string SEP::toStringImpl() const {
    return ownerText() + ",S:" + (m_csmi ? m_identifier : std::to_string(bmicIndex()));
}

bool SEP::operator==(const Core::Device& other) const {
    const SEP* same = sameKind(other);
    return same != nullptr && Core::SysMod::isSameDevice(handle(), same->handle());
}

} // namespace Schema
