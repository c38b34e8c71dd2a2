/*
 * Declares an operation that picks its target by the schema type of the visited device. The
 * Visitor bases supply the typed visit overloads, and the using-declaration keeps those of
 * Core::DeviceOperation visible beside them, since the overrides here would otherwise hide them by
 * name.
 */
#ifndef VEK_STORAGE_OPERATIONS_COMMANDS_REQUERYPHYSICALDEVICE_H
#define VEK_STORAGE_OPERATIONS_COMMANDS_REQUERYPHYSICALDEVICE_H

// Asks an array controller to query one of its devices again (by device
// number), or all of them, with the perform-device-management command.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/Expander.h"
#include "storage/schema/PhysicalDrive.h"
#include "storage/schema/SEP.h"
#include "storage/schema/TapeDrive.h"

namespace Operations {

class RequeryPhysicalDevice : public Schema::VisitorArrayController,
                              public Schema::VisitorSEP,
                              public Schema::VisitorExpander,
                              public Schema::VisitorPhysicalDrive,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher,
                              public Schema::VisitorTapeDrive {
public:
    // Every device of the controller.
    static const unsigned int ALL_DEVICES = 0xFFFFFFFFu;

    RequeryPhysicalDevice();
    ~RequeryPhysicalDevice() override;

    // Reads no device number; the specifier is ALL_DEVICES.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // This visit and the three below fall back to ALL_DEVICES when the device has no number
    // attribute, so visiting one device can reach them all.
    Core::OperationReturn visit(Schema::SEP& sep) override;
    Core::OperationReturn visit(Schema::Expander& expander) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    Core::OperationReturn visit(Schema::TapeDrive& tape) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
