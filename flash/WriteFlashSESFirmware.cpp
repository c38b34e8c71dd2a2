#include "flash/WriteFlashSESFirmware.h"

#include "command/DeviceCommandReturn.h"
#include "command/FirmwareCommands.h"
#include "core/Filter.h"
#include "flash/DriveFlashSteps.h"
#include "flash/EnclosureFlashChecks.h"
#include "flash/FlashModNames.h"
#include "flash/SESPinger.h"
#include "foundation/Conversion.h"
#include "foundation/DebugLogger.h"
#include "foundation/Thread.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace FS = Interface::FlashMod::SEP;
namespace Cap = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
using namespace DriveFlash;

typedef Common::shared_ptr<Core::Capability> Node;

const std::uint32_t kTreeTransferSize = 4096;
// WRITE BUFFER offsets and lengths are 24 bits wide.
const std::uint32_t kLargestTransfer = 0xFFFFFF;
// Any transfer size but 0 goes to the device as given.
const std::uint32_t kAnyTransfer = 0xFFFFFFFF;

const FlashType kTypes[] = {{1, Sequence::Chunks},
                            {5, Sequence::Whole},
                            {7, Sequence::Chunks},
                            {14, Sequence::Chunks},
                            {kDeferThenActivate, Sequence::ChunksThenActivate}};

// Offered modes in their order; 15 takes no image.
const std::uint8_t kOfferedModes[] = {1, 5, 7, 14, kDeferThenActivate, kActivate};

std::uint32_t getMaxPlatformTransferSize(Common::shared_ptr<Core::Device>) { return kControllerTransferSize; }

class WriteFlashSESFirmwareFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        const Common::shared_ptr<Core::Device> system = storageSystemFinder(device);
        if (!judgeEnclosureSystem(system, verdict))
            return verdict;
        if (!device->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                       Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP) ||
            isAdapterSystem(system))
            return verdict;
        judgeControllerFirmware(system, kEnclosureFlashFirmwareRules, kEnclosureFlashFirmwareRuleCount, verdict);
        return verdict;
    }
};

void pause(unsigned int seconds) { Common::Synchronization::Sleep(seconds * 1000u); }

} // namespace

WriteFlashSESFirmware::WriteFlashSESFirmware() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteFlashSESFirmware::~WriteFlashSESFirmware() {}

std::string WriteFlashSESFirmware::nameImpl() const { return FS::OPERATION_WRITE_FLASH_SES_FIRMWARE; }

unsigned int WriteFlashSESFirmware::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteFlashSESFirmware::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteFlashSESFirmwareFilter());
}

Node WriteFlashSESFirmware::getTransferSizeCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    return TransferSizeClass(FS::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, getMaxPlatformTransferSize(device), kTreeTransferSize);
}

