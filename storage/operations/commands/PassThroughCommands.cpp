#include "storage/operations/commands/PassThroughCommands.h"

#include <cstring>

#include "command/ATACommand.h"
#include "command/BmicCommand.h"
#include "command/DeviceCommandReturn.h"
#include "command/InquiryCommands.h"
#include "command/SMPCommand.h"
#include "command/ScsiCommand.h"
#include "core/Filter.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/commands/PassThroughNames.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace DV = Interface::StorageMod::Device;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Reasons = Interface::StorageMod::UnavailableOperationReason;
namespace ZReasons = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
using Interface::SysMod::Command::ATARequest;
using Interface::SysMod::Command::BMICRequest;
using Interface::SysMod::Command::SCSIRequest;
using Interface::SysMod::Command::SMPRequest;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;

// How an argument holds its pointer: absent, of the exact expected type
// (and not null), or anything else. Text is never read as an address.
enum class Held { Absent, Exact, Other };

template <class T>
Held heldPointer(const Core::DeviceOperation& op, const char* name, T*& out) {
    out = nullptr;
    if (!op.hasArgument(name))
        return Held::Absent;
    const Core::AttributeValue value = op.getArgAnyValue(name);
    T* const* held = value.any().template get<T*>();
    if (held == nullptr || *held == nullptr)
        return Held::Other;
    out = *held;
    return Held::Exact;
}

void problem(const char* status, const char* name, Core::OperationReturn& result) {
    DeviceCommandReturn::ArgumentProblem(status, name, result);
}

// What one visit sends: the device's access of the kind, and the request
// record when one is held, else the command object.
template <class Access, class Request, class Command>
struct Send {
    Access* access = nullptr;
    Request* request = nullptr;
    Command* command = nullptr;
};

// Starts a visit that takes a request record or a command object. False with
// the result set when there is nothing to send: the refusal when the device
// lacks the access; the argument problem when the request is held as anything
// else or the command is not held exactly (absentStatus when it is not set).
template <class Access, class Request, class Command>
bool startSend(const Core::DeviceOperation& op, Core::Device& device, const Core::OperationReturn& refusal,
               const char* requestName, const char* commandName, const char* absentStatus,
               Send<Access, Request, Command>& send, Core::OperationReturn& result) {
    send.access = dynamic_cast<Access*>(&device);
    if (send.access == nullptr) {
        result = refusal;
        return false;
    }
    const Held req = heldPointer(op, requestName, send.request);
    if (req == Held::Exact)
        return true;
    if (req == Held::Other) {
        problem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, requestName, result);
        return false;
    }
    const Held cmd = heldPointer(op, commandName, send.command);
    if (cmd == Held::Exact)
        return true;
    problem(cmd == Held::Absent ? absentStatus : Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, commandName, result);
    return false;
}

Core::FilterReturn refused(const char* reason) {
    Core::FilterReturn verdict;
    verdict = reason;
    return verdict;
}

