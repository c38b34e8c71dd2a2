#include "diagnostics/operations/ReadDebugLog.h"

#include <new>
#include <vector>

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "diagnostics/DiagnosticModNames.h"
#include "foundation/Conversion.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/StorageModNames.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace DA = Interface::DiagnosticMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;

enum Action : unsigned char { ACTION_LENGTH = 0, ACTION_READ = 1, ACTION_CLEAR = 2 };
enum LogNumber : unsigned char { DEBUG_TOKEN = 4, PERSISTENT_EVENT_LOG = 5 };

// One request of the debug log command: the log type in the unit's low
// byte, the action in its high byte, the offset as the address and the
// transfer length in the frame; the reply goes straight to the caller's bytes.
class SenseDebugLogInfo : public SenseControllerCommand<DebugLogParametersTrait> {
public:
    SenseDebugLogInfo(unsigned int logType, unsigned int action, unsigned int offset, unsigned char* destination,
                      unsigned int length)
        : m_logType(logType), m_action(action), m_offset(offset), m_destination(destination), m_length(length) {}
    ~SenseDebugLogInfo() override {}

protected:
    bool sendCommand(BMICDevice& device) override {
        m_request.command = DebugLogParametersTrait::Opcode;
        m_request.transferType = Interface::SysMod::Command::TRANSFER_IN;
        m_request.deviceIndex = static_cast<unsigned short>((m_logType & 0xFF) | ((m_action & 0xFF) << 8));
        m_request.address = m_offset;
        m_request.buffer = m_destination;
        m_request.bufferSize = m_length;
        m_request.blockCount = m_length;
        return device.sendBMICCommand(*this);
    }

private:
    unsigned int m_logType;
    unsigned int m_action;
    unsigned int m_offset;
    unsigned char* m_destination;
    unsigned int m_length;
};

// The log types in lookup order; a gated type is offered and accepted only
// while the controller reports its support.
struct LogType {
    const char* value;
    unsigned char number;
    const char* support;
    bool offersClear;
};
const LogType kLogTypes[] = {
    {DA::ATTR_VALUE_LOG_TYPE_LAST_CRASH_DUMP, 1, nullptr, true},
    {DA::ATTR_VALUE_LOG_TYPE_PAL_SHIM_LOG, 2, nullptr, false},
    {DA::ATTR_VALUE_LOG_TYPE_VIRTUALIZATION_STATS, 3, AC::ATTR_NAME_SMR_VIRTUALIZATION_SUPPORTED, true},
    {DA::ATTR_VALUE_LOG_TYPE_DEBUG_TOKEN, DEBUG_TOKEN, AC::ATTR_NAME_DEBUG_TOKEN_SUPPORTED, false},
    {DA::ATTR_VALUE_LOG_TYPE_PERSISTENT_EVENT_LOG, PERSISTENT_EVENT_LOG, AC::ATTR_NAME_PERSISTENT_EVENT_LOG_SUPPORTED,
     false},
};

bool supported(const Core::AttributeSource& controller, const LogType& type) {
    return type.support == nullptr || controller.hasAttributeAndIsTrue(type.support);
}

// The firmware families that keep these logs.
const char* const kFamilies[] = {
    AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MILTROVA,
    AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN,
    AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OEM1, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SORVANI,
};

class ReadDebugLogFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        for (const char* family : kFamilies)
            if (device->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, family))
                return FilterOFAStatus(0).apply(device);
        Core::FilterReturn verdict;
        verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        return verdict;
    }
};

void publishText(Core::OperationReturn& result, const char* name, const std::string& text) {
    Core::AttributePublisher::PublishAttribute(result, Core::Attribute(name, Core::AttributeValue(text)));
}

std::string hexOf(const std::vector<unsigned char>& bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes)
        text += Conversion::hexToString(byte);
    return text;
}

} // namespace

ReadDebugLog::ReadDebugLog() : Core::DeviceOperation(TYPE_MODIFIER_NONE) {}

