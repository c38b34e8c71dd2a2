#include "browsing/core/SALGlobals.h"
#include "browsing/operations/SALOperationAPI.h"
#include "browsing/operations/SALOperationCatalogues.h"
#include "core/CapabilityFinder.h"
#include "core/DeviceFinder.h"
#include "core/DeviceOperation.h"
#include "foundation/Conversion.h"

namespace VEKSAL_PRIVATE {

namespace LocalOnly {

enum CannotPerformReason {
    INCOMPATIBLE_DRIVES = 0,
    CANNOT_USE_DRIVE = 1,
    OPERATION_NOT_AVAILABLE = 2,
    EXCEED_MAX_NUM_DRIVES = 3,
    INCOMPATIBLE_PORT_TYPES = 4
};

bool __CanPerformDeviceBlink(CannotPerformReason& reason);
bool __CanPerformMultiEraseOperation(CannotPerformReason& reason, const std::string& operation);
bool __CanPerformCreateArray(std::string& classPath, CannotPerformReason& reason, std::string operation);

} // namespace LocalOnly

namespace {

using namespace LocalOnly;

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

const char* const kReasonKeys[] = {
    "STR_CANNOT_CREATE_ARRAY_INCOMPATIBLE_DRIVES", "STR_CANNOT_CREATE_ARRAY_CANNOT_USE_DRIVE",
    "STR_CANNOT_CREATE_ARRAY_OPERATION_NOT_AVAILABLE", "STR_CANNOT_CREATE_ARRAY_EXCEED_MAX_NUM_DRIVES",
    "STR_CANNOT_CREATE_ARRAY_INCOMPATIBLE_PORT_TYPES"};

const char* const kMultiDriveOperations[] = {"OPERATION_WRITE_ERASE_DRIVE", "OPERATION_WRITE_ENABLE_ERASED_DRIVE",
                                             "OPERATION_WRITE_STOP_DRIVE_ERASE"};

// The combined names and the drive operation each tests, in offering order;
// a create-array row tests the controller operation of its own name.
struct CombinedRow {
    const char* name;
    const char* driveOperation; // nullptr: a create-array row
};

const CombinedRow kCombined[] = {
    {"OPERATION_WRITE_ERASE_DRIVES", "OPERATION_WRITE_ERASE_DRIVE"},
    {"OPERATION_WRITE_STOP_DRIVES_ERASE", "OPERATION_WRITE_STOP_DRIVE_ERASE"},
    {"OPERATION_WRITE_ENABLE_ERASED_DRIVES", "OPERATION_WRITE_ENABLE_ERASED_DRIVE"},
    {"OPERATION_WRITE_CREATE_ARRAY", nullptr},
    {"OPERATION_WRITE_CREATE_BOOT_CONNECTOR_ARRAY", nullptr},
};

const char* const kBlink = "OPERATION_WRITE_DEVICE_BLINK";
const char* const kSelectedDrives = "STR_MSG_SEL_PDRIVES_FOR_ARRAY";

const Common::vector<std::string>& selected() { return SALGlobals.m_selectedDeviceIds; }

// A selection the tests can work on: a master device (the root counts) and
// at least one id, every id registered.
bool usableSelection() {
    if (!SALGlobals.m_deviceManager.master().get() || selected().empty())
        return false;
    for (const std::string& id : selected())
        if (!SALGlobals.m_deviceManager.GetDevicePtr(id).get())
            return false;
    return true;
}

// The drive of the id below the master (the master included) offering the operation.
bool offeredBelowMaster(const std::string& id, const std::string& operation) {
    Core::DeviceFinder finder(SALGlobals.m_deviceManager.master());
    finder.AddAttribute(Core::Attribute("ATTR_NAME_UNIQUE_ID", Core::AttributeValue(id)));
    finder.AddOperation(operation);
    return finder.find(Core::DeviceFinder::DOWN).get() != nullptr;
}

bool everySelectedOffers(const std::string& operation) {
    for (const std::string& id : selected())
        if (!offeredBelowMaster(id, operation))
            return false;
    return true;
}

bool refuse(CannotPerformReason& reason, CannotPerformReason why) {
    reason = why;
    return false;
}

// Paths of the capability nodes whose attribute has the value, at any depth.
Common::list<std::string> pathsOf(const CapabilityPtr& capability, const std::string& name, const std::string& value,
                                  Core::CapabilityFinder::CapabilityList& nodes) {
    Core::CapabilityFinder finder(capability);
    finder.Add(Core::Attribute(name, Core::AttributeValue(value)));
    Common::list<std::string> paths;
    finder.findRecursive(nodes, paths);
    return paths;
}

// A drive the capability does not offer: the answer turns on the boot connectors.
bool bootConnectorAnswer(CannotPerformReason& reason) {
    std::string connector;
    for (const std::string& id : selected()) {
        DevicePtr drive = SALGlobals.m_deviceManager.GetDevicePtr(id);
        if (!drive.get() || !drive->hasAttribute("ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR"))
            continue;
        const std::string value = drive->getValueFor("ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR");
        if (connector.empty())
            connector = value;
        else if (value != connector)
            return refuse(reason, INCOMPATIBLE_PORT_TYPES);
    }
    return refuse(reason, CANNOT_USE_DRIVE);
}

std::string joinedSelection() {
    std::string joined;
    for (std::size_t i = 0; i < selected().size(); ++i)
        joined += (i == 0 ? "" : "|") + selected()[i];
    return joined;
}

} // namespace

namespace LocalOnly {

bool __CanPerformDeviceBlink(CannotPerformReason& reason) {
    if (!usableSelection() || !everySelectedOffers(kBlink))
        return refuse(reason, OPERATION_NOT_AVAILABLE);
    return true;
}

bool __CanPerformMultiEraseOperation(CannotPerformReason& reason, const std::string& operation) {
    if (!_SALNamed(kMultiDriveOperations, operation) || selected().size() < 2 || !usableSelection() ||
        !everySelectedOffers(operation))
        return refuse(reason, OPERATION_NOT_AVAILABLE);
    return true;
}

bool __CanPerformCreateArray(std::string& classPath, CannotPerformReason& reason, std::string operation) {
    DevicePtr master = SALGlobals.m_deviceManager.master();
    if (!usableSelection() || !master->hasOperation(operation))
        return refuse(reason, OPERATION_NOT_AVAILABLE);
    CapabilityPtr capability = master->getOperation(operation)->getCapabilityPtr(master);
    if (!capability.get())
        return refuse(reason, OPERATION_NOT_AVAILABLE);
    bool incompatible = false;
    for (std::size_t i = 0; i < selected().size(); ++i) {
        const std::string& id = selected()[i];
        Core::CapabilityFinder::CapabilityList nodes;
        Common::list<std::string> paths = pathsOf(capability, "ATTR_NAME_UNIQUE_ID", id, nodes);
        const std::string path = paths.empty() ? std::string() : *paths.begin();
        if (path.empty())
            return bootConnectorAnswer(reason);
        const std::string drivePath = path.substr(0, path.size() >= id.size() ? path.size() - id.size() : 0);
        if (i == 0)
            classPath = drivePath;
        else if (drivePath != classPath)
            incompatible = true;
    }
    if (incompatible)
        return refuse(reason, INCOMPATIBLE_DRIVES);
    const std::string interface =
        SALGlobals.m_deviceManager.GetDevicePtr(selected()[0])->getValueFor("ATTR_NAME_INTERFACE");
    Core::CapabilityFinder::CapabilityList nodes;
    pathsOf(capability, "ATTR_NAME_INTERFACE", interface, nodes);
    if (nodes.empty())
        return true;
    const CapabilityPtr& node = *nodes.begin();
    // A matching node without children says nothing of the drive count.
    if (node->beginChild() == node->endChild())
        return refuse(reason, OPERATION_NOT_AVAILABLE);
    const CapabilityPtr& first = *node->beginChild();
    const int maximum = first->hasAttribute("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM")
                            ? Conversion::toNumber<int>(first->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM"))
                            : -1;
    if (maximum > 0 && static_cast<std::size_t>(maximum) < selected().size())
        return refuse(reason, EXCEED_MAX_NUM_DRIVES);
    return true;
}

} // namespace LocalOnly

void _SALGetUnassignedDrivesCombineOperations(SALOperations& operations) {
    for (const CombinedRow& row : kCombined) {
        CannotPerformReason reason = OPERATION_NOT_AVAILABLE;
        std::string classPath;
        const bool allowed = row.driveOperation ? __CanPerformMultiEraseOperation(reason, row.driveOperation)
                                                : __CanPerformCreateArray(classPath, reason, row.name);
        if (allowed)
            operations.push_back(VEKSAL::Operation(row.name));
    }
    CannotPerformReason reason = OPERATION_NOT_AVAILABLE;
    if (__CanPerformDeviceBlink(reason))
        operations.push_back(VEKSAL::Operation(kBlink));
}

VEKSAL::DetailsPtr _SALExecuteUnassignedDrivesCombineOperation(const std::string& name) {
    VEKSAL::DetailsPtr details(new VEKSAL::OperationDetails(name));
    CannotPerformReason reason = OPERATION_NOT_AVAILABLE;
    if (name == kBlink) {
        if (!__CanPerformDeviceBlink(reason))
            return details;
        SALGlobals.m_operationDeviceIds = selected();
        return VEKSAL::SALGetOperationDetails(kBlink);
    }
    bool allowed = false;
    bool known = false;
    for (const CombinedRow& row : kCombined) {
        if (name != row.name)
            continue;
        known = true;
        std::string classPath;
        allowed = row.driveOperation ? __CanPerformMultiEraseOperation(reason, row.driveOperation)
                                     : __CanPerformCreateArray(classPath, reason, row.name);
    }
    if (!known || !allowed)
        return details;
    VEKSAL::NameValueList parameters;
    parameters.push_back(VEKSAL::NameValue(kSelectedDrives, joinedSelection()));
    SALGlobals.m_operationDeviceIds.clear();
    SALGlobals.m_operationDetails = details;
    SALGlobals.m_operationDeviceIds.push_back(SALGlobals.m_deviceManager.master()->getValueFor("ATTR_NAME_UNIQUE_ID"));
    return _SALExecuteOperation(name, parameters, std::string());
}

void _SALGetUnassignedDrivesDetails(DetailPage& page) {
    CannotPerformReason reason = OPERATION_NOT_AVAILABLE;
    std::string classPath;
    const bool possible = __CanPerformCreateArray(classPath, reason, "OPERATION_WRITE_CREATE_ARRAY") ||
                          __CanPerformCreateArray(classPath, reason, "OPERATION_WRITE_CREATE_BOOT_CONNECTOR_ARRAY");
    DetailSection section(STR_LESS_INFO, DetailRows());
    section.second.push_back(DetailSection::second_type::value_type(
        "STR_SELECTED", Conversion::toString(static_cast<unsigned long>(selected().size()))));
    if (possible) {
        unsigned long long smallest = 0;
        for (std::size_t i = 0; i < selected().size(); ++i) {
            DevicePtr drive = SALGlobals.m_deviceManager.GetDevicePtr(selected()[i]);
            if (!drive.get() || !drive->hasAttribute("ATTR_NAME_TOTAL_KB"))
                continue;
            const unsigned long long kb = Conversion::toNumber<unsigned long long>(drive->getValueFor("ATTR_NAME_TOTAL_KB"));
            if (i == 0 || kb < smallest)
                smallest = kb;
        }
        if (smallest != 0)
            section.second.push_back(DetailSection::second_type::value_type(
                "STR_SIZE", _SALByteToSize(smallest * 1024 * selected().size(), true)));
        page.push_back(section);
        return;
    }
    const VEKSAL::DetailsPtr& current = SALGlobals.m_operationDetails;
    if (current.get() && current->operationName != "OPERATION_WRITE_CREATE_ARRAY" &&
        current->operationName != "OPERATION_WRITE_MOVE_LOGICAL_DRIVE")
        return;
    section.second.push_back(DetailSection::second_type::value_type("STR_INFORMATION", kReasonKeys[reason]));
    page.push_back(section);
}

} // namespace VEKSAL_PRIVATE