Node WriteFlashSESFirmware::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    Node root(new Core::Capability());
    Node id = ArgumentClass(FS::ATTR_NAME_SCSI_WRITE_BUFFER_ID, Cap::ATTR_VALUE_INSTANCE_TYPE_NUMERIC,
                            Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    id->Receive(Core::Attribute(Cap::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue(std::string("255"))));
    id->Subscribe(Instance(Core::AttributeValue(static_cast<unsigned char>(0)), true, true));
    root->Subscribe(id);

    const std::string platform = std::to_string(getMaxPlatformTransferSize(device));
    Node address = EmptyNumericClass(FS::ATTR_NAME_BUFFER_ADDRESS);
    Node modes = ArgumentClass(FS::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING,
                               Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    for (std::uint8_t type : kOfferedModes) {
        Node mode = Instance(Core::AttributeValue(type), false, false);
        modes->Subscribe(mode);
        const FlashType* row = FindType(kTypes, sizeof kTypes / sizeof kTypes[0], type);
        if (row == nullptr)
            continue;
        const bool whole = row->sequence == Sequence::Whole;
        if (!whole)
            mode->Subscribe(getTransferSizeCapabilityPtr(device));
        mode->Subscribe(address);
        mode->Subscribe(EmptyNumericClass(FS::ATTR_NAME_BUFFER_SIZE, whole ? platform.c_str() : "4294967295"));
    }
    root->Subscribe(modes);
    return root;
}

Core::OperationReturn WriteFlashSESFirmware::visit(Schema::SEP& sep) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(FS::ATTR_NAME_SCSI_WRITE_BUFFER_MODE))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                                             FS::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, result);
    const std::uint8_t type = ByteArgument(*this, FS::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, 0);
    if (type != kActivate)
        BufferArgumentsPresent(*this, result);
    // The identity from before anything is sent.
    SESPinger pinger(sep.getDevicePtr());
    if (!result)
        return result;
    // No controller or adapter to reach the processor through.
    const Common::shared_ptr<Core::Device> system = storageSystemFinder(sep.getDevicePtr());
    if (!isArrayControllerSystem(system) && !isAdapterSystem(system))
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);

    const std::uint8_t bufferId = ByteArgument(*this, FS::ATTR_NAME_SCSI_WRITE_BUFFER_ID, 0);
    std::uint32_t transfer = DWordArgument(*this, FS::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, kTreeTransferSize);
    Common::DebugLogger::Log(Common::DebugLogger::LevelFlash, "Flash started SCSI WRITE BUFFER - mode:0x%02X,ts:%d",
                             static_cast<unsigned int>(type), static_cast<int>(transfer));
    ConcreteSCSIDevice& device = static_cast<ConcreteSCSIDevice&>(sep);
    FlashSESFirmware::EnFlashType sentType = FlashSESFirmware::ACTIVATE_DEFERRED;
    unsigned int additional = 0;
    const auto send = [&](std::uint8_t sent, unsigned char* data, unsigned int size, unsigned int chunk,
                          unsigned char id) {
        sentType = static_cast<FlashSESFirmware::EnFlashType>(sent);
        FlashSESFirmware command(sentType, data, size, chunk, id);
        DeviceCommandReturn::executeCommand(command, device, result);
        additional = command.addtionalStatus();
    };
    const FlashType* row = FindType(kTypes, sizeof kTypes / sizeof kTypes[0], type);
    FlashImage image;
    if (type == kActivate) {
        send(kActivate, nullptr, 0, 0, 0);
    } else if (row == nullptr) {
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    } else if ((row->sequence == Sequence::Whole ||
                TakeTransferSize(*this, FS::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, kAnyTransfer, 1, transfer, result,
                                 kTreeTransferSize)) &&
               TakeImageArgument(*this,
                                 row->sequence == Sequence::Whole ? kLargestTransfer
                                                                  : LargestPiecedImage(kLargestTransfer, transfer),
                                 image, result)) {
        unsigned char* data = const_cast<unsigned char*>(image.data);
        const unsigned int size = static_cast<unsigned int>(image.length);
        const bool whole = row->sequence == Sequence::Whole;
        send(row->sequence == Sequence::ChunksThenActivate ? static_cast<std::uint8_t>(kDeferred) : row->type, data,
             size, whole ? size : transfer, bufferId);
        if (row->sequence == Sequence::ChunksThenActivate) {
            if (result.getValueFor(Status::ATTR_NAME_STATUS) ==
                Interface::FlashMod::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR) {
                DeviceCommandReturn::Detail::publish(result, Interface::FlashMod::OperationReturn::ATTR_NAME_ADDITIONAL_STATUS,
                                                     Conversion::toString(additional));
                Common::DebugLogger::Log(Common::DebugLogger::LevelFlash, "ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR");
            }
            if (result)
                send(kActivate, nullptr, 0, 0, 0);
        }
    }
    if (result && pinger.belowController()) {
        Common::DebugLogger::Log(Common::DebugLogger::LevelFlash, "Waiting for device (max %d seconds)",
                                 static_cast<int>(kPauseSeconds * kSearches));
        pause(kPauseSeconds);
        bool found = false;
        for (unsigned int i = 0; i < kSearches && !found; ++i) {
            pause(kPauseSeconds);
            found = pinger.Ping();
        }
        if (!found)
            Common::DebugLogger::Log(Common::DebugLogger::LevelFlash,
                                     "WARNING: Device did not answer ping after 375 seconds!");
    }
    LogOutcome(result);
    AddUniqueId(sep, result);
    return result;
}

} // namespace Operations
