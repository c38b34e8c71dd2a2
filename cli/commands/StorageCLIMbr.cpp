// "showmbr" and "fixmbr": the first block of a logical drive, read (and
// written back with a repaired boot signature) through the drive's own
// SCSI access.

#include "cli/commands/StorageCLI.h"

#include <cstdio>
#include <cstring>

#include "cli/console/CError.h"
#include "cli/facade/FacadeNames.h"
#include "command/InquiryCommands.h"
#include "config/ConfigModNames.h"
#include "foundation/Conversion.h"
#include "storage/schema/PublishedNames.h"
#include "storage/schema/StorageModNames.h"

namespace LD = Interface::StorageMod::LogicalDrive;

namespace {

const unsigned int kBlock = 512;

void printBlock(const unsigned char* block, CLIPrinter& printer) {
    char cell[8];
    for (unsigned int i = 0; i < kBlock; ++i) {
        std::snprintf(cell, sizeof cell, "%02X ", block[i]);
        printer.print(cell);
        if (i % 16 == 15)
            printer.print_ln("");
    }
}

Core::OperationReturn setHidden(Core::Device& drive, bool hidden) {
    Common::shared_ptr<Core::DeviceOperation> operation =
        drive.getOperation(Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_SET_VOLUME_VISIBILITY);
    operation->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::DeviceOperation::NamedValue(
            LD::ATTR_NAME_IS_VOLUME_HIDDEN,
            Core::AttributeValue(hidden ? LD::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE : LD::ATTR_VALUE_IS_VOLUME_HIDDEN_FALSE))));
    return drive.perform(operation);
}

} // namespace

SCSIDevice* StorageCLI::readFirstBlock(unsigned char* block, bool& read) {
    read = false;
    std::memset(block, 0, kBlock);
    const StorageUTILS::TargetList& targets = m_storUtils->m_targetList;
    if (targets.empty() || !CMFacade::isTargetType(targets[0].first, FacadeNames::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        CError::logError(m_printer, "The specified target must be a logicaldrive.", "", 1);
        return nullptr;
    }
    Core::Device* drive = targets[0].first.get();
    SCSIDevice* scsi = dynamic_cast<SCSIDevice*>(drive);
    if (scsi == nullptr || !drive->hasAttribute(LD::ATTR_NAME_BLOCK_SIZE))
        return nullptr;
    SCSIRead10 command(0, block, kBlock, Common::toWord(drive->getValueFor(LD::ATTR_NAME_BLOCK_SIZE)));
    command.PassThrough(true);
    read = command(*scsi);
    return scsi;
}

void StorageCLI::ExecuteShowMBRCommand() {
    unsigned char block[kBlock];
    bool read = false;
    if (readFirstBlock(block, read) == nullptr)
        return;
    if (!read) {
        CError::setErrorCode(1);
        return;
    }
    printBlock(block, m_printer);
}

void StorageCLI::ExecuteFixMBRCommand() {
    unsigned char block[kBlock];
    bool read = false;
    SCSIDevice* scsi = readFirstBlock(block, read);
    if (scsi == nullptr || !read || block[510] != 0xDE || block[511] != 0xAD)
        return;
    m_printer.print_ln("Fixing MBR ...");
    Core::Device& drive = *m_storUtils->m_targetList[0].first;
    const bool visible = drive.hasAttributeAndIs(LD::ATTR_NAME_IS_VOLUME_HIDDEN, LD::ATTR_VALUE_IS_VOLUME_HIDDEN_FALSE);
    const bool hid = visible &&
                     drive.hasOperation(Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_SET_VOLUME_VISIBILITY) &&
                     static_cast<bool>(setHidden(drive, true));
    block[510] = 0x55;
    block[511] = 0xAA;
    SCSIWrite10 command(0, block, kBlock);
    if (command(*scsi)) {
        m_printer.print_ln("Fixed!");
        printBlock(block, m_printer);
    } else {
        m_printer.print_ln("Sorry, no joy.");
        CError::setErrorCode(1);
    }
    if (!hid)
        return;
    const Core::OperationReturn shown = setHidden(drive, false);
    if (!shown)
        m_facade.opErrMsg(shown);
}
