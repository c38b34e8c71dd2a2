// The diagnostic read of an array controller: the identify structure with
// its decoded members (or its failure block), the feature pages, then every
// controller reader in a fixed order, each under its own condition.

#include "command/ControllerTraits.h"
#include "command/payload/Structures.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/readers/IdentifyControllerDecoding.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/controller/ControllerInfoPublishing.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_IDENTIFY_CONTROLLER ID;

const char kIdentify[] = "IDENTIFY_CONTROLLER";

// What every reader step may use.
struct Visit {
    Schema::ArrayController& controller;
    BMICDevice& bmic;
    SCSIDevice& scsi;
    unsigned int boardId;
    DiagnosticNode root;
};

bool always(const Core::Device&) { return true; }
bool notStorageArray(const Core::Device& c) {
    return c.getValueFor(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY) != AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZJM_QUELLOR;
}
// The attribute holds its own TRUE value.
bool flagged(const Core::Device& c, const char* name) {
    return c.hasAttributeAndIs(name, ControllerInfo::flagValue(name, true));
}
bool eraseSupported(const Core::Device& c) {
    return flagged(c, AC::ATTR_NAME_DRIVE_ERASE_SUPPORTED) && flagged(c, AC::ATTR_NAME_LOGICAL_DRIVE_ERASE_SUPPORTED);
}
bool oem1(const Core::Device& c) {
    return c.hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_MANUFACTURING_DATA_FORMAT,
                               AC::ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_OEM1);
}

struct ReaderStep {
    bool (*applies)(const Core::Device&);
    void (*run)(ReadDeviceDiagnosticInfo&, Visit&);
};
typedef ReadDeviceDiagnosticInfo Reader;
const ReaderStep kReaderSteps[] = {
    {always, [](Reader& r, Visit& v) { r.GetSenseControllerCacheConfigStatus(v.bmic, v.root); }},
    {always, [](Reader& r, Visit& v) { r.GetSenseControllerParameters(v.controller, v.bmic, v.root); }},
    {always, [](Reader& r, Visit& v) { r.GetSenseMaintenance(v.bmic, v.root); }},
    {notStorageArray, [](Reader& r, Visit& v) { r.GetSenseMNPStatus(v.bmic, v.root); }},
    {always, [](Reader& r, Visit& v) { r.GetSenseSubsystemInformation(v.bmic, v.root); }},
    {always, [](Reader& r, Visit& v) { r.GetSenseSurfaceStatus(v.bmic, v.root); }},
    {always,
     [](Reader& r, Visit& v) {
         Common::CompoundList drives = logicalDriveSet(v.controller.getDevicePtr()).numbers();
         r.GetSenseExpansionAbility(v.bmic, v.root, drives);
     }},
    {eraseSupported, [](Reader& r, Visit& v) { r.GetSenseEraseProgress(v.bmic, v.root); }},
    {always, [](Reader& r, Visit& v) { r.GetVPDPage80(v.scsi, v.root); }},
    {always, [](Reader& r, Visit& v) { r.GetVPDPage83(v.scsi, v.root); }},
    {notStorageArray, [](Reader& r, Visit& v) { r.GetLocalNVRAMData(v.controller, v.bmic, v.boardId, v.root); }},
    {[](const Core::Device& c) { return flagged(c, AC::ATTR_NAME_POWER_MODE_SUPPORTED); },
     [](Reader& r, Visit& v) { r.GetPowerModeData(v.bmic, v.root); }},
    {[](const Core::Device& c) { return flagged(c, AC::ATTR_NAME_BMIC_SENSOR_SUPPORTED); },
     [](Reader& r, Visit& v) { r.GetSensorInfo(v.bmic, v.root); }},
    {[](const Core::Device& c) { return c.hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_OFA_ENABLED); },
     [](Reader& r, Visit& v) {
         r.GetOFAData(v.controller, v.root);
         r.GetOFAValidateInfo(v.controller, v.root);
     }},
    {[](const Core::Device& c) { return c.hasAttributeAndIsTrue(AC::ATTR_NAME_OOB_MESSAGING_INTERFACE_SUPPORTED); },
     [](Reader& r, Visit& v) { r.GetOOBMessagingInterface(v.controller, v.root); }},
    {[](const Core::Device& c) { return flagged(c, AC::ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CONFIG); },
     [](Reader& r, Visit& v) { r.GetBackplaceDiscoveryProtocol(v.controller, v.root); }},
    {oem1, [](Reader& r, Visit& v) { r.GetManufacturingDataOEM(v.controller, v.root); }},
};

} // namespace

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::ArrayController& controller) {
    // Held only while the visit runs: the operation lives on the device.
    m_pDevice = controller.getDevicePtr();
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    Visit v = {controller, controller, controller, 0, newRoot(controller, result)};

    SenseControllerCommand<IdentifyControllerTrait> identify;
    if (identify(v.bmic)) {
        DiagnosticNode structure = appendStructure(v.root, kIdentify);
        ProcessStructure(kIdentify, identify.payload().bytes(), identify.payloadSize(), structure, m_pDevice);
        v.boardId = static_cast<unsigned int>(Payload::typed(identify.payload()).value(ID::dwBoardID));
        decodeIdentifyMembers(structure, identify.payload(), v.bmic.maxPhysicalUnits());
        if (ReadArrayControllerInfo::isSenseFeatureSupported(identify.payload()))
            GetFeaturePagesData(controller, v.bmic, v.root);
    } else {
        ProcessCommandError(kIdentify, identify, v.root);
    }

    for (const ReaderStep& step : kReaderSteps)
        if (step.applies(controller))
            step.run(*this, v);
    m_pDevice = Common::shared_ptr<Core::Device>();
    return result;
}

} // namespace Operations
