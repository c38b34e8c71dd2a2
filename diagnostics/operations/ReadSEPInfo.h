#ifndef VEK_DIAGNOSTICS_OPERATIONS_READSEPINFO_H
#define VEK_DIAGNOSTICS_OPERATIONS_READSEPINFO_H

// Reads what an enclosure processor of a known model keeps about its I/O
// module and first backplane in NVRAM (identity texts and the diagnostic
// log record), or an expander model's ASIC revision, and publishes it on
// the processor itself.

#include "core/DeviceOperation.h"
#include "storage/schema/SEP.h"

namespace Operations {

class ReadSEPInfo : public Schema::VisitorSEP, public Core::DeviceOperation {
public:
    // The attributes of one subcomponent's NVRAM, in the order the image's
    // items give them.
    struct NVRAMNames {
        const char* boardSerialNumber;
        const char* serialNumber;
        const char* partNumber;
        const char* sparePartNumber;
        const char* systemSku;
        const char* serviceInformation;
        const char* postInformation;
        const char* runtimeInformation;
        const char* diagnosticFailureCode;
        const char* diagnosticFailureDescription;
    };
    static constexpr unsigned int kImageBytes = 256;

    ReadSEPInfo();
    ~ReadSEPInfo() override;

    Core::OperationReturn visit(Schema::SEP& sep) override;
    using Core::DeviceOperation::visit;

    // Reads one subcomponent's image; a failed read publishes nothing.
    void PublishNVRAMData(Schema::SEP& sep, unsigned char bufferId, const NVRAMNames& names);
    // Parses the segment from offset on and publishes its fields. Returns
    // the last link met, or size when there is none. An item that would
    // cross the image ends the segment; nothing outside it is read.
    static unsigned int ReadNVRAMSegment(const unsigned char* image, unsigned int size, unsigned int offset,
                                         Core::AttributeSource& sep, const NVRAMNames& names);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
