#include "diagnostics/operations/ReadArrayControllerManufacturingData.h"

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "core/Capability.h"
#include "diagnostics/DiagnosticModNames.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ControllerInfoNames.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace MD = Interface::DiagnosticMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;

const unsigned char kNoFormat = 255;
const unsigned int kRequestAddress = 1;
const unsigned int kRecordBytes = 256;

// The record of one layout, asked for by its format number in the frame's
// last byte.
class GetManufacturingData : public SenseControllerCommand<ManufacturingDataTrait> {
public:
    explicit GetManufacturingData(unsigned char format) {
        SetAddress(kRequestAddress);
        SetExtensionByte(format);
    }
};

class WriteReadArrayControllerManufacturingDataFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        static const char* const kFamilies[] = {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN,
                                                AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OEM1,
                                                AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SORVANI};
        bool supported = false;
        for (const char* family : kFamilies)
            supported = supported || device->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, family);
        if (supported)
            return FilterOFAStatus(0).apply(device);
        Core::FilterReturn verdict;
        verdict = Interface::DiagnosticMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_FEATURE_NOT_SUPPORTED;
        return verdict;
    }
};

unsigned char formatOf(const Schema::ArrayController& controller) {
    if (controller.hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_MANUFACTURING_DATA_FORMAT,
                                     AC::ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_DEFAULT))
        return 0;
    if (controller.hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_MANUFACTURING_DATA_FORMAT,
                                     AC::ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_OEM1))
        return 1;
    return kNoFormat;
}

std::string text(const unsigned char* bytes, unsigned int at, unsigned int length) {
    return std::string(reinterpret_cast<const char*>(bytes) + at, length);
}

void publish(Core::OperationReturn& result, const char* name, const std::string& value) {
    Core::AttributePublisher::Publish(result, Core::Attribute(name, Core::AttributeValue(value)), false);
}

// A text of the record: its attribute, offset and length.
struct Field {
    const char* name;
    unsigned int at;
    unsigned int length;
};

void publishDefault(Core::OperationReturn& result, const unsigned char* b) {
    std::string wwid;
    for (unsigned int i = 0; i < 8; ++i)
        wwid += Conversion::hexToString<unsigned char>(b[i]);
    publish(result, MD::ATTR_NAME_MANUFACTURING_SERIAL_NUMBER, text(b, 8, 15));
    publish(result, MD::ATTR_NAME_MANUFACTURING_WWID, wwid);
    publish(result, MD::ATTR_NAME_MANUFACTURING_SPARE_PART_NUMBER, text(b, 23, 15));
    publish(result, MD::ATTR_NAME_MANUFACTURING_WELLNESS_LOG, text(b, 38, 12));
    publish(result, MD::ATTR_NAME_MANUFACTURING_BOARD_REVISION, Conversion::toString(static_cast<unsigned int>(b[50])));
    publish(result, MD::ATTR_NAME_MANUFACTURING_PART_NUMBER, text(b, 51, 15));
}

void publishOem1(Core::OperationReturn& result, const unsigned char* b) {
    if (b[0] != 0)
        return;
    static const Field kTrimmed[] = {
        {MD::ATTR_NAME_MANUFACTURING_1_CARD_NAME, 33, 96},     {MD::ATTR_NAME_MANUFACTURING_1_MANUFACTURER, 129, 8},
        {MD::ATTR_NAME_MANUFACTURING_1_SERIAL_NUMBER, 137, 12}, {MD::ATTR_NAME_MANUFACTURING_1_PART_NUMBER, 149, 12},
        {MD::ATTR_NAME_MANUFACTURING_1_MODEL, 161, 12},        {MD::ATTR_NAME_MANUFACTURING_1_CARD_SKU, 173, 12},
    };
    publish(result, MD::ATTR_NAME_MANUFACTURING_1_WWID, Common::TrimLeadingZeros(text(b, 1, 32)));
    for (const Field& field : kTrimmed)
        publish(result, field.name, Common::TrimRight(text(b, field.at, field.length)));
    const unsigned int width = static_cast<unsigned int>(b[218]) | (static_cast<unsigned int>(b[219]) << 8);
    publish(result, MD::ATTR_NAME_MANUFACTURING_1_DATA_WIDTH, Conversion::toString(width));
}

} // namespace

ReadArrayControllerManufacturingData::ReadArrayControllerManufacturingData()
    : Core::DeviceOperation(TYPE_MODIFIER_NONE) {}

ReadArrayControllerManufacturingData::~ReadArrayControllerManufacturingData() {}

std::string ReadArrayControllerManufacturingData::nameImpl() const {
    return MD::OPERATION_READ_ARRAY_CONTROLLER_MANUFACTURING_DATA;
}

unsigned int ReadArrayControllerManufacturingData::eTypeImpl() const { return TYPE_READ; }

Common::shared_ptr<Core::Capability>
ReadArrayControllerManufacturingData::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    return Common::shared_ptr<Core::Capability>(new Core::Capability());
}

Common::shared_ptr<Core::Filter> ReadArrayControllerManufacturingData::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteReadArrayControllerManufacturingDataFilter());
}

Core::OperationReturn ReadArrayControllerManufacturingData::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    const unsigned char format = formatOf(controller);
    GetManufacturingData read(format);
    DeviceCommandReturn::executeCommand(read, controller, result);
    if (!result)
        return result;
    if (read.payloadSize() < kRecordBytes)
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    const unsigned char* bytes = read.payload().bytes();
    if (format == 0)
        publishDefault(result, bytes);
    else if (format == 1)
        publishOem1(result, bytes);
    else
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    return result;
}

} // namespace Operations
