#ifndef VEK_CLI_OPERATIONS_CPERFORMOP_H
#define VEK_CLI_OPERATIONS_CPERFORMOP_H

// Base of the console's operation classes: one object per command, applied
// to each selected target. The subclass names the device operation to run
// (or does its own work and answers false); the base performs it and prints
// the failure text of the result.

#include "cli/console/CLIPrinter.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "foundation/Pair.h"

class CPerformOp {
public:
    typedef Common::shared_ptr<Core::Device> DevicePtr;
    typedef Common::shared_ptr<Core::DeviceOperation> OperationPtr;
    typedef Common::pair<DevicePtr, bool> Target;

    explicit CPerformOp(CLIPrinter& printer);
    CPerformOp(const CPerformOp& other);
    CPerformOp& operator=(const CPerformOp& other);
    virtual ~CPerformOp();

    // True only after storing the operation to perform in the holder; false
    // when nothing is left for the base to do.
    virtual bool getDeviceOp(DevicePtr device, OperationPtr& operation);
    // The pair's flag is not read.
    bool getDeviceOp(Target target, OperationPtr& operation);

    void operator()(DevicePtr device);
    void operator()(Target& target);

protected:
    CLIPrinter m_printer;
};

#endif
