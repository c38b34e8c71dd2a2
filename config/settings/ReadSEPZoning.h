#ifndef VEK_CONFIG_SETTINGS_READSEPZONING_H
#define VEK_CONFIG_SETTINGS_READSEPZONING_H

// Reads whether an enclosure processor zones and publishes it on the SEP.

#include "core/DeviceOperation.h"
#include "storage/schema/SEP.h"

namespace Operations {

class ReadSEPZoning : public Schema::VisitorSEP,
                      public Core::DeviceOperation {
public:
    ReadSEPZoning();
    ~ReadSEPZoning() override;

    Core::OperationReturn visit(Schema::SEP& sep) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
