// The backplane discovery protocols of a port read from a controller of
// the simulated host, and the extended information read's filter and
// dispatch on drives it sends nothing to.

#include <gtest/gtest.h>

#include <string>

#include "core/Filter.h"
#include "storage/operations/physical/PhysicalReaderNames.h"
#include "storage/operations/physical/ReadExtendedInfo.h"
#include "storage/operations/physical/ReadPortInfo.h"
#include "storage/schema/HostBusAdapter.h"
#include "storage/schema/ModRoot.h"
#include "storage/schema/NonDravinPhysicalDrive.h"
#include "storage/schema/PhysicalDrive.h"
#include "tests/command/CissSimHost.h"
#include "tests/storage/operations/controller/ControllerInfoFixtures.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace PT = Interface::StorageMod::Port;
namespace PD = Interface::StorageMod::PhysicalDrive;

// Connector 3: current SGPIO found direct SGPIO width 4, next reboot direct
// attach width 2, default autodetect. Its allowed byte 85h, widths 05h.
const char kScenario[] = R"({"controllers": [{"serial": "S1", "productId": "VEK RAID 8i", "firmware": "8.32", "transport": "ciss",
    "backplaneProtocols": {"current": "000000000000000000000000000000000000020104000000",
                           "nextReboot": "000000000000000000000000000000000000070002000000",
                           "defaults": "000000000000000000000000000000000000000000000000"},
    "featurePages": [{"page": 14, "subpage": 7, "data": "000000850000000000000000000000000B0005"}]}]})";

// The scenario is a constructor argument so that a derived fixture can start the simulated host
// with altered pages. Tests that use this class directly get kScenario.
class PortProtocols : public CissSim::Test {
public:
    explicit PortProtocols(const std::string& scenario = kScenario) : CissSim::Test(CissSim::ScenarioOf(scenario)) {}

    // The base set-up runs first, then the tree is linked from root to controller to port. The
    // eight phys are what the pending target count is worked out from, and the controller
    // attribute set last is the one that lets the discovery read go ahead.
    void SetUp() override {
        CissSim::Test::SetUp();
        root = Schema::ModRoot::Create();
        controller = Fixtures::OnCiss();
        root->receive(Schema::DevicePtr(controller));
        port = Common::shared_ptr<Schema::Port>(new Schema::Port("P", 3));
        controller->receive(Schema::DevicePtr(port));
        port->Receive(Core::Attribute(PT::ATTR_NAME_PORT_PHY_COUNT, Core::AttributeValue(static_cast<unsigned char>(8))));
        controller->Receive(Core::Attribute(AC::ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_CURRENT,
                                            Core::AttributeValue(std::string(
                                                "ATTR_VALUE_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_CURRENT_TRUE"))));
    }
    // The result starts as success, so a true return means that the read did not turn it into a
    // failure, not that anything was published. The connector is passed in directly and need not
    // equal the port's own number.
    Core::OperationReturn publish(unsigned char connector) {
        Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
        Operations::ReadPortInfo::PublishBPDiscoveryProtocols(*controller, *controller, *port, connector, result);
        return result;
    }
    std::string value(const char* name) { return port->hasAttribute(name) ? port->getValueFor(name) : "<none>"; }

    Schema::DevicePtr root;
    Common::shared_ptr<Schema::ArrayController> controller;
    Common::shared_ptr<Schema::Port> port;
};

