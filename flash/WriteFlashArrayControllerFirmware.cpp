#include "flash/WriteFlashArrayControllerFirmware.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "core/Filter.h"
#include "flash/FlashImage.h"
#include "flash/FlashModNames.h"
#include "foundation/Conversion.h"
#include "foundation/DebugLogger.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "system/host/Seam.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace FAC = Interface::FlashMod::ArrayController;
namespace FR = Interface::FlashMod::UnavailableOperationReason;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace HostSeam = Core::SysMod::Host;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
const unsigned int kBufferFlashTimeout = 60;

class WriteFlashArrayControllerFirmwareFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        if (!device->hasAttributeAndIs(TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
            verdict = FR::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_APPLICABLE;
        else if (device->hasAttributeAndIsTrue(AC::ATTR_NAME_ENCRYPTION_FW_LOCKED))
            verdict = FR::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FW_LOCKED;
        return verdict;
    }
};

// What a running or delayed activation means for one command.
struct Activation {
    bool running;
    bool delayedOrPending;

    explicit Activation(const Schema::ArrayController& controller) {
        const Common::shared_ptr<Core::Device> self = controller.getDevicePtr();
        running = Schema::ArrayController::IsOFARunning(self);
        delayedOrPending = Schema::ArrayController::IsOFADelayedOrPending(self);
    }
    bool refuses(const std::string& command) const {
        if (!running && !delayedOrPending)
            return false;
        if (command.empty() || command == FAC::ATTR_VALUE_CMD_SIMPLE_FLASH || command == FAC::ATTR_VALUE_CMD_OFA_INITIATE ||
            command == FAC::ATTR_VALUE_CMD_OFA_SOFT_RESET)
            return true;
        return running && command == FAC::ATTR_VALUE_CMD_OFA_VALIDATE;
    }
};

Core::OperationReturn activationRunning() {
    Core::OperationReturn refused(Status::ATTR_VALUE_STATUS_FAILED);
    refused.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON,
                                    Core::AttributeValue(std::string(FAC::ATTR_VALUE_OPERATION_FAILURE_REASON_OFA_RUNNING))));
    return refused;
}

template <class Trait>
void sendIgnored(BMICDevice& controller) {
    NoTransferControllerCommand<Trait> command;
    command(controller);
}

bool tofuRequested(const Core::DeviceOperation& operation) {
    return operation.hasArgumentAndIs(FAC::ATTR_NAME_TOFU, FAC::ATTR_VALUE_TOFU_ENABLE);
}

// The file read's failure: the reason and the errno of the moment.
void fileReadError(int error, Core::OperationReturn& result) {
    result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    result.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON,
                                   Core::AttributeValue(std::string(FR::ATTR_VALUE_OPERATION_FAILURE_REASON_FILE_READ_ERROR))));
    result.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON_ERRNO, Core::AttributeValue(error)));
}

// Closes the descriptor on every way out.
struct Descriptor {
    HostSeam::Seam& seam;
    int fd;
    ~Descriptor() {
        if (fd >= 0)
            seam.Close(fd);
    }
};

// Capability nodes.
Core::AttributeValue text(const std::string& value) { return Core::AttributeValue(value); }

Common::shared_ptr<Core::Capability> argumentClass(const char* name, const char* instanceType, const char* range) {
    return Common::shared_ptr<Core::Capability>(new CapabilityClass(text(name), text(instanceType),
                                                                    text(CAP::ATTR_VALUE_CARDINALITY_SINGLE),
                                                                    text(CAP::ATTR_VALUE_ACTION_ABSOLUTE), text(range)));
}

Common::shared_ptr<Core::Capability> instance(const Core::AttributeValue& value, bool isDefault, bool isCurrent = false) {
    return Common::shared_ptr<Core::Capability>(new CapabilityInstance(value, isDefault, isCurrent));
}

} // namespace

WriteFlashArrayControllerFirmware::WriteFlashArrayControllerFirmware() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteFlashArrayControllerFirmware::~WriteFlashArrayControllerFirmware() {}

