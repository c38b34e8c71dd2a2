#include "storage/discovery/DiscoverHostBusAdapter.h"

#include "command/StorageAdapterIterator.h"
#include "foundation/Conversion.h"
#include "foundation/Map.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/HostBusAdapter.h"
#include "system/SysModUtils.h"

namespace {

namespace HBA = Interface::StorageMod::HostBusAdapter;
namespace MR = Interface::StorageMod::ModRoot;
using namespace Core::SysMod;

typedef Common::map<std::string, std::string> ModelTable;

const char* const kFallbackName = "Host Bus Adapter";

// The maker's own adapters, by decimal subsystem identifier.
struct ModelRow {
    const char* subsystemId;
    const char* productName;
    const char* codeName;
};

const ModelRow kModels[] = {
    {"12289", "VEK SAS 8i HBA", HBA::ATTR_VALUE_HBA_NAME_TARNEL},
    {"12290", "VEK SAS 8e HBA", HBA::ATTR_VALUE_HBA_NAME_OSKRE},
    {"12291", "VEK SAS 16i HBA", HBA::ATTR_VALUE_HBA_NAME_MIRVAL},
    {"12292", "VEK SAS 4i4e HBA", HBA::ATTR_VALUE_HBA_NAME_QUENDAR},
    {"12293", "VEK SAS 24i HBA", HBA::ATTR_VALUE_HBA_NAME_BELTHOS},
};

// Filled on first use whenever empty; one column of the model rows.
void fillWhenEmpty(ModelTable& table, const char* ModelRow::*column) {
    if (!table.empty())
        return;
    for (const ModelRow& row : kModels)
        table.insert(ModelTable::value_type(row.subsystemId, row.*column));
}

ModelTable s_MarketingNameList;

struct AdapterKind {
    const char* field;
    const char* type;
};

const AdapterKind kKinds[] = {
    {"CSMI_HBA", HBA::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA},
    {"NVME_DEVICE", HBA::ATTR_VALUE_ADAPTER_TYPE_NVME},
};

const char* adapterType(const std::string& field) {
    for (const AdapterKind& kind : kKinds)
        if (field == kind.field)
            return kind.type;
    return HBA::ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA;
}

unsigned int hexValue(const std::string& text) {
    unsigned int value = 0;
    Conversion::xtoi(text, value);
    return value;
}

void publishNumber(Core::Device& hba, const char* decimal, const char* hex, unsigned int value) {
    Discovery::publishText(hba, decimal, Conversion::toString(value));
    Discovery::publishText(hba, hex, Conversion::hexToString(value));
}

// Domain, bus, device and function of a 10-character address; a part of
// all upper-case F is one the host could not determine.
bool publishPciLocation(Core::Device& hba, const std::string& address) {
    if (address.size() != 10)
        return false;
    const struct {
        std::size_t from, length;
        const char* name;
    } parts[] = {
        {0, 4, HBA::ATTR_NAME_PCI_DOMAIN},
        {4, 2, HBA::ATTR_NAME_PCI_BUS},
        {6, 2, HBA::ATTR_NAME_PCI_DEVICE},
        {8, 2, HBA::ATTR_NAME_PCI_FUNCTION},
    };
    for (const auto& part : parts) {
        const std::string text = address.substr(part.from, part.length);
        if (text != std::string(part.length, 'F'))
            Discovery::publishText(hba, part.name, Conversion::toString(hexValue(text)));
    }
    return true;
}

// "S:" and the slot number, else unknown; "S:" alone gives no slot.
std::string slotOf(const std::string& location) {
    std::string slot = "UNKNOWN";
    if (location != "UNKNOWN") {
        const std::size_t colon = location.find(':');
        const std::string key = colon == std::string::npos ? location : location.substr(0, colon);
        const std::string value = colon == std::string::npos ? location : location.substr(colon + 1);
        if (key == "S")
            slot = value;
    }
    return slot == "UNKNOWN" ? std::string(HBA::ATTR_VALUE_SLOT_UNKNOWN) : slot;
}

} // namespace

std::string HBAMarketingNameFor(Core::Device* hba) {
    fillWhenEmpty(s_MarketingNameList, &ModelRow::productName);
    if (!hba->hasAttribute(HBA::ATTR_NAME_SUBSYSTEM_ID))
        return kFallbackName;
    ModelTable::iterator row = s_MarketingNameList.find(hba->getValueFor(HBA::ATTR_NAME_SUBSYSTEM_ID));
    return row == s_MarketingNameList.end() ? std::string(kFallbackName) : row->second;
}

