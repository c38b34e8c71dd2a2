#ifndef VEK_CLI_OPERATIONS_CDELETEOP_H
#define VEK_CLI_OPERATIONS_CDELETEOP_H

// The delete command's operation: deletes a logical drive or an array, or
// clears a controller's configuration, and words the refusals.

#include "cli/operations/CPerformOp.h"

class CDeleteOp : public CPerformOp {
public:
    explicit CDeleteOp(CLIPrinter& printer);
    CDeleteOp(const CDeleteOp& other);
    ~CDeleteOp() override;

    bool getDeviceOp(DevicePtr device, OperationPtr& operation) override;

    // Lets a clear configuration proceed while volumes are mounted.
    bool m_override;

private:
    bool clearConfiguration(DevicePtr device, OperationPtr& operation);
    bool deleteLogicalDrive(DevicePtr device, OperationPtr& operation);
    void refuse(DevicePtr device);

    CLIPrinter m_ownPrinter;
};

#endif
