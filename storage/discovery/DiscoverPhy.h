#ifndef VEK_STORAGE_DISCOVERY_DISCOVERPHY_H
#define VEK_STORAGE_DISCOVERY_DISCOVERPHY_H

// The phys of a device behind an array controller, from the controller's
// identify answer for the device: status, link rates and what is attached.

#include <string>

#include "command/BMICDevice.h"
#include "core/DeviceOperation.h"
#include "storage/schema/Expander.h"
#include "storage/schema/PhysicalDrive.h"
#include "storage/schema/SEP.h"
#include "storage/schema/TapeDrive.h"

namespace Operations {

class DiscoverPhy : public Schema::VisitorExpander,
                    public Schema::VisitorPhysicalDrive,
                    public Schema::VisitorSEP,
                    public Schema::VisitorTapeDrive,
                    public Core::DeviceOperation {
public:
    DiscoverPhy();
    ~DiscoverPhy() override;

    Core::OperationReturn visit(Schema::Expander& expander) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    Core::OperationReturn visit(Schema::TapeDrive& tape) override;
    Core::OperationReturn visit(Schema::SEP& sep) override;
    using Core::DeviceOperation::visit;

    Core::OperationReturn discover(Core::Device& device, BMICDevice& bmic, unsigned short const& number);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
