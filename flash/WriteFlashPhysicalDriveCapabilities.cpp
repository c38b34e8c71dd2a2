// The arguments the drive flash offers on one drive, by its kind and protocol.

#include "flash/DriveFlashSteps.h"
#include "flash/FlashModNames.h"
#include "flash/WriteFlashPhysicalDrive.h"
#include "foundation/Conversion.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/schema/StorageModNames.h"

namespace Operations {

namespace {

namespace FPD = Interface::FlashMod::PhysicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace NDPD = Interface::StorageMod::NonDravinPhysicalDrive;
namespace Cap = Interface::ZELTMod::Capability;
using namespace DriveFlash;

typedef Common::shared_ptr<Core::Capability> Node;
typedef Common::shared_ptr<Core::Device> DevicePtr;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;

// One offered flash type: whether it sends the whole image at once.
struct OfferedType {
    std::uint8_t type;
    bool whole;
};
const OfferedType kModes[] = {{5, true}, {7, false}, {14, false}, {239, false}};
const OfferedType kSubcommands[] = {{3, false}, {7, true}, {14, false}, {239, false}};

const char* const kAtaImageMaximum = "130560";   // 255 blocks
const char* const kImageMaximum = "4294967295";

// The type's instance with its transfer size (unless whole) and buffer size.
Node typeInstance(const DevicePtr& device, const OfferedType& offered, bool isDefault, const char* transferName,
                  const std::string& sizeMaximum) {
    Node node = Instance(Core::AttributeValue(offered.type), isDefault, isDefault);
    if (!offered.whole)
        node->Subscribe(WriteFlashPhysicalDrive::getTransferSizeCapabilityPtr(device, transferName));
    node->Subscribe(EmptyNumericClass(FPD::ATTR_NAME_BUFFER_SIZE, sizeMaximum.c_str()));
    return node;
}

} // namespace

Node WriteFlashPhysicalDrive::getTransferSizeCapabilityPtr(DevicePtr device, const char* name) {
    return TransferSizeClass(name, getMaxPlatformTransferSize(device), kDefaultTransferSize);
}

Node WriteFlashPhysicalDrive::getCapabilityPtr(DevicePtr device) {
    if (device.get() && device->hasAttributeAndIs(TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))
        return getScsiDriveCapabilityPtr(device);
    if (device.get() && device->hasAttributeAndIs(TYPE, NDPD::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE))
        return device->hasAttributeAndIs(PD::ATTR_NAME_PROTOCOL, PD::ATTR_VALUE_PROTOCOL_NVME)
                   ? getNvmeDriveCapabilityPtr(device)
                   : getScsiDriveCapabilityPtr(device);
    return Node(new Core::Capability());
}

Node WriteFlashPhysicalDrive::getScsiDriveCapabilityPtr(DevicePtr device) {
    Node root(new Core::Capability());
    root->Subscribe(EmptyNumericClass(FPD::ATTR_NAME_BUFFER_ADDRESS));
    const std::string platform = std::to_string(getMaxPlatformTransferSize(device));

    Node modes = ArgumentClass(FPD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING,
                               Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    const bool nvme = device->hasAttributeAndIs(PD::ATTR_NAME_PROTOCOL, PD::ATTR_VALUE_PROTOCOL_NVME);
    const std::uint8_t defaultMode = nvme ? 239 : 7;
    for (const OfferedType& mode : kModes)
        if (!nvme || mode.type == 239)
            modes->Subscribe(typeInstance(device, mode, mode.type == defaultMode, FPD::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE,
                                          mode.whole ? platform : kImageMaximum));
    root->Subscribe(modes);

    if (device->hasAttributeAndIs(PD::ATTR_NAME_PROTOCOL, PD::ATTR_VALUE_PROTOCOL_SATA)) {
        Node subcommands = ArgumentClass(FPD::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND,
                                         Cap::ATTR_VALUE_INSTANCE_TYPE_NUMERIC, Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
        for (const OfferedType& subcommand : kSubcommands)
            subcommands->Subscribe(typeInstance(device, subcommand, false,
                                                FPD::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_TRANSFER_SIZE,
                                                kAtaImageMaximum));
        root->Subscribe(subcommands);
    }
    return root;
}

Node WriteFlashPhysicalDrive::getNvmeDriveCapabilityPtr(DevicePtr device) {
    Node root(new Core::Capability());
    const bool counted = device->hasAttribute(NDPD::ATTR_NAME_NVME_FW_SLOT_COUNT);
    const std::string count = device->getValueFor(NDPD::ATTR_NAME_NVME_FW_SLOT_COUNT);
    const unsigned int last = counted ? Common::toWord(count) : 1;
    const unsigned int first =
        counted && count != "1" && device->hasAttributeAndIsTrue(NDPD::ATTR_NAME_NVME_FW_SLOT_1_READ_ONLY) ? 2 : 1;

    Node actions = ArgumentClass(FPD::ATTR_NAME_NVME_FIRMWARE_COMMIT_ACTION, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                 Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    for (const NVMECommitAction& action : gNVMECommitActions) {
        if (action.code == NVMEFirmwareCommit::ACTIVATE || action.code == NVMEFirmwareCommit::REPLACE_ACTIVATE)
            continue;
        if (action.code == NVMEFirmwareCommit::ACTIVATE_WITHOUT_RESET &&
            device->hasAttributeAndIsFalse(NDPD::ATTR_NAME_NVME_FW_ACTIVATION_WITHOUT_RESET_SUPPORT))
            continue;
        const bool isDefault = action.code == NVMEFirmwareCommit::REPLACE_NO_ACTIVATE;
        Node node = Instance(Core::AttributeValue(std::string(action.name)), isDefault, isDefault);
        if (action.code == NVMEFirmwareCommit::REPLACE_NO_ACTIVATE ||
            action.code == NVMEFirmwareCommit::REPLACE_ACTIVATE_ON_RESET) {
            node->Subscribe(EmptyNumericClass(FPD::ATTR_NAME_BUFFER_ADDRESS));
            node->Subscribe(EmptyNumericClass(FPD::ATTR_NAME_BUFFER_SIZE, "4294967292", "4"));
        }
        actions->Subscribe(node);
    }
    root->Subscribe(actions);

    Node slots = ArgumentClass(FPD::ATTR_NAME_NVME_FIRMWARE_SLOT, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING,
                               Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    for (unsigned int slot = first; slot <= last; ++slot) {
        Node node = Instance(Core::AttributeValue(std::to_string(slot)), false, false);
        if (slot == first)
            node->Receive(Core::Attribute(Cap::ATTR_NAME_DEFAULT_VALUE, Core::AttributeValue(std::string(Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE))));
        slots->Subscribe(node);
    }
    root->Subscribe(slots);
    return root;
}

} // namespace Operations
