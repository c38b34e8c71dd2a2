#include <algorithm>
#include <cstring>
#include <vector>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/LogicalIOCommand.h"
#include "foundation/Conversion.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"

namespace Schema {

namespace LD = Interface::StorageMod::LogicalDrive;

namespace {

const unsigned char GPT_SIGNATURE[8] = {'E', 'F', 'I', ' ', 'P', 'A', 'R', 'T'};
const unsigned char GPT_DELETED[8] = {'D', 'E', 'A', 'D', 'D', 'E', 'A', 'D'};

// One block of the drive by logical I/O.
bool transfer(LogicalDrive& drive, bool write, std::vector<unsigned char>& block, unsigned long long lba) {
    LogicalIOCommand command(write, block.data(), static_cast<unsigned int>(block.size()), drive.logicalDriveBlockSize(),
                             lba);
    return command(drive);
}

bool readBlock(LogicalDrive& drive, std::vector<unsigned char>& block, unsigned long long lba) {
    block.assign(drive.logicalDriveBlockSize() == 0 ? 512 : drive.logicalDriveBlockSize(), 0);
    return transfer(drive, false, block, lba);
}

unsigned long long alternateLba(const std::vector<unsigned char>& block) {
    unsigned long long lba = 0;
    if (block.size() < 40)
        return 0;
    for (int i = 7; i >= 0; --i)
        lba = (lba << 8) | block[32 + i];
    return lba;
}

// Replaces the last two bytes of block 0 when they are the given pair.
void swapMbrSignature(LogicalDrive& drive, unsigned char fromA, unsigned char fromB, unsigned char toA,
                      unsigned char toB) {
    std::vector<unsigned char> block;
    if (!readBlock(drive, block, 0) || block.size() < 2)
        return;
    const std::size_t n = block.size();
    if (block[n - 2] != fromA || block[n - 1] != fromB)
        return;
    block[n - 2] = toA;
    block[n - 1] = toB;
    transfer(drive, true, block, 0);
}

unsigned int blockSizeOf(const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config) {
    typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG L;
    return static_cast<unsigned int>(Payload::typed(config).value(L::wBlockSize));
}

// Block 0 of a logical drive through the controller, read without retries;
// the edit decides whether it is written back.
template <class Buffer, class Edit>
void rewriteBlockZero(BMICDevice& controller, unsigned short number, unsigned int count, unsigned char retries, Edit edit) {
    SenseLogicalDriveCommand<ReadLogicalDriveTrait<Buffer> > read(number);
    read.SetTransferCount(count);
    read.SetNumMaxRetries(retries);
    if (!read(controller))
        return;
    Common::copy_ptr<Buffer> block = read.payload();
    if (!edit(block.bytes(), static_cast<unsigned int>(sizeof(Buffer))))
        return;
    SetLogicalDriveCommand<WriteLogicalDriveTrait<Buffer> > write(number, *block);
    write.SetTransferCount(count);
    write(controller);
}

// Replaces the signature `from` of the primary GPT header, and of its
// alternate header, with `to`.
void swapGptSignature(LogicalDrive& drive, const unsigned char* from, const unsigned char* to) {
    auto hasSignature = [from](const std::vector<unsigned char>& block) {
        return block.size() >= 40 && std::memcmp(block.data(), from, 8) == 0;
    };
    std::vector<unsigned char> block;
    if (!readBlock(drive, block, 1) || !hasSignature(block))
        return;
    const unsigned long long alternate = alternateLba(block);
    std::memcpy(block.data(), to, 8);
    transfer(drive, true, block, 1);
    if (alternate == 0)
        return;
    if (!readBlock(drive, block, alternate) || !hasSignature(block))
        return;
    std::memcpy(block.data(), to, 8);
    transfer(drive, true, block, alternate);
}

} // namespace

bool LogicalDrive::HasMBR(LogicalDrive& drive) {
    std::vector<unsigned char> block;
    if (!readBlock(drive, block, 0) || block.size() < 2)
        return false;
    return block[block.size() - 2] == 0x55 && block[block.size() - 1] == 0xAA;
}

void LogicalDrive::DeleteMBR(LogicalDrive& drive) { swapMbrSignature(drive, 0x55, 0xAA, 0xDE, 0xAD); }

void LogicalDrive::RestoreMBR(LogicalDrive& drive) { swapMbrSignature(drive, 0xDE, 0xAD, 0x55, 0xAA); }

void LogicalDrive::DeleteGPT(LogicalDrive& drive) { swapGptSignature(drive, GPT_SIGNATURE, GPT_DELETED); }

void LogicalDrive::RestoreGPT(LogicalDrive& drive) { swapGptSignature(drive, GPT_DELETED, GPT_SIGNATURE); }

void LogicalDrive::ZeroMBR(BMICDevice& controller, unsigned short number, const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config) {
    auto zero = [](unsigned char* bytes, unsigned int size) {
        std::memset(bytes, 0, size);
        return true;
    };
    const unsigned int size = blockSizeOf(config);
    if (size == 512)
        rewriteBlockZero<_READ_WRITE_BUFFER_512>(controller, number, 1, 0, zero);
    else if (size == 4096)
        rewriteBlockZero<_READ_WRITE_BUFFER_4K>(controller, number, 1, 0, zero);
}

void LogicalDrive::SetMBRSignatureIfZero(BMICDevice& controller, unsigned short number, bool byteLength,
                                         const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config) {
    typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG L;
    const unsigned int signature = static_cast<unsigned int>(Payload::typed(config).value(L::dwSignature));
    auto stamp = [signature](unsigned char* bytes, unsigned int) {
        if (bytes[440] != 0 || bytes[441] != 0 || bytes[442] != 0 || bytes[443] != 0)
            return false;
        bytes[440] = static_cast<unsigned char>(signature >> 24);
        bytes[441] = static_cast<unsigned char>(signature >> 16);
        bytes[442] = static_cast<unsigned char>(signature >> 8);
        bytes[443] = static_cast<unsigned char>(signature);
        return true;
    };
    const unsigned int count = byteLength ? 0 : 1;
    const unsigned int size = blockSizeOf(config);
    if (size == 512)
        rewriteBlockZero<_READ_WRITE_BUFFER_512>(controller, number, count, 0, stamp);
    else if (size == 4096)
        rewriteBlockZero<_READ_WRITE_BUFFER_4K>(controller, number, count, 0, stamp);
}

void LogicalDrive::ZeroGPT(DevicePtr start, unsigned short number, const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>&) {
    Core::DeviceList found;
    findDown(start, LD::ATTR_NAME_DRIVE_NUMBER, Conversion::toString<unsigned short>(number),
             Interface::ZELTMod::Device::ATTR_NAME_TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, found);
    LogicalDrive* drive = found.empty() ? nullptr : dynamic_cast<LogicalDrive*>(found.front().get());
    if (drive == nullptr)
        return;
    std::vector<unsigned char> block;
    if (!readBlock(*drive, block, 1))
        return;
    // The new drive's block 1 goes whatever it holds; so does the block its
    // alternate-header field names, when that block can be read.
    const unsigned long long alternate = alternateLba(block);
    std::fill(block.begin(), block.end(), 0);
    transfer(*drive, true, block, 1);
    if (alternate == 0 || !readBlock(*drive, block, alternate))
        return;
    std::fill(block.begin(), block.end(), 0);
    transfer(*drive, true, block, alternate);
}

} // namespace Schema
