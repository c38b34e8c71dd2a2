// The size every data drive of an array offers: the smallest total with
// its reserved blocks, the block and alignment sizes, interface and
// recording texts, read by identifying each data drive.

#include <string>

#include "command/payload/Typed.h"
#include "foundation/Conversion.h"
#include "storage/operations/controller/ControllerInfoPublishing.h"
#include "storage/operations/logical/ReadArrayInfo.h"
#include "storage/operations/logical/ReaderNames.h"
#include "storage/schema/Finders.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

namespace {

namespace AR = Interface::StorageMod::Array;
namespace AC = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS S;

const unsigned char HOT_PLUG_FAILURE = 0x25;

unsigned long long gcd(unsigned long long a, unsigned long long b) {
    while (b != 0) {
        const unsigned long long r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// Both are at least 1; kept in 64 bits.
unsigned long long lcm(unsigned long long a, unsigned long long b) { return a / gcd(a, b) * b; }

struct Identified {
    Schema::PhysicalDrive::StatusBuffer status;
    bool answered = false;
    Payload::Typed<S> fields() const { return Payload::typed(status); }
    bool present() const { return (fields().value(S::bDeviceFlags) & 0x01) != 0; }
    bool good() const { return answered && present(); }
};

Identified identify(Common::shared_ptr<Core::Device> controller, Schema::Array& array, unsigned short number) {
    Identified drive;
    drive.status = Schema::PhysicalDrive::StatusBuffer::Raw(S::structureSize);
    drive.answered = static_cast<bool>(Schema::PhysicalDrive::identifyPhysicalDrive(controller, array, number, drive.status));
    if (drive.status.getSize() < S::structureSize)
        drive.status = Schema::PhysicalDrive::StatusBuffer::Raw(S::structureSize);
    return drive;
}

} // namespace

bool ReadArrayInfo::publishCommonDriveSize(Schema::Array& array, bool& erasing, Core::OperationReturn&) {
    array.Clear(AR::ATTR_NAME_ARRAY_HAS_HOTPLUG_ERROR_DRIVE);
    Common::shared_ptr<Core::Device> controller = controllerOf(array);
    const bool largeDrives =
        controller.get() && controller->hasAttributeAndIs(AC::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED,
                                                           AC::ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE);
    const DriveMap& data = array.dataDriveList();
    // Without data drives every figure stays 0.
    unsigned long long smallest = data.count() > 0 ? ~0ull : 0;
    unsigned int reserved = 0;
    unsigned short blockSize = 0;
    unsigned long long alignment = 0;
    std::string interfaceText;
    std::string recordingText;
    bool allPresent = true;
    for (unsigned int n = 0; n < data.size() && allPresent; ++n) {
        if (!data.isSet(n))
            continue;
        const Identified drive = identify(controller, array, static_cast<unsigned short>(n));
        const Payload::Typed<S> f = drive.fields();
        if (f.value(S::wExtraDeviceFlags) & 0x0010)
            erasing = true;
        unsigned long long total = f.value(S::dwTotalBlocks);
        if (largeDrives && total == 0xFFFFFFFFull)
            total = f.value(S::qwBIGTotalBlockCount);
        const unsigned short logical = static_cast<unsigned short>(f.value(S::wLogicalBlockSize));
        if (drive.good()) {
            if (total < smallest) {
                smallest = total;
                reserved = static_cast<unsigned int>(f.value(S::dwReservedBlocks));
            }
            unsigned long long candidate = blockSize ? blockSize : 1;
            if (logical != 0) {
                // The physical block size is kept to 16 bits.
                const std::uint64_t exponent = f.value(S::bLogicalBlocksPerPhysicalBlockExponent);
                const unsigned short physical =
                    exponent >= 16 ? 0 : static_cast<unsigned short>((static_cast<unsigned int>(logical) << exponent) & 0xFFFF);
                candidate = lcm(logical, physical ? physical : 1);
                blockSize = logical;
            }
            if (candidate > alignment)
                alignment = candidate;
        } else {
            if (f.value(S::bLastFailureReason) == HOT_PLUG_FAILURE)
                ControllerInfo::publishText(array, AR::ATTR_NAME_ARRAY_HAS_HOTPLUG_ERROR_DRIVE,
                                            AR::ATTR_VALUE_ARRAY_HAS_HOTPLUG_ERROR_DRIVE_TRUE);
            else
                blockSize = logical;
            alignment = logical;
            smallest = 0;
            reserved = 0;
            allPresent = false;
        }
        interfaceText = Schema::PhysicalDrive::interfaceTypeEx(drive.status);
        recordingText = Schema::PhysicalDrive::shingledMagneticRecordingSupport(drive.status);
    }
    // After a drive that is not good, the texts and block size come from the
    // first present data drive.
    for (unsigned int n = 0; n < data.size() && !allPresent; ++n) {
        if (!data.isSet(n))
            continue;
        const Identified drive = identify(controller, array, static_cast<unsigned short>(n));
        if (!drive.present())
            continue;
        interfaceText = Schema::PhysicalDrive::interfaceTypeEx(drive.status);
        recordingText = Schema::PhysicalDrive::shingledMagneticRecordingSupport(drive.status);
        const Payload::Typed<S> f = drive.fields();
        if (f.value(S::wLogicalBlockSize) != 0 && f.value(S::bLastFailureReason) != HOT_PLUG_FAILURE)
            blockSize = static_cast<unsigned short>(f.value(S::wLogicalBlockSize));
        break;
    }
    ControllerInfo::publishText(array, AR::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, Conversion::toString(smallest));
    ControllerInfo::store(array, AR::ATTR_NAME_TOTAL_KB_PER_PHYSICAL_DRIVE, Core::AttributeValue(smallest * blockSize / 1024));
    ControllerInfo::publishText(array, AR::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE, Conversion::toString(reserved));
    ControllerInfo::store(array, AR::ATTR_NAME_RIS_KB_PER_PHYSICAL_DRIVE,
                          Core::AttributeValue(static_cast<unsigned long long>(reserved) * blockSize / 1024));
    ControllerInfo::publishText(array, AR::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE, Conversion::toString(blockSize));
    ControllerInfo::publishText(array, AR::ATTR_NAME_INTERFACE, interfaceText);
    ControllerInfo::publishText(array, AR::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT, recordingText);
    ControllerInfo::publishText(array, AR::ATTR_NAME_ALIGNMENT_SIZE, Conversion::toString(alignment));
    return allPresent;
}

} // namespace Operations
