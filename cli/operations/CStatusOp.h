#ifndef VEK_CLI_OPERATIONS_CSTATUSOP_H
#define VEK_CLI_OPERATIONS_CSTATUSOP_H

// "show status": prints the status lines of the target itself and leaves
// nothing for the base to perform.

#include <string>

#include "cli/facade/CMFacade.h"
#include "cli/operations/CPerformOp.h"
#include "foundation/Vector.h"

class CStatusOp : public CPerformOp {
public:
    // Empties the list of printed spares: it lasts one status command.
    explicit CStatusOp(CLIPrinter& printer);
    CStatusOp(const CStatusOp& other);
    CStatusOp& operator=(const CStatusOp& other);
    ~CStatusOp() override;

    bool getDeviceOp(DevicePtr device, OperationPtr& operation) override;

    void ShowPhysicalDriveStatus(DevicePtr device);
    void ShowLogicalDriveStatus(DevicePtr device);
    void ShowArrayStatus(DevicePtr device);
    void ShowControllerStatus(DevicePtr device);
    void ShowEnclosureStatus(DevicePtr device);

    // Unique ids of the spares printed so far in this command.
    static Common::vector<std::string> m_sPrintedSparesList;

private:
    // A controller line: label, display value of the attribute, newline.
    void controllerLine(DevicePtr device, const std::string& label, const std::string& name);

    CLIPrinter m_ownPrinter;
    CMFacade m_facade;
};

#endif
