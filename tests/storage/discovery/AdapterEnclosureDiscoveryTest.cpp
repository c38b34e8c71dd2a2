/*
 * Runs enclosure discovery against two simulated adapters built from JSON text, HBEX with an
 * expander and HBDI without one. Each test first discovers the adapters below a fresh root, picks
 * one by serial number and runs the enclosure operation on that adapter rather than on the root.
 * The checks then read the adapter's children or the simulator's command history, so the adapter
 * pass has to succeed before anything else means something.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/discovery/DiscoverHostBusAdapter.h"
#include "storage/discovery/DiscoverStorageEnclosure.h"
#include "storage/schema/HostBusAdapter.h"
#include "storage/schema/StorageEnclosure.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace HBA = Interface::StorageMod::HostBusAdapter;
namespace SE = Interface::StorageMod::StorageEnclosure;
using DiscoverySim::DevicePtr;

// The extra text is pasted in as the last members of the object, right after a comma, so it must
// hold at least one member and no trailing comma. The bus is only the middle of the PCI address:
// "07" gives "0000:07:00.0".
std::string Adapter(const std::string& serial, const std::string& bus, const std::string& extra) {
    return R"({"serial": ")" + serial + R"(", "productId": "VEK SAS 8i HBA", "firmware": "1.2", "driver": "mpt2sas",
      "transport": "csmi", "pci": {"vendor": 65111, "device": 31234, "subvendor": 65112, "subdevice": 12289,
      "address": "0000:)" + bus + R"(:00.0"}, )" + extra + "}";
}

const std::string kDrives = R"("drives": [
  {"port": "1I", "box": 1, "bay": 1, "blocks": 1172123568, "interface": "SAS", "model": "VK600SAS", "serial": "AD01"},
  {"port": "1I", "box": 1, "bay": 2, "blocks": 937703088, "interface": "SATA", "kind": "SSD", "model": "VK480SSD", "serial": "AD02"}])";
const std::string kEnclosure = R"("enclosures": [{"port": "1I", "box": 1, "bays": 8, "vendor": "VEK", "model": "VEK BP 8SFF",
  "serial": "BPAD0001", "firmware": "1.04"}])";

// One adapter behind an expander with its enclosure processor, one whose
// drives hang from its own phys.
const std::string kHost = "{\"controllers\": [" +
                          Adapter("HBEX", "07", "\"csmiNode\": 0, \"expander\": {}, " + kEnclosure + ", " + kDrives) + "," +
                          Adapter("HBDI", "08", "\"csmiNode\": 1, " + kDrives) + "]}";

class AdapterEnclosureDiscovery : public DiscoverySim::Test {
protected:
    AdapterEnclosureDiscovery() : DiscoverySim::Test(kHost) {}

    // Gives an empty pointer when no adapter has the serial number, so callers assert on the
    // result before they dereference it.
    DevicePtr AdapterWithSerial(const DevicePtr& root, const std::string& serial) {
        for (const DevicePtr& h : Below(root, HBA::ATTR_VALUE_TYPE_HBA))
            if (h->getValueFor(HBA::ATTR_NAME_SERIAL_NUMBER) == serial)
                return h;
        return DevicePtr();
    }
};

TEST_F(AdapterEnclosureDiscovery, AnExpanderWithItsProcessorBecomesAnEnclosureHoldingItsDrives) {
    DevicePtr root = Schema::ModRoot::Create();
    ASSERT_TRUE(Run<Operations::DiscoverHostBusAdapter>(root));
    DevicePtr expanded = AdapterWithSerial(root, "HBEX");
    DevicePtr direct = AdapterWithSerial(root, "HBDI");
    ASSERT_TRUE(expanded.get() && direct.get());

    ASSERT_TRUE(Run<Operations::DiscoverStorageEnclosure>(expanded));
    // The list is a snapshot of the children after the first pass; the later merge check has to
    // fetch the children again.
    std::vector<DevicePtr> enclosures = Children(expanded);
    ASSERT_EQ(1u, enclosures.size());
    const Schema::StorageEnclosure* enclosure = dynamic_cast<const Schema::StorageEnclosure*>(enclosures[0].get());
    ASSERT_TRUE(enclosure != nullptr);
    EXPECT_EQ(SE::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, enclosure->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE));
    ASSERT_TRUE(enclosure->sepDevice.get());
    EXPECT_EQ("1", enclosure->sepDevice->getValueFor(SE::ATTR_NAME_BOX));
    EXPECT_EQ(enclosure->uniqueIdentifier(), enclosure->sepDevice->getValueFor(Interface::StorageMod::SEP::ATTR_NAME_WWID));
    EXPECT_EQ("1", enclosure->getValueFor(SE::ATTR_NAME_BOX));
    EXPECT_EQ("BPAD0001", enclosure->getValueFor(Interface::StorageMod::StorageEnclosure::ATTR_NAME_SERIAL_NUMBER));
    EXPECT_EQ("1.04", enclosure->getValueFor(SE::ATTR_NAME_FIRMWARE_REVISION));
    // The SCSI inquiry product field is 16 characters wide and the padding is kept: the 11
    // characters of the model are followed by 5 spaces.
    EXPECT_EQ("VEK BP 8SFF     ", enclosure->getValueFor(SE::ATTR_NAME_PRODUCT_ID));
    // The drives at the expander, the processor not among them.
    EXPECT_EQ(2u, enclosure->driveHandleList.size());

    // A second pass merges into the one enclosure.
    ASSERT_TRUE(Run<Operations::DiscoverStorageEnclosure>(expanded));
    EXPECT_EQ(1u, Children(expanded).size());

    // Without an expander there is no enclosure.
    ASSERT_TRUE(Run<Operations::DiscoverStorageEnclosure>(direct));
    EXPECT_TRUE(Children(direct).empty());
}

TEST_F(AdapterEnclosureDiscovery, TheProcessorIsAskedPastTheCommandCacheEveryPass) {
    DevicePtr root = Schema::ModRoot::Create();
    ASSERT_TRUE(Run<Operations::DiscoverHostBusAdapter>(root));
    DevicePtr expanded = AdapterWithSerial(root, "HBEX");
    ASSERT_TRUE(expanded.get());
    SetCommandCacheState(true);
    SetDefaultCacheFlag(true);
    // The cache is switched on and the adapter's handle entered before the first enclosure pass,
    // so that this pass can fill it for the second. The reference cast throws if the device is not
    // an adapter.
    InsertCacheState(dynamic_cast<Schema::HostBusAdapter&>(*expanded).handle());
    ASSERT_TRUE(Run<Operations::DiscoverStorageEnclosure>(expanded));

    // The second pass finds the topology in the cache, but both inquiries
    // of the processor go to it again.
    sim.Controllers().ClearHistory();
    // The history was cleared just before, so only commands of this second pass are counted below.
    ASSERT_TRUE(Run<Operations::DiscoverStorageEnclosure>(expanded));
    std::size_t standard = 0, serial = 0;
    for (const Sim::Command& c : sim.Controllers().History()) {
        // 0x12 is the SCSI INQUIRY opcode. Shorter commands are skipped because bytes 1 and 2 are
        // read next.
        if (c.cdb.size() < 3 || c.cdb[0] != 0x12)
            continue;
        // Bit 0 of byte 1 asks for a vital product data page: clear means the standard inquiry,
        // set with page 0x80 means the unit serial number. Other pages count as neither.
        if ((c.cdb[1] & 0x01) == 0)
            ++standard;
        else if (c.cdb[2] == 0x80)
            ++serial;
    }
    // An answer from the cache would leave this at 0, and a repeated inquiry would make it 2.
    EXPECT_EQ(1u, standard);
    EXPECT_EQ(1u, serial);
    EXPECT_EQ(1u, Children(expanded).size());
}

} // namespace