std::string WriteFlashArrayControllerFirmware::nameImpl() const {
    return FAC::OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE;
}

unsigned int WriteFlashArrayControllerFirmware::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteFlashArrayControllerFirmware::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteFlashArrayControllerFirmwareFilter());
}

std::uint32_t WriteFlashArrayControllerFirmware::SegmentCode(std::uint16_t n, std::uint16_t c) {
    return static_cast<std::uint32_t>(n & 0xFF) | static_cast<std::uint32_t>(c & 0xFF) << 8 |
           static_cast<std::uint32_t>(n >> 8) << 16 | static_cast<std::uint32_t>(c >> 8) << 24;
}

Common::shared_ptr<Core::Capability>
WriteFlashArrayControllerFirmware::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    if (!device.get())
        return root;

    Common::shared_ptr<Core::Capability> file =
        argumentClass(FAC::ATTR_NAME_FIRMWARE_FILE_NAME, CAP::ATTR_VALUE_INSTANCE_TYPE_FILE, CAP::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    Core::CapabilityPublisher::Publish(*file, instance(text(""), true));

    Common::shared_ptr<Core::Capability> size =
        argumentClass(FAC::ATTR_NAME_BUFFER_SIZE, CAP::ATTR_VALUE_INSTANCE_TYPE_NUMERIC, CAP::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    size->Receive(Core::Attribute(CAP::ATTR_NAME_MAXIMUM_VALUE, text("4294967295")));
    Core::CapabilityPublisher::Publish(*size, instance(text("0"), false));

    Common::shared_ptr<Core::Capability> address =
        argumentClass(FAC::ATTR_NAME_BUFFER_ADDRESS, CAP::ATTR_VALUE_INSTANCE_TYPE_NUMERIC, CAP::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    Common::shared_ptr<Core::Capability> addressValue = instance(text("0"), false);
    Core::CapabilityPublisher::Publish(*addressValue, size);
    Core::CapabilityPublisher::Publish(*address, addressValue);

    Common::shared_ptr<Core::Capability> tofu =
        argumentClass(FAC::ATTR_NAME_TOFU, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING, CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    Core::CapabilityPublisher::Publish(*tofu, instance(text(FAC::ATTR_VALUE_TOFU_ENABLE), false));
    Core::CapabilityPublisher::Publish(*tofu, instance(text(FAC::ATTR_VALUE_TOFU_DISABLE), true, true));

    Common::shared_ptr<Core::Capability> delay = argumentClass(
        FAC::ATTR_NAME_OFA_INITIATE_DELAY, CAP::ATTR_VALUE_INSTANCE_TYPE_BLOCK, CAP::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    Core::CapabilityPublisher::Publish(*delay, instance(Core::AttributeValue(0), true));
    delay->Receive(Core::Attribute(CAP::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue(65535)));
    delay->Receive(Core::Attribute(CAP::ATTR_NAME_MINIMUM_VALUE, Core::AttributeValue(0)));

    Common::shared_ptr<Core::Capability> command =
        argumentClass(FAC::ATTR_NAME_CMD, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING, CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    Common::shared_ptr<Core::Capability> simple = instance(text(FAC::ATTR_VALUE_CMD_SIMPLE_FLASH), true);
    Core::CapabilityPublisher::Publish(*simple, file);
    Core::CapabilityPublisher::Publish(*simple, address);
    Common::shared_ptr<Core::Capability> initiate = instance(text(FAC::ATTR_VALUE_CMD_OFA_INITIATE), false);
    Core::CapabilityPublisher::Publish(*initiate, delay);

    const bool running = Schema::ArrayController::IsOFARunning(device);
    const bool delayed = Schema::ArrayController::IsOFADelayedOrPending(device);
    if (!running) {
        Core::CapabilityPublisher::Publish(*root, address);
        Core::CapabilityPublisher::Publish(*root, file);
    }
    if (device->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZJM_QUELLOR) &&
        device->hasAttributeAndIsTrue(AC::ATTR_NAME_IS_TOFU_SUPPORTED))
        Core::CapabilityPublisher::Publish(*root, tofu);

    if (!device->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_OFA_SUPPORTED) ||
        !device->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_OFA_ENABLED)) {
        Core::CapabilityPublisher::Publish(*command, simple);
    } else {
        if (delayed)
            Core::CapabilityPublisher::Publish(*command, instance(text(FAC::ATTR_VALUE_CMD_OFA_ABORT), false));
        if (!running)
            Core::CapabilityPublisher::Publish(*command, instance(text(FAC::ATTR_VALUE_CMD_OFA_VALIDATE), false));
        if (!running && !delayed) {
            Core::CapabilityPublisher::Publish(*command, simple);
            Core::CapabilityPublisher::Publish(*command, initiate);
            if (device->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_OFA_SOFT_RESET_SUPPORTED))
                Core::CapabilityPublisher::Publish(*command, instance(text(FAC::ATTR_VALUE_CMD_OFA_SOFT_RESET), false));
        }
    }
    Core::CapabilityPublisher::Publish(*root, command);
    return root;
}

Core::OperationReturn WriteFlashArrayControllerFirmware::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    const std::string command = hasArgument(FAC::ATTR_NAME_CMD) ? getArgValue(FAC::ATTR_NAME_CMD) : std::string();
    if (Activation(controller).refuses(command))
        return activationRunning();

    typedef void (WriteFlashArrayControllerFirmware::*Step)(Schema::ArrayController&, Core::OperationReturn&);
    static const struct {
        const char* command;
        Step step;
    } kSteps[] = {
        {"", &WriteFlashArrayControllerFirmware::DoSimpleFlash},
        {FAC::ATTR_VALUE_CMD_SIMPLE_FLASH, &WriteFlashArrayControllerFirmware::DoSimpleFlash},
        {FAC::ATTR_VALUE_CMD_OFA_VALIDATE, &WriteFlashArrayControllerFirmware::DoOFAValidate},
        {FAC::ATTR_VALUE_CMD_OFA_INITIATE, &WriteFlashArrayControllerFirmware::DoOFAInitiate},
        {FAC::ATTR_VALUE_CMD_OFA_ABORT, &WriteFlashArrayControllerFirmware::DoOFAAbort},
        {FAC::ATTR_VALUE_CMD_OFA_SOFT_RESET, &WriteFlashArrayControllerFirmware::DoOFASoftReset},
    };
    for (const auto& row : kSteps)
        if (command == row.command) {
            (this->*row.step)(controller, result);
            break;
        }
    return result;
}

