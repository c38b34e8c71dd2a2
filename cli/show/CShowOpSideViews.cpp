// The controller's one-item views that their own show commands call: debug
// token, expander minimum scan duration, manufacturing data and out-of-band
// management.

#include "cli/console/CError.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/show/CShowOp.h"
#include "cli/show/CShowOpLines.h"
#include "cli/show/ControllerDetailNames.h"
#include "foundation/Conversion.h"

namespace {

using namespace FacadeNames;
using namespace TargetNames;
using namespace ShowNames;
using namespace DetailNames;
using ShowLines::GatedLine;
using ShowLines::labelOf;

const char* const kNotApplicable = "This operation is not applicable to the selected controller.";
const char* const kScanDurationUnsupported =
    "Modifying the expander minimum scan duration is not supported on this controller.";
const char* const kNotController = "The specified target must be a controller.";
const char* const kOutOfBandUnsupported =
    "Out-of-band message interface switching is not supported on this controller.";

// Manufacturing data fields of each format, in print order.
const char* const kDefaultFields[] = {
    ATTR_NAME_MANUFACTURING_SERIAL_NUMBER,  ATTR_NAME_MANUFACTURING_WWID,
    ATTR_NAME_MANUFACTURING_SPARE_PART_NUMBER, ATTR_NAME_MANUFACTURING_BOARD_REVISION,
    ATTR_NAME_MANUFACTURING_WELLNESS_LOG,   ATTR_NAME_MANUFACTURING_PART_NUMBER,
};
const char* const kOem1Fields[] = {
    ATTR_NAME_MANUFACTURING_1_WWID,          ATTR_NAME_MANUFACTURING_1_CARD_NAME,
    ATTR_NAME_MANUFACTURING_1_MANUFACTURER,  ATTR_NAME_MANUFACTURING_1_SERIAL_NUMBER,
    ATTR_NAME_MANUFACTURING_1_PART_NUMBER,   ATTR_NAME_MANUFACTURING_1_MODEL,
    ATTR_NAME_MANUFACTURING_1_CARD_SKU,      ATTR_NAME_MANUFACTURING_1_DATA_WIDTH,
};
struct Format {
    const char* value;
    const char* const* fields;
    std::size_t count;
};
const Format kFormats[] = {
    {ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_DEFAULT, kDefaultFields, sizeof kDefaultFields / sizeof *kDefaultFields},
    {ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_OEM1, kOem1Fields, sizeof kOem1Fields / sizeof *kOem1Fields},
};

// One configuration of the out-of-band view: its heading, interface and the
// settings of each interface kind.
struct OutOfBandSection {
    const char* heading;
    const char* interface;
    const char* unknown;
    const char* pbsi;
    const char* mctp;
    const char* pbsiSettings[2];
    const char* mctpSettings[4];
    const char* address;
};
const OutOfBandSection kOutOfBandSections[] = {
    {"Active Configuration:\n",
     ATTR_NAME_OOB_ACTIVE_MESSAGING_INTERFACE,
     ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_UNKNOWN,
     ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_PBSI,
     ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_MCTP,
     {ATTR_NAME_OOB_I2C_ACTIVE_PBSI_CLOCK_SPEED, ATTR_NAME_OOB_I2C_ACTIVE_PBSI_CLOCK_STRETCHING},
     {ATTR_NAME_OOB_I2C_ACTIVE_MCTP_SMBUS_DEVICE_TYPE, ATTR_NAME_OOB_I2C_ACTIVE_MCTP_VDM_DISCOVERY_NOTIFY,
      ATTR_NAME_OOB_I2C_ACTIVE_MCTP_USE_STATIC_EIDS, ATTR_NAME_OOB_I2C_ACTIVE_MCTP_SMBUS_CHANNEL_ENABLED},
     ATTR_NAME_OOB_I2C_ACTIVE_SLAVE_ADDRESS},
    {"Pending Configuration:\n",
     ATTR_NAME_OOB_PENDING_MESSAGING_INTERFACE,
     ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_UNKNOWN,
     ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_PBSI,
     ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_MCTP,
     {ATTR_NAME_OOB_I2C_PENDING_PBSI_CLOCK_SPEED, ATTR_NAME_OOB_I2C_PENDING_PBSI_CLOCK_STRETCHING},
     {ATTR_NAME_OOB_I2C_PENDING_MCTP_SMBUS_DEVICE_TYPE, ATTR_NAME_OOB_I2C_PENDING_MCTP_VDM_DISCOVERY_NOTIFY,
      ATTR_NAME_OOB_I2C_PENDING_MCTP_USE_STATIC_EIDS, ATTR_NAME_OOB_I2C_PENDING_MCTP_SMBUS_CHANNEL_ENABLED},
     ATTR_NAME_OOB_I2C_PENDING_SLAVE_ADDRESS},
};

} // namespace

