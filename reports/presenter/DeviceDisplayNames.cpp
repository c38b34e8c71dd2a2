/*
 * Names devices for a report and gives meta values their text. A device's type selects a naming
 * function from a table; drives the host sees directly get a name put together here from size,
 * interface kind and serial number. Meta values pass through a chain of conversions that ends at
 * the first one to change the text. Associations link the two halves: their key is looked up below
 * the device's controller, and the device found is shown by its marketing name.
 */
#include "reports/presenter/CKDXPresenter.h"

#include "common/DeviceNames.h"
#include "common/MarketingSize.h"
#include "core/ZELTMod.h"
#include "foundation/Conversion.h"
#include "reports/presenter/AssociationIndex.h"
#include "reports/presenter/AttributeDisplayValue.h"
#include "reports/presenter/DeviceDisplayNames.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/registration/KindTypes.h"
#include "storage/schema/PublishedNames.h"

// Display names of devices in a report and the texts of meta values.

namespace VEKSDL_PRIVATE {

namespace {

namespace Kinds = Registration::Kinds;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace HBA = Interface::StorageMod::HostBusAdapter;
// The same type the header spells out, so the member definitions below match their declarations.
typedef Common::shared_ptr<Core::Device> DevicePtr;

// The device's bytes per block, 512 when it names none.
unsigned long long deviceBlockSize(const DevicePtr& device) {
    if (!device->hasAttribute(PD::ATTR_NAME_BLOCK_SIZE))
        return 512;
    return Conversion::toNumber<unsigned long long>(device->getValueFor(PD::ATTR_NAME_BLOCK_SIZE));
}

// One row per interface text: the wording for a drive's name and whether it counts as solid state.
// Both uses read the same row, so a new interface needs only one entry.
struct InterfaceRow {
    const char* interface;
    const char* kind;
    bool ssd;
};

const InterfaceRow Interfaces[] = {
    {PD::ATTR_VALUE_INTERFACE_SAS, "SAS HDD", false},
    {PD::ATTR_VALUE_INTERFACE_SATA, "SATA HDD", false},
    {PD::ATTR_VALUE_INTERFACE_SAS_SSD, "SAS SSD", true},
    {PD::ATTR_VALUE_INTERFACE_SATA_SSD, "SATA SSD", true},
    {PD::ATTR_VALUE_INTERFACE_NVME_SSD, "NVMe SSD", true},
    {PD::ATTR_VALUE_INTERFACE_NVME_HDD, "NVMe HDD", false},
    {PD::ATTR_VALUE_INTERFACE_SAS_4K, "SAS 4Kn HDD", false},
    {PD::ATTR_VALUE_INTERFACE_SATA_4K, "SATA 4Kn HDD", false},
    {PD::ATTR_VALUE_INTERFACE_SAS_SSD_4K, "SAS 4Kn SSD", true},
    {PD::ATTR_VALUE_INTERFACE_SATA_SSD_4K, "SATA 4Kn SSD", true},
    {PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K, "NVMe 4Kn SSD", true},
    {PD::ATTR_VALUE_INTERFACE_NVME_HDD_4K, "NVMe 4Kn HDD", false},
};

// Returns a pointer into the static table, or null for an interface it does not list; callers must
// test for null.
const InterfaceRow* interfaceRow(const std::string& interface) {
    for (const InterfaceRow& row : Interfaces)
        if (interface == row.interface)
            return &row;
    return nullptr;
}

// The NVMe adapter type is tested first and wins over a marketing name the device may carry. An
// empty marketing name falls back to the general wording.
std::string hostBusAdapterName(const DevicePtr& device) {
    if (device->hasAttributeAndIs(HBA::ATTR_NAME_ADAPTER_TYPE, HBA::ATTR_VALUE_ADAPTER_TYPE_NVME))
        return VEKCOMMON::strCommonNVMeContainerName;
    const std::string marketing = device->getValueFor(HBA::ATTR_NAME_MARKETING_NAME);
    return marketing.empty() ? "Host Bus Adapter" : marketing;
}

std::string cageName(const DevicePtr& device) {
    if (!device->hasAttribute(Interface::StorageMod::DriveCage::ATTR_NAME_PORT))
        return "Drive Cage";
    return "Drive Cage on Port " + device->getValueFor(Interface::StorageMod::DriveCage::ATTR_NAME_PORT);
}

std::string expanderName(const DevicePtr& device) {
    // The parent is tested before its type is read, so an expander with no parent gets the plain
    // name.
    const DevicePtr parent = device->pParent();
    if (parent && parent->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, Kinds::ENCL))
        return "Enclosure Expander";
    return "Expander";
}

// Size, kind and serial number of a drive the host sees directly.
std::string directDriveName(const DevicePtr& device) {
    const InterfaceRow* row = interfaceRow(device->getValueFor(PD::ATTR_NAME_INTERFACE));
    std::string serial;
    // The serial number is trimmed before it goes between the brackets. Without the attribute the
    // whole bracket is left out, not shown empty.
    if (device->hasAttribute(PD::ATTR_NAME_SERIAL_NUMBER))
        serial = " (SN: " + Common::Trim(device->getValueFor(PD::ATTR_NAME_SERIAL_NUMBER)) + ")";
    std::string size;
    if (device->hasAttribute(PD::ATTR_NAME_TOTAL_BLOCKS)) {
        // The drive's own block size is used, so 7814037168 blocks of 512 bytes come to
        // 4000787030016 bytes before the marketing size is taken.
        const unsigned long long blockSize = deviceBlockSize(device);
        // Wraps at 2^64 like the block arithmetic it stands for.
        size = VEKCOMMON::ByteToMarketingSize(
            Conversion::toNumber<unsigned long long>(device->getValueFor(PD::ATTR_NAME_TOTAL_BLOCKS)) * blockSize);
    }
    // The kind stays empty when the interface has no row; size and serial number are still shown.
    return size + " " + (row ? row->kind : "") + serial;
}

// Pairs a device type with the function that names it. The functions take the pointer by value.
struct NameRow {
    const char* type;
    std::string (*name)(DevicePtr);
};

// These four adapt the helpers above, which take a reference, to the by-value signature of the
// table; a function pointer must match its type exactly.
std::string hbaName(DevicePtr d) { return hostBusAdapterName(d); }
std::string cage(DevicePtr d) { return cageName(d); }
std::string expander(DevicePtr d) { return expanderName(d); }
std::string direct(DevicePtr d) { return directDriveName(d); }

// Types may share a function, as working and failed controllers do. A type without a row has no
// display name, and marketingName gives "".
const NameRow Names[] = {
    {Kinds::CTRL, VEKCOMMON::GetControllerName},
    {Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER, VEKCOMMON::GetControllerName},
    {Kinds::HBA, hbaName},
    {Kinds::PD, VEKCOMMON::GetPhysicalOrTapeDriveName},
    {Kinds::TAPE, VEKCOMMON::GetPhysicalOrTapeDriveName},
    {Kinds::ENCL, VEKCOMMON::GetStorageEnclosureName},
    {Kinds::CAGE, cage},
    {Kinds::LD, VEKCOMMON::GetLogicalDriveName},
    {Kinds::ARR, VEKCOMMON::GetArrayName},
    {Kinds::SEPK, VEKCOMMON::GetSEPName},
    {Kinds::EXP, expander},
    {Kinds::NDPD, direct},
};

} // namespace

