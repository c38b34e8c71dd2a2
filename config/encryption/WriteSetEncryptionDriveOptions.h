#ifndef VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONDRIVEOPTIONS_H
#define VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONDRIVEOPTIONS_H

// Switches volatile keys on or off: of a logical drive (on, optionally with
// a key backup), of the logical drives named by unique id on an array, or of a
// physical drive. Holds the volatile-key candidate check of a logical drive.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/Array.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

class WriteSetEncryptionDriveOptions : public Schema::VisitorLogicalDrive,
                                       public Schema::VisitorArray,
                                       public Schema::VisitorPhysicalDrive,
                                       public Core::DeviceOperation,
                                       public Core::CapabilityPublisher {
public:
    WriteSetEncryptionDriveOptions();
    ~WriteSetEncryptionDriveOptions() override;

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    Core::OperationReturn visit(Schema::Array& array) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    // Refuses, into a verdict still available, a logical drive that is not
    // encrypted, is a caching volume, has a key action running or a status
    // other than OK or without key.
    static void CheckLogicalDrive(Common::shared_ptr<Core::Device> logicalDrive, Core::FilterReturn& verdict);
    static Core::FilterReturn FilterPhysicalDrive(Common::shared_ptr<Core::Device> drive,
                                                  Common::shared_ptr<Core::Device> controller);
    // The logical drives of the array that pass CheckLogicalDrive.
    static Core::DeviceList candidates(Common::shared_ptr<Core::Device> array);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    // The (feature, option) pair of the arguments; false with an argument
    // problem in `result`.
    bool featureAndOption(std::uint16_t& feature, std::uint16_t& option, Core::OperationReturn& result) const;
};

} // namespace Operations

#endif
