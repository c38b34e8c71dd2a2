/*
 * Looks up a SEP's product id in a table and reads what that model's row calls for: either an ASIC
 * revision, or the NVRAM images of the I/O module and the backplane. An image is a chain of tagged
 * items; ReadNVRAMSegment walks it, checks the bounds of each item and hands the large ones to
 * publishLargeItem, which routes them by type. The set of attribute names travels along as a
 * parameter, so one parser serves both boards. Values land on the SEP object, while the returned
 * result carries only the outcome of the ASIC path.
 */
#include "diagnostics/operations/ReadSEPInfo.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "command/DeviceCommandReturn.h"
#include "command/EnclosureCommands.h"
#include "core/Filter.h"
#include "diagnostics/DiagnosticModNames.h"
#include "foundation/Conversion.h"
#include "storage/operations/controller/ControllerInfoPublishing.h"
#include "storage/schema/SEPProductIds.h"
#include "storage/schema/SepUtils.h"
#include "storage/schema/StorageModDeviceNames.h"

namespace Operations {

namespace {

namespace SEPN = Interface::StorageMod::SEP;
namespace DS = Interface::DiagnosticMod::SEP;
namespace Status = Interface::ZELTMod::OperationReturn;

// These two select which NVRAM PublishNVRAMData reads; each must be paired with the matching set
// of names in visit.
const unsigned char kIOModuleBuffer = 0x20;
const unsigned char kBackplaneBuffer = 0x01;
const unsigned char kAsicDescriptorId = 0x11;

// What each known model gets read.
struct Model {
    const char* productId;
    // Takes precedence: visit returns after the ASIC read, so the other two flags of such a row
    // are not consulted.
    bool asicRevision;
    bool ioModule;
    bool backplane;
};
// A product id missing from this table makes the filter report the operation as not applicable. To
// support a model, add its row here.
const Model kModels[] = {
    {SEPN::ATTR_VALUE_PRODUCT_ID_SEP01, false, true, true}, {SEPN::ATTR_VALUE_PRODUCT_ID_SEP02, false, true, true},
    {SEPN::ATTR_VALUE_PRODUCT_ID_SEP03, false, true, true}, {SEPN::ATTR_VALUE_PRODUCT_ID_SEP04, false, true, true},
    {SEPN::ATTR_VALUE_PRODUCT_ID_SEP05, true, false, false}, {SEPN::ATTR_VALUE_PRODUCT_ID_SEP06, false, true, true},
    {SEPN::ATTR_VALUE_PRODUCT_ID_SEP07, false, false, true}, {SEPN::ATTR_VALUE_PRODUCT_ID_SEP08, false, true, true},
    {SEPN::ATTR_VALUE_PRODUCT_ID_SEP09, false, true, true},
};

// The id must match a row exactly. The pointer refers to the static table, so it stays valid and
// needs no release; null means an unknown model.
const Model* modelOf(Common::shared_ptr<Core::Device> sep) {
    const std::string id = SepUtils::getProductId(sep);
    for (const Model& model : kModels)
        if (id == model.productId)
            return &model;
    return nullptr;
}

// Filled by position, so the order must follow the members of NVRAMNames; a swapped pair would
// publish values under each other's names.
const ReadSEPInfo::NVRAMNames kIOModuleNames = {
    DS::ATTR_NAME_IO_MODULE_BOARD_SERIAL_NUMBER,       DS::ATTR_NAME_IO_MODULE_SERIAL_NUMBER,
    DS::ATTR_NAME_IO_MODULE_PART_NUMBER,               DS::ATTR_NAME_IO_MODULE_SPARE_PART_NUMBER,
    DS::ATTR_NAME_IO_MODULE_SYSTEM_SKU,                DS::ATTR_NAME_IO_MODULE_LOG_SERVICE_INFORMATION,
    DS::ATTR_NAME_IO_MODULE_LOG_POST_INFORMATION,      DS::ATTR_NAME_IO_MODULE_LOG_RUNTIME_INFORMATION,
    DS::ATTR_NAME_IO_MODULE_LOG_DIAGNOSTIC_FAILURE_CODE, DS::ATTR_NAME_IO_MODULE_LOG_DIAGNOSTIC_FAILURE_DESCRIPTION,
};
const ReadSEPInfo::NVRAMNames kBackplaneNames = {
    DS::ATTR_NAME_BACKPLANE_1_BOARD_SERIAL_NUMBER,       DS::ATTR_NAME_BACKPLANE_1_SERIAL_NUMBER,
    DS::ATTR_NAME_BACKPLANE_1_PART_NUMBER,               DS::ATTR_NAME_BACKPLANE_1_SPARE_PART_NUMBER,
    DS::ATTR_NAME_BACKPLANE_1_SYSTEM_SKU,                DS::ATTR_NAME_BACKPLANE_1_LOG_SERVICE_INFORMATION,
    DS::ATTR_NAME_BACKPLANE_1_LOG_POST_INFORMATION,      DS::ATTR_NAME_BACKPLANE_1_LOG_RUNTIME_INFORMATION,
    DS::ATTR_NAME_BACKPLANE_1_LOG_DIAGNOSTIC_FAILURE_CODE, DS::ATTR_NAME_BACKPLANE_1_LOG_DIAGNOSTIC_FAILURE_DESCRIPTION,
};

// Large item types.
enum : unsigned char { ITEM_LOG = 0x04, ITEM_SUB_ITEMS = 0x0D, ITEM_SERIAL = 0x0E, ITEM_PART = 0x0F,
                       ITEM_SKU = 0x10, ITEM_SPARE_PART = 0x11 };
// Small item names.
enum : unsigned char { SMALL_LINK = 0x04, SMALL_END = 0x0F };
const unsigned char kBoardSerialKey = 0x3D;
// A log record's fixed bytes, counted from its tag.
const unsigned int kLogRecordBytes = 35;

void receiveText(Core::AttributeSource& sep, const char* name, const std::string& value) {
    // An empty value is not published, so a blank field leaves no attribute behind.
    if (!value.empty())
        sep.Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

// Bytes up to length or the first NUL.
std::string textOf(const unsigned char* data, unsigned int length) {
    const void* nul = std::memchr(data, 0, length);
    // Without a NUL all the bytes are taken, so a field that fills its space needs no terminator.
    // A length of 0 gives an empty string.
    const unsigned int n = nul ? static_cast<unsigned int>(static_cast<const unsigned char*>(nul) - data) : length;
    return std::string(reinterpret_cast<const char*>(data), n);
}

// Bytes are printed in the order given; a caller with a low-byte-first number has to reverse it
// beforehand.
std::string hexOf(const unsigned char* data, unsigned int length) {
    std::string text;
    for (unsigned int i = 0; i < length; ++i)
        text += Conversion::hexToString(data[i]);
    return text;
}

// The record's fields, from its tag byte on; the caller holds 35 bytes.
void publishLogRecord(const unsigned char* tag, Core::AttributeSource& sep, const ReadSEPInfo::NVRAMNames& names) {
    // Reversed so that the text reads high byte first: stored bytes 78 56 34 12 print in the order
    // 12 34 56 78.
    const unsigned char runtime[4] = {tag[8], tag[7], tag[6], tag[5]};
    receiveText(sep, names.serviceInformation, hexOf(tag + 3, 1));
    receiveText(sep, names.postInformation, hexOf(tag + 4, 1));
    receiveText(sep, names.runtimeInformation, hexOf(runtime, 4));
    receiveText(sep, names.diagnosticFailureCode, hexOf(tag + 9, 6));
    // The last field covers bytes 15 to 34, which is why the caller must hold 35 bytes.
    receiveText(sep, names.diagnosticFailureDescription, textOf(tag + 15, 20));
}

// Sub-items of key, length and data; one that crosses its item ends the list.
void publishSubItems(const unsigned char* data, unsigned int length, Core::AttributeSource& sep,
                     const ReadSEPInfo::NVRAMNames& names) {
    // The loop needs room for a three-byte header. In 10 bytes, a first sub-item with 4 data bytes
    // takes 7, and the remaining 3 can only hold one without data.
    for (unsigned int at = 0; at + 3 <= length;) {
        const unsigned int size = data[at + 1] | (data[at + 2] << 8);
        if (at + 3 + size > length)
            return;
        // The top two bits of the key are ignored, so 3Dh, 7Dh, BDh and FDh all count as the board
        // serial number.
        if ((data[at] & 0x3F) == kBoardSerialKey)
            receiveText(sep, names.boardSerialNumber, textOf(data + at + 3, size));
        at += 3 + size;
    }
}

// The length counts only the data after the three-byte header. The caller must have checked that
// the whole item lies inside the image.
void publishLargeItem(unsigned char type, const unsigned char* tag, unsigned int length, Core::AttributeSource& sep,
                      const ReadSEPInfo::NVRAMNames& names) {
    const unsigned char* data = tag + 3;
    const struct {
        unsigned char type;
        const char* name;
        bool trimmed;
    } kTexts[] = {
        {ITEM_SERIAL, names.serialNumber, false},
        {ITEM_PART, names.partNumber, true},
        {ITEM_SKU, names.systemSku, true},
        {ITEM_SPARE_PART, names.sparePartNumber, true},
    };
    for (const auto& text : kTexts)
        if (text.type == type) {
            // The serial number is kept with its blanks, while part number, SKU and spare part
            // number are trimmed, so a field of only blanks there is not published.
            const std::string value = textOf(data, length);
            receiveText(sep, text.name, text.trimmed ? Common::Trim(value) : value);
            return;
        }
    // A log item needs at least 32 data bytes, because its 35 fixed bytes include the three of the
    // header. Shorter logs and other types are skipped without an error.
    if (type == ITEM_SUB_ITEMS)
        publishSubItems(data, length, sep, names);
    else if (type == ITEM_LOG && 3 + length >= kLogRecordBytes)
        publishLogRecord(tag, sep, names);
}

class ReadSEPInfoFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        // The attribute is tested first, so the table lookup runs only for devices that have a
        // product id.
        if (!device->hasAttribute(SEPN::ATTR_NAME_PRODUCT_ID) || modelOf(device) == nullptr)
            verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        return verdict;
    }
};

} // namespace

