#ifndef VEK_STORAGE_OPERATIONS_ROOT_WRITEALLOWEDCONTROLLERDISCOVERY_H
#define VEK_STORAGE_OPERATIONS_ROOT_WRITEALLOWEDCONTROLLERDISCOVERY_H

// The root's write operation that replaces the process-wide allowed-controller
// mask of the command layer's admission (mask type and model names). The
// identification table, its lookups and the admission tests come with it
// from ControllerAdmission.

#include "command/admission/ControllerAdmission.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ModRoot.h"

namespace Operations {

class WriteAllowedControllerDiscovery : public Schema::VisitorModRoot,
                                        public Core::DeviceOperation,
                                        public Core::CapabilityPublisher,
                                        public ControllerAdmission {
public:
    WriteAllowedControllerDiscovery();
    ~WriteAllowedControllerDiscovery() override;

    // The mask type is the first ATTR_NAME_MASK_TYPE argument, whatever its
    // action (empty when there is none); the names are the values of the
    // ATTR_NAME_CONTROLLER_NAME arguments of action 8. Always succeeds.
    Core::OperationReturn visit(Schema::ModRoot& root) override;
    using Core::DeviceOperation::visit;

    // The mask types, then every model name of the older controllers' id
    // map and of the table, each once; built afresh from the mask.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
};

} // namespace Operations

#endif
