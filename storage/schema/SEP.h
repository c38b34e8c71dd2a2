#ifndef VEK_STORAGE_SCHEMA_SEP_H
#define VEK_STORAGE_SCHEMA_SEP_H

// An enclosure processor: the enclosure-services device of an enclosure or
// backplane, behind an array controller or found through CSMI.

#include <string>

#include "command/CSMIDevice.h"
#include "command/SCSIDevice.h"
#include "storage/schema/SchemaDevice.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/BMICForwardDevice.h"
#include "storage/schema/SEPProductIds.h"

namespace Schema {

VEK_SCHEMA_VISITOR(SEP)

class SEP : public SchemaDevice<SEP, VisitorSEP>,
            public BMICForwardDevice,
            public ConcreteSCSIDevice,
            public ConcreteCSMIDevice,
            public DeviceOperationRegistry<SEP> {
public:
    // A CSMI enclosure processor is named by its identifier (its SAS
    // address), any other by its device index.
    SEP(const std::string& handle, bool csmi, const std::string& identifier);
    ~SEP() override;

    // The device index of the handle, read anew each time.
    unsigned short bmicIndex() const;
    bool isCSMI() const { return m_csmi; }
    const std::string& identifier() const { return m_identifier; }

    static std::string sepType(const unsigned char& code);
    // Zoning: the product lines of QR_PRODUCT_ID_PN02..04 from firmware 3.1.
    bool SupportSEPZoning() const;
    // Static zoning modes: PRODUCT_ID_PN11 and PRODUCT_ID_PN26 from firmware 2.0.
    bool SupportsStaticZoningModes() const;

    std::string toStringImpl() const override;
    // Same device by handle; flag and identifier take no part.
    bool operator==(const Core::Device& other) const override;

private:
    bool supports(const char* const* products, unsigned int count, float minimumRevision) const;

    bool m_csmi;
    std::string m_identifier;
};

} // namespace Schema

#endif