// The family's first two tests: the array controller found from the device
// (downward, or upward for the controller commands) judged by the shared
// online-firmware-activation filter.
Core::FilterReturn controllerVerdict(Common::shared_ptr<Core::Device> device, bool upward,
                                     unsigned int refuseWhilePending) {
    Common::shared_ptr<Core::Device> controller;
    if (upward) {
        controller = Schema::findUp(device, TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    } else {
        Core::DeviceList found;
        Schema::findDown(device, TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, found);
        if (!found.empty())
            controller = found.front();
    }
    if (!controller.get())
        return Core::FilterReturn();
    return FilterOFAStatus(refuseWhilePending).apply(controller);
}

template <class Access>
bool hasAccess(const Common::shared_ptr<Core::Device>& device) {
    return dynamic_cast<Access*>(device.get()) != nullptr;
}

// A request record sent as a SCSI command: the caller's record replaces the
// command's own after its defaults are set, so every field is the caller's.
class PrivateSCSICommand : public ScsiCommand {
public:
    PrivateSCSICommand(SCSIRequest& caller, bool direct) : m_caller(caller) {
        PassThrough(direct);
        NoCache(direct);
    }
    bool sendCommand(SCSIDevice& device) override {
        m_request = m_caller;
        return device.sendSCSICommand(*this) && m_request.scsiStatus == 0;
    }

private:
    SCSIRequest& m_caller;
};

class PrivateBMICCommand : public BmicCommand {
public:
    explicit PrivateBMICCommand(BMICRequest& caller) : m_caller(caller) {}

protected:
    // Copied afresh before every attempt.
    bool sendCommand(BMICDevice& device) override {
        m_request = m_caller;
        return device.sendBMICCommand(*this);
    }

private:
    BMICRequest& m_caller;
};

class PrivateSMPCommand : public SMPCommand {
public:
    explicit PrivateSMPCommand(const SMPRequest& caller) { m_request = caller; }
};

// The caller's record is copied in before the run; the whole record goes
// back only after a successful send.
class PrivateATACommand : public ATACommand {
public:
    explicit PrivateATACommand(ATARequest& caller) : m_caller(caller) { m_request = caller; }

protected:
    void PostProcessCommand() override { m_caller = m_request; }

private:
    ATARequest& m_caller;
};

// The family's filter frame: the controller's verdict, then the access
// test, with a kind's own tests before and after it.
class AccessFilter : public Core::Filter {
public:
    typedef bool (*HasAccess)(const Common::shared_ptr<Core::Device>&);
    AccessFilter(HasAccess has, const char* reason, bool upward, unsigned int refuseWhilePending)
        : m_has(has), m_reason(reason), m_upward(upward), m_refuseWhilePending(refuseWhilePending) {}

protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = controllerVerdict(device, m_upward, m_refuseWhilePending);
        if (!verdict)
            return verdict;
        const char* refusal = refusalBeforeAccess(*device);
        if (refusal == nullptr && !m_has(device))
            refusal = m_reason;
        if (refusal == nullptr)
            refusal = refusalAfterAccess(*device);
        return refusal != nullptr ? refused(refusal) : verdict;
    }
    virtual const char* refusalBeforeAccess(const Core::Device&) const { return nullptr; }
    virtual const char* refusalAfterAccess(const Core::Device&) const { return nullptr; }

private:
    HasAccess m_has;
    const char* m_reason;
    bool m_upward;
    unsigned int m_refuseWhilePending;
};

class ReadSCSICommandFilter : public AccessFilter {
public:
    ReadSCSICommandFilter()
        : AccessFilter(hasAccess<SCSIDevice>, Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_SCSI_DEVICE, false, 1) {}
};

// A failed physical drive takes no writes; it can still be read.
class WriteSCSICommandFilter : public ReadSCSICommandFilter {
protected:
    const char* refusalBeforeAccess(const Core::Device& device) const override {
        return device.hasAttributeAndIs(TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) &&
                       !device.hasAttributeAndIs(PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_OK)
                   ? Reasons::ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_PHYSICAL_DRIVE
                   : nullptr;
    }
};

class BMICCommandFilter : public AccessFilter {
public:
    BMICCommandFilter()
        : AccessFilter(hasAccess<BMICDevice>, Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_BMIC_DEVICE, true, 0) {}
};

// Only SATA drives of the two drive kinds.
class SendATACommandFilter : public AccessFilter {
public:
    SendATACommandFilter()
        : AccessFilter(hasAccess<ATADevice>, Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_AN_ATA_DEVICE, false, 1) {}

protected:
    const char* refusalAfterAccess(const Core::Device& device) const override {
        const bool driveKind =
            device.hasAttributeAndIs(TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) ||
            device.hasAttributeAndIs(
                TYPE, Interface::StorageMod::NonDravinPhysicalDrive::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE);
        return driveKind && device.hasAttributeAndIs(PD::ATTR_NAME_PROTOCOL, PD::ATTR_VALUE_PROTOCOL_SATA)
                   ? nullptr
                   : ZReasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
    }
};

class SendSMPCommandFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = controllerVerdict(device, false, 1);
        SCSIDevice* scsi = dynamic_cast<SCSIDevice*>(device.get());
        // This test runs after a refusal too and its reason replaces the one set there.
        if (!verdict || scsi == nullptr || !scsi->CanSendSMPCommand())
            verdict = ZReasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        return verdict;
    }
};

Core::OperationReturn failed(const char* reason) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_FAILURE);
    if (reason != nullptr)
        DeviceCommandReturn::Detail::publish(result, Status::ATTR_NAME_OPERATION_FAILURE_REASON, reason);
    return result;
}

