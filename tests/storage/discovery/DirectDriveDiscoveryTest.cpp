#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "command/StorageAdapterIterator.h"
#include "core/Filter.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DiscoverHostBusAdapter.h"
#include "storage/discovery/DiscoverNonDravinPhysicalDrive.h"
#include "storage/discovery/DiscoverStorageEnclosure.h"
#include "storage/schema/HostBusAdapter.h"
#include "storage/schema/NonDravinPhysicalDrive.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace HBA = Interface::StorageMod::HostBusAdapter;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace NDPD = Interface::StorageMod::NonDravinPhysicalDrive;
using DiscoverySim::DevicePtr;
using Operations::DiscoverNonDravinPhysicalDrive;

std::string Csmi(const std::string& serial, const std::string& bus, const std::string& extra) {
    return R"({"serial": ")" + serial + R"(", "productId": "VEK SAS 8i HBA", "firmware": "1.2", "driver": "mpt2sas",
      "transport": "csmi", "pci": {"vendor": 65111, "device": 31234, "subvendor": 65112, "subdevice": 12289,
      "address": "0000:)" + bus + R"(:00.0"}, )" + extra + "}";
}

std::string Nvme(const std::string& serial, const std::string& bus, const std::string& extra) {
    return R"({"serial": ")" + serial + R"(", "productId": "VEK NVMe 1.6T", "firmware": "2.0", "driver": "nvme",
      "transport": "nvme", "adapterName": "vmhba)" + bus + R"(", "pci": {"vendor": 65111, "device": 31235,
      "subvendor": 65112, "subdevice": 1, "address": "0000:)" + bus + R"(:00.0"}, )" + extra + "}";
}

// A descriptor for the logical unit and one for the target port, both NAA.
const std::string kTwoNaa = "00830018" "010300085FE57A00000000AA" "619300085FE57A00000000BB";

const std::string kDirectDrives = R"("drives": [
  {"port": "1I", "box": 1, "bay": 1, "blocks": 1172123568, "interface": "SAS", "model": "VK600SAS", "serial": "SD01", "firmware": "A1B2"},
  {"port": "1I", "box": 1, "bay": 2, "blocks": 234423126, "blockSize": 4096, "interface": "SATA", "kind": "SSD", "model": "VK960SSD", "serial": "SD02"},
  {"port": "1I", "box": 1, "bay": 3, "blocks": 937703088, "interface": "SAS", "kind": "SSD", "withoutPageB1": true, "model": "VK480SAS", "serial": "SD03"},
  {"port": "1I", "box": 1, "bay": 4, "blocks": 8589934592, "interface": "SAS", "model": "VK4TSAS", "serial": "SD04"},
  {"port": "1I", "box": 1, "bay": 5, "blocks": 8589934592, "interface": "SAS", "readCapacity16Fails": true, "model": "VK4TSAS", "serial": "SD05"},
  {"port": "1I", "box": 1, "bay": 6, "blocks": 1172123568, "interface": "SAS", "vpd83": ")" + kTwoNaa + R"(", "model": "VK600SAS", "serial": "SD06"},
  {"port": "1I", "box": 1, "bay": 7, "blocks": 1953525168, "interface": "SATA", "wwid": "5FE57AC0ABCDEF01", "firmware": "VKF12345", "model": "VK1TSATA", "serial": "SD07"}])";

const std::string kEnclosure = R"("expander": {}, "enclosures": [{"port": "1I", "box": 1, "bays": 8, "vendor": "VEK",
  "model": "VEK BP 8SFF", "serial": "BPDD0001", "firmware": "1.04"}], "drives": [
  {"port": "1I", "box": 1, "bay": 1, "blocks": 1172123568, "interface": "SAS", "model": "VK600SAS", "serial": "EX01"}])";