// Current and next-reboot settings differ, SGPIO at width 4 against direct attach at width 2, so
// the controller must ask for a reboot. The support flags come from two bytes of the feature page:
// direct attach from the allowed byte 85h, width 4 from the width byte 05h. The pending target
// count is 8 phys / width 2 = 4.
TEST_F(PortProtocols, ConnectorThreeReadsItsEntriesAndAllowedByteAndRaisesTheRebootFlag) {
    EXPECT_TRUE(static_cast<bool>(publish(3)));
    EXPECT_EQ("4", value(AC::ATTR_NAME_LINK_WIDTH));
    EXPECT_EQ("ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_SGPIO", value(AC::ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL));
    EXPECT_EQ(AC::ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_DIRECT_ATTACH, value(AC::ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL));
    EXPECT_EQ("2", value(AC::ATTR_NAME_BP_NEXT_REBOOT_LINK_WIDTH));
    EXPECT_EQ("ATTR_VALUE_BP_DEFAULT_DISCOVERY_PROTOCOL_AUTODETECT", value(AC::ATTR_NAME_BP_DEFAULT_DISCOVERY_PROTOCOL));
    EXPECT_EQ("ATTR_VALUE_BP_FOUND_CONNECTOR_PROTOCOL_DIRECT_SGPIO", value(AC::ATTR_NAME_BP_FOUND_CONNECTOR_PROTOCOL));
    EXPECT_EQ(AC::ATTR_VALUE_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL_TRUE,
              controller->getValueFor(AC::ATTR_NAME_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL));
    EXPECT_EQ(PT::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_DIRECT_ATTACH_SUPPORTED_TRUE,
              value(PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_DIRECT_ATTACH_SUPPORTED));
    EXPECT_EQ(PT::ATTR_VALUE_PORT_LINK_WIDTH_4_SUPPORTED_TRUE, value(PT::ATTR_NAME_PORT_LINK_WIDTH_4_SUPPORTED));
    EXPECT_EQ("<none>", value(AC::ATTR_NAME_CURRENT_TARGET_COUNT));
    EXPECT_EQ(AC::ATTR_VALUE_PENDING_TARGET_COUNT_4, value(AC::ATTR_NAME_PENDING_TARGET_COUNT));
}

// Connectors 0 to 15 have entries, so 16 is the first one without. The call still succeeds and
// publishes UNKNOWN protocols. The widths differ in this case: the current one is left out, while
// the next-reboot one is published as 0. With nothing to compare, no reboot is asked for.
TEST_F(PortProtocols, AConnectorPastTheSixteenEntriesCountsAsReadFromNoAnswer) {
    EXPECT_TRUE(static_cast<bool>(publish(16)));
    EXPECT_EQ("<none>", value(AC::ATTR_NAME_LINK_WIDTH));
    EXPECT_EQ("ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_UNKNOWN", value(AC::ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL));
    EXPECT_EQ("0", value(AC::ATTR_NAME_BP_NEXT_REBOOT_LINK_WIDTH));
    EXPECT_EQ("ATTR_VALUE_BP_FOUND_CONNECTOR_PROTOCOL_UNKNOWN", value(AC::ATTR_NAME_BP_FOUND_CONNECTOR_PROTOCOL));
    EXPECT_EQ("<none>", value(PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_SGPIO_SUPPORTED));
    EXPECT_FALSE(controller->hasAttribute(AC::ATTR_NAME_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL));
}

// Connector 3 yields a protocol as long as the support attribute is present, so its absence here
// is due to the cleared attribute. The skipped read still counts as success.
TEST_F(PortProtocols, WithoutGetCurrentSupportNothingIsSent) {
    controller->Clear(AC::ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_CURRENT);
    EXPECT_TRUE(static_cast<bool>(publish(3)));
    EXPECT_EQ("<none>", value(AC::ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL));
}

// The same controller whose page 0Eh/7 is found with only `inside` of its
// bytes within the 512-byte buffer: a page 5/1 fills the bytes before it.
std::string cutShortScenario(unsigned int inside) {
    std::string scenario = kScenario;
    const std::string pages = "\"featurePages\": [";
    // A byte takes two hex digits. The filler's 504 - inside data bytes leave eight of the 512
    // besides the cut page, four of them for the filler's own page header. With inside = 21 the
    // filler data is 483 bytes and the cut page starts at 512 - 21 = 491.
    const std::string filler = "{\"page\": 5, \"subpage\": 1, \"data\": \"" + std::string(2 * (504 - inside), '0') + "\"}, ";
    scenario.insert(scenario.find(pages) + pages.size(), filler);
    // This text must equal the page data in kScenario exactly, as the search below relies on
    // finding it; change the two together.
    const std::string page = "\"data\": \"000000850000000000000000000000000B0005\"";
    // The page still declares all 19 data bytes, but its data stops at the buffer's end. Four of
    // the bytes inside are the page header, so inside = 21 keeps 17 data bytes and inside = 8
    // keeps 4, the last being 85h. A value below 4 would wrap the unsigned subtraction.
    scenario.replace(scenario.find(page), page.size(),
                     "\"length\": 19, \"data\": \"" + std::string("000000850000000000000000000000000B0005").substr(0, 2 * (inside - 4)) + "\"");
    return scenario;
}