bool isSolidStateInterface(const std::string& interface) {
    const InterfaceRow* row = interfaceRow(interface);
    // An interface that is not in the table counts as not solid state.
    return row != nullptr && row->ssd;
}

std::string CKDXPresenter::marketingName(const DevicePtr& device) {
    if (!device)
        return "";
    const std::string type = device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
    for (const NameRow& row : Names)
        if (type == row.type)
            return row.name(device);
    return "";
}

std::string CKDXPresenter::findAssociatedDevice(const Common::map<std::string, Core::AttributeValue>& key,
                                                const DevicePtr& device) {
    if (!device)
        return "";
    // The search starts at the controller, not at the device, so that devices beside or above it
    // can be found as well. Without a controller above, the device itself is the root.
    const DevicePtr root = __getController(device);
    if (!root)
        return "";
    // Asked for every association of every drive: searched through an index
    // of the controller's subtree, kept per thread.
    thread_local AssociationIndex index;
    // The index holds one root's subtree at a time, so calls that switch between controllers build
    // it anew at each switch.
    const DevicePtr found = index.find(root, key);
    // A match on the top node of the tree is treated like no match.
    if (!found || found->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, Kinds::ROOT))
        return "";
    return marketingName(found);
}

std::string CKDXPresenter::zeltMetaName(const Core::AttributeValue& meta) {
    // The type is tested before the cast below, so a value that holds no pair gives "". A pair
    // named ATTR_NAME_SERIAL_NUMBER gives "Serial Number".
    if (!meta.any().is<Common::pair<std::string, Core::AttributeValue> >())
        return "";
    return sentCase(stripZeltNamePrefix(static_cast<Common::pair<std::string, Core::AttributeValue> >(meta).first), " ");
}

// The steps run from the most specific to the most general: vocabulary, rotational speed,
// association, unit conversion, and last the tidied text. Moving one changes which text wins for
// an attribute that several could convert.
std::string CKDXPresenter::zeltMetaValue(const Core::AttributeValue& meta, const DevicePtr& device) {
    typedef Common::pair<std::string, Core::AttributeValue> MetaPair;
    // Read in place; a value holding no pair reads as an empty one.
    static const MetaPair none;
    const MetaPair* pair = meta.any().get<MetaPair>();
    const MetaPair& held = pair != nullptr ? *pair : none;
    const std::string& name = held.first;
    const std::string text = held.second.any().toString();
    const std::string shown = displayValue(name, text, "");
    // A changed text is the sign of a conversion. It need not come from the vocabulary:
    // displayValue also lowers hexadecimal text, so "0xAB" may end here as "0xab".
    if (shown != text)
        return shown;
    if (name == PD::ATTR_NAME_ROTATIONAL_SPEED)
        return text + " RPM";
    if (name == "ATTR_NAME_ASSOCIATION") {
        const std::string found = findAssociatedDevice(
            static_cast<Common::map<std::string, Core::AttributeValue> >(held.second), device);
        // At this point shown equals the raw text, so an association that finds no device falls
        // back to that.
        return found.empty() ? shown : found;
    }
    const std::string type = device ? device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE) : std::string();
    // Without a device the type is empty and blocks count as 512 bytes.
    const std::string converted = GetDisplayValue(name, text, type, device ? deviceBlockSize(device) : 512);
    if (converted != text)
        return converted;
    // For ATTR_NAME_STATUS, ATTR_VALUE_STATUS_OK is cut to "_OK" and shown as "Ok". A text without
    // that prefix is still split at underscores and recapitalised.
    return sentCase(stripZeltValuePrefix(name, text), " ");
}

} // namespace VEKSDL_PRIVATE
