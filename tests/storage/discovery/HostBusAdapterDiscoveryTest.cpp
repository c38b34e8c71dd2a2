/*
 * Checks how a host bus adapter's attributes are made from the text fields of a device handle, and
 * how adapters are added to the root. The property tests need no simulator: FromFields packs a few
 * fields into a handle, lets SetHBAProperties fill a fresh adapter, and copies its attributes out
 * for comparison with tables of expected texts. The last test runs the whole discovery on the root
 * over a simulated host and repeats it, to show that existing children are kept and not added
 * again.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "storage/discovery/DiscoverHostBusAdapter.h"
#include "storage/schema/HostBusAdapter.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace HBA = Interface::StorageMod::HostBusAdapter;
using Operations::DiscoverHostBusAdapter;
using namespace Core::SysMod;
using DiscoverySim::DevicePtr;

typedef std::map<std::string, std::string> Attributes;

// The published attributes of an adapter made from these handle fields.
struct Made {
    bool added = false;
    Attributes attributes;
};

// A well-formed PCI address is set first, so a test that does not care for it still gets an
// adapter that may be added. A test can override it, because the given fields are written
// afterwards and the later value for a key wins.
Made FromFields(std::initializer_list<std::pair<int, std::string>> given) {
    PropertyTable fields;
    fields[PROP_PCI_ADDRESS] = "0000030000";
    for (const auto& f : given)
        fields[f.first] = f.second;
    const std::string handle = toDeviceInfo(fields);
    Schema::HostBusAdapter hba(handle);
    Made made;
    made.added = DiscoverHostBusAdapter::SetHBAProperties(&hba, handle);
    // The attributes are copied whatever the return value is, as a refused adapter still has some
    // to check. The copy is also needed because hba ends with this function.
    for (Core::AttributeSource::const_iterator a = hba.beginAttribute(); a != hba.endAttribute(); ++a)
        made.attributes[a->first] = a->second.text();
    return made;
}

// "<absent>" stands for an attribute that was not published, which keeps it apart from one
// published with an empty text and lets a table hold both outcomes.
std::string Value(const Made& made, const char* name) {
    Attributes::const_iterator found = made.attributes.find(name);
    return found == made.attributes.end() ? "<absent>" : found->second;
}

TEST(HostBusAdapterProperties, PciAddressGivesLocationOrLeavesTheAdapterOut) {
    // The ten digits are four for the domain and two each for bus, device and function, in
    // hexadecimal: FFFF03FF01 has bus 03 and function 01. A part made up of upper-case F is left
    // out, but the lower-case form is read as a number, so ffff gives 65535. Eight or twelve
    // digits, or none, give no location, and added is false.
    struct Case {
        const char* address;
        bool added;
        const char *domain, *bus, *device, *function;
    } cases[] = {
        {"0000030000", true, "0", "3", "0", "0"},
        {"FFFFFFFFFF", true, "<absent>", "<absent>", "<absent>", "<absent>"},
        {"ffffffffff", true, "65535", "255", "255", "255"},
        {"FFFF03FF01", true, "<absent>", "3", "<absent>", "1"},
        {"00000300", false, "<absent>", "<absent>", "<absent>", "<absent>"},
        {"000003000000", false, "<absent>", "<absent>", "<absent>", "<absent>"},
        {"", false, "<absent>", "<absent>", "<absent>", "<absent>"},
    };
    for (const Case& c : cases) {
        const Made made = FromFields({{PROP_PCI_ADDRESS, c.address}});
        EXPECT_EQ(c.added, made.added) << c.address;
        EXPECT_EQ(c.domain, Value(made, HBA::ATTR_NAME_PCI_DOMAIN)) << c.address;
        EXPECT_EQ(c.bus, Value(made, HBA::ATTR_NAME_PCI_BUS)) << c.address;
        EXPECT_EQ(c.device, Value(made, HBA::ATTR_NAME_PCI_DEVICE)) << c.address;
        EXPECT_EQ(c.function, Value(made, HBA::ATTR_NAME_PCI_FUNCTION)) << c.address;
        // The rest is published all the same.
        EXPECT_EQ(HBA::ATTR_VALUE_STATUS_OK, Value(made, HBA::ATTR_NAME_STATUS)) << c.address;
    }
}

TEST(HostBusAdapterProperties, SlotForms) {
    // The last two rows differ by the colon alone: "S" is published as it stands, while "S:" has
    // nothing behind the colon and gives no slot. Another prefix, as in "X:3", or a number without
    // the colon, as in "S3", gives the unknown value.
    const struct {
        const char* location;
        const char* slot;
    } cases[] = {
        {"S:3", "3"},
        {"UNKNOWN", HBA::ATTR_VALUE_SLOT_UNKNOWN},
        {"X:3", HBA::ATTR_VALUE_SLOT_UNKNOWN},
        {"S:UNKNOWN", HBA::ATTR_VALUE_SLOT_UNKNOWN},
        {"S3", HBA::ATTR_VALUE_SLOT_UNKNOWN},
        {"S", "S"},
        {"S:", "<absent>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.slot, Value(FromFields({{PROP_SLOT_INFO, c.location}}), HBA::ATTR_NAME_SLOT)) << c.location;
}

TEST(HostBusAdapterProperties, IdentifiersInDecimalAndHexadecimal) {
    // Fields are read as hexadecimal with or without 0x, so 15 gives 21, and the hexadecimal form
    // is filled to eight digits. The nine digits do not fit in 32 bits and give 0, the same as an
    // empty field, while FE583001, above the signed 32-bit range, comes out as a positive number.
    const struct {
        const char* field;
        const char *decimal, *hex;
    } cases[] = {
        {"15", "21", "00000015"},
        {"0x15", "21", "00000015"},
        {"", "0", "00000000"},
        {"123456789", "0", "00000000"},
        {"FE583001", "4267192321", "FE583001"},
    };
    for (const auto& c : cases) {
        const Made sub = FromFields({{PROP_PCI_SUBSYSTEM_IDS, c.field}});
        EXPECT_EQ(c.decimal, Value(sub, HBA::ATTR_NAME_SUBSYSTEM_ID)) << c.field;
        EXPECT_EQ(c.hex, Value(sub, HBA::ATTR_NAME_SUBSYSTEM_ID_HEX)) << c.field;
        const Made dev = FromFields({{PROP_PCI_IDS, c.field}});
        EXPECT_EQ(c.decimal, Value(dev, HBA::ATTR_NAME_DEVICE_ID)) << c.field;
        EXPECT_EQ(c.hex, Value(dev, HBA::ATTR_NAME_DEVICE_ID_HEX)) << c.field;
    }
}

TEST(HostBusAdapterProperties, ModelTablesAndTheProductNameFallback) {
    // 3005 shows that the table's name wins over the description. 3006 has no entry, so the
    // description is used, and when that is empty too, a fixed text. No code name is published
    // without an entry.
    const struct {
        const char* subsystem;
        const char* description;
        const char* product;
        const char* codeName;
    } cases[] = {
        {"3001", "", "VEK SAS 8i HBA", HBA::ATTR_VALUE_HBA_NAME_TARNEL},
        {"3005", "Adapter: Other", "VEK SAS 24i HBA", HBA::ATTR_VALUE_HBA_NAME_BELTHOS},
        {"3006", "Adapter: Other", "Adapter: Other", "<absent>"},
        {"3006", "", "Host Bus Adapter", "<absent>"},
    };
    for (const auto& c : cases) {
        const Made made = FromFields({{PROP_PCI_SUBSYSTEM_IDS, c.subsystem}, {PROP_OS_DESCRIPTION, c.description}});
        EXPECT_EQ(c.product, Value(made, HBA::ATTR_NAME_MARKETING_NAME)) << c.subsystem;
        EXPECT_EQ(c.codeName, Value(made, HBA::ATTR_NAME_HBA_NAME)) << c.subsystem;
    }
}

TEST(HostBusAdapterProperties, AdapterKindAndEmptyTextsLeftOut) {
    const struct {
        const char* kind;
        const char* type;
    } kinds[] = {
        {"CSMI_HBA", HBA::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA},
        {"NVME_DEVICE", HBA::ATTR_VALUE_ADAPTER_TYPE_NVME},
        {"ARRAY_CONTROLLER", HBA::ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA},
        {"", HBA::ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA},
    };
    for (const auto& k : kinds)
        EXPECT_EQ(k.type, Value(FromFields({{PROP_DEVICE_TYPE, k.kind}}), HBA::ATTR_NAME_ADAPTER_TYPE)) << k.kind;

    // With nothing but the PCI address given, these optional texts are left out instead of being
    // published empty; the bus type is published all the same.
    const Made bare = FromFields({});
    for (const char* name : {HBA::ATTR_NAME_FIRMWARE_VERSION, HBA::ATTR_NAME_OPTION_ROM_VERSION, HBA::ATTR_NAME_SERIAL_NUMBER,
                             HBA::ATTR_NAME_DEVICE_NODE_NAME, HBA::ATTR_NAME_DEVICE_IDE_CHANNEL, HBA::ATTR_NAME_HBA_NAME})
        EXPECT_EQ("<absent>", Value(bare, name)) << name;
    EXPECT_EQ(HBA::ATTR_VALUE_BUS_TYPE_PCI, Value(bare, HBA::ATTR_NAME_BUS_TYPE));

    const Made full = FromFields({{PROP_FIRMWARE_VERSION, "1.2-3.4"}, {PROP_OPTION_ROM_VERSION, "5.6-7.8"},
                                  {PROP_SERIAL_NUMBER, "HB0001"}, {PROP_DEVICE_NODE, "/dev/mpt2ctl:0"},
                                  {PROP_IDE_CHANNEL, "1"}});
    EXPECT_EQ("1.2-3.4", Value(full, HBA::ATTR_NAME_FIRMWARE_VERSION));
    EXPECT_EQ("5.6-7.8", Value(full, HBA::ATTR_NAME_OPTION_ROM_VERSION));
    EXPECT_EQ("HB0001", Value(full, HBA::ATTR_NAME_SERIAL_NUMBER));
    EXPECT_EQ("/dev/mpt2ctl:0", Value(full, HBA::ATTR_NAME_DEVICE_NODE_NAME));
    EXPECT_EQ("1", Value(full, HBA::ATTR_NAME_DEVICE_IDE_CHANNEL));
}

// A CSMI adapter in slot 4 and an NVMe device beside an array controller.
const char* const kHost = R"({"controllers": [
  {"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 5, "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"}},
  {"serial": "HB0001", "productId": "VEK SAS 8i HBA", "firmware": "1.2", "slot": 4, "driver": "mpt2sas", "transport": "csmi", "csmiNode": 2,
   "pci": {"vendor": 65111, "device": 31234, "subvendor": 65112, "subdevice": 12289, "address": "0000:07:00.0"}},
  {"serial": "NV0001", "productId": "VEK NVMe 1.6T", "firmware": "1.0", "driver": "nvme", "transport": "nvme",
   "pci": {"vendor": 65111, "device": 31235, "subvendor": 65112, "subdevice": 1, "address": "0000:08:00.0"},
   "namespaces": [{"id": 1, "blocks": 3125627568}]}]})";

class HostBusAdapterDiscovery : public DiscoverySim::Test {
protected:
    HostBusAdapterDiscovery() : DiscoverySim::Test(kHost) {}
};

TEST_F(HostBusAdapterDiscovery, AdaptersJoinTheRootOnceAndAreRefreshed) {
    DevicePtr root = Schema::ModRoot::Create();
    ASSERT_TRUE(Run<DiscoverHostBusAdapter>(root));
    std::vector<DevicePtr> hbas = Below(root, HBA::ATTR_VALUE_TYPE_HBA);
    // The array controller in the scenario gives no adapter, so three devices make two children.
    ASSERT_EQ(2u, hbas.size());
    // Children are looked up by type so that their order does not matter. Indexing a map with a
    // missing key adds a null pointer, which the assertion below catches before use.
    std::map<std::string, DevicePtr> byType;
    for (const DevicePtr& h : hbas)
        byType[h->getValueFor(HBA::ATTR_NAME_ADAPTER_TYPE)] = h;
    const DevicePtr csmi = byType[HBA::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA];
    const DevicePtr nvme = byType[HBA::ATTR_VALUE_ADAPTER_TYPE_NVME];
    ASSERT_TRUE(csmi.get() && nvme.get());
    EXPECT_EQ("7", csmi->getValueFor(HBA::ATTR_NAME_PCI_BUS));
    EXPECT_EQ("4", csmi->getValueFor(HBA::ATTR_NAME_SLOT));
    EXPECT_EQ("HB0001", csmi->getValueFor(HBA::ATTR_NAME_SERIAL_NUMBER));
    EXPECT_EQ("/dev/mpt2ctl:2", csmi->getValueFor(HBA::ATTR_NAME_DEVICE_NODE_NAME));
    EXPECT_EQ(HBA::ATTR_VALUE_SLOT_UNKNOWN, nvme->getValueFor(HBA::ATTR_NAME_SLOT));
    EXPECT_EQ("Adapter: Corvane Corporation", nvme->getValueFor(HBA::ATTR_NAME_MARKETING_NAME));

    // A second pass keeps both children; an attribute the candidate no
    // longer carries keeps its old value.
    csmi->Receive(Core::Attribute(HBA::ATTR_NAME_HBA_NAME, Core::AttributeValue(std::string("kept"))));
    ASSERT_TRUE(Run<DiscoverHostBusAdapter>(root));
    hbas = Below(root, HBA::ATTR_VALUE_TYPE_HBA);
    ASSERT_EQ(2u, hbas.size());
    // Pointers are compared, so the child has to be the same object and not an equal replacement;
    // either position will do.
    EXPECT_TRUE(hbas[0] == csmi || hbas[1] == csmi);
    EXPECT_EQ("kept", csmi->getValueFor(HBA::ATTR_NAME_HBA_NAME));
}

} // namespace
