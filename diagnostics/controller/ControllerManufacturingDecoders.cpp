// The hand-built structures of the diagnostic read: the controller's total
// board power and its OEM1 manufacturing data, text members only.

#include <cstring>

#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "storage/operations/controller/ControllerInfoNames.h"

namespace Operations {

namespace {

namespace DA = Interface::DiagnosticMod::ArrayController;
namespace SA = Interface::StorageMod::ArrayController;

// The manufacturing fields and their labels, in ascending attribute order.
struct Field {
    const char* attribute;
    // Becomes the name of the text member in the output.
    const char* label;
};
// Serves as a filter as well as a label list: an attribute missing here is dropped. Output order
// follows the operation's result, not this table.
const Field kFields[] = {
    {DA::ATTR_NAME_MANUFACTURING_1_CARD_NAME, "Card Name"},
    {DA::ATTR_NAME_MANUFACTURING_1_CARD_SKU, "Card SKU"},
    {DA::ATTR_NAME_MANUFACTURING_1_DATA_WIDTH, "Data Width"},
    {DA::ATTR_NAME_MANUFACTURING_1_MANUFACTURER, "Manufacturer"},
    {DA::ATTR_NAME_MANUFACTURING_1_MODEL, "Model"},
    {DA::ATTR_NAME_MANUFACTURING_1_PART_NUMBER, "Part Number"},
    {DA::ATTR_NAME_MANUFACTURING_1_SERIAL_NUMBER, "Serial Number"},
    {DA::ATTR_NAME_MANUFACTURING_1_WWID, "WWID"},
};

// Compares the full name, case included. A null return tells the caller to skip the attribute.
const char* labelOf(const std::string& attribute) {
    for (const Field& f : kFields)
        if (attribute == f.attribute)
            return f.label;
    return nullptr;
}

// Cuts text at its first NUL, so a padded field of "AB" and two NULs becomes "AB". Text without a
// NUL is returned whole.
std::string beforeNul(const std::string& text) { return text.substr(0, std::strlen(text.c_str())); }

} // namespace

// The structure is appended even when the device has no power attribute, in which case it stays
// empty.
void ReadDeviceDiagnosticInfo::GetTotalBoardPowerData(Core::Device& device, DiagnosticNode parent) {
    DiagnosticNode structure = appendStructure(parent, "TOTAL_BOARD_POWER");
    if (device.hasAttribute(SA::ATTR_NAME_POWER_CONSUMPTION))
        textMember(structure, "PowerConsumption", device.getValueFor(SA::ATTR_NAME_POWER_CONSUMPTION));
}

// Adds the structure only if the operation exists, succeeds, and the format is OEM1. Each earlier
// exit leaves parent untouched.
void ReadDeviceDiagnosticInfo::GetManufacturingDataOEM(Core::Device& device, DiagnosticNode parent) {
    if (!device.hasOperation(DA::OPERATION_READ_ARRAY_CONTROLLER_MANUFACTURING_DATA))
        return;
    const Core::OperationReturn result =
        device.perform(device.getOperation(DA::OPERATION_READ_ARRAY_CONTROLLER_MANUFACTURING_DATA));
    if (!result || !device.hasAttributeAndIs(SA::ATTR_NAME_CONTROLLER_MANUFACTURING_DATA_FORMAT,
                                             SA::ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_OEM1))
        return;
    DiagnosticNode structure = appendStructure(parent, "CONTROLLER_MANUFACTURING_DATA");
    // The values come from the operation's result, while the format test above reads the device.
    for (Core::AttributeSource::const_iterator a = result.beginAttribute(); a != result.endAttribute(); ++a)
        if (const char* label = labelOf(a->first))
            textMember(structure, label, beforeNul(a->second.text()));
}

} // namespace Operations
