// The modify keywords "rebuildmode" and "startrebuild": the controller's
// manual-rebuild flag is one bit of its parameters, sensed, changed in the
// buffer and set back whole; a manual rebuild is started by its own command.
// All three go to the controller as raw requests through the controller
// pass-through operation.

#include "cli/commands/ModifyKeywordHandlers.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "cli/console/CError.h"
#include "cli/helpers/StorageUTILS.h"
#include "command/payload/StructureProxy.h"
#include "command/payload/TypeProxy.h"
#include "system/InterfaceSysModCommand.h"

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;
using Interface::SysMod::Command::BMICRequest;

const char kController[] = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
const char kMustBeController[] = "The specified target must be a controller.";
const char kPassThrough[] = "OPERATION_WRITE_BMIC_COMMAND";
const char kRequest[] = "ATTR_NAME_BMIC_REQUEST";
const char kRebuildMode[] = "ATTR_NAME_CURRENT_REBUILD_MODE";
const char kAutomatic[] = "ATTR_VALUE_CURRENT_REBUILD_MODE_AUTOMATIC";
const char kManual[] = "ATTR_VALUE_CURRENT_REBUILD_MODE_MANUAL";
const char kNoModeChange[] = "This controller does not support changing the disable automatic rebuild flag.";
const char kModes[] = "Available options are:\n   automatic\n   manual";

const unsigned int kPayloadBytes = 512;
const unsigned int kErrorBytes = 32;
// The flags word lies beyond this length; shorter structures lack it.
const std::uint32_t kFlagsEnd = 196;
const std::uint32_t kManualBit = 4;

// One controller request with its own buffers.
struct Exchange {
    std::vector<std::uint8_t> payload = std::vector<std::uint8_t>(kPayloadBytes, 0);
    std::vector<std::uint8_t> error = std::vector<std::uint8_t>(kErrorBytes, 0);
    BMICRequest request;

    void prepare(std::uint8_t opcode, Interface::SysMod::Command::EnTransferType direction) {
        std::memset(&request, 0, sizeof request);
        std::fill(error.begin(), error.end(), 0);
        request.command = opcode;
        request.transferType = direction;
        request.timeout = 30;
        request.buffer = payload.data();
        request.bufferSize = kPayloadBytes;
        request.senseBuffer = error.data();
        request.senseSize = kErrorBytes;
    }
};

// A 32-bit member of the controller parameters, by its registered place.
class ParameterWord {
public:
    ParameterWord(std::vector<std::uint8_t>& payload, const char* member) : m_data(nullptr) {
        StructureProxy proxy("CONTROLLER_PARAMETERS", payload.data());
        std::string type;
        unsigned int size = 0;
        unsigned int offset = 0;
        bool nested = false;
        if (proxy.MemberInfo(member, type, size, offset, nested) && size == 4 && offset + size <= payload.size())
            m_data = payload.data() + offset;
    }
    std::uint32_t get() const {
        if (m_data == nullptr)
            return 0;
        std::string text;
        m_proxy.Read(m_data, 4, text);
        return Conversion::hexStringToInt<std::uint32_t>(text);
    }
    void set(std::uint32_t value) {
        if (m_data != nullptr)
            m_proxy.Write(m_data, 4, "0x" + Conversion::hexToString<std::uint32_t>(value));
    }

private:
    std::uint8_t* m_data;
    NumberTypeProxy<std::uint32_t, true> m_proxy = NumberTypeProxy<std::uint32_t, true>("DV_DWORD");
};

// The request sent through the controller's pass-through; false after a
// reported failure.
bool send(StorageUTILS& utils, const DevicePtr& controller, const Common::shared_ptr<Core::DeviceOperation>& op,
          Exchange& exchange) {
    op->ClearArgumentList();
    op->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::DeviceOperation::NamedValue(kRequest, Core::AttributeValue(&exchange.request))));
    const Core::OperationReturn result = controller->perform(op);
    op->ClearArgumentList();
    utils.m_facade.opErrMsg(result);
    return static_cast<bool>(result);
}

// The pass-through of the controller, or empty after the report.
Common::shared_ptr<Core::DeviceOperation> passThrough(StorageUTILS& utils, const DevicePtr& controller) {
    if (controller->hasOperation(kPassThrough))
        return controller->getOperation(kPassThrough);
    CError::logOperationError(utils.m_printer, controller, kPassThrough);
    return Common::shared_ptr<Core::DeviceOperation>();
}

} // namespace

namespace ModifyKeywords {

void rebuildMode(StorageCLI&, StorageUTILS& utils, const std::string& keyword, bool) {
    const std::string value = CLI_HELPERS::popValue(utils.m_paramList, keyword, "");
    bool failed = utils.isExtraneousParams();
    if (!failed)
        utils.targetCheck(failed, kController, kMustBeController);
    if (!value.empty() || !failed) {
        if (value == "?") {
            utils.m_printer.print_ln(kModes);
            return;
        }
        if (value != "automatic" && value != "manual") {
            CError::logError(utils.m_printer, std::string("Invalid parameters. rebuildmode\n") + kModes, "", 1);
            return;
        }
    }
    if (failed || utils.m_targetList.empty())
        return;
    const DevicePtr controller = utils.m_targetList[0].first;
    if (!controller->hasAttributeAndIs("ATTR_NAME_MODIFY_REBUILD_MODE_SUPPORTED",
                                       "ATTR_VALUE_MODIFY_REBUILD_MODE_SUPPORTED_TRUE")) {
        CError::logError(utils.m_printer, kNoModeChange, "", 1);
        return;
    }
    const bool manual = value == "manual";
    if (!controller->hasAttributeAndIs(kRebuildMode, manual ? kAutomatic : kManual))
        return;
    const Common::shared_ptr<Core::DeviceOperation> op = passThrough(utils, controller);
    if (!op.get())
        return;
    Exchange exchange;
    exchange.prepare(0x64, Interface::SysMod::Command::TRANSFER_IN);
    if (!send(utils, controller, op, exchange))
        return;
    if (ParameterWord(exchange.payload, "dwTotalStructureLength").get() <= kFlagsEnd) {
        CError::logError(utils.m_printer, kNoModeChange, "", 1);
        return;
    }
    ParameterWord flags(exchange.payload, "dwMoreConfigFlags");
    flags.set(manual ? flags.get() | kManualBit : flags.get() & ~kManualBit);
    exchange.prepare(0x63, Interface::SysMod::Command::TRANSFER_OUT);
    send(utils, controller, op, exchange);
}

void startRebuild(StorageCLI&, StorageUTILS& utils, const std::string& keyword, bool) {
    CLI_HELPERS::popValue(utils.m_paramList, keyword, "");
    if (utils.isExtraneousParams())
        return;
    bool failed = false;
    utils.targetCheck(failed, kController, kMustBeController);
    if (failed || utils.m_targetList.empty())
        return;
    const DevicePtr controller = utils.m_targetList[0].first;
    if (!controller->hasAttributeAndIs(kRebuildMode, kManual)) {
        CError::logError(utils.m_printer, "This controller is not currently in manual rebuild mode.", "", 1);
        return;
    }
    const Common::shared_ptr<Core::DeviceOperation> op = passThrough(utils, controller);
    if (!op.get())
        return;
    Exchange exchange;
    exchange.prepare(0x13, Interface::SysMod::Command::TRANSFER_NONE);
    send(utils, controller, op, exchange);
}

} // namespace ModifyKeywords
