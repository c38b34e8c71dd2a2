#ifndef VEK_DIAGNOSTICS_CONTROLLER_RETURNEDSENSE_H
#define VEK_DIAGNOSTICS_CONTROLLER_RETURNEDSENSE_H

// Senses run through an operation return: one that already failed sends
// nothing more, and each later read repeats the failure block of the
// command that failed first.

#include "command/DeviceCommandReturn.h"
#include "command/SCSIStatus.h"
#include "core/OperationReturn.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

// The shared return of a decoder's reads and the status of its first
// failed command.
struct ReturnedReads {
    Core::OperationReturn result;
    SCSIStatus failure;
};

// Runs the sense unless an earlier read failed. True when it succeeded;
// otherwise appends the failure block of that name to parent.
template <class Sense>
bool senseReturned(Sense& sense, BMICDevice& device, const char* name, DiagnosticNode parent, ReturnedReads& reads) {
    const bool sent = static_cast<bool>(reads.result);
    DeviceCommandReturn::executeCommand(sense, device, reads.result);
    if (static_cast<bool>(reads.result))
        return true;
    if (sent)
        reads.failure = static_cast<const SCSIStatus&>(sense);
    ReadDeviceDiagnosticInfo::ProcessCommandError(name, reads.failure, parent);
    return false;
}

// One sense through its own return: on success the structure node with its
// generic members, appended to parent; on failure the failure block and an
// empty node.
template <class Sense>
DiagnosticNode senseReturnedStructure(ReadDeviceDiagnosticInfo& reader, Sense& sense, BMICDevice& device,
                                      const char* name, DiagnosticNode parent) {
    ReturnedReads reads;
    if (!senseReturned(sense, device, name, parent, reads))
        return DiagnosticNode();
    DiagnosticNode structure = appendStructure(parent, name);
    reader.ProcessStructure(name, sense.payload().bytes(), sense.payloadSize(), structure, deviceOf(device));
    return structure;
}

} // namespace Operations

#endif