void WriteFlashArrayControllerFirmware::transfer(Schema::ArrayController& controller, const unsigned char* image,
                                                 std::uint32_t size, bool logged, unsigned int flashTimeout,
                                                 Core::OperationReturn& result) {
    const std::uint16_t count = static_cast<std::uint16_t>((static_cast<std::uint64_t>(size) + kSegmentBytes - 1) / kSegmentBytes);
    std::uint32_t remaining = size;
    const unsigned char* source = image;
    for (std::uint32_t n = 1; result && remaining != 0 && n <= count; ++n) {
        const std::uint32_t length = remaining < kSegmentBytes ? remaining : kSegmentBytes;
        SetControllerCommand<CollectBufferTrait> segment;
        segment.payload() = Common::copy_ptr<CollectBufferTrait::PayloadType>::Raw(length);
        std::memcpy(segment.payload().bytes(), source, length);
        segment.SetAddress(SegmentCode(static_cast<std::uint16_t>(n), count));
        DeviceCommandReturn::executeCommand(segment, controller, result);
        if (logged)
            Common::DebugLogger::Log(Common::DebugLogger::LevelFlash, "Firmware segment (%u B) %u/%u %s", length, n,
                                     static_cast<unsigned int>(count), result ? "transferred" : "failed to transfer");
        source += length;
        remaining -= length;
    }
    if (!result)
        return;
    NoTransferControllerCommand<FlashControllerFirmwareTrait> flash;
    flash.SetAddress(tofuRequested(*this) ? 2u : 0u);
    if (flashTimeout != 0)
        flash.SetTimeout(flashTimeout);
    DeviceCommandReturn::executeCommand(flash, controller, result);
}

