#ifndef VEK_FLASH_WRITETOGGLEACTIVEROMIMAGE_H
#define VEK_FLASH_WRITETOGGLEACTIVEROMIMAGE_H

// Switches the active ROM image of a controller that keeps two (FCh, no
// data). Refused on a controller that reports no recovery ROM.

#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteToggleActiveRomImage : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    WriteToggleActiveRomImage();
    ~WriteToggleActiveRomImage() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
