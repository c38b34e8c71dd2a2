#ifndef VEK_DIAGNOSTICS_OPERATIONS_READDEBUGLOG_H
#define VEK_DIAGNOSTICS_OPERATIONS_READDEBUGLOG_H

// Reads one internal log of a controller (crash dump, PAL shim log,
// virtualization statistics, debug token or persistent event log) in pieces,
// publishes its size and content on the return, and clears it when asked.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class ReadDebugLog : public Schema::VisitorArrayController,
                     public Core::DeviceOperation,
                     public Core::CapabilityPublisher {
public:
    // The largest piece one request fetches.
    static constexpr unsigned int kPieceBytes = 16384;
    // A persistent event record; the log is cut to whole records.
    static constexpr unsigned int kEventRecordBytes = 188;

    ReadDebugLog();
    ~ReadDebugLog() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
