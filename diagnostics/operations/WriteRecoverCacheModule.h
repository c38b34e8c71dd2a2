#ifndef VEK_DIAGNOSTICS_OPERATIONS_WRITERECOVERCACHEMODULE_H
#define VEK_DIAGNOSTICS_OPERATIONS_WRITERECOVERCACHEMODULE_H

// Recovers the cache module of a controller after a failed cache backup.

#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteRecoverCacheModule : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    WriteRecoverCacheModule();
    ~WriteRecoverCacheModule() override;

    Core::OperationReturn visit(Schema::ArrayController& device) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
