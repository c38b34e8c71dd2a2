#ifndef VEK_STORAGE_DISCOVERY_DISCOVEREXTERNALARRAYCONTROLLER_H
#define VEK_STORAGE_DISCOVERY_DISCOVEREXTERNALARRAYCONTROLLER_H

// The external array controllers behind an array controller: their
// identity from the controller's identify answer, their management and
// enclosure addresses from their own identification page.

#include <string>

#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class DiscoverExternalArrayController : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    DiscoverExternalArrayController();
    ~DiscoverExternalArrayController() override;

    // Success, or the failure of the first identify that failed; the walk
    // ends there.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
