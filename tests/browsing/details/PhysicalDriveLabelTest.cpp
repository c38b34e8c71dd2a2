// Labels of physical drives: location forms, format suffixes, serial
// numbers, sanitize times and the mapped spare.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/MarketingSize.h"
#include "tests/browsing/DetailPageFixture.h"

namespace {

using namespace DetailPageFixture;
using DeviceFixtures::Attributes;
using DeviceFixtures::make;
namespace Types = DeviceFixtures::Types;

const std::string SAS = "ATTR_VALUE_PROTOCOL_SAS";
const std::string HDD = "ATTR_VALUE_MEDIA_TYPE_HDD";

DevicePtr drive(const Attributes& attributes) { return make(Types::PHYSICAL_DRIVE, attributes); }

TEST(PhysicalDriveLabel, FormsByLocationSerialNumberAndSuffixesWithDriveTextsAsStored) {
    const Attributes sized = {{"ATTR_NAME_TOTAL_KB", "292968750"}, {"ATTR_NAME_PROTOCOL", SAS}, {"ATTR_NAME_MEDIA_TYPE", HDD}};
    const std::string plainPart = "|300 GB|" + SAS + "||||" + HDD;
    struct Case {
        const char* what;
        Attributes extra;
        std::string label;
    } cases[] = {
        {"port, box and bay", {{"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_BOX", "2"}, {"ATTR_NAME_BAY", "3"}},
         "STR_PDRIVE_LABEL_WITH_LOCATION" + plainPart + "|[STR_PORT_BOX_BAY|1I|2|3]"},
        {"box without bay keeps an empty bay", {{"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_BOX", "2"}},
         "STR_PDRIVE_LABEL_WITH_LOCATION" + plainPart + "|[STR_PORT_BOX_BAY|1I|2|]"},
        {"box 0 with a bay", {{"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_BOX", "0"}, {"ATTR_NAME_BAY", "3"}},
         "STR_PDRIVE_LABEL_WITH_LOCATION" + plainPart + "|[STR_PORT_NOBOX_BAY|1I|3]"},
        {"unknown box without a bay", {{"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_BOX", "ATTR_VALUE_BOX_UNKNOWN"}},
         "STR_PDRIVE_LABEL_WITH_LOCATION" + plainPart + "|[STR_PORT_NOBOX_NOBAY|1I]"},
        {"unknown port: the serial number",
         {{"ATTR_NAME_PORT", "ATTR_VALUE_PORT_UNKNOWN"}, {"ATTR_NAME_BOX", "2"}, {"ATTR_NAME_BAY", "3"},
          {"ATTR_NAME_SERIAL_NUMBER", "SN01"}},
         "STR_PDRIVE_LABEL_WITH_SN" + plainPart + "|SN01"},
        {"no box: the serial number", {{"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_SERIAL_NUMBER", "SN01"}},
         "STR_PDRIVE_LABEL_WITH_SN" + plainPart + "|SN01"},
        {"nothing to place it", {}, "STR_PDRIVE_LABEL" + plainPart},
        {"location texts as stored",
         {{"ATTR_NAME_PORT", "1<I"}, {"ATTR_NAME_BOX", "2|x"}, {"ATTR_NAME_BAY", "[3]"}},
         "STR_PDRIVE_LABEL_WITH_LOCATION" + plainPart + "|[STR_PORT_BOX_BAY|1<I|2|x|[3]]"},
        {"no box: port and bay as stored", {{"ATTR_NAME_PORT", "1/I"}, {"ATTR_NAME_BOX", "0"}, {"ATTR_NAME_BAY", "&3"}},
         "STR_PDRIVE_LABEL_WITH_LOCATION" + plainPart + "|[STR_PORT_NOBOX_BAY|1/I|&3]"},
        {"no box, no bay: port as stored", {{"ATTR_NAME_PORT", "1/I"}, {"ATTR_NAME_BOX", "0"}},
         "STR_PDRIVE_LABEL_WITH_LOCATION" + plainPart + "|[STR_PORT_NOBOX_NOBAY|1/I]"},
        {"serial number as stored", {{"ATTR_NAME_SERIAL_NUMBER", "S|N&1"}}, "STR_PDRIVE_LABEL_WITH_SN" + plainPart + "|S|N&1"},
    };
    for (const Case& c : cases) {
        Attributes attributes = sized;
        attributes.insert(attributes.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(c.label, SAL::_SALGetPhysicalDriveLabel(drive(attributes))) << c.what;
    }

    struct SuffixCase {
        const char* what;
        Attributes attributes;
        std::string label;
    } suffixes[] = {
        {"no capacity, no block sizes", {}, "STR_PDRIVE_LABEL|0 GB|||||"},
        {"4Kn whatever the native size", {{"ATTR_NAME_BLOCK_SIZE", "4096"}, {"ATTR_NAME_NATIVE_BLOCK_SIZE", "512"}},
         "STR_PDRIVE_LABEL|0 GB|| 4Kn|||"},
        {"512e", {{"ATTR_NAME_BLOCK_SIZE", "512"}, {"ATTR_NAME_NATIVE_BLOCK_SIZE", "4096"}}, "STR_PDRIVE_LABEL|0 GB|| 512e|||"},
        {"native size alone is 512e", {{"ATTR_NAME_NATIVE_BLOCK_SIZE", "4096"}}, "STR_PDRIVE_LABEL|0 GB|| 512e|||"},
        {"SMR host managed", {{"ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT", "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_HM"}},
         "STR_PDRIVE_LABEL|0 GB||| SMR-HM||"},
        {"SMR of another kind", {{"ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT", "ATTR_VALUE_OTHER"}},
         "STR_PDRIVE_LABEL|0 GB||| SMR||"},
        {"SMR none", {{"ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT", "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE"}},
         "STR_PDRIVE_LABEL|0 GB|||||"},
        {"SED", {{"ATTR_NAME_DRIVE_FEATURE_SED", "ATTR_VALUE_DRIVE_FEATURE_SED_TRUE"}}, "STR_PDRIVE_LABEL|0 GB|||| SED|"},
        {"SED false", {{"ATTR_NAME_DRIVE_FEATURE_SED", "ATTR_VALUE_DRIVE_FEATURE_SED_FALSE"}}, "STR_PDRIVE_LABEL|0 GB|||||"},
    };
    for (const SuffixCase& c : suffixes)
        EXPECT_EQ(c.label, SAL::_SALGetPhysicalDriveLabel(drive(c.attributes))) << c.what;
}

TEST(PhysicalDriveLabel, CapacityBeyondSixtyFourBitsWraps) {
    // KiB x 1024 modulo 2^64: 2^54 KiB is 0 bytes, 2^54 + 2^20 KiB is 1 GiB.
    EXPECT_EQ("STR_PDRIVE_LABEL|" + VEKCOMMON::ByteToMarketingSize(0) + "|||||",
              SAL::_SALGetPhysicalDriveLabel(drive({{"ATTR_NAME_TOTAL_KB", "18014398509481984"}})));
    EXPECT_EQ("STR_PDRIVE_LABEL|" + VEKCOMMON::ByteToMarketingSize(1ull << 30) + "|||||",
              SAL::_SALGetPhysicalDriveLabel(drive({{"ATTR_NAME_TOTAL_KB", "18014398510530560"}})));
    EXPECT_EQ("0 MiB (0 MB)", SAL::_SALGetPhysicalDriveSize(drive({{"ATTR_NAME_TOTAL_KB", "18014398509481984"}}), true));
}

TEST(PhysicalDriveLabel, PiecesHandedBack) {
    std::string location, bay, size, interfaceName, protocol, media, blockFormat, shingled, encryption;
    const std::string label = SAL::_SALGetPhysicalDriveLabel(
        drive({{"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_BOX", "1"}, {"ATTR_NAME_BAY", "4"}, {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"},
               {"ATTR_NAME_BLOCK_SIZE", "4096"}}),
        location, bay, size, interfaceName, protocol, media, blockFormat, shingled, encryption);
    EXPECT_EQ("STR_PDRIVE_LABEL_WITH_LOCATION|0 GB|| 4Kn||||[STR_PORT_BOX_BAY|1I|1|4]", label);
    EXPECT_EQ("STR_PORT_BOX_BAY|1I|1|4", location);
    EXPECT_EQ("STR_BAY_NUMBER|4", bay);
    EXPECT_EQ("0 GB", size);
    EXPECT_EQ("ATTR_VALUE_INTERFACE_SAS", interfaceName);
    EXPECT_EQ(" 4Kn", blockFormat);
    EXPECT_EQ("", shingled);
    SAL::_SALGetPhysicalDriveLabel(drive({{"ATTR_NAME_BAY", "[4]"}}), location, bay, size, interfaceName, protocol, media,
                                   blockFormat, shingled, encryption);
    EXPECT_EQ("STR_BAY_NUMBER|[4]", bay) << "the bay as stored";
}

TEST(PhysicalDriveLabel, SanitizeTimeQuotientAndRemainder) {
    const Attributes timed = {{"ATTR_NAME_SANITIZE_ESTIMATED_TIME", "125"},
                              {"ATTR_NAME_SANITIZE_CRYPTO_SCRAMBLE_ESTIMATED_TIME", "2500"},
                              {"ATTR_NAME_SERIAL_NUMBER", "SN01"}};
    const std::string plain = "|0 GB|||||";
    struct Case {
        const char* what;
        Attributes attributes;
        const char* pattern;
        std::string label;
    } cases[] = {
        {"crypto scramble by 1000", timed, "ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE",
         "STR_PDRIVE_LABEL_WITH_SANITIZE_TIME_CRYPTO_SCRAMBLE" + plain + "|2|500"},
        {"block erase by 60", timed, "ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE",
         "STR_PDRIVE_LABEL_WITH_SANITIZE_TIME_BLOCK" + plain + "|2|5"},
        {"negative time truncates toward zero", {{"ATTR_NAME_SANITIZE_ESTIMATED_TIME", "-75"}},
         "ATTR_VALUE_ERASE_PATTERN_OVERWRITE", "STR_PDRIVE_LABEL_WITH_SANITIZE_TIME_OVERWRITE" + plain + "|-1|-15"},
        {"with location",
         {{"ATTR_NAME_SANITIZE_ESTIMATED_TIME", "125"}, {"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_BOX", "1"}, {"ATTR_NAME_BAY", "2"}},
         "ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE",
         "STR_PDRIVE_LABEL_WITH_SANITIZE_TIME_BLOCK_WITH_LOCATION" + plain + "|[STR_PORT_BOX_BAY|1I|1|2]|2|5"},
        {"another pattern", timed, "ATTR_VALUE_ERASE_PATTERN_ZERO", "STR_PDRIVE_LABEL_WITH_SN" + plain + "|SN01"},
        {"no time attribute", {{"ATTR_NAME_SERIAL_NUMBER", "SN01"}}, "ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE",
         "STR_PDRIVE_LABEL_WITH_SN" + plain + "|SN01"},
        {"time 0", {{"ATTR_NAME_SANITIZE_ESTIMATED_TIME", "0"}}, "ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE", "STR_PDRIVE_LABEL" + plain},
        {"not a number", {{"ATTR_NAME_SANITIZE_ESTIMATED_TIME", "soon"}}, "ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE",
         "STR_PDRIVE_LABEL" + plain},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.label, SAL::_SALGetPhysicalDriveLabelWithTime(drive(c.attributes), c.pattern)) << c.what;
}

TEST(PhysicalDriveLabel, MappedSpareOnlyForDataDrivesWithAnActiveSpare) {
    const DevicePtr spare = make(Types::PHYSICAL_DRIVE, {{"ATTR_NAME_SERIAL_NUMBER", "SPARE"}, {"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_SPARE"}});
    const DevicePtr data = drive({{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"}});
    EXPECT_EQ("", SAL::_SALGetPhysicalDriveMappedSpareLabel(data)) << "no active spare";
    associate(data, "ASSOCIATION_ACTIVE_SPARE", {spare});
    EXPECT_EQ("STR_PDRIVE_LABEL_WITH_SN|0 GB||||||SPARE|" + id(spare), SAL::_SALGetPhysicalDriveMappedSpareLabel(data));
    associate(spare, "ASSOCIATION_ACTIVE_SPARE", {drive({})});
    EXPECT_EQ("", SAL::_SALGetPhysicalDriveMappedSpareLabel(spare)) << "a spare itself";
    const DevicePtr emptied = drive({{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"}});
    associate(emptied, "ASSOCIATION_ACTIVE_SPARE", {});
    EXPECT_EQ("", SAL::_SALGetPhysicalDriveMappedSpareLabel(emptied)) << "an association without a device";
}

} // namespace
