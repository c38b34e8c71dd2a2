/*
 * Checks the texts under which controllers, drives, enclosures, arrays, volumes and other devices
 * are shown, together with the size and text helpers behind them. The naming tests build small
 * trees with make and root, call one naming function on a device and compare the whole string, so
 * spaces and punctuation count too. Texts that depend on the controller need a parent chain up to
 * a device that carries a controller name, which is why several trees hang below a fresh root. The
 * tests with many variants run through tables whose first text labels a failing row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/DeviceNames.h"
#include "common/MarketingSize.h"
#include "common/Personality.h"
#include "tests/common/DeviceFixtures.h"

namespace {

using namespace DeviceFixtures;
namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace SE = Interface::StorageMod::StorageEnclosure;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace SV = Interface::StorageMod::StorageVolume;
namespace PortNs = Interface::StorageMod::Port;

// One row of a naming table. The rows are brace-initialised by position, so the field order is
// fixed: the label printed on failure, the attributes given to the device, then the exact text
// expected.
struct NameCase {
    const char* what;
    Attributes attributes;
    const char* name;
};

// The search starts at the device itself and goes up through the parents. From the drive it passes
// the array, which has no controller name, and stops at the controller. The pointers are compared
// because the result must be the same object, not an equal one.
TEST(ControllerOfDevice, NearestDeviceWithControllerNameElseTop) {
    DevicePtr top = root();
    DevicePtr controller = make(Types::CONTROLLER, {{AC::ATTR_NAME_CONTROLLER_NAME, "C"}}, top);
    DevicePtr array = make(Types::ARRAY, {}, controller);
    DevicePtr drive = make(Types::PHYSICAL_DRIVE, {}, array);
    EXPECT_EQ(controller.get(), VEKCOMMON::GetController(controller).get());
    EXPECT_EQ(controller.get(), VEKCOMMON::GetController(drive).get());

    // Neither the enclosure nor the SEP below it has a controller name, so the climb runs out of
    // parents and gives the root instead of a null pointer.
    DevicePtr loose = make(Types::ENCLOSURE, {}, top);
    DevicePtr sep = make(Types::SEP, {}, loose);
    EXPECT_EQ(top.get(), VEKCOMMON::GetController(sep).get());
    // The top is returned without a look at its attributes.
    EXPECT_EQ(top.get(), VEKCOMMON::GetController(top).get());
}

// The answer is built up port by port on one controller, so the order of the steps matters: each
// new port changes what the next expectation sees.
TEST(ControllerOfDevice, HbaOnlyWhenEveryPortBelowIsInHbaMode) {
    DevicePtr controller = make(Types::CONTROLLER, {{AC::ATTR_NAME_CONTROLLER_NAME, "C"}}, root());
    EXPECT_TRUE(VEKCOMMON::IsControllerHBAOnly(controller)); // no port at all
    make(Types::PORT, {{PortNs::ATTR_NAME_PORT_MODE, PortNs::ATTR_VALUE_PORT_MODE_HBA}}, controller);
    EXPECT_TRUE(VEKCOMMON::IsControllerHBAOnly(controller));
    // A port without a mode attribute counts as not being in HBA mode, so this single port turns
    // the answer to false although the first port still qualifies. The pointer is kept so that a
    // mode can be set on the same port afterwards.
    DevicePtr silent = make(Types::PORT, {}, controller);
    EXPECT_FALSE(VEKCOMMON::IsControllerHBAOnly(controller));
    set(silent, PortNs::ATTR_NAME_PORT_MODE, PortNs::ATTR_VALUE_PORT_MODE_MIXED);
    EXPECT_FALSE(VEKCOMMON::IsControllerHBAOnly(controller));
}

TEST(ControllerOfDevice, ModeTexts) {
    // The controller name makes the device itself the nearest controller. Without it the search
    // would go on to the root, which has none of the mode attributes set in these rows.
    const char* N = AC::ATTR_NAME_CONTROLLER_NAME;
    // Mixed mode support is decided first and gives an empty text even in HBA mode. HBA mode comes
    // next and needs no adapter type. "RAID Mode" and "Unsupported Mode" appear just for a KorHBA
    // adapter that supports HBA mode: the row with the same support and mode but no adapter type
    // stays empty.
    const std::vector<NameCase> cases = {
        {"mixed mode wins over HBA mode", {{N, "C"}, {AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED, AC::ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE}, {AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA}}, ""},
        {"HBA mode without ports", {{N, "C"}, {AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA}}, "HBA Mode"},
        {"KorHBA in RAID mode", {{N, "C"}, {AC::ATTR_NAME_HBA_MODE_SUPPORTED, AC::ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE}, {AC::ATTR_NAME_ADAPTER_TYPE, AC::ATTR_VALUE_ADAPTER_TYPE_KORHBA}, {AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_DRAVIN}}, "RAID Mode"},
        {"KorHBA in another mode", {{N, "C"}, {AC::ATTR_NAME_HBA_MODE_SUPPORTED, AC::ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE}, {AC::ATTR_NAME_ADAPTER_TYPE, AC::ATTR_VALUE_ADAPTER_TYPE_KORHBA}, {AC::ATTR_NAME_CONTROLLER_MODE, "ATTR_VALUE_CONTROLLER_MODE_MIXED"}}, "Unsupported Mode"},
        {"KorHBA without a mode", {{N, "C"}, {AC::ATTR_NAME_HBA_MODE_SUPPORTED, AC::ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE}, {AC::ATTR_NAME_ADAPTER_TYPE, AC::ATTR_VALUE_ADAPTER_TYPE_KORHBA}}, "Unsupported Mode"},
        {"another adapter type", {{N, "C"}, {AC::ATTR_NAME_HBA_MODE_SUPPORTED, AC::ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE}, {AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_DRAVIN}}, ""},
        {"nothing known", {{N, "C"}}, ""},
    };
    // A new root for each row keeps the controllers of different rows in separate trees. The label
    // is streamed into the assertion because the expected text alone, often empty, would not tell
    // which row failed.
    for (const NameCase& c : cases)
        EXPECT_EQ(c.name, VEKCOMMON::GetControllerModeString(make(Types::CONTROLLER, c.attributes, root()))) << c.what;

    // The table showed that HBA mode without ports reads "HBA Mode". One port in another mode
    // means the controller is no longer HBA only, and the same controller mode then gives an empty
    // text.
    DevicePtr hba = make(Types::CONTROLLER, {{N, "C"}, {AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA}}, root());
    make(Types::PORT, {{PortNs::ATTR_NAME_PORT_MODE, PortNs::ATTR_VALUE_PORT_MODE_DRAVIN}}, hba);
    EXPECT_EQ("", VEKCOMMON::GetControllerModeString(hba));
    // An empty mode text leaves no empty parentheses behind, and a missing slot adds nothing, so
    // just the default base name remains.
    EXPECT_EQ("Korrid Controller", VEKCOMMON::GetControllerName(hba));

    // Below a controller the mode and HBA support are the controller's.
    DevicePtr drive = make(Types::PHYSICAL_DRIVE, {}, make(Types::CONTROLLER, {{N, "C"}, {AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA}}, root()));
    // The drive has neither a controller name nor a mode of its own, so this text can come only
    // from its parent.
    EXPECT_EQ("HBA Mode", VEKCOMMON::GetControllerModeString(drive));
}

// A controller name is put together from left to right: base name, mode in parentheses, slot, then
// the location. A part that does not apply disappears along with its separators.
TEST(ControllerNames, BaseModeSlotAndLocation) {
    // The location suffix needs a slot and all five parts: cabinet 0, cell 1, IO cabinet 4, IO bay
    // 2 and IO chassis 1 behind slot 2 give "(0,1,4,2,1)", while four parts or a missing slot give
    // no suffix. Slot "0" reads as embedded. An attribute that is present but empty still counts
    // as present: an empty slot leaves "in slot " with its trailing space, and an empty marketing
    // name replaces the default base name.
    const std::vector<NameCase> cases = {
        {"KorHBA in RAID mode", {{AC::ATTR_NAME_CONTROLLER_NAME, "C"}, {AC::ATTR_NAME_ADAPTER_TYPE, AC::ATTR_VALUE_ADAPTER_TYPE_KORHBA}, {AC::ATTR_NAME_HBA_MODE_SUPPORTED, AC::ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE}, {AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_DRAVIN}, {AC::ATTR_NAME_SLOT, "3"}}, "KorHBA Controller (RAID Mode) in slot 3"},
        {"embedded", {{AC::ATTR_NAME_SLOT, "0"}}, "Korrid Controller in Embedded Slot"},
        {"generic, slot constant", {{AC::ATTR_NAME_ADAPTER_TYPE, AC::ATTR_VALUE_ADAPTER_TYPE_GENERIC_ARRAY_CONTROLLER}, {AC::ATTR_NAME_SLOT, AC::ATTR_VALUE_SLOT_UNKNOWN}}, "Generic Array Controller in Unknown Slot"},
        {"slot text UNKNOWN is only a slot text", {{AC::ATTR_NAME_SLOT, "UNKNOWN"}}, "Korrid Controller in slot UNKNOWN"},
        {"location suffix", {{AC::ATTR_NAME_MARKETING_NAME, "M"}, {AC::ATTR_NAME_SLOT, "2"}, {AC::ATTR_NAME_CABINET, "0"}, {AC::ATTR_NAME_CELL, "1"}, {AC::ATTR_NAME_IO_CABINET, "4"}, {AC::ATTR_NAME_IO_BAY, "2"}, {AC::ATTR_NAME_IO_CHASSIS, "1"}}, "M in slot 2 (0,1,4,2,1)"},
        {"four of five location parts", {{AC::ATTR_NAME_SLOT, "12"}, {AC::ATTR_NAME_CABINET, "0"}, {AC::ATTR_NAME_CELL, "1"}, {AC::ATTR_NAME_IO_CABINET, "4"}, {AC::ATTR_NAME_IO_BAY, "2"}}, "Korrid Controller in slot 12"},
        {"location without slot", {{AC::ATTR_NAME_CABINET, "0"}, {AC::ATTR_NAME_CELL, "1"}, {AC::ATTR_NAME_IO_CABINET, "4"}, {AC::ATTR_NAME_IO_BAY, "2"}, {AC::ATTR_NAME_IO_CHASSIS, "1"}}, "Korrid Controller"},
        {"other adapter type", {{AC::ATTR_NAME_ADAPTER_TYPE, "ATTR_VALUE_ADAPTER_TYPE_OTHER"}}, "Korrid Controller"},
        {"empty slot text", {{AC::ATTR_NAME_SLOT, ""}}, "Korrid Controller in slot "},
        {"empty marketing name", {{AC::ATTR_NAME_MARKETING_NAME, ""}}, ""},
    };
    // Most rows have no controller name attribute and still show their slot and base name, so
    // these are read from the device that is passed in. The first row has one because it also
    // expects a mode text.
    for (const NameCase& c : cases)
        EXPECT_EQ(c.name, VEKCOMMON::GetControllerName(make(Types::CONTROLLER, c.attributes, root()))) << c.what;
}

// Host bus adapters go through the same function as controllers but take their own path: the slot
// "4" set here never shows up in the name.
TEST(ControllerNames, HostBusAdapters) {
    namespace HBA = Interface::StorageMod::HostBusAdapter;
    // The NVMe adapter type takes precedence over a marketing name, so "Vexa 9" is not shown.
    EXPECT_EQ("Standard NVM Express Controller",
              VEKCOMMON::GetControllerName(make(Types::HBA, {{HBA::ATTR_NAME_MARKETING_NAME, "Vexa 9"}, {AC::ATTR_NAME_ADAPTER_TYPE, HBA::ATTR_VALUE_ADAPTER_TYPE_NVME}, {AC::ATTR_NAME_SLOT, "4"}})));
    // The same attributes without the adapter type bring the marketing name back.
    EXPECT_EQ("Vexa 9", VEKCOMMON::GetControllerName(make(Types::HBA, {{HBA::ATTR_NAME_MARKETING_NAME, "Vexa 9"}, {AC::ATTR_NAME_SLOT, "4"}})));
    // With no attributes beyond the type, the generic text is used. The device has no parent
    // either, so the function must cope with a device that stands alone.
    EXPECT_EQ("Host Bus Adapter", VEKCOMMON::GetControllerName(make(Types::HBA)));
}

// The description in parentheses lists size, protocol, block format, shingled recording,
// encryption and media in this order, and the location follows after a space that stays even when
// there is no location.
TEST(DriveNames, DescriptionAndLocation) {
    // The total is in units of 1024 bytes: 1171875000 * 1024 is 1200000000000 bytes, shown as 1.2
    // TB, and a missing total counts as 0. A block size of 4096 gives "4Kn", 512 on a native 4096
    // gives "512e", and 512 with a native size of 512 or none adds nothing. The box attribute
    // decides on the location: without it port and bay are dropped, while box "0" leaves out just
    // the box, as in "2E:3". An empty port still brings its colon, hence ":2".
    const std::vector<NameCase> cases = {
        {"example SAS 512e", {{PD::ATTR_NAME_TOTAL_KB, "1171875000"}, {PD::ATTR_NAME_PROTOCOL, PD::ATTR_VALUE_PROTOCOL_SAS}, {PD::ATTR_NAME_BLOCK_SIZE, "512"}, {PD::ATTR_NAME_NATIVE_BLOCK_SIZE, "4096"}, {PD::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT, PD::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE}, {PD::ATTR_NAME_MEDIA_TYPE, PD::ATTR_VALUE_MEDIA_TYPE_HDD}, {PD::ATTR_NAME_PORT, "1I"}, {PD::ATTR_NAME_BOX, "1"}, {PD::ATTR_NAME_BAY, "5"}}, "Physical Drive (1.2 TB SAS 512e HDD) 1I:1:5"},
        {"box 0 is left out", {{PD::ATTR_NAME_PORT, "2E"}, {PD::ATTR_NAME_BOX, "0"}, {PD::ATTR_NAME_BAY, "3"}}, "Physical Drive (0 GB) 2E:3"},
        {"total of 0", {{PD::ATTR_NAME_TOTAL_KB, "0"}}, "Physical Drive (0 GB) "},
        {"every piece", {{PD::ATTR_NAME_TOTAL_KB, "292968750"}, {PD::ATTR_NAME_PROTOCOL, PD::ATTR_VALUE_PROTOCOL_NVME}, {PD::ATTR_NAME_BLOCK_SIZE, "4096"}, {PD::ATTR_NAME_NATIVE_BLOCK_SIZE, "512"}, {PD::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT, PD::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_HA}, {PD::ATTR_NAME_DRIVE_FEATURE_SED, PD::ATTR_VALUE_DRIVE_FEATURE_SED_TRUE}, {PD::ATTR_NAME_MEDIA_TYPE, PD::ATTR_VALUE_MEDIA_TYPE_SSD}}, "Physical Drive (300 GB NVMe 4Kn SMR-HA SED SSD) "},
        {"512 without native size", {{PD::ATTR_NAME_BLOCK_SIZE, "512"}, {PD::ATTR_NAME_PROTOCOL, PD::ATTR_VALUE_PROTOCOL_OTHER}}, "Physical Drive (0 GB) "},
        {"512 with native 512", {{PD::ATTR_NAME_BLOCK_SIZE, "512"}, {PD::ATTR_NAME_NATIVE_BLOCK_SIZE, "512"}, {PD::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT, PD::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_DM}}, "Physical Drive (0 GB SMR-DM) "},
        {"other media", {{PD::ATTR_NAME_MEDIA_TYPE, PD::ATTR_VALUE_MEDIA_TYPE_OTHER}, {PD::ATTR_NAME_PROTOCOL, PD::ATTR_VALUE_PROTOCOL_SATA}}, "Physical Drive (0 GB SATA Drive) "},
        {"unknown location parts", {{PD::ATTR_NAME_PORT, "ATTR_VALUE_PORT_UNKNOWN"}, {PD::ATTR_NAME_BOX, "ATTR_VALUE_BOX_UNKNOWN"}, {PD::ATTR_NAME_BAY, "ATTR_VALUE_BAY_UNKNOWN"}}, "Physical Drive (0 GB) Unknown:Unknown:Unknown"},
        {"no box, no location", {{PD::ATTR_NAME_PORT, "1I"}, {PD::ATTR_NAME_BAY, "4"}}, "Physical Drive (0 GB) "},
        {"box 0 without port", {{PD::ATTR_NAME_BOX, "0"}, {PD::ATTR_NAME_BAY, "7"}}, "Physical Drive (0 GB) 7"},
        {"empty port before a box", {{PD::ATTR_NAME_PORT, ""}, {PD::ATTR_NAME_BOX, "2"}}, "Physical Drive (0 GB) :2"},
    };
    // These drives have no parent, so their names rest on their own attributes alone.
    for (const NameCase& c : cases)
        EXPECT_EQ(c.name, VEKCOMMON::GetPhysicalOrTapeDriveName(make(Types::PHYSICAL_DRIVE, c.attributes))) << c.what;

    // A tape drive gets no description in parentheses, but its location is built by the same
    // rules; without a port it starts at the box.
    EXPECT_EQ("Tape Drive 1:2", VEKCOMMON::GetPhysicalOrTapeDriveName(make(Types::TAPE, {{PD::ATTR_NAME_BOX, "1"}, {PD::ATTR_NAME_BAY, "2"}})));
    EXPECT_EQ("Unknown drive name1E:1", VEKCOMMON::GetPhysicalOrTapeDriveName(make(Types::SEP, {{PD::ATTR_NAME_PORT, "1E"}, {PD::ATTR_NAME_BOX, "1"}})));
}

TEST(EnclosureNames, MarketingProductAndInternalCage) {
    // The base name is the marketing name unless it equals the default "Storage Enclosure", then
    // the product id, then a default that depends on the location. An internal enclosure keeps its
    // marketing name only with a serial number that is not empty: "S9" gives "Vexa Cage", an empty
    // one gives "Internal Drive Cage". Port and box are each optional, and " : " appears only
    // between the two.
    const std::vector<NameCase> cases = {
        {"plain", {{SE::ATTR_NAME_PORT, "1E"}, {SE::ATTR_NAME_BOX, "1"}}, "Storage Enclosure at Port 1E : Box 1"},
        {"internal without serial", {{SE::ATTR_NAME_LOCATION, SE::ATTR_VALUE_LOCATION_INTERNAL}, {SE::ATTR_NAME_PORT, "1I"}, {SE::ATTR_NAME_BOX, "1"}}, "Internal Drive Cage at Port 1I : Box 1"},
        {"marketing name equal to the default", {{SE::ATTR_NAME_MARKETING_NAME, "Storage Enclosure"}, {SE::ATTR_NAME_PRODUCT_ID, "VX-12"}, {SE::ATTR_NAME_BOX, "2"}}, "VX-12 at Box 2"},
        {"marketing name beats product id", {{SE::ATTR_NAME_MARKETING_NAME, "Vexa Shelf"}, {SE::ATTR_NAME_PRODUCT_ID, "VX-12"}, {SE::ATTR_NAME_PORT, "3E"}}, "Vexa Shelf at Port 3E"},
        {"internal with marketing name and serial", {{SE::ATTR_NAME_LOCATION, SE::ATTR_VALUE_LOCATION_INTERNAL}, {SE::ATTR_NAME_MARKETING_NAME, "Vexa Cage"}, {SE::ATTR_NAME_SERIAL_NUMBER, "S9"}}, "Vexa Cage"},
        {"internal with marketing name, empty serial", {{SE::ATTR_NAME_LOCATION, SE::ATTR_VALUE_LOCATION_INTERNAL}, {SE::ATTR_NAME_MARKETING_NAME, "Vexa Cage"}, {SE::ATTR_NAME_SERIAL_NUMBER, ""}}, "Internal Drive Cage"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(c.name, VEKCOMMON::GetStorageEnclosureName(make(Types::ENCLOSURE, c.attributes))) << c.what;
}

TEST(ArrayNames, DriveKindCachingAndLabel) {
    // Two controllers that differ in the vendor id alone, since the wording for caching arrays
    // depends on it. The spaces around "QR" show that padding in the vendor id does not prevent
    // the match.
    DevicePtr own = make(Types::CONTROLLER, {{AC::ATTR_NAME_CONTROLLER_NAME, "C"}, {AC::ATTR_NAME_CONTROLLER_VENDOR_ID, " QR "}}, root());
    DevicePtr other = make(Types::CONTROLLER, {{AC::ATTR_NAME_CONTROLLER_NAME, "C"}, {AC::ATTR_NAME_CONTROLLER_VENDOR_ID, "VEXA"}}, root());
    EXPECT_EQ(1, VEKPERSONALITY::GetPersonality(own));
    EXPECT_EQ(0, VEKPERSONALITY::GetPersonality(other));
    // A null device is allowed and gives the same result as a foreign vendor.
    EXPECT_EQ(0, VEKPERSONALITY::GetPersonality(DevicePtr()));

    // The name joins the drive interface, the caching word, "Array" and the label. The caching
    // word comes from the controller above: "Cachora" below the first controller, "Flexora 4.0"
    // below the second.
    EXPECT_EQ("SATA SSD Cachora Array B",
              VEKCOMMON::GetArrayName(make(Types::ARRAY, {{PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_SATA_SSD}, {AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_CACHE}, {AR::ATTR_NAME_ARRAY_LABEL, "B"}}, own)));
    EXPECT_EQ("NVMe 4Kn SSD Flexora 4.0 Array C",
              VEKCOMMON::GetArrayName(make(Types::ARRAY, {{PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K}, {AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_CACHE}, {AR::ATTR_NAME_ARRAY_LABEL, "C"}}, other)));
    // Without the cache array type the caching word is missing and no double space is left in its
    // place.
    EXPECT_EQ("SAS Array A", VEKCOMMON::GetArrayName(make(Types::ARRAY, {{PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_SAS}, {AR::ATTR_NAME_ARRAY_LABEL, "A"}}, other)));
    // An interface without a text of its own reads "Unknown", and the missing label leaves the
    // space after "Array" at the end.
    EXPECT_EQ("Unknown Array ", VEKCOMMON::GetArrayName(make(Types::ARRAY, {{PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_SAS_UNKNOWN}}, other)));
}

TEST(SepNames, MarketingNameElseVendorAndProduct) {
    namespace SEPNs = Interface::StorageMod::SEP;
    // An enclosure as the parent turns the default name into "Enclosure SEP". The later case below
    // a controller shows that other parents leave it at "SEP".
    DevicePtr enclosure = make(Types::ENCLOSURE, {}, root());
    // Vendor and product are trimmed before they are joined: " V " and "P  " become "V P".
    EXPECT_EQ("Enclosure SEP (V P)", VEKCOMMON::GetSEPName(make(Types::SEP, {{SEPNs::ATTR_NAME_VENDOR_ID, " V "}, {SEPNs::ATTR_NAME_PRODUCT_ID, "P  "}}, enclosure)));
    // A real marketing name replaces the whole text, so neither the parent nor the vendor shows
    // up.
    EXPECT_EQ("Vexa SEP", VEKCOMMON::GetSEPName(make(Types::SEP, {{SEPNs::ATTR_NAME_MARKETING_NAME, "Vexa SEP"}, {SEPNs::ATTR_NAME_VENDOR_ID, "V"}}, enclosure)));
    // A marketing name that equals the plain default counts as none, so the vendor and product
    // form is used. Both are missing here, which leaves the parentheses empty.
    EXPECT_EQ("SEP ()", VEKCOMMON::GetSEPName(make(Types::SEP, {{SEPNs::ATTR_NAME_MARKETING_NAME, "SEP"}}, make(Types::CONTROLLER, {}, root()))));
    // Without a parent the SEP keeps its plain name.
    EXPECT_EQ("SEP (P)", VEKCOMMON::GetSEPName(make(Types::SEP, {{SEPNs::ATTR_NAME_PRODUCT_ID, "P"}})));
}

TEST(VolumeAndLogicalDriveNames, Numbers) {
    // Identifier and access name are joined by a space that stays when the identifier is missing,
    // as the next expectation shows.
    EXPECT_EQ("vol-7 sdb", VEKCOMMON::GetStorageVolumeName(make(Types::VOLUME, {{SV::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, "vol-7"}, {SV::ATTR_NAME_DRIVE_ACCESS_NAME, "sdb"}})));
    EXPECT_EQ(" sdb", VEKCOMMON::GetStorageVolumeName(make(Types::VOLUME, {{SV::ATTR_NAME_DRIVE_ACCESS_NAME, "sdb"}})));

    DevicePtr other = make(Types::CONTROLLER, {{AC::ATTR_NAME_CONTROLLER_NAME, "C"}}, root());
    // Stored numbers start at 0 and are shown from 1, for the drive and for its primary alike:
    // number 2 with primary 0 reads as 3 and 1. A missing number counts as 0. The sum is kept in
    // 16 bits, so 65535 + 1 shows as 0. A caching drive without a primary loses the whole part in
    // parentheses.
    const std::vector<NameCase> cases = {
        {"caching for primary 0", {{LD::ATTR_NAME_DRIVE_NUMBER, "2"}, {LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE}, {LD::ATTR_NAME_PRIMARY_LUN, "0"}}, "Logical Drive 3 (Flexora 4.0 for Logical Drive 1)"},
        {"caching without primary", {{LD::ATTR_NAME_DRIVE_NUMBER, "2"}, {LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE}}, "Logical Drive 3"},
        {"number 0", {{LD::ATTR_NAME_DRIVE_NUMBER, "0"}}, "Logical Drive 1"},
        {"number 65535 wraps", {{LD::ATTR_NAME_DRIVE_NUMBER, "65535"}}, "Logical Drive 0"},
        {"no number", {}, "Logical Drive 1"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(c.name, VEKCOMMON::GetLogicalDriveName(make(Types::LOGICAL_DRIVE, c.attributes, other))) << c.what;

    // Here the logical drive sits below an array, so the vendor id that selects "Cachora" is found
    // two levels up. Number 1 and primary 4 are shown as 2 and 5.
    DevicePtr own = make(Types::CONTROLLER, {{AC::ATTR_NAME_CONTROLLER_NAME, "C"}, {AC::ATTR_NAME_CONTROLLER_VENDOR_ID, "QRX"}}, root());
    EXPECT_EQ("Logical Drive 2 (Cachora for Logical Drive 5)",
              VEKCOMMON::GetLogicalDriveName(make(Types::LOGICAL_DRIVE, {{LD::ATTR_NAME_DRIVE_NUMBER, "1"}, {LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE}, {LD::ATTR_NAME_PRIMARY_LUN, "4"}}, make(Types::ARRAY, {}, own))));
}

// The name a report gives each device kind, chosen by type as its presenter does.
std::string displayName(const DevicePtr& device) {
    // One pointer type fits the whole table because the naming functions share this signature; a
    // function with other parameters could not be added as a row.
    typedef std::string (*Namer)(Common::shared_ptr<Core::Device>);
    // Pairs each device type with its naming function. Controllers, failed controllers and host
    // bus adapters share one function, as do physical and tape drives.
    const struct {
        const char* type;
        Namer name;
    } namers[] = {
        {Types::CONTROLLER, VEKCOMMON::GetControllerName},      {Types::FAILED_CONTROLLER, VEKCOMMON::GetControllerName},
        {Types::HBA, VEKCOMMON::GetControllerName},             {Types::PHYSICAL_DRIVE, VEKCOMMON::GetPhysicalOrTapeDriveName},
        {Types::TAPE, VEKCOMMON::GetPhysicalOrTapeDriveName},   {Types::ENCLOSURE, VEKCOMMON::GetStorageEnclosureName},
        {Types::ARRAY, VEKCOMMON::GetArrayName},                {Types::SEP, VEKCOMMON::GetSEPName},
        {Types::LOGICAL_DRIVE, VEKCOMMON::GetLogicalDriveName}, {Types::VOLUME, VEKCOMMON::GetStorageVolumeName},
    };
    // The rows are tried in order and the first whose type equals the device's type attribute is
    // used.
    for (const auto& namer : namers)
        if (device->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, namer.type))
            return namer.name(device);
    // Marks a type without a row. The test below compares against this text, so it must not be a
    // name that a device could really get.
    return "?";
}

// Guards against a device kind that has no row in displayName or whose name comes out empty when
// its attributes are missing.
TEST(DeviceNames, EveryKindOfABareTreeIsNamed) {
    DevicePtr top = root();
    DevicePtr controller = make(Types::CONTROLLER, {{AC::ATTR_NAME_CONTROLLER_NAME, "C"}}, top);
    DevicePtr array = make(Types::ARRAY, {}, controller);
    DevicePtr enclosure = make(Types::ENCLOSURE, {}, controller);
    // The devices are placed where their names look upwards: the logical drive below an array, the
    // SEP below an enclosure. The controller, array and enclosure exist beforehand because others
    // need them as parents.
    const std::vector<DevicePtr> devices = {
        controller, make(Types::FAILED_CONTROLLER, {}, top), make(Types::HBA, {}, top), array,
        make(Types::LOGICAL_DRIVE, {}, array), make(Types::PHYSICAL_DRIVE, {}, controller), make(Types::TAPE, {}, controller),
        enclosure, make(Types::SEP, {}, enclosure), make(Types::VOLUME, {{SV::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, "v"}}, top),
    };
    for (const DevicePtr& device : devices) {
        const std::string name = displayName(device);
        // The type is printed on failure because an empty name says nothing about the device it
        // belongs to.
        EXPECT_FALSE(name.empty()) << device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
        EXPECT_NE("?", name);
    }
}

TEST(MarketingSize, DecimalUnitsTruncated) {
    // Units are powers of ten and the rest is cut off, not rounded: 1299999999999 bytes are 1.2 TB
    // and 999999999 bytes are 0 GB. Terabytes keep one decimal unless it is 0, so 2050000000000
    // bytes are 2 TB. The count 73407865856 is a case of its own: it gives 72 GB although the
    // counts just below and above it give 73 GB. The last row is the largest 64-bit value, which
    // must not overflow.
    const struct {
        unsigned long long bytes;
        const char* text;
    } cases[] = {
        {0ull, "0 GB"},
        {999999999ull, "0 GB"},
        {300000000000ull, "300 GB"},
        {73407865856ull, "72 GB"},
        {73407865857ull, "73 GB"},
        {999999999999ull, "999 GB"},
        {1000000000000ull, "1 TB"},
        {1200000000000ull, "1.2 TB"},
        {1299999999999ull, "1.2 TB"},
        {2050000000000ull, "2 TB"},
        {1000000000ull, "1 GB"},
        {146815733760ull, "146 GB"},
        {73407865855ull, "73 GB"},
        {1099999999999ull, "1 TB"},
        {1100000000000ull, "1.1 TB"},
        {1920383410176ull, "1.9 TB"},
        {12000138625024ull, "12 TB"},
        {18446744073709551615ull, "18446744 TB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, VEKCOMMON::ByteToMarketingSize(c.bytes)) << c.bytes;
}

TEST(DetailTextHelpers, ReplaceAndValueWithNA) {
    // In the second row "aaaa" shrinks to "aaa", "aa" and finally "a", because a replacement can
    // form a new match with the text behind it. In the fourth row the search has to move past the
    // inserted "__"; starting over would find "_" again without end.
    const struct {
        const char* text;
        const char* searched;
        const char* replacement;
        const char* result;
    } cases[] = {
        {"A_B_C", "_", " ", "A B C"},
        {"aaaa", "aa", "a", "a"},      // each search starts again at the beginning
        {"abc", "", "x", "abc"},       // an empty search changes nothing
        {"a_b_", "_", "__", "a__b__"}, // a replacement holding the search goes on after it
        {"xyz", "q", "r", "xyz"},
    };
    for (const auto& c : cases) {
        // Replace changes its argument in place, so each row works on a copy.
        std::string text = c.text;
        VEKCOMMON::Replace(text, c.searched, c.replacement);
        EXPECT_EQ(c.result, text) << c.text << " / " << c.searched;
    }

    // The bay is present but empty and the box is missing altogether, which separates the two
    // cases: "NA" stands for a missing attribute only, and an empty value is passed on as it is.
    DevicePtr device = make(Types::PHYSICAL_DRIVE, {{PD::ATTR_NAME_BAY, ""}});
    EXPECT_EQ("NA", VEKCOMMON::GetValueWithNA(PD::ATTR_NAME_BOX, device));
    EXPECT_EQ("", VEKCOMMON::GetValueWithNA(PD::ATTR_NAME_BAY, device));
}

} // namespace
