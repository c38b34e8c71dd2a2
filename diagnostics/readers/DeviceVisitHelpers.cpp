#include "diagnostics/readers/DeviceVisitHelpers.h"

#include "diagnostics/core/DiagnosticDecoderHelpers.h"

#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/Finders.h"
#include "storage/schema/StorageModDeviceNames.h"

namespace Operations {

namespace {

namespace PD = Interface::StorageMod::PhysicalDrive;
namespace AC = Interface::StorageMod::ArrayController;

const char* const kSolidStateInterfaces[] = {
    PD::ATTR_VALUE_INTERFACE_SAS_SSD,  PD::ATTR_VALUE_INTERFACE_SAS_SSD_4K,  PD::ATTR_VALUE_INTERFACE_SATA_SSD,
    PD::ATTR_VALUE_INTERFACE_SATA_SSD_4K, PD::ATTR_VALUE_INTERFACE_NVME_SSD, PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K,
};

const unsigned char kCheckCondition = 0x02;
const unsigned char kIllegalRequest = 0x05;
const unsigned char kCachedAsc = 0x3A;

} // namespace

bool isSolidStateDrive(const Core::Device& drive) {
    for (const char* solidState : kSolidStateInterfaces)
        if (drive.hasAttributeAndIs(PD::ATTR_NAME_INTERFACE, solidState))
            return true;
    return false;
}

bool isCachedDataStatus(const SCSIStatus& command) {
    return command.bScsiStatus() == kCheckCondition && command.bSenseKey() == kIllegalRequest &&
           command.bASC() == kCachedAsc && command.bASCQ() == 0x00;
}

bool isQuellorFamily(const Common::shared_ptr<Core::Device>& system) {
    return system.get() && system->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                                     AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZJM_QUELLOR);
}

Common::shared_ptr<Core::Device> storageSystemAbove(Core::Device& device) {
    Common::shared_ptr<Core::Device> parent = device.pParent();
    return parent.get() ? storageSystemFinder(parent) : parent;
}

Common::shared_ptr<Core::Device> arrayControllerAbove(Core::Device& device) {
    Common::shared_ptr<Core::Device> parent = device.pParent();
    return parent.get() ? arrayControllerFinder(parent) : parent;
}

void attributeStructure(const Core::Device& device, DiagnosticNode parent, const char* name,
                        const AttributeMember* rows, std::size_t count) {
    DiagnosticNode structure = appendStructure(parent, name);
    for (std::size_t i = 0; i < count; ++i) {
        const AttributeMember& row = rows[i];
        if (!device.hasAttribute(row.attribute) && row.absent == nullptr)
            continue;
        const std::string text = device.hasAttribute(row.attribute) ? device.getValueFor(row.attribute) : row.absent;
        textMember(structure, row.name, row.shown != nullptr ? row.shown(text) : text);
    }
}

} // namespace Operations