// The text in what also becomes part of the test's name, so it may hold only letters and digits.
struct CutShortCase {
    const char* what;
    unsigned int inside;
    const char* directAttach;
    const char* width4;
    const char* pending;
};

// GoogleTest finds this overload by argument lookup and prints the label in place of the struct's
// raw bytes.
void PrintTo(const CutShortCase& c, std::ostream* os) { *os << c.what; }

class CutShortPage : public PortProtocols, public ::testing::WithParamInterface<CutShortCase> {
public:
    // GetParam is static and the parameter is set before the fixture is built, so it can already
    // be used here to choose the scenario for the base class.
    CutShortPage() : PortProtocols(cutShortScenario(GetParam().inside)) {}
};

// The page runs past the end of the buffer: what lies inside is read, no
// byte past the end is. Connector 3's allowed byte (page offset 7) inside
// gives its flags, with the width byte (22) outside counted as 0; outside,
// no flag is published. The pending target count needs the next-reboot
// width, which the controller gives only while the page's sub-command byte
// (20) lies inside.
TEST_P(CutShortPage, ReadsNoBytePastTheBuffer) {
    const CutShortCase& c = GetParam();
    // The returned status is left unchecked; the cases differ only in what gets published.
    publish(3);
    EXPECT_EQ(c.directAttach, value(PT::ATTR_NAME_BP_DISCOVERY_PROTOCOL_DIRECT_ATTACH_SUPPORTED));
    EXPECT_EQ(c.width4, value(PT::ATTR_NAME_PORT_LINK_WIDTH_4_SUPPORTED));
    EXPECT_EQ(c.pending, value(AC::ATTR_NAME_PENDING_TARGET_COUNT));
}

// Each case sits on a boundary. With 21 bytes the sub-command byte at offset 20 is the last one
// inside, so the next-reboot width is known and 8 / 2 = 4 targets are pending. With 8 the allowed
// byte at offset 7 is the last. With 7 that byte is outside too, and even the width flag
// disappears instead of reading FALSE.
INSTANTIATE_TEST_SUITE_P(
    PortProtocols, CutShortPage,
    ::testing::Values(CutShortCase{"TwentyOneBytesInside", 21, PT::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_DIRECT_ATTACH_SUPPORTED_TRUE,
                                   PT::ATTR_VALUE_PORT_LINK_WIDTH_4_SUPPORTED_FALSE, AC::ATTR_VALUE_PENDING_TARGET_COUNT_4},
                      CutShortCase{"EightBytesInside", 8, PT::ATTR_VALUE_BP_DISCOVERY_PROTOCOL_DIRECT_ATTACH_SUPPORTED_TRUE,
                                   PT::ATTR_VALUE_PORT_LINK_WIDTH_4_SUPPORTED_FALSE, "<none>"},
                      CutShortCase{"SevenBytesInside", 7, "<none>", "<none>", "<none>"}),
    [](const ::testing::TestParamInfo<CutShortCase>& info) { return std::string(info.param.what); });

// Takes ownership of the raw pointer, so callers pass a fresh new expression and keep only the
// returned shared pointer.
Common::shared_ptr<Core::Device> driveOf(Core::Device* drive, const char* interface) {
    drive->Receive(Core::Attribute(PD::ATTR_NAME_INTERFACE, Core::AttributeValue(std::string(interface))));
    return Common::shared_ptr<Core::Device>(drive);
}

