// The storage enclosure publishers over hand-built sense bus parameters:
// status, location, paths, product, backplane and marketing name, and the
// reader's filter and clearing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "core/Filter.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/physical/ReadStorageEnclosureInfo.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/ModRoot.h"
#include "storage/schema/SEPProductIds.h"
#include "storage/schema/StorageEnclosure.h"

namespace {

template <class Map>
std::string at(const Map& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? "<missing>" : std::string(found->second);
}
std::string at(const Common::map<std::string, Core::AttributeValue>& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? "<missing>" : found->second.text();
}

namespace SE = Interface::StorageMod::StorageEnclosure;
namespace AC = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_SENSE_BUS_PARAMETERS Bus;
typedef Payload::Layout::_ALARM_STRUCTURE Alarm;
typedef Operations::ReadStorageEnclosureInfo Reader;
typedef Common::shared_ptr<Core::Device> DevicePtr;

struct Box {
    Common::copy_ptr<_SENSE_BUS_PARAMETERS> payload;
    Payload::Typed<Bus> bus() { return Payload::Typed<Bus>(payload.bytes(), payload.getSize()); }
    Payload::Typed<Alarm> alarm() { return Payload::Typed<Alarm>(payload.bytes() + Bus::alarmData.offset, Bus::alarmData.size); }
    void bytes(std::size_t at, const std::string& text) { std::copy(text.begin(), text.end(), payload.bytes() + at); }
};

// An enclosure below a controller whose flags the test sets.
class EnclosureReader : public ::testing::Test {
protected:
    void SetUp() override {
        root = Schema::ModRoot::Create();
        controller = DevicePtr(new Schema::ArrayController("CTRL", false, 32, 128, "S1"));
        controller->Receive(Core::Attribute(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                            Core::AttributeValue(std::string(AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))));
        root->receive(controller);
        enclosure = DevicePtr(new Schema::StorageEnclosure(1, "SN1", "ENC1"));
        controller->receive(enclosure);
    }
    void flag(const char* name) {
        controller->Receive(Core::Attribute(name, Core::AttributeValue(std::string(name).replace(0, 9, "ATTR_VALUE") + "_TRUE")));
    }
    std::string value(const char* name) { return enclosure->hasAttribute(name) ? enclosure->getValueFor(name) : "<none>"; }

