#ifndef VEK_STORAGE_DISCOVERY_DISCOVERLOGICALDRIVE_H
#define VEK_STORAGE_DISCOVERY_DISCOVERLOGICALDRIVE_H

// The logical drives of an array, from the details array discovery stored
// on it; from its logical-drive map instead when the re-enumeration started
// at the array itself. Sends no command.

#include <string>

#include "core/DeviceOperation.h"
#include "storage/schema/Array.h"

namespace Operations {

class DiscoverLogicalDrive : public Schema::VisitorArray, public Core::DeviceOperation {
public:
    DiscoverLogicalDrive();
    ~DiscoverLogicalDrive() override;

    Core::OperationReturn visit(Schema::Array& array) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