void CShowOp::PrintDebugTokenInfo(DevicePtr controller) {
    if (!controller->hasOperation(OPERATION_READ_DEBUG_LOG) ||
        !controller->hasAttributeAndIsTrue(ATTR_NAME_DEBUG_TOKEN_SUPPORTED)) {
        CError::logError(m_printer, kNotApplicable, "", 1);
        return;
    }
    OperationPtr operation = controller->getOperation(OPERATION_READ_DEBUG_LOG);
    operation->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::DeviceOperation::NamedValue(ATTR_NAME_LOG_TYPE, Core::AttributeValue(ATTR_VALUE_LOG_TYPE_DEBUG_TOKEN))));
    const Core::OperationReturn result = controller->perform(operation);
    if (!result) {
        CError::logOperationError(m_printer, controller, OPERATION_READ_DEBUG_LOG);
        return;
    }
    m_printer.print_ln(result.getValueFor(ATTR_NAME_DEBUG_TOKEN));
}

void CShowOp::PrintExpanderMinimumScanDuration(DevicePtr controller) {
    if (!controller->hasAttributeAndIsTrue(ATTR_NAME_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED)) {
        CError::logError(m_printer, kScanDurationUnsupported, "", 1);
        return;
    }
    Show(controller, ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS,
         labelOf(ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS), " second(s)\n\n", 0, 0);
}

void CShowOp::PrintManufacturingData(DevicePtr controller) {
    if (!CMFacade::isTargetType(controller, ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        CError::logError(m_printer, kNotController, "", 1);
        return;
    }
    if (!controller->hasOperation(OPERATION_READ_ARRAY_CONTROLLER_MANUFACTURING_DATA)) {
        CError::logOperationError(m_printer, controller, OPERATION_READ_ARRAY_CONTROLLER_MANUFACTURING_DATA);
        return;
    }
    const Core::OperationReturn result =
        controller->perform(controller->getOperation(OPERATION_READ_ARRAY_CONTROLLER_MANUFACTURING_DATA));
    if (!result)
        return;
    for (const Format& format : kFormats) {
        if (!controller->hasAttributeAndIs(ATTR_NAME_CONTROLLER_MANUFACTURING_DATA_FORMAT, format.value))
            continue;
        for (std::size_t i = 0; i < format.count; ++i) {
            if (!result.hasAttribute(format.fields[i]))
                continue;
            // A field's NUL padding would end the printed text before its line end.
            const std::string value = result.getValueFor(format.fields[i]);
            m_printer.print_ln("   " + labelOf(format.fields[i]) + value.substr(0, value.find('\0')));
        }
        break;
    }
    m_printer.print_ln("");
}

void CShowOp::PrintOOBInfo(DevicePtr controller) {
    if (!controller->hasAttributeAndIs(ATTR_NAME_OOB_MESSAGING_INTERFACE_SUPPORTED,
                                       ATTR_VALUE_OOB_MESSAGING_INTERFACE_SUPPORTED_TRUE)) {
        CError::logError(m_printer, kOutOfBandUnsupported, "", 1);
        return;
    }
    for (const OutOfBandSection& section : kOutOfBandSections) {
        m_printer.print_ln(section.heading);
        Show(controller, section.interface, labelOf(section.interface), "\n", 2, 0);
        if (!controller->hasAttribute(section.interface) ||
            controller->hasAttributeAndIs(section.interface, section.unknown))
            continue;
        if (controller->hasAttributeAndIs(section.interface, section.pbsi))
            for (const char* setting : section.pbsiSettings)
                Show(controller, setting, labelOf(setting), "\n", 2, 0);
        if (controller->hasAttributeAndIs(section.interface, section.mctp))
            for (const char* setting : section.mctpSettings)
                Show(controller, setting, labelOf(setting), "\n", 2, 0);
        if (controller->hasAttribute(section.address))
            m_printer.print_ln("      " + labelOf(section.address) + "0x" +
                               Conversion::hexToString<unsigned char>(controller->getByteValueFor(section.address)) +
                               "\n");
    }
}