namespace Operations {

DiscoverHostBusAdapter::DiscoverHostBusAdapter() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

DiscoverHostBusAdapter::~DiscoverHostBusAdapter() {}

std::string DiscoverHostBusAdapter::nameImpl() const { return MR::OPERATION_DISCOVER_HOST_BUS_ADAPTERS; }

unsigned int DiscoverHostBusAdapter::eTypeImpl() const { return TYPE_DISCOVER; }

void DiscoverHostBusAdapter::PublishHBAName(Core::Device* hba) {
    if (!hba->hasAttribute(HBA::ATTR_NAME_SUBSYSTEM_ID))
        return;
    static ModelTable s_HBAIDToName;
    fillWhenEmpty(s_HBAIDToName, &ModelRow::codeName);
    ModelTable::iterator row = s_HBAIDToName.find(hba->getValueFor(HBA::ATTR_NAME_SUBSYSTEM_ID));
    if (row != s_HBAIDToName.end())
        Discovery::publishText(*hba, HBA::ATTR_NAME_HBA_NAME, row->second);
}

bool DiscoverHostBusAdapter::SetHBAProperties(Core::Device* hba, const std::string& handle) {
    PropertyTable fields;
    toPropertyTable(handle, fields);
    Discovery::publishText(*hba, HBA::ATTR_NAME_ADAPTER_TYPE, adapterType(fields[PROP_DEVICE_TYPE]));
    const unsigned int subsystemId = hexValue(fields[PROP_PCI_SUBSYSTEM_IDS]);
    const unsigned int deviceId = hexValue(fields[PROP_PCI_IDS]);
    Discovery::publishText(*hba, HBA::ATTR_NAME_BUS_TYPE, HBA::ATTR_VALUE_BUS_TYPE_PCI);
    const bool located = publishPciLocation(*hba, fields[PROP_PCI_ADDRESS]);
    Discovery::publishText(*hba, HBA::ATTR_NAME_SLOT, slotOf(fields[PROP_SLOT_INFO]));
    publishNumber(*hba, HBA::ATTR_NAME_SUBSYSTEM_ID, HBA::ATTR_NAME_SUBSYSTEM_ID_HEX, subsystemId);
    publishNumber(*hba, HBA::ATTR_NAME_DEVICE_ID, HBA::ATTR_NAME_DEVICE_ID_HEX, deviceId);
    PublishHBAName(hba);
    std::string product = HBAMarketingNameFor(hba);
    if (product == kFallbackName && !fields[PROP_OS_DESCRIPTION].empty())
        product = fields[PROP_OS_DESCRIPTION];
    Discovery::publishText(*hba, HBA::ATTR_NAME_MARKETING_NAME, product);
    Discovery::publishText(*hba, HBA::ATTR_NAME_STATUS, HBA::ATTR_VALUE_STATUS_OK);
    const struct {
        const char* name;
        int field;
    } texts[] = {
        {HBA::ATTR_NAME_FIRMWARE_VERSION, PROP_FIRMWARE_VERSION}, {HBA::ATTR_NAME_OPTION_ROM_VERSION, PROP_OPTION_ROM_VERSION},
        {HBA::ATTR_NAME_SERIAL_NUMBER, PROP_SERIAL_NUMBER},       {HBA::ATTR_NAME_DEVICE_NODE_NAME, PROP_DEVICE_NODE},
        {HBA::ATTR_NAME_DEVICE_IDE_CHANNEL, PROP_IDE_CHANNEL},
    };
    for (const auto& text : texts)
        Discovery::publishText(*hba, text.name, fields[text.field]);
    return located;
}

Core::OperationReturn DiscoverHostBusAdapter::visit(Schema::ModRoot& root) {
    StorageAdapterIterator adapters;
    for (const Common::list<std::string>* list : {&adapters.m_hostBusAdapters, &adapters.m_nvmeAdapters, &adapters.m_others})
        for (Common::list<std::string>::const_iterator h = list->begin(); h != list->end(); ++h) {
            Schema::HostBusAdapter* candidate = new Schema::HostBusAdapter(*h);
            if (SetHBAProperties(candidate, *h))
                Discovery::handOver(root, candidate);
            else
                delete candidate;
        }
    return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

} // namespace Operations
