#ifndef VEK_STORAGE_OPERATIONS_LOGICAL_READARRAYINFO_H
#define VEK_STORAGE_OPERATIONS_LOGICAL_READARRAYINFO_H

// The array read: in the top-down pass it sizes the array's data drives,
// sums up its logical drives' extents into used and free space and gaps,
// and publishes the array's label, status and drive flags; in the bottom-up
// pass, once its logical drives are read, the array's type.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/Array.h"

namespace Operations {

class ReadArrayInfo : public Schema::VisitorArray, public Core::CapabilityPublisher, public Core::DeviceOperation {
public:
    // The smallest logical drive the create rules allow, in blocks.
    static const unsigned long long MINIMUM_DATA_VOLUME_BLOCKS = 32130;

    ReadArrayInfo();
    ~ReadArrayInfo() override;

    Core::OperationReturn visit(Schema::Array& array) override;
    using Core::DeviceOperation::visit;

    // The letter label of the array number: 0 "A", 25 "Z", 26 "AA".
    void publishArrayNumber(Schema::Array& array);
    // Data, cache or split-mirror type from the logical drives' types.
    void publishArrayType(Schema::Array& array);
    // Identifies each data drive; false when one is not present or does not
    // answer. Sets erasing when a data drive is being erased.
    bool publishCommonDriveSize(Schema::Array& array, bool& erasing, Core::OperationReturn& operationReturn);
    // Reads each logical drive's status and configuration; false when one
    // is failed or locked. A failed command stays in operationReturn.
    bool publishLogicalDriveInfo(Schema::Array& array, bool commonSizeFailure, bool& erasing, bool& initializing,
                                 bool& sedQualification, Core::OperationReturn& operationReturn);
    bool checkSpareDriveSize(Schema::Array& array);
    bool checkForPredictiveFailedDataDrive(Schema::Array& array);
    bool arrayIsOnBootconnector(Schema::Array& array);

    // The array controller at or below the array's storage system.
    static Common::shared_ptr<Core::Device> controllerOf(Schema::Array& array);
    // The text of the label for an array number.
    static std::string arrayLabel(unsigned short number);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
};

} // namespace Operations

#endif