// The choice goes by the exact interface value, not by a family of names: SAS_SSD passes but
// SAS_SSD_4K does not, although the 4K forms of SATA and NVMe SSDs do. NVME_HDD passes as an NVMe
// interface.
TEST(ExtendedInfo, FilterOffersSolidStateAndNvmeInterfacesOnly) {
    const std::pair<const char*, bool> cases[] = {
        {PD::ATTR_VALUE_INTERFACE_SAS_SSD, true},     {PD::ATTR_VALUE_INTERFACE_SATA_SSD, true},
        {PD::ATTR_VALUE_INTERFACE_SATA_SSD_4K, true}, {PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K, true},
        {PD::ATTR_VALUE_INTERFACE_NVME_HDD, true},    {PD::ATTR_VALUE_INTERFACE_SAS_SSD_4K, false},
        {PD::ATTR_VALUE_INTERFACE_SAS, false},        {PD::ATTR_VALUE_INTERFACE_SATA, false},
    };
    for (const auto& c : cases) {
        // The temporary reader lives until the end of this full expression, so its filter is still
        // valid while it is applied.
        const Core::FilterReturn verdict = Operations::ReadExtendedInfo().pFilter()->apply(
            driveOf(new Schema::PhysicalDrive("PD", 1, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED), c.first));
        EXPECT_EQ(c.second, static_cast<bool>(verdict)) << c.first;
    }
}

TEST(ExtendedInfo, DrivesBelowAnNvmeAdapterAreNvmeAndAFourKSataDriveIsNotRead) {
    Schema::DevicePtr root = Schema::ModRoot::Create();
    Schema::DevicePtr adapter(new Schema::HostBusAdapter("HBA"));
    adapter->Receive(Core::Attribute(Interface::StorageMod::HostBusAdapter::ATTR_NAME_ADAPTER_TYPE,
                                     Core::AttributeValue(std::string(Interface::StorageMod::HostBusAdapter::ATTR_VALUE_ADAPTER_TYPE_NVME))));
    root->receive(adapter);
    // The drive claims a SAS SSD interface on purpose: being marked as supported must then come
    // from the NVMe adapter above it. It has to be attached before the visit for that adapter to
    // be found. The missing log page list shows that support was set without reading the list from
    // the drive.
    Common::shared_ptr<Core::Device> direct = driveOf(new Schema::NonDravinPhysicalDrive("SG", "NV"), PD::ATTR_VALUE_INTERFACE_SAS_SSD);
    adapter->receive(direct);
    Operations::ReadExtendedInfo reader;
    EXPECT_TRUE(static_cast<bool>(reader.visit(static_cast<Schema::NonDravinPhysicalDrive&>(*direct))));
    EXPECT_EQ(PD::ATTR_VALUE_EXINFO_SUPPORTED_TRUE, direct->getValueFor(PD::ATTR_NAME_EXINFO_SUPPORTED));
    EXPECT_FALSE(direct->hasAttribute(PD::ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST));

    // The filter accepts this interface, as the test above shows, yet the visit succeeds without
    // publishing anything. Passing the filter therefore does not mean that a drive gets read.
    Common::shared_ptr<Core::Device> behind =
        driveOf(new Schema::PhysicalDrive("PD", 1, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED), PD::ATTR_VALUE_INTERFACE_SATA_SSD_4K);
    EXPECT_TRUE(static_cast<bool>(reader.visit(static_cast<Schema::PhysicalDrive&>(*behind))));
    EXPECT_FALSE(behind->hasAttribute(PD::ATTR_NAME_EXINFO_SUPPORTED));
}

// The predicate decides for each code from 00h to FFh whether it is listed, in rising order. The
// blank also follows the last code, so every entry takes three characters and a full list is 256 *
// 3 = 768 long.
TEST(ExtendedInfo, TheSupportedListIsTwoLowerCaseDigitsAndABlankPerCode) {
    EXPECT_EQ("00 ", Operations::ReadExtendedInfo::supportedList([](unsigned int n) { return n == 0; }));
    EXPECT_EQ("00 11 2f b6 ", Operations::ReadExtendedInfo::supportedList(
                                  [](unsigned int n) { return n == 0 || n == 0x11 || n == 0x2F || n == 0xB6; }));
    EXPECT_EQ(256u * 3, Operations::ReadExtendedInfo::supportedList([](unsigned int) { return true; }).size());
}

} // namespace