ReadDebugLog::~ReadDebugLog() {}

std::string ReadDebugLog::nameImpl() const { return DA::OPERATION_READ_DEBUG_LOG; }

unsigned int ReadDebugLog::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> ReadDebugLog::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new ReadDebugLogFilter());
}

Common::shared_ptr<Core::Capability> ReadDebugLog::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> logType = stringArgumentClass(DA::ATTR_NAME_LOG_TYPE);
    // One clear choice, hung below the logs that offer it.
    Common::shared_ptr<Core::Capability> clear = stringArgumentClass(DA::ATTR_NAME_CLEAR_LOG);
    offerValue(*clear, DA::ATTR_VALUE_CLEAR_LOG_TRUE, false, false);
    offerValue(*clear, DA::ATTR_VALUE_CLEAR_LOG_FALSE, true, false);
    for (const LogType& type : kLogTypes) {
        if (!supported(*device, type))
            continue;
        Common::shared_ptr<Core::Capability> instance = offerValue(*logType, type.value, type.number == 1, false);
        if (type.offersClear)
            instance->Subscribe(clear);
    }
    root->Subscribe(logType);
    return root;
}

Core::OperationReturn ReadDebugLog::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(DA::ATTR_NAME_LOG_TYPE)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, DA::ATTR_NAME_LOG_TYPE, result);
        return result;
    }
    const std::string asked = getArgValue(DA::ATTR_NAME_LOG_TYPE);
    const LogType* type = nullptr;
    for (const LogType& candidate : kLogTypes)
        if (asked == candidate.value && supported(controller, candidate)) {
            type = &candidate;
            break;
        }
    if (type == nullptr) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DA::ATTR_NAME_LOG_TYPE, result);
        return result;
    }

    std::uint32_t length = 0;
    unsigned char lengthBytes[4] = {0, 0, 0, 0};
    SenseDebugLogInfo query(type->number, ACTION_LENGTH, 0, lengthBytes, sizeof(lengthBytes));
    if (!DeviceCommandReturn::executeCommand(query, controller, result))
        return result;
    for (unsigned int i = 4; i > 0; --i)
        length = (length << 8) | lengthBytes[i - 1];
    if (length == 0) {
        publishText(result, DA::ATTR_NAME_DEBUG_LOG_SIZE, "0");
        return result;
    }

    // A log the host cannot hold fails the read with nothing published.
    std::vector<unsigned char> log;
    try {
        log.resize(length);
    } catch (const std::bad_alloc&) {
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    }
    for (std::uint32_t offset = 0; offset < length;) {
        const std::uint32_t piece = length - offset < kPieceBytes ? length - offset : kPieceBytes;
        SenseDebugLogInfo read(type->number, ACTION_READ, offset, log.data() + offset, piece);
        if (!DeviceCommandReturn::executeCommand(read, controller, result))
            return result;
        offset += piece;
    }

    publishText(result, DA::ATTR_NAME_DEBUG_LOG_SIZE, Conversion::toString(length));
    if (type->number == DEBUG_TOKEN)
        publishText(result, DA::ATTR_NAME_DEBUG_TOKEN, hexOf(log));
    else if (type->number == PERSISTENT_EVENT_LOG)
        publishText(result, DA::ATTR_NAME_PERSISTENT_EVENT_LOG,
                std::string(log.begin(), log.begin() + (length / kEventRecordBytes) * kEventRecordBytes));
    else
        publishText(result, DA::ATTR_NAME_DEBUG_LOG_TEXT, std::string(log.begin(), log.end()));

    if (hasArgumentAndIs(DA::ATTR_NAME_CLEAR_LOG, DA::ATTR_VALUE_CLEAR_LOG_TRUE)) {
        SenseDebugLogInfo clearLog(type->number, ACTION_CLEAR, 0, lengthBytes, sizeof(lengthBytes));
        DeviceCommandReturn::executeCommand(clearLog, controller, result);
    }
    return result;
}

} // namespace Operations