const std::string kHost = "{\"controllers\": [" + Csmi("HBDD", "07", "\"csmiNode\": 0, " + kDirectDrives) + "," +
                          Csmi("HBEN", "08", "\"csmiNode\": 1, " + kEnclosure) + "," +
                          Nvme("NVFW17", "09", R"("namespaces": [{"id": 1, "blocks": 1000}, {"id": 2, "blocks": 3125627568}],
                               "nvme": {"firmwareUpdates": 23, "temperature": 300, "percentageUsed": 50, "powerOnHours": 10000})") + "," +
                          Nvme("NVWORN", "0a", R"("namespaces": [{"id": 1, "blocks": 1000}],
                               "nvme": {"percentageUsed": 105, "powerOnHours": 10000})") + "," +
                          Nvme("NVNEAR", "0b", R"("namespaces": [{"id": 1, "blocks": 1000}],
                               "nvme": {"percentageUsed": 96, "powerOnHours": 100000})") + "," +
                          Nvme("NVTRIP", "0c", R"("namespaces": [{"id": 1, "blocks": 1000}],
                               "nvme": {"criticalWarning": 4, "percentageUsed": 100, "powerOnHours": 10})") + "," +
                          Nvme("NVNEW", "0d", R"("namespaces": [{"id": 1, "blocks": 1000}], "nvme": {"percentageUsed": 3})") + "," +
                          Nvme("NVHUGE", "0e", R"("namespaces": [{"id": 1, "blocks": 1000}, {"id": 1024, "blocks": 2000},
                               {"id": 1025, "blocks": 3000}], "nvme": {"namespaceCount": 1025})") + "," +
                          Nvme("NVNONE", "0f", R"("namespaces": [{"id": 1, "blocks": 1000}], "nvme": {"namespaceCount": 4294967295,
                               "healthFails": true})") + "," +
                          Nvme("NV4K", "10", R"("namespaces": [{"id": 1, "blocks": 390703446, "blockSize": 4096}])") + "]}";

class DirectDriveDiscovery : public DiscoverySim::Test {
protected:
    DirectDriveDiscovery() : DiscoverySim::Test(kHost) {}

    void SetUp() override {
        DiscoverySim::Test::SetUp();
        ASSERT_TRUE(Run<Operations::DiscoverHostBusAdapter>(root));
    }

    DevicePtr Adapter(const std::string& serial) {
        for (const DevicePtr& h : Below(root, HBA::ATTR_VALUE_TYPE_HBA))
            if (Common::Trim(h->getValueFor(HBA::ATTR_NAME_SERIAL_NUMBER)) == serial)
                return h;
        return DevicePtr();
    }
    // The drives of an adapter's discovery by serial number, trimmed.
    std::map<std::string, DevicePtr> DrivesOf(const DevicePtr& parent) {
        EXPECT_TRUE(Run<DiscoverNonDravinPhysicalDrive>(parent));
        std::map<std::string, DevicePtr> out;
        for (const DevicePtr& d : Children(parent))
            out[Common::Trim(d->getValueFor(PD::ATTR_NAME_SERIAL_NUMBER))] = d;
        return out;
    }
    static std::string Value(const DevicePtr& d, const char* name) {
        return d->hasAttribute(name) ? d->getValueFor(name) : "(none)";
    }
};

