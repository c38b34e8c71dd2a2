#ifndef VEK_CONFIG_SETTINGS_READSEPCONFIGURATIONMODE_H
#define VEK_CONFIG_SETTINGS_READSEPCONFIGURATIONMODE_H

// Reads an enclosure processor's stored and current configuration modes
// and publishes them on the SEP.

#include "core/DeviceOperation.h"
#include "storage/schema/SEP.h"

namespace Operations {

class ReadSEPConfigurationMode : public Schema::VisitorSEP,
                                 public Core::DeviceOperation {
public:
    ReadSEPConfigurationMode();
    ~ReadSEPConfigurationMode() override;

    Core::OperationReturn visit(Schema::SEP& sep) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
