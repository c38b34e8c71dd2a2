/*
 * Asks the virtual getDeviceOp for an operation, performs it on the device and hands the result to
 * a facade for its error text; the pair forms unwrap the device and take the same path.
 */
#include "cli/operations/CPerformOp.h"

#include "cli/facade/CMFacade.h"

CPerformOp::CPerformOp(CLIPrinter& printer) : m_printer(printer) {}

CPerformOp::CPerformOp(const CPerformOp& other) : m_printer(other.m_printer) {}

CPerformOp& CPerformOp::operator=(const CPerformOp& other) {
    if (this != &other)
        m_printer = other.m_printer;
    return *this;
}

CPerformOp::~CPerformOp() {}

// Answers true with the holder left empty, so a class without an override performs nothing.
bool CPerformOp::getDeviceOp(DevicePtr, OperationPtr&) { return true; }

bool CPerformOp::getDeviceOp(Target target, OperationPtr& operation) {
    return getDeviceOp(target.first, operation);
}

void CPerformOp::operator()(DevicePtr device) {
    OperationPtr operation;
    if (!getDeviceOp(device, operation))
        return;
    // A true answer without an operation leaves the target alone.
    if (!operation || !device)
        return;
    CMFacade facade(m_printer);
    facade.opErrMsg(device->perform(operation));
}

void CPerformOp::operator()(Target& target) { (*this)(target.first); }