ReadSEPInfo::ReadSEPInfo() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

ReadSEPInfo::~ReadSEPInfo() {}

std::string ReadSEPInfo::nameImpl() const { return DS::OPERATION_READ_SEP_INFO; }

unsigned int ReadSEPInfo::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> ReadSEPInfo::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new ReadSEPInfoFilter());
}

Core::OperationReturn ReadSEPInfo::visit(Schema::SEP& sep) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    const Model* model = modelOf(ControllerInfo::held(sep));
    // An unknown model ends in success with nothing published; the filter gives the same case a
    // reason.
    if (model == nullptr)
        return result;
    if (model->asicRevision) {
        MANUFACTURING_DIAGNOSTIC_INQUIRY_ID inquiry;
        std::memset(&inquiry, 0, sizeof inquiry);
        ReadExpanderAsicRevision read(inquiry);
        if (!DeviceCommandReturn::executeCommand(read, sep, result))
            return result;
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&inquiry);
        // The descriptor id is checked before the revision is used. A mismatch returns a new
        // failure result with its reason, although the command itself succeeded.
        if (bytes[12] != kAsicDescriptorId) {
            Core::OperationReturn failed(Status::ATTR_VALUE_STATUS_FAILURE);
            Core::AttributePublisher::Publish(
                failed,
                Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON,
                                Core::AttributeValue(std::string(DS::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DESCRIPTOR_ID))),
                false);
            return failed;
        }
        // The big-endian value's least significant byte; 0 is revision A.
        const std::uint32_t value = inquiry.dwAsicRevision;
        // The low byte is added to the letter A, so a value of 2 is published as "Rev C".
        receiveText(sep, DS::ATTR_NAME_ASIC_REVISION,
                std::string("Rev ") + static_cast<char>(static_cast<unsigned char>('A' + (value & 0xFF))));
        return result;
    }
    // The two reads are independent: PublishNVRAMData returns nothing, so a failed I/O module read
    // neither stops the backplane read nor changes the success status.
    if (model->ioModule)
        PublishNVRAMData(sep, kIOModuleBuffer, kIOModuleNames);
    if (model->backplane)
        PublishNVRAMData(sep, kBackplaneBuffer, kBackplaneNames);
    return result;
}