// After a request answered with any status but GOOD: a REQUEST SENSE of the
// operation's own, whose failure changes nothing.
void publishRequestSense(SCSIDevice& device, Core::OperationReturn& result) {
    unsigned char sense[128];
    std::memset(sense, 0, sizeof sense);
    SCSIRequestSense request(sense, sizeof sense);
    request.PassThrough(true);
    request.NoCache(true);
    if (!request(device))
        return;
    DeviceCommandReturn::Detail::publish(result, Status::ATTR_NAME_SCSI_SENSE_KEY, Conversion::toString(static_cast<unsigned int>(sense[2] & 0x0F)));
    DeviceCommandReturn::Detail::publish(result, Status::ATTR_NAME_SCSI_ASC, Conversion::toString(static_cast<unsigned int>(sense[12])));
    DeviceCommandReturn::Detail::publish(result, Status::ATTR_NAME_SCSI_ASCQ, Conversion::toString(static_cast<unsigned int>(sense[13])));
}

void publishRegisters(const ATACommand& command, bool sent, Core::OperationReturn& result) {
    result = Core::OperationReturn(sent ? Status::ATTR_VALUE_STATUS_SUCCESS : Status::ATTR_VALUE_STATUS_FAILURE);
    DeviceCommandReturn::Detail::publish(result, Status::ATTR_NAME_ATA_RESULT_REGISTERS, command.ResultRegisters());
}

} // namespace

#define VEK_PASS_THROUGH_FRAME(Class, Name, Kind, Modifier, FilterClass)                                   \
    Class::Class() : Core::DeviceOperation(Core::DeviceOperation::Modifier) {}                              \
    Class::~Class() {}                                                                                      \
    std::string Class::nameImpl() const { return DV::Name; }                                               \
    unsigned int Class::eTypeImpl() const { return Core::DeviceOperation::Kind; }                          \
    Common::shared_ptr<Core::Filter> Class::pFilterImpl() const {                                           \
        return Common::shared_ptr<Core::Filter>(new FilterClass());                                         \
    }

VEK_PASS_THROUGH_FRAME(WriteSCSICommand, OPERATION_WRITE_SCSI_COMMAND, TYPE_WRITE, TYPE_MODIFIER_DEFAULT,
                       WriteSCSICommandFilter)
VEK_PASS_THROUGH_FRAME(ReadSCSICommand, OPERATION_READ_SCSI_COMMAND, TYPE_WRITE, TYPE_MODIFIER_NONE,
                       ReadSCSICommandFilter)
VEK_PASS_THROUGH_FRAME(WriteBMICCommand, OPERATION_WRITE_BMIC_COMMAND, TYPE_WRITE, TYPE_MODIFIER_DEFAULT,
                       BMICCommandFilter)
VEK_PASS_THROUGH_FRAME(ReadBMICCommand, OPERATION_READ_BMIC_COMMAND, TYPE_WRITE, TYPE_MODIFIER_NONE,
                       BMICCommandFilter)
VEK_PASS_THROUGH_FRAME(SendSMPCommand, OPERATION_SEND_SMP_COMMAND, TYPE_READ, TYPE_MODIFIER_NONE,
                       SendSMPCommandFilter)
VEK_PASS_THROUGH_FRAME(SendATACommand, OPERATION_SEND_ATA_COMMAND, TYPE_READ, TYPE_MODIFIER_NONE,
                       SendATACommandFilter)

#undef VEK_PASS_THROUGH_FRAME

Core::OperationReturn WriteSCSICommand::visit(Core::Device& device) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    Send<SCSIDevice, SCSIRequest, ScsiCommand> send;
    // Nothing can be sent: a failure, never a success with nothing done.
    if (!startSend(*this, device, failed(DV::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_SCSI_DEVICE),
                   DV::ATTR_NAME_SCSI_REQUEST, DV::ATTR_NAME_SCSI_COMMAND, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                   send, result))
        return result;
    if (send.request != nullptr) {
        PrivateSCSICommand command(*send.request, false);
        DeviceCommandReturn::executeCommand(command, *send.access, result);
    } else {
        DeviceCommandReturn::executeCommand(*send.command, *send.access, result);
    }
    return result;
}

