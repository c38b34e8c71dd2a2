/*
 * Declares a write operation that is dispatched on an array controller and also publishes a
 * capability tree. The override of visit would hide the overloads inherited from DeviceOperation,
 * so a using declaration brings them back; the three protected overrides supply name, type and
 * filter.
 */
#ifndef VEK_CONFIG_CHANGE_WRITEREDO_H
#define VEK_CONFIG_CHANGE_WRITEREDO_H

// Applies again the newest configuration change undone on a controller.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteRedo : public Schema::VisitorArrayController, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    WriteRedo();
    ~WriteRedo() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