TEST_F(DirectDriveDiscovery, SasReaderByMediumTranslationAndCapacity) {
    DevicePtr adapter = Adapter("HBDD");
    ASSERT_TRUE(adapter.get());
    std::map<std::string, DevicePtr> drives = DrivesOf(adapter);
    // Without an expander every drive hangs from the adapter.
    ASSERT_EQ(7u, drives.size());
    const struct {
        const char* serial;
        const char* interface;
        const char* protocol;
        const char* media;
        const char* blocks;
        const char* blockSize;
    } cases[] = {
        {"SD01", PD::ATTR_VALUE_INTERFACE_SAS, PD::ATTR_VALUE_PROTOCOL_SAS, PD::ATTR_VALUE_MEDIA_TYPE_HDD, "1172123568", "512"},
        // Pages 89h and B1h: a SATA SSD behind translation, 4K blocks.
        {"SD02", PD::ATTR_VALUE_INTERFACE_SATA_SSD_4K, PD::ATTR_VALUE_PROTOCOL_SATA, PD::ATTR_VALUE_MEDIA_TYPE_SSD, "234423126", "4096"},
        // No page B1h: the rigid disk geometry page tells the medium.
        {"SD03", PD::ATTR_VALUE_INTERFACE_SAS_SSD, PD::ATTR_VALUE_PROTOCOL_SAS, PD::ATTR_VALUE_MEDIA_TYPE_SSD, "937703088", "512"},
        // Above 2 TiB READ CAPACITY(16) counts; when it fails, none are known.
        {"SD04", PD::ATTR_VALUE_INTERFACE_SAS, PD::ATTR_VALUE_PROTOCOL_SAS, PD::ATTR_VALUE_MEDIA_TYPE_HDD, "8589934592", "512"},
        {"SD05", PD::ATTR_VALUE_INTERFACE_SAS, PD::ATTR_VALUE_PROTOCOL_SAS, PD::ATTR_VALUE_MEDIA_TYPE_HDD, "0", "512"},
        {"SD06", PD::ATTR_VALUE_INTERFACE_SAS, PD::ATTR_VALUE_PROTOCOL_SAS, PD::ATTR_VALUE_MEDIA_TYPE_HDD, "1172123568", "512"},
        {"SD07", PD::ATTR_VALUE_INTERFACE_SATA, PD::ATTR_VALUE_PROTOCOL_SATA, PD::ATTR_VALUE_MEDIA_TYPE_HDD, "1953525168", "512"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(drives.count(c.serial)) << c.serial;
        const DevicePtr& d = drives[c.serial];
        EXPECT_EQ(c.interface, Value(d, PD::ATTR_NAME_INTERFACE)) << c.serial;
        EXPECT_EQ(c.protocol, Value(d, PD::ATTR_NAME_PROTOCOL)) << c.serial;
        EXPECT_EQ(c.media, Value(d, PD::ATTR_NAME_MEDIA_TYPE)) << c.serial;
        EXPECT_EQ(c.blocks, Value(d, PD::ATTR_NAME_TOTAL_BLOCKS)) << c.serial;
        EXPECT_EQ(c.blockSize, Value(d, PD::ATTR_NAME_BLOCK_SIZE)) << c.serial;
    }
    EXPECT_EQ("VEK     VK600SAS", Value(drives["SD01"], PD::ATTR_NAME_DRIVE_MODEL));
    EXPECT_EQ("A1B2", Value(drives["SD01"], PD::ATTR_NAME_FIRMWARE_REVISION));
    EXPECT_EQ("937692504", Value(drives["SD02"], PD::ATTR_NAME_TOTAL_KB));
    // The second NAA designator of the page, the target port's.
    EXPECT_EQ("5FE57A00000000BB", Value(drives["SD06"], PD::ATTR_NAME_WWID));
    EXPECT_NE("(none)", Value(drives["SD01"], PD::ATTR_NAME_MARKETING_BLOCKS));
}

TEST_F(DirectDriveDiscovery, SkipFlagSendsNothingAndSataIdentifyReadsTheAtaData) {
    DevicePtr adapter = Adapter("HBDD");
    ASSERT_TRUE(adapter.get());
    std::map<std::string, DevicePtr> drives = DrivesOf(adapter);
    DiscoverNonDravinPhysicalDrive op;
    sim.Controllers().ClearHistory();
    EXPECT_FALSE(op.ReadSASDeviceInfo(drives["SD01"], false, true));
    EXPECT_EQ(0u, Sent());

    // The ATA reader on the SATA drives of the adapter, each its own fresh drive.
    const struct {
        const char* serial;
        const char* interface;
        const char* wwid;
        const char* firmware;
        const char* kb;
    } cases[] = {
        {"SD02", PD::ATTR_VALUE_INTERFACE_SATA_SSD_4K, "(none)", "(none)", "937692504"},
        {"SD07", PD::ATTR_VALUE_INTERFACE_SATA, "5FE57AC0ABCDEF01", "2345", "976762584"},
    };
    for (const auto& c : cases) {
        const std::string handle = dynamic_cast<Schema::NonDravinPhysicalDrive&>(*drives[c.serial]).handle();
        DevicePtr fresh(new Schema::NonDravinPhysicalDrive(handle, handle));
        ASSERT_TRUE(op.ReadSATADeviceInfo(fresh)) << c.serial;
        EXPECT_EQ(c.interface, Value(fresh, PD::ATTR_NAME_INTERFACE)) << c.serial;
        EXPECT_EQ(PD::ATTR_VALUE_PROTOCOL_SATA, Value(fresh, PD::ATTR_NAME_PROTOCOL)) << c.serial;
        // An all-zero world wide name is not published.
        EXPECT_EQ(c.wwid, Value(fresh, PD::ATTR_NAME_WWID)) << c.serial;
        // Eight characters of firmware keep their last four.
        EXPECT_EQ(c.firmware, Value(fresh, PD::ATTR_NAME_FIRMWARE_REVISION)) << c.serial;
        EXPECT_EQ(c.kb, Value(fresh, PD::ATTR_NAME_TOTAL_KB)) << c.serial;
        EXPECT_EQ(c.serial, Value(fresh, PD::ATTR_NAME_SERIAL_NUMBER));
    }
}

TEST_F(DirectDriveDiscovery, DrivesAtAnEnclosureProcessorBelongToTheEnclosure) {
    DevicePtr adapter = Adapter("HBEN");
    ASSERT_TRUE(adapter.get());
    EXPECT_TRUE(DrivesOf(adapter).empty());
    ASSERT_TRUE(Run<Operations::DiscoverStorageEnclosure>(adapter));
    std::vector<DevicePtr> enclosures = Children(adapter);
    ASSERT_EQ(1u, enclosures.size());
    std::map<std::string, DevicePtr> drives = DrivesOf(enclosures[0]);
    ASSERT_EQ(1u, drives.size());
    EXPECT_EQ(PD::ATTR_VALUE_INTERFACE_SAS, Value(drives["EX01"], PD::ATTR_NAME_INTERFACE));
    // Found again, the same drive.
    const Core::Device* first = drives["EX01"].get();
    EXPECT_EQ(first, DrivesOf(enclosures[0])["EX01"].get());
}

TEST_F(DirectDriveDiscovery, NvmeIdentityHealthAndWearOut) {
    const struct {
        const char* serial;
        std::vector<std::pair<const char*, const char*> > expected;
    } cases[] = {
        {"NVFW17",
         {{NDPD::ATTR_NAME_NVME_FW_ACTIVATION_WITHOUT_RESET_SUPPORT, NDPD::ATTR_VALUE_NVME_FW_ACTIVATION_WITHOUT_RESET_SUPPORT_TRUE},
          {NDPD::ATTR_NAME_NVME_FW_SLOT_COUNT, "3"},
          {NDPD::ATTR_NAME_NVME_FW_SLOT_1_READ_ONLY, NDPD::ATTR_VALUE_NVME_FW_SLOT_1_READ_ONLY_TRUE},
          // The second namespace's count stands.
          {PD::ATTR_NAME_TOTAL_BLOCKS, "3125627568"},
          {PD::ATTR_NAME_CURRENT_TEMPERATURE, "27"},
          {PD::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, "416"},
          {PD::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, PD::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE},
          {PD::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE},
          {NDPD::ATTR_NAME_STATUS, NDPD::ATTR_VALUE_STATUS_OK},
          {PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_NVME_SSD},
          {PD::ATTR_NAME_BLOCK_SIZE, "(none)"}}},
        // Above 100 counts as 100.
        {"NVWORN",
         {{PD::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, "0"},
          {PD::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, PD::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE},
          {PD::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT},
          {PD::ATTR_NAME_EXINFO_SSD_UTILIZATION, "105"}}},
        {"NVNEAR",
         {{PD::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, PD::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE},
          {PD::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT}}},
        // Reliability degraded and worn out: the SMART trip alone.
        {"NVTRIP",
         {{PD::ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT, PD::ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE},
          {NDPD::ATTR_NAME_STATUS, NDPD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE},
          {NDPD::ATTR_NAME_WARNING_DEVICE_RELIABILITY_DEGRADED, NDPD::ATTR_VALUE_WARNING_DEVICE_RELIABILITY_DEGRADED_TRUE},
          {PD::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, "(none)"},
          {PD::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, "(none)"},
          {PD::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, "(none)"}}},
        // No power-on hours: no estimate.
        {"NVNEW",
         {{PD::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, "(none)"},
          {PD::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, PD::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE},
          {PD::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE},
          {PD::ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT, PD::ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_FALSE}}},
        // A negative count walks none; a failed health log leaves its attributes out.
        {"NVNONE",
         {{PD::ATTR_NAME_TOTAL_BLOCKS, "(none)"},
          {PD::ATTR_NAME_EXINFO_SUPPORTED, "(none)"},
          {PD::ATTR_NAME_SERIAL_NUMBER, "NVNONE              "}}},
    };
    for (const auto& c : cases) {
        DevicePtr adapter = Adapter(c.serial);
        ASSERT_TRUE(adapter.get()) << c.serial;
        std::map<std::string, DevicePtr> drives = DrivesOf(adapter);
        ASSERT_EQ(1u, drives.size()) << c.serial;
        const DevicePtr& d = drives.begin()->second;
        EXPECT_EQ(HBA::ATTR_VALUE_NVME_DATA_EXTRACTION_METHOD_NATIVE, Value(adapter, HBA::ATTR_NAME_NVME_DATA_EXTRACTION_METHOD));
        EXPECT_EQ(PD::ATTR_VALUE_PROTOCOL_NVME, Value(d, PD::ATTR_NAME_PROTOCOL)) << c.serial;
        for (const auto& e : c.expected)
            EXPECT_EQ(e.second, Value(d, e.first)) << c.serial << " " << e.first;
    }
}

TEST_F(DirectDriveDiscovery, EveryNamespaceUpToTheCountIsWalkedPast1024) {
    // A count of 1025 walks namespaces 1 to 1025: the last one answering
    // gives the block count.
    DevicePtr adapter = Adapter("NVHUGE");
    ASSERT_TRUE(adapter.get());
    std::map<std::string, DevicePtr> drives = DrivesOf(adapter);
    ASSERT_EQ(1u, drives.size());
    EXPECT_EQ("3000", Value(drives.begin()->second, PD::ATTR_NAME_TOTAL_BLOCKS));
}

TEST_F(DirectDriveDiscovery, NativeNvmeReaderTrimsAndReadsTheLbaFormat) {
    DevicePtr adapter = Adapter("NV4K");
    ASSERT_TRUE(adapter.get());
    const std::string adapterHandle = dynamic_cast<Schema::HostBusAdapter&>(*adapter).handle();
    StorageVolumeIterator volumes(adapterHandle);
    ASSERT_EQ(1u, volumes.m_volumes.size());
    const std::string volume = volumes.m_volumes.front();
    DevicePtr drive(new Schema::NonDravinPhysicalDrive(volume, adapterHandle));
    DiscoverNonDravinPhysicalDrive op;
    ASSERT_TRUE(op.ReadNVMEDeviceInfo(adapter, drive, volume));
    EXPECT_EQ("NV4K", Value(drive, PD::ATTR_NAME_SERIAL_NUMBER));
    EXPECT_EQ("VEK NVMe 1.6T", Value(drive, PD::ATTR_NAME_DRIVE_MODEL));
    EXPECT_EQ("4096", Value(drive, PD::ATTR_NAME_BLOCK_SIZE));
    EXPECT_EQ("1562813784", Value(drive, PD::ATTR_NAME_TOTAL_KB));
    EXPECT_EQ(std::string(PD::ATTR_VALUE_INTERFACE_NVME_SSD) + "_4K", Value(drive, PD::ATTR_NAME_INTERFACE));
    EXPECT_EQ(16u, Value(drive, PD::ATTR_NAME_WWID).size());
    EXPECT_EQ(HBA::ATTR_VALUE_NVME_DATA_EXTRACTION_METHOD_NATIVE, Value(adapter, HBA::ATTR_NAME_NVME_DATA_EXTRACTION_METHOD));
    // A drive of another kind is refused.
    EXPECT_FALSE(op.ReadNVMEDeviceInfo(adapter, adapter, volume));
}

TEST_F(DirectDriveDiscovery, FilterRefusesOtherRaidFamiliesAndUnreadAdapters) {
    const struct {
        const char* marketing;   // null: none published
        const char* subsystem;
        const char* comment;     // null: available
    } cases[] = {
        {"Example MegaRAID PERC 9", "3001", "ZELTAPI doesn't know how to talk to MegaRAID controllers"},
        {"Example PeRc H7", "3001", "ZELTAPI doesn't know how to talk to PERC controllers"},
        {"VEK SAS 8i HBA", "0", "The HBA was not correctly discovered"},
        {"VEK SAS 8i HBA", "3001", nullptr},
        {nullptr, "0", nullptr},
    };
    for (const auto& c : cases) {
        const std::string handle = dynamic_cast<Schema::HostBusAdapter&>(*Adapter("HBDD")).handle();
        DevicePtr adapter(new Schema::HostBusAdapter(handle));
        if (c.marketing)
            adapter->Receive(Core::Attribute(HBA::ATTR_NAME_MARKETING_NAME, Core::AttributeValue(std::string(c.marketing))));
        adapter->Receive(Core::Attribute(HBA::ATTR_NAME_SUBSYSTEM_ID, Core::AttributeValue(std::string(c.subsystem))));
        Common::shared_ptr<Core::DeviceOperation> op(new DiscoverNonDravinPhysicalDrive());
        const Core::FilterReturn verdict = op->pFilter()->apply(adapter);
        EXPECT_EQ(c.comment == nullptr, static_cast<bool>(verdict)) << (c.marketing ? c.marketing : "none");
        if (c.comment) {
            EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED",
                      verdict.getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON));
            EXPECT_EQ(c.comment, verdict.getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT));
        }
    }
}

} // namespace
