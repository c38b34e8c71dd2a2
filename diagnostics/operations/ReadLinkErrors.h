#ifndef VEK_DIAGNOSTICS_OPERATIONS_READLINKERRORS_H
#define VEK_DIAGNOSTICS_OPERATIONS_READLINKERRORS_H

// Counts a controller's own phys from its port tables and returns each
// phy's four link error counters, asked phy by phy through CSMI get link
// errors.

#include <string>

#include "core/AttributeSource.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class ReadLinkErrors : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    ReadLinkErrors();
    ~ReadLinkErrors() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;

    // One phy's counters into the subscriber; a failed request publishes the
    // failure status and no counter.
    void PublishPhyErrorCounts(const std::string& handle, Core::AttributeSubscriber& subscriber, unsigned char phy);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
