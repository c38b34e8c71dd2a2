#include "storage/discovery/DiscoverArrayController.h"

#include <vector>

#include "command/BMICDevice.h"
#include "command/ControllerTraits.h"
#include "command/ReaderCommands.h"
#include "command/StorageAdapterIterator.h"
#include "command/admission/ControllerAdmission.h"
#include "command/payload/Structures.h"
#include "foundation/Conversion.h"
#include "storage/discovery/ControllerPlacement.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/FailedArrayController.h"
#include "system/SysModUtils.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace MR = Interface::StorageMod::ModRoot;
typedef Payload::Layout::_IDENTIFY_CONTROLLER Identify;
using namespace Core::SysMod;

struct StatusRow {
    const char* text;
    const char* status;
};

// Tested in order; a text longer than 5 characters that begins "FAILED" is
// a lockup, anything else unknown.
const StatusRow kStatuses[] = {
    {"FAILED_COMMUNICATION", AC::ATTR_VALUE_STATUS_COMMUNICATION_FAILED},
    {"OFFLINE", AC::ATTR_VALUE_STATUS_OFFLINE},
    {"POWEROFF", AC::ATTR_VALUE_STATUS_POWEROFF},
    {"BAD_DRIVER", AC::ATTR_VALUE_STATUS_SYS_PQI_DRIVER_CONFLICT},
    {"MISSING_NODE", AC::ATTR_VALUE_STATUS_MISSING_NODE},
};

bool lockedUp(const std::string& text) { return text.size() > 5 && text.compare(0, 6, "FAILED") == 0; }

std::string location(const std::string& handle) {
    PropertyTable fields;
    toPropertyTable(handle, fields);
    return fields[PROP_SLOT_INFO] == "UNKNOWN" ? std::string("S:0") : fields[PROP_SLOT_INFO];
}

} // namespace

DiscoverArrayController::DiscoverArrayController() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

DiscoverArrayController::~DiscoverArrayController() {}

std::string DiscoverArrayController::nameImpl() const { return MR::OPERATION_DISCOVER_ARRAY_CONTROLLERS; }

unsigned int DiscoverArrayController::eTypeImpl() const { return TYPE_DISCOVER; }

bool DiscoverArrayController::slotSortPredicate(std::string a, std::string b) {
    // std::string compares its bytes as unsigned values, the shorter prefix first.
    return location(a) < location(b);
}

void DiscoverArrayController::sortBySlot(Common::list<std::string>& handles) {
    std::vector<std::string> v;
    for (Common::list<std::string>::iterator h = handles.begin(); h != handles.end(); ++h)
        v.push_back(*h);
    for (std::size_t n = v.size(); n > 1; --n)
        for (std::size_t i = 0; i + 1 < n; ++i)
            if (!slotSortPredicate(v[i], v[i + 1]))
                std::swap(v[i], v[i + 1]);
    handles.clear();
    for (const std::string& h : v)
        handles.push_back(h);
}

std::string DiscoverArrayController::failedStatusFor(const std::string& text) {
    for (const StatusRow& row : kStatuses)
        if (text == row.text)
            return row.status;
    return lockedUp(text) ? AC::ATTR_VALUE_STATUS_LOCKED_UP : AC::ATTR_VALUE_STATUS_UNKNOWN;
}

Core::Device* DiscoverArrayController::discoverAdapter(const std::string& handle) {
    PropertyTable fields;
    toPropertyTable(handle, fields);
    std::string status = fields[PROP_CONTROLLER_STATUS];
    unsigned int deviceId = 0, subsystemId = 0;
    Conversion::xtoi(fields[PROP_PCI_IDS], deviceId);
    Conversion::xtoi(fields[PROP_PCI_SUBSYSTEM_IDS], subsystemId);
    ConcreteBMICDevice access(handle, 32, 128);
    const std::string identity = Discovery::controllerIdentityText(fields);

    const std::string name =
        ControllerAdmission::controllerIDTostring(Conversion::toString(subsystemId), Conversion::toString(deviceId));
    if (name.empty() || !ControllerAdmission::isControllerEnabled(name))
        return nullptr;

    Discovery::IdentifySlot slot;
    Core::Device* child = nullptr;
    if (status == "OK") {
        SenseControllerCommand<IdentifyControllerTrait> identify;
        if (identify(access)) {
            const Common::copy_ptr<_IDENTIFY_CONTROLLER> data = identify.payload();
            Payload::Typed<Identify> id = Payload::typed(data);
            const bool pages = ReadArrayControllerInfo::isEvenMoreControllerFlagsValid(data) &&
                               (id.value(Identify::dwEvenMoreControllerFlags) & 0x80000000u) != 0;
            Common::copy_ptr<_SENSE_FEATURE> sense;
            if (pages) {
                // Sent twice; only the second answer counts.
                GetSenseFeaturePages first;
                first(access);
                GetSenseFeaturePages second;
                if (second(access))
                    sense = second.payload();
            }
            unsigned short maxLogical = static_cast<unsigned short>(id.value(Identify::wMaximumLogicalDevicesSupported));
            unsigned short maxPhysical = static_cast<unsigned short>(id.value(Identify::wMaximumPhysicalDevicesSupported));
            if (maxLogical == 0)
                maxLogical = 32;
            if (maxPhysical == 0)
                maxPhysical = 128;
            if (id.value(Identify::dwFixedStructureLength) > 453) {
                slot.text = Conversion::toString(static_cast<unsigned int>(id.value(Identify::wExtendedPCISlot)));
                slot.legacy = false;
            } else {
                slot.text = Conversion::toString(static_cast<unsigned int>(id.value(Identify::bPCISlot)));
            }
            Schema::ArrayController* controller = new Schema::ArrayController(handle, false, maxLogical, maxPhysical, identity);
            controller->InitializeSupport(data, sense, pages);
            child = controller;
        } else {
            status = "FAILED_COMMUNICATION";
        }
    }
    if (child == nullptr) {
        child = new Schema::FailedArrayController(identity);
        const std::string failed = failedStatusFor(status);
        Discovery::publishText(*child, AC::ATTR_NAME_STATUS, failed);
        if (failed == AC::ATTR_VALUE_STATUS_LOCKED_UP && status.size() > 7) {
            unsigned int code = 0;
            const std::string hex = status.substr(7);
            Conversion::xtoi(hex, code);
            if (!hex.empty())
                Discovery::publishText(*child, AC::ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE, Conversion::toString(code));
        }
    }
    Discovery::publishControllerPlacement(*child, fields, slot, name);
    return child;
}

Core::OperationReturn DiscoverArrayController::visit(Schema::ModRoot& root) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    StorageAdapterIterator adapters;
    Common::list<std::string> handles = adapters.m_controllers;
    sortBySlot(handles);
    for (Common::list<std::string>::iterator h = handles.begin(); h != handles.end(); ++h)
        if (Core::Device* child = discoverAdapter(*h))
            Discovery::handOver(root, child);
    return result;
}

} // namespace Operations