void WriteFlashArrayControllerFirmware::DoSimpleFlash(Schema::ArrayController& controller, Core::OperationReturn& result) {
    if (HasImageArguments(*this)) {
        result = visitOld(controller);
        return;
    }
    if (!hasArgument(FAC::ATTR_NAME_FIRMWARE_FILE_NAME)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, FAC::ATTR_NAME_FIRMWARE_FILE_NAME,
                                             result);
        return;
    }
    std::uint32_t size = 0;
    std::vector<unsigned char> image;
    ReadFileData(getArgValue(FAC::ATTR_NAME_FIRMWARE_FILE_NAME), size, image, result, kMaxImageBytes);
    if (!result || size == 0)
        return;
    // Their outcome is not reported: pause and resume are paired whatever happens.
    sendIgnored<PauseBackgroundActivityTrait>(controller);
    sendIgnored<FreeCollectedBufferTrait>(controller);
    transfer(controller, image.data(), size, false, 0, result);
    sendIgnored<FreeCollectedBufferTrait>(controller);
    sendIgnored<ResumeBackgroundActivityTrait>(controller);
}

Core::OperationReturn WriteFlashArrayControllerFirmware::visitOld(Schema::ArrayController& controller) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    const Activation activation(controller);
    if (activation.running || activation.delayedOrPending)
        return activationRunning();
    // A size that reads as 0 leaves nothing to send.
    if (Common::toDWord(getArgValue(FAC::ATTR_NAME_BUFFER_SIZE)) == 0)
        return result;
    FlashImage image;
    if (!TakeImageArgument(*this, kMaxImageBytes, image, result))
        return result;
    const std::uint32_t size = static_cast<std::uint32_t>(image.length);
    sendIgnored<PauseBackgroundActivityTrait>(controller);
    if (result) {
        sendIgnored<FreeCollectedBufferTrait>(controller);
        transfer(controller, image.data, size, true, tofuRequested(*this) ? 0 : kBufferFlashTimeout, result);
    }
    sendIgnored<ResumeBackgroundActivityTrait>(controller);
    return result;
}

void WriteFlashArrayControllerFirmware::ReadFileData(const std::string& fileName, std::uint32_t& size,
                                                     std::vector<unsigned char>& buffer, Core::OperationReturn& result,
                                                     std::uint64_t bound) {
    HostSeam::Seam& seam = HostSeam::host();
    // Not through a link, and non-blocking so that a FIFO cannot stall the
    // open; what was opened must be a regular file.
    Descriptor file{seam, seam.Open(fileName, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)};
    if (file.fd < 0)
        return fileReadError(errno, result);
    HostSeam::FileStatus status;
    if (seam.FStat(file.fd, status) != 0)
        return fileReadError(errno, result);
    if (status.kind != HostSeam::FileKind::Regular)
        return fileReadError(EINVAL, result);
    const off_t end = seam.Seek(file.fd, 0, SEEK_END);
    if (end < 0)
        return fileReadError(errno, result);
    if (end < 1)
        return fileReadError(ENODATA, result);
    const std::uint64_t length = static_cast<std::uint64_t>(end);
    if (length > bound || length > 0xFFFFFFFFull)
        return fileReadError(EFBIG, result);
    if (seam.Seek(file.fd, 0, SEEK_SET) != 0)
        return fileReadError(errno, result);
    std::vector<unsigned char> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        return fileReadError(ENOMEM, result);
    }
    std::size_t have = 0;
    while (have < bytes.size()) {
        const ssize_t got = seam.Read(file.fd, bytes.data() + have, bytes.size() - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fileReadError(errno, result);
        // A read that returns no bytes is an empty image; one that ends
        // part way is never taken for a truncated image.
        if (got == 0 && have == 0) {
            bytes.clear();
            break;
        }
        if (got == 0)
            return fileReadError(EIO, result);
        have += static_cast<std::size_t>(got);
    }
    buffer.swap(bytes);
    size = static_cast<std::uint32_t>(buffer.size());
}

} // namespace Operations
