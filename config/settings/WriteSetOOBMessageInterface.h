#ifndef VEK_CONFIG_SETTINGS_WRITESETOOBMESSAGEINTERFACE_H
#define VEK_CONFIG_SETTINGS_WRITESETOOBMESSAGEINTERFACE_H

// The out-of-band message interface (MCTP or PBSI) and its bus settings for
// the controller's next reboot: only the pending half of the record changes.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "command/PayloadStructures.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteSetOOBMessageInterface : public Schema::VisitorArrayController,
                                    public Core::DeviceOperation,
                                    public Core::CapabilityPublisher {
public:
    WriteSetOOBMessageInterface();
    ~WriteSetOOBMessageInterface() override;

    Core::OperationReturn visit(Schema::ArrayController& device) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    typedef Common::copy_ptr<PayloadStructure::_OOB_MESSAGE_INTERFACE> Record;
    void DoDisableInterface(Schema::ArrayController& controller, Core::OperationReturn& ret);
    void DoResetInterface(Schema::ArrayController& controller, Core::OperationReturn& ret);
    void DoSwitchInterface(Schema::ArrayController& controller, Core::OperationReturn& ret);
    void SetupInterfaceMCTP(Schema::ArrayController& controller, Core::OperationReturn& ret);
    void SetupInterfacePBSI(Schema::ArrayController& controller, Core::OperationReturn& ret);
    void DoModifyCurrentInterface(Schema::ArrayController& controller, Core::OperationReturn& ret);
    void DoModifyCurrentInterfaceMCTP(Schema::ArrayController& controller, Record& record, Core::OperationReturn& ret);
    void DoModifyCurrentInterfacePBSI(Schema::ArrayController& controller, Record& record, Core::OperationReturn& ret);
    // Senses the record into `record`; false (the failure in `ret`) when it failed.
    bool sense(Schema::ArrayController& controller, Record& record, Core::OperationReturn& ret);
    void send(Schema::ArrayController& controller, const Record& record, Core::OperationReturn& ret);
    // The argument's text, empty when absent.
    std::string text(const char* name) const;
};

} // namespace Operations

#endif