void ReadSEPInfo::PublishNVRAMData(Schema::SEP& sep, unsigned char bufferId, const NVRAMNames& names) {
    unsigned char image[kImageBytes];
    // Zero bytes are padding to the parser, so any part of the image the read leaves unfilled is
    // skipped over.
    std::memset(image, 0, sizeof image);
    ReadSEPSubComponentNVRAM read(bufferId, image, sizeof image);
    read.NoCache(true);
    if (!read(sep))
        return;
    // The first segment may name the offset of a second one. The second call's return is dropped,
    // so a further link is not followed, and a link back to an earlier offset cannot loop.
    const unsigned int next = ReadNVRAMSegment(image, sizeof image, 0, sep, names);
    if (next < sizeof image)
        ReadNVRAMSegment(image, sizeof image, next, sep, names);
}

// Walks the items from offset and returns the last link offset found, or size if there was none.
// Items before a damaged one are still published, because the walk just stops at it.
unsigned int ReadSEPInfo::ReadNVRAMSegment(const unsigned char* image, unsigned int size, unsigned int offset,
                                           Core::AttributeSource& sep, const NVRAMNames& names) {
    unsigned int result = size;
    for (unsigned int at = offset; at < size;) {
        const unsigned char tag = image[at];
        // A zero tag is a single byte of padding without a length.
        if (tag == 0) {
            ++at;
            continue;
        }
        // A clear top bit marks a small item: bits 0 to 2 hold the length, bits 3 to 6 the name.
        // Tag 22h is thus a link with 2 data bytes, and 78h is the end tag.
        if ((tag & 0x80) == 0) {
            const unsigned int length = tag & 0x07;
            const unsigned int name = (tag >> 3) & 0x0F;
            if (name == SMALL_END || at + 1 + length > size)
                return result;
            if (name == SMALL_LINK) {
                const unsigned int width = length <= 2 ? 2 : 4;
                // Checked separately because the width read is 2 or 4 whatever the item's own
                // length, and so can reach past the bytes already checked.
                if (at + 1 + width > size)
                    return result;
                result = 0;
                // Low byte first, taken as an offset from the start of the image: 00 02 gives 512.
                // The walk then continues, since items may follow the link.
                for (unsigned int i = width; i > 0; --i)
                    result = (result << 8) | image[at + i];
            }
            at += 1 + length;
            continue;
        }
        if (at + 3 > size)
            return result;
        // Large items carry a 16-bit length, low byte first. Bytes 10 00 mean 16 data bytes, so
        // the item takes 19 in all.
        const unsigned int length = image[at + 1] | (image[at + 2] << 8);
        if (at + 3 + length > size)
            return result;
        // The top bit only marks the item as large; without it tag 8Eh becomes 0Eh, the serial
        // number.
        publishLargeItem(static_cast<unsigned char>(tag & 0x7F), image + at, length, sep, names);
        at += 3 + length;
    }
    return result;
}

} // namespace Operations