    DevicePtr root, controller, enclosure;
    Box box;
};

struct StatusCase {
    unsigned int a, t, v, sep;
    const char *fan, *power, *temperature, *status;
};

TEST_F(EnclosureReader, StatusFollowsTheReportedAlarmBitsDegradedBeforeCritical) {
    const StatusCase cases[] = {
        {0x00, 0x00, 0x00, 0, "<none>", "<none>", "<none>", SE::ATTR_VALUE_STATUS_OK},
        {0x11, 0x00, 0x01, 0, SE::ATTR_VALUE_FAN_STATUS_DEGRADED, "<none>", "<none>", SE::ATTR_VALUE_STATUS_DEGRADED},
        {0x09, 0x00, 0x09, 0, SE::ATTR_VALUE_FAN_STATUS_FAILURE, SE::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED, "<none>",
         SE::ATTR_VALUE_STATUS_DEGRADED},
        {0x01, 0x00, 0x01, 0, SE::ATTR_VALUE_FAN_STATUS_FAILURE, "<none>", "<none>", SE::ATTR_VALUE_STATUS_CRITICAL},
        {0x00, 0x03, 0x02, 0, "<none>", "<none>", SE::ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION, SE::ATTR_VALUE_STATUS_DEGRADED},
        {0x00, 0x02, 0x02, 0, "<none>", "<none>", SE::ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION, SE::ATTR_VALUE_STATUS_CRITICAL},
        {0x00, 0x00, 0x00, 3, "<none>", SE::ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_REDUNDANT, "<none>", SE::ATTR_VALUE_STATUS_OK},
        {0x00, 0x00, 0x08, 3, "<none>", SE::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT, "<none>", SE::ATTR_VALUE_STATUS_OK},
    };
    for (const StatusCase& c : cases) {
        Box b;
        b.alarm().set(Alarm::bAlarmStatus, c.a);
        b.alarm().set(Alarm::bTempStatus, c.t);
        b.alarm().set(Alarm::bValidAlarmBits, c.v);
        b.bus().setAt(Bus::bSEPDeviceTypes, 0, c.sep);
        enclosure->Receive(Core::Attribute(SE::ATTR_NAME_FAN_STATUS, Core::AttributeValue(std::string("stale"))));
        Reader::publishStatus(*enclosure, b.payload);
        EXPECT_EQ(c.fan, value(SE::ATTR_NAME_FAN_STATUS)) << c.a << "/" << c.v;
        EXPECT_EQ(c.power, value(SE::ATTR_NAME_POWER_SUPPLY_STATUS)) << c.a << "/" << c.v;
        EXPECT_EQ(c.temperature, value(SE::ATTR_NAME_TEMPERATURE_STATUS)) << c.t << "/" << c.v;
        EXPECT_EQ(c.status, value(SE::ATTR_NAME_STATUS)) << c.a << "/" << c.t << "/" << c.v;
    }
}

struct LocationCase {
    const char* longName;   // of the active path's entry
    const char* physical;
    unsigned int active, box, flags;
    const char *port, *boxText, *location;
};

TEST_F(EnclosureReader, LocationTakesTheLongNameElseThePhysicalPortAndNeverReadsPastTheNames) {
    flag(AC::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED);
    const LocationCase cases[] = {
        {" CN1  ", "1E", 0, 3, 1, "CN1", "3", SE::ATTR_VALUE_LOCATION_EXTERNAL},
        {"      ", "2I", 0, 0, 0, "2I", "0", SE::ATTR_VALUE_LOCATION_INTERNAL},
        {"", "", 0, 255, 0, "<none>", "255", SE::ATTR_VALUE_LOCATION_INTERNAL},
        // Active path 8 and 40 lie past the eight names: the physical port.
        {"CN9", "3E", 8, 1, 1, "3E", "1", SE::ATTR_VALUE_LOCATION_EXTERNAL},
        {"CN9", "4E", 40, 1, 1, "4E", "1", SE::ATTR_VALUE_LOCATION_EXTERNAL},
    };
    for (const LocationCase& c : cases) {
        Box b;
        const unsigned int entry = c.active < 8 ? c.active : 7;
        b.bytes(Bus::bLongConnectorName.offset + 8 * entry, c.longName);
        b.bytes(Bus::sPhysicalPort.offset, c.physical);
        b.bus().set(Bus::bActivePathNumber, c.active);
        b.bus().set(Bus::bPhysicalBox, c.box);
        b.bus().set(Bus::wConnectionFlags, c.flags);
        enclosure->Clear(SE::ATTR_NAME_PORT);
        Reader::publishLocation(*enclosure, b.payload);
        EXPECT_EQ(c.port, value(SE::ATTR_NAME_PORT)) << c.longName << "/" << c.active;
        EXPECT_EQ(c.boxText, value(SE::ATTR_NAME_BOX));
        EXPECT_EQ(c.location, value(SE::ATTR_NAME_LOCATION));
    }
}

TEST_F(EnclosureReader, PathsListActivePathsFirstOnlyInDualDomainAndOnlyWithTwoOrMore) {
    Box b;
    b.bus().set(Bus::bRedundantPathFailureMap, 0x02);
    b.bus().set(Bus::bRedundantPathPresentMap, 0x03);
    b.bus().set(Bus::bActivePathNumber, 1);
    b.bus().set(Bus::bMultiPathBox1, 1);
    b.bus().set(Bus::bMultiPathBox2, 2);
    b.bytes(Bus::bMultiPathPort.offset, "1E2E");
    Reader::publishPathInfo(*enclosure, b.payload);
    EXPECT_EQ(SE::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE, value(SE::ATTR_NAME_MULTI_DOMAIN_STATUS));
    EXPECT_EQ("<none>", value(SE::ATTR_NAME_MULTI_DOMAIN_PATHS));

    flag(AC::ATTR_NAME_DUAL_DOMAIN_ENABLED);
    Reader::publishPathInfo(*enclosure, b.payload);
    const Core::AttributeValue paths = enclosure->getPublicValueFor(SE::ATTR_NAME_MULTI_DOMAIN_PATHS);
    const Common::list<Core::AttributeValue>* list = paths.any().get<Common::list<Core::AttributeValue> >();
    ASSERT_TRUE(list != nullptr);
    std::vector<std::string> ports;
    for (const Core::AttributeValue& path : *list) {
        const auto& entry = *path.any().get<Common::map<std::string, Core::AttributeValue> >();
        ports.push_back(at(entry, SE::ATTR_NAME_PORT) + ":" + at(entry, SE::ATTR_NAME_BOX) + ":" +
                        at(entry, SE::ATTR_NAME_IS_PATH_ACTIVE) + ":" + at(entry, SE::ATTR_NAME_MULTI_DOMAIN_STATUS));
    }
    EXPECT_EQ(std::vector<std::string>({std::string("2E:2:") + SE::ATTR_VALUE_IS_PATH_ACTIVE_TRUE + ":" +
                                            SE::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE,
                                        std::string("1E:1:") + SE::ATTR_VALUE_IS_PATH_ACTIVE_FALSE + ":" +
                                            SE::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK}),
              ports);

    // One path only: a list of one stays out; cabling flags with no failure.
    Box one;
    one.bus().set(Bus::bRedundantPathPresentMap, 0x01);
    one.bus().set(Bus::wConnectionFlags, 0x2000);
    enclosure->Clear(SE::ATTR_NAME_MULTI_DOMAIN_PATHS);
    Reader::publishPathInfo(*enclosure, one.payload);
    EXPECT_EQ(SE::ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED, value(SE::ATTR_NAME_MULTI_DOMAIN_STATUS));
    EXPECT_EQ("<none>", value(SE::ATTR_NAME_MULTI_DOMAIN_PATHS));

    // The connector maps count only past a fixed length of 1275.
    for (unsigned int length : {1275u, 1276u}) {
        Box maps;
        maps.bus().set(Bus::bActivePathNumber, 9);
        maps.bus().set(Bus::bConnectorMap, 0x0C);
        maps.bus().set(Bus::bActiveConnectorMap, 0x04);
        maps.bus().set(Bus::dwFixedStructureLength, length);
        enclosure->Clear(SE::ATTR_NAME_MULTI_DOMAIN_PATHS);
        Reader::publishPathInfo(*enclosure, maps.payload);
        EXPECT_EQ(length > 1275, enclosure->hasAttribute(SE::ATTR_NAME_MULTI_DOMAIN_PATHS)) << length;
    }
}

TEST_F(EnclosureReader, ProductTextsEndAtTheirFirstNulAndTheSerialAt24) {
    Box b;
    b.bus().set(Bus::bInquiryValid, 1);
    b.bytes(16, "ABC");
    b.bytes(8, "VEKTRIX ");
    b.bytes(268, "123456789012345678901234567890");
    Reader::publishProductInfo(*enclosure, b.payload);
    EXPECT_EQ("ABC", value(SE::ATTR_NAME_PRODUCT_ID));
    EXPECT_EQ("VEKTRIX ", value(SE::ATTR_NAME_VENDOR_ID));
    EXPECT_EQ("123456789012345678901234", value(SE::ATTR_NAME_SERIAL_NUMBER));

    Box invalid;
    invalid.bytes(16, "IGNORED");
    enclosure->Clear(SE::ATTR_NAME_PRODUCT_ID);
    Reader::publishProductInfo(*enclosure, invalid.payload);
    EXPECT_EQ("<none>", value(SE::ATTR_NAME_PRODUCT_ID));
    EXPECT_EQ("", value(SE::ATTR_NAME_SERIAL_NUMBER));
}

struct BackplaneCase {
    std::vector<unsigned int> types;
    unsigned int count;
    const char *present, *reported, *picType, *image;
};

TEST_F(EnclosureReader, BackplaneReportsTheFirstTypeAndTheControllersOfQuibelAndUbmKinds) {
    const BackplaneCase cases[] = {
        {{}, 0, SE::ATTR_VALUE_BACKPLANE_PIC_PRESENT_FALSE, "<none>", "<none>", "<none>"},
        {{1, 5}, 2, SE::ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE, SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_SGPIO, "<none>", "<none>"},
        {std::vector<unsigned int>(16, 1), 20, SE::ATTR_VALUE_BACKPLANE_PIC_PRESENT_FALSE,
         SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_SGPIO, "<none>", "<none>"},
        {{5, 7}, 2, SE::ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE, SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_I2C_QRX_QUIBEL,
         SE::ATTR_VALUE_BACKPLANE_PIC_TYPE_UBM, "2.05"},
        {{12}, 1, SE::ATTR_VALUE_BACKPLANE_PIC_PRESENT_FALSE, SE::ATTR_VALUE_SEP_REPORTED_BACKPLANE_TYPE_UNKNOWN, "<none>", "<none>"},
    };
    for (const BackplaneCase& c : cases) {
        Box b;
        b.bus().set(Bus::bSEPCount, c.count);
        for (std::size_t i = 0; i < c.types.size(); ++i)
            b.bus().setAt(Bus::bSEPDeviceTypes, static_cast<unsigned int>(i), c.types[i]);
        b.bytes(Bus::quibelBackplaneInfo.offset + 4, "QUIBEL PIC");
        b.payload.bytes()[Bus::ubmBackplaneInfo.offset] = 2;
        b.payload.bytes()[Bus::ubmBackplaneInfo.offset + 1] = 5;
        b.bytes(Bus::ubmBackplaneInfo.offset + 40, "UBM PIC");
        DevicePtr fresh(new Schema::StorageEnclosure(2, "SN2", "ENC2"));
        controller->receive(fresh);
        enclosure = fresh;
        Reader::publishBackplaneInfo(*enclosure, b.payload);
        EXPECT_EQ(c.present, value(SE::ATTR_NAME_BACKPLANE_PIC_PRESENT)) << c.count;
        EXPECT_EQ(c.reported, value(SE::ATTR_NAME_SEP_REPORTED_BACKPLANE_TYPE)) << c.count;
        EXPECT_EQ(c.picType, value(SE::ATTR_NAME_BACKPLANE_PIC_TYPE)) << c.count;
        EXPECT_EQ(c.image, value(SE::ATTR_NAME_BACKPLANE_PIC_IMAGE_VERSION)) << c.count;
        EXPECT_EQ(c.count == 0 ? "<none>" : std::to_string(c.count), value(SE::ATTR_NAME_SEP_DEVICE_COUNT));
        if (std::string(c.picType) == SE::ATTR_VALUE_BACKPLANE_PIC_TYPE_UBM) {
            EXPECT_EQ("UBM PIC", value(SE::ATTR_NAME_BACKPLANE_PIC_PRODUCT_NAME));
        }
    }
}

TEST_F(EnclosureReader, UbmImageVersionAndVendorAreDecimal) {
    Box b;
    b.bus().set(Bus::bSEPCount, 1);
    b.bus().setAt(Bus::bSEPDeviceTypes, 0, 6);
    unsigned char* ubm = b.payload.bytes() + Bus::ubmBackplaneInfo.offset;
    ubm[0] = 2;
    ubm[1] = 123;
    ubm[2] = 0x00;
    ubm[3] = 0x10;
    Reader::publishBackplaneInfo(*enclosure, b.payload);
    EXPECT_EQ("2.123", value(SE::ATTR_NAME_BACKPLANE_PIC_IMAGE_VERSION));
    EXPECT_EQ("4096", value(SE::ATTR_NAME_BACKPLANE_PIC_PCI_VENDOR_ID));
    EXPECT_EQ("<none>", value(SE::ATTR_NAME_BACKPLANE_PIC_PART_NUMBER));
}

TEST_F(EnclosureReader, MarketingNameComesFromTheModelTableElseTheDefault) {
    const auto& names = Reader::marketingNames();
    ASSERT_EQ(20u, names.size());
    unsigned int sixteen = 0;
    for (const auto& row : names) {
        sixteen += row.first.size() == 16;
        EXPECT_TRUE(row.first.size() == 16 || row.first.size() == 10) << row.first;
    }
    EXPECT_EQ(19u, sixteen);
    EXPECT_EQ(at(names, QR_PRODUCT_ID_PN03), at(names, QR_PRODUCT_ID_PN04));

    const std::pair<const char*, std::string> cases[] = {
        {PRODUCT_ID_PN11, at(names, PRODUCT_ID_PN11)},
        {"VEK-SB-06X", at(names, "VEK-SB-06X")},
        {"VEK-SB-06X      ", "Storage Enclosure"},
        {nullptr, "Storage Enclosure"},
    };
    for (const auto& c : cases) {
        enclosure->Clear(SE::ATTR_NAME_PRODUCT_ID);
        if (c.first)
            enclosure->Receive(Core::Attribute(SE::ATTR_NAME_PRODUCT_ID, Core::AttributeValue(std::string(c.first))));
        Reader::publishMarketingName(enclosure);
        EXPECT_EQ(c.second, value(SE::ATTR_NAME_MARKETING_NAME)) << (c.first ? c.first : "none");
    }
}

TEST_F(EnclosureReader, FilterOffersTheReadBelowArrayControllersOnly) {
    EXPECT_TRUE(static_cast<bool>(Reader().pFilter()->apply(enclosure)));
    DevicePtr alone(new Schema::StorageEnclosure(3, "SN3", "ENC3"));
    EXPECT_FALSE(static_cast<bool>(Reader().pFilter()->apply(alone)));
}

TEST_F(EnclosureReader, ARunWithoutBoxIndexClearsTheReadAttributesAndSucceeds) {
    enclosure->Receive(Core::Attribute(SE::ATTR_NAME_MARKETING_NAME, Core::AttributeValue(std::string("old"))));
    enclosure->Receive(Core::Attribute(SE::ATTR_NAME_SERIAL_NUMBER, Core::AttributeValue(std::string("kept"))));
    Reader reader;
    const Core::OperationReturn result = reader.visit(static_cast<Schema::StorageEnclosure&>(*enclosure));
    EXPECT_TRUE(static_cast<bool>(result));
    EXPECT_EQ("<none>", value(SE::ATTR_NAME_MARKETING_NAME));
    EXPECT_EQ("kept", value(SE::ATTR_NAME_SERIAL_NUMBER));
}

} // namespace