Core::OperationReturn ReadSCSICommand::visit(Core::Device& device) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    Send<SCSIDevice, SCSIRequest, ScsiCommand> send;
    if (!startSend(*this, device, failed(DV::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_SCSI_DEVICE),
                   DV::ATTR_NAME_SCSI_REQUEST, DV::ATTR_NAME_SCSI_COMMAND, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                   send, result))
        return result;
    if (send.command != nullptr) {
        DeviceCommandReturn::executeCommand(*send.command, *send.access, result);
        return result;
    }
    PrivateSCSICommand command(*send.request, true);
    DeviceCommandReturn::executeCommand(command, *send.access, result);
    const unsigned int status = command.Request().scsiStatus;
    DeviceCommandReturn::Detail::publish(result, Status::ATTR_NAME_SCSI_STATUS, Conversion::toString(status));
    if (status != 0)
        publishRequestSense(*send.access, result);
    return result;
}

Core::OperationReturn WriteBMICCommand::visit(Core::Device& device) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    BMICDevice* bmic = dynamic_cast<BMICDevice*>(&device);
    if (bmic == nullptr)
        return failed(nullptr);
    BmicCommand* command = nullptr;
    const Held cmd = heldPointer(*this, DV::ATTR_NAME_BMIC_COMMAND, command);
    if (cmd == Held::Exact) {
        DeviceCommandReturn::executeCommand(*command, *bmic, result);
        return result;
    }
    if (cmd == Held::Other) {
        problem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DV::ATTR_NAME_BMIC_COMMAND, result);
        return result;
    }
    BMICRequest* request = nullptr;
    const Held req = heldPointer(*this, DV::ATTR_NAME_BMIC_REQUEST, request);
    if (req == Held::Exact) {
        PrivateBMICCommand privateCommand(*request);
        DeviceCommandReturn::executeCommand(privateCommand, *bmic, result);
    } else if (req == Held::Other) {
        problem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DV::ATTR_NAME_BMIC_REQUEST, result);
    } else {
        problem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DV::ATTR_NAME_BMIC_COMMAND, result);
    }
    return result;
}

Core::OperationReturn ReadBMICCommand::visit(Core::Device& device) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    BmicCommand* command = nullptr;
    const Held cmd = heldPointer(*this, DV::ATTR_NAME_BMIC_COMMAND, command);
    if (cmd == Held::Absent) {
        problem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, DV::ATTR_NAME_BMIC_COMMAND, result);
        return result;
    }
    BMICDevice* bmic = dynamic_cast<BMICDevice*>(&device);
    if (bmic == nullptr)
        return failed(nullptr);
    if (cmd == Held::Other)
        problem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DV::ATTR_NAME_BMIC_COMMAND, result);
    else
        DeviceCommandReturn::executeCommand(*command, *bmic, result);
    return result;
}

Core::OperationReturn SendSMPCommand::visit(Core::Device& device) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    Send<SCSIDevice, SMPRequest, SMPCommand> send;
    if (!startSend(*this, device, Core::OperationReturn(Status::ATTR_VALUE_STATUS_NOT_SUPPORTED),
                   DV::ATTR_NAME_SMP_REQUEST, DV::ATTR_NAME_SMP_COMMAND, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, send,
                   result))
        return result;
    bool sent = false;
    if (send.request != nullptr) {
        PrivateSMPCommand command(*send.request);
        sent = command(*send.access);
        // The result fields go back after a failure too; the low-level status stays here.
        send.request->frameType = command.Request().frameType;
        send.request->function = command.Request().function;
        send.request->functionResult = command.Request().functionResult;
        send.request->responseByte3 = command.Request().responseByte3;
    } else {
        sent = (*send.command)(*send.access);
    }
    if (!sent)
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    return result;
}

Core::OperationReturn SendATACommand::visit(Core::Device& device) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    Send<ATADevice, ATARequest, ATACommand> send;
    if (!startSend(*this, device, Core::OperationReturn(Status::ATTR_VALUE_STATUS_NOT_SUPPORTED),
                   DV::ATTR_NAME_ATA_REQUEST, DV::ATTR_NAME_ATA_COMMAND, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, send,
                   result))
        return result;
    if (send.request != nullptr) {
        PrivateATACommand command(*send.request);
        const bool sent = command(*send.access);
        publishRegisters(command, sent, result);
        return result;
    }
    const bool sent = (*send.command)(*send.access);
    publishRegisters(*send.command, sent, result);
    return result;
}

} // namespace Operations
