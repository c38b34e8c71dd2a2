#ifndef VEK_CONFIG_CHANGE_WRITEREENABLELOGICALDRIVE_H
#define VEK_CONFIG_CHANGE_WRITEREENABLELOGICALDRIVE_H

// Brings a failed logical drive back: Bypass Volume State after a failed
// expansion, Accept Media Exchange for one ready for a media exchange; an
// encrypted drive that failed waiting for its key is then crypto-erased
// under the controller's encryption login.

#include <string>

#include "core/DeviceOperation.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

class WriteReenableLogicalDrive : public Schema::VisitorLogicalDrive, public Core::DeviceOperation {
public:
    WriteReenableLogicalDrive();
    ~WriteReenableLogicalDrive() override;
    using Core::DeviceOperation::visit;

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
