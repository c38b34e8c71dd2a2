/*
 * Checks how raw fields of a physical drive status answer become attribute values: interface,
 * media and protocol, shingled recording support, last failure reason and link rates. Each test
 * walks a table of codes or field sets, and those that need several fields fill a status buffer
 * first. The tables list named codes together with unnamed neighbours, so a shifted range shows up
 * as a wrong name. Link rates are given both as composed text and as a few value constants.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/PhysicalDriveStatus.h"

namespace {

namespace PD = Interface::StorageMod::PhysicalDrive;
namespace PHY = Interface::StorageMod::Phy;
namespace Status = Schema::PhysicalDriveStatus;
typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS Layout;

// The status fields that decide interface, media and protocol. The tables fill it by position, so
// the order of the members must not change without the rows.
struct Answer {
    unsigned char deviceType;
    std::uint32_t rpm;
    unsigned char deviceFlags;
    std::uint16_t extraFlags;
    std::uint16_t blockSize;
};

// Sets just these five fields; the rest of the buffer stays as its constructor leaves it.
Status::StatusBuffer answer(const Answer& a) {
    Status::StatusBuffer status;
    Payload::Typed<Layout> fields = Payload::typed(status);
    fields.set(Layout::bDeviceType, a.deviceType);
    fields.set(Layout::dwRPM, a.rpm);
    fields.set(Layout::bDeviceFlags, a.deviceFlags);
    fields.set(Layout::wExtraDeviceFlags, a.extraFlags);
    fields.set(Layout::wLogicalBlockSize, a.blockSize);
    return status;
}

// The plain name depends on the device type code alone. Codes 3 and 4 lie between named ones and
// still give the unknown value, as do 0, 10 and 254. Type 9 is named as a rotating NVMe drive
// here, which the extended form below refines by media kind.
TEST(PhysicalDriveStatus, InterfaceTypeNamesEachDeviceTypeCode) {
    const struct {
        unsigned char code;
        const char* value;
    } cases[] = {
        {1, PD::ATTR_VALUE_INTERFACE_SATA},       {2, PD::ATTR_VALUE_INTERFACE_SAS},
        {5, PD::ATTR_VALUE_INTERFACE_EXPANDER},   {6, PD::ATTR_VALUE_INTERFACE_SEP},
        {7, PD::ATTR_VALUE_INTERFACE_CONTROLLER}, {8, PD::ATTR_VALUE_INTERFACE_SMP},
        {9, PD::ATTR_VALUE_INTERFACE_NVME_HDD},   {255, PD::ATTR_VALUE_INTERFACE_PHY_NOT_CONNECTED},
        {0, PD::ATTR_VALUE_INTERFACE_UNKNOWN},    {3, PD::ATTR_VALUE_INTERFACE_UNKNOWN},
        {4, PD::ATTR_VALUE_INTERFACE_UNKNOWN},    {10, PD::ATTR_VALUE_INTERFACE_UNKNOWN},
        {254, PD::ATTR_VALUE_INTERFACE_UNKNOWN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, Status::interfaceType(c.code)) << int(c.code);
}

// Three questions are answered in order. The type code says whether the device is a drive at all;
// only types 1, 2 and 9 are classified here. Then comes the media kind: solid state for a rate of
// 1 or extra flag 0x20, rotating for a higher rate or device flag 0x01, otherwise unknown. Last, a
// block size of 4096 adds the 4K ending. Type 2 at rate 1 with 4096-byte blocks thus becomes a 4K
// SAS SSD.
TEST(PhysicalDriveStatus, MediaKindShapesInterfaceMediaAndProtocol) {
    const struct {
        // The input order is device type, rotation rate, device flags, extra flags, block size.
        Answer in;
        // Expected extended name. A rotating SATA or SAS drive keeps its plain name, while
        // solid-state and unrecognised drives get a different one. The row with flags 0x02 and
        // 0x1F sets bits next to the ones tested, which must not count. An expander also gets the
        // 4K ending, although its media stays OTHER.
        const char* interface;
        const char* media;
        const char* protocol;
    } cases[] = {
        // Solid state by rotation rate 1 or by the extra flag.
        {{2, 1, 0, 0, 4096}, PD::ATTR_VALUE_INTERFACE_SAS_SSD_4K, PD::ATTR_VALUE_MEDIA_TYPE_SSD, PD::ATTR_VALUE_PROTOCOL_SAS},
        {{1, 0, 0, 0x20, 512}, PD::ATTR_VALUE_INTERFACE_SATA_SSD, PD::ATTR_VALUE_MEDIA_TYPE_SSD, PD::ATTR_VALUE_PROTOCOL_SATA},
        {{9, 0, 0, 0x20, 512}, PD::ATTR_VALUE_INTERFACE_NVME_SSD, PD::ATTR_VALUE_MEDIA_TYPE_SSD, PD::ATTR_VALUE_PROTOCOL_NVME},
        // The solid-state test comes before the rotating one.
        {{2, 1, 1, 0, 512}, PD::ATTR_VALUE_INTERFACE_SAS_SSD, PD::ATTR_VALUE_MEDIA_TYPE_SSD, PD::ATTR_VALUE_PROTOCOL_SAS},
        // Rotating by a rotation rate or by the device flag.
        {{1, 7200, 0, 0, 512}, PD::ATTR_VALUE_INTERFACE_SATA, PD::ATTR_VALUE_MEDIA_TYPE_HDD, PD::ATTR_VALUE_PROTOCOL_SATA},
        {{2, 0, 1, 0, 512}, PD::ATTR_VALUE_INTERFACE_SAS, PD::ATTR_VALUE_MEDIA_TYPE_HDD, PD::ATTR_VALUE_PROTOCOL_SAS},
        {{9, 15000, 0, 0, 4096}, PD::ATTR_VALUE_INTERFACE_NVME_HDD_4K, PD::ATTR_VALUE_MEDIA_TYPE_HDD, PD::ATTR_VALUE_PROTOCOL_NVME},
        // Neither kind recognised.
        {{1, 0, 0, 0, 512}, PD::ATTR_VALUE_INTERFACE_SATA_UNKNOWN, PD::ATTR_VALUE_MEDIA_TYPE_OTHER, PD::ATTR_VALUE_PROTOCOL_SATA},
        {{1, 0, 0x02, 0x1F, 4096}, PD::ATTR_VALUE_INTERFACE_SATA_UNKNOWN_4K, PD::ATTR_VALUE_MEDIA_TYPE_OTHER, PD::ATTR_VALUE_PROTOCOL_SATA},
        {{9, 0, 0, 0, 512}, PD::ATTR_VALUE_INTERFACE_NVME_UNKNOWN, PD::ATTR_VALUE_MEDIA_TYPE_OTHER, PD::ATTR_VALUE_PROTOCOL_NVME},
        // Devices that are no drives keep their interface and are never classified.
        {{5, 1, 0, 0, 4096}, "ATTR_VALUE_INTERFACE_EXPANDER_4K", PD::ATTR_VALUE_MEDIA_TYPE_OTHER, PD::ATTR_VALUE_PROTOCOL_OTHER},
        {{6, 0, 0, 0, 512}, PD::ATTR_VALUE_INTERFACE_SEP, PD::ATTR_VALUE_MEDIA_TYPE_OTHER, PD::ATTR_VALUE_PROTOCOL_OTHER},
        {{3, 7200, 1, 0, 512}, PD::ATTR_VALUE_INTERFACE_UNKNOWN, PD::ATTR_VALUE_MEDIA_TYPE_OTHER, PD::ATTR_VALUE_PROTOCOL_OTHER},
    };
    for (const auto& c : cases) {
        Status::StatusBuffer status = answer(c.in);
        // The type and rate are put into the failure message, since several rows share the same
        // expected values.
        const std::string where = "type " + std::to_string(c.in.deviceType) + " rpm " + std::to_string(c.in.rpm);
        EXPECT_EQ(c.interface, Status::interfaceTypeEx(status)) << where;
        EXPECT_EQ(c.media, Status::mediaType(status)) << where;
        EXPECT_EQ(c.protocol, Status::protocolType(status)) << where;
    }
}

// The bits are tried from the lowest up: 0x0800, 0x1000, 0x2000. With 0x0800 and 0x2000 both set
// the answer is HA, and DM appears only when the two lower bits are clear. 0xFFFFC7FF has every
// bit except these three and gives NONE.
TEST(PhysicalDriveStatus, ShingledRecordingTakesTheFirstSetBit) {
    const struct {
        std::uint32_t flags;
        const char* value;
    } cases[] = {
        {0, PD::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE},
        {0x07FF, PD::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE},
        {0x0800 | 0x2000, PD::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_HA},
        {0x1000 | 0x2000, PD::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_HM},
        {0x2000, PD::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_DM},
        {0xFFFFC7FF, PD::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE},
    };
    for (const auto& c : cases) {
        Status::StatusBuffer status;
        // Only this field is written, so the result depends on nothing else that the test sets.
        Payload::typed(status).set(Layout::dwMiscDriveFlags, c.flags);
        EXPECT_EQ(c.value, Status::shingledMagneticRecordingSupport(status)) << std::hex << c.flags;
    }
}

// The table picks both ends of the named ranges and the codes just outside them: 43 is named and
// 44 is not, 56 is named and 57 is not, 131 is named and 132 is not. A code without a name gives
// the unknown value and not an error.
TEST(PhysicalDriveStatus, LastFailureReasonTable) {
    const struct {
        unsigned char code;
        const char* value;
    } cases[] = {
        {0, PD::ATTR_VALUE_LAST_FAILURE_REASON_NO_FAILURE},
        {1, PD::ATTR_VALUE_LAST_FAILURE_REASON_INIT_REPLACEMENT_TOO_SMALL},
        {20, PD::ATTR_VALUE_LAST_FAILURE_REASON_HOT_REMOVED},
        {43, PD::ATTR_VALUE_LAST_FAILURE_REASON_WRITE_RETRIES_FAILED},
        {44, PD::ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN},
        {47, PD::ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN},
        {48, PD::ATTR_VALUE_LAST_FAILURE_REASON_INVALID_TARGET_TSH},
        {56, PD::ATTR_VALUE_LAST_FAILURE_REASON_PHY_RESET_FAILED},
        {57, PD::ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN},
        {64, PD::ATTR_VALUE_LAST_FAILURE_REASON_ONLY_ONE_CTLR_CAN_SEE_DRIVE},
        {66, PD::ATTR_VALUE_LAST_FAILURE_REASON_UNEXPECTED_REPLACEMENT},
        {67, PD::ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN},
        {76, PD::ATTR_VALUE_LAST_FAILURE_REASON_PD_SED_QUAL_FAILED},
        {77, PD::ATTR_VALUE_LAST_FAILURE_REASON_PD_SED_CMD_FAILED},
        {127, PD::ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN},
        {128, PD::ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_ERASE},
        {131, PD::ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_ERASE_COMPLETE},
        {132, PD::ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN},
        {200, PD::ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN},
        {255, PD::ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, Status::lastFailureReason(c.code)) << int(c.code);

    // Every listed code has a name of its own; 62 codes are listed.
    int named = 0;
    // The counter is wider than the code on purpose: an unsigned char would wrap from 255 to 0 and
    // never reach 256. The total fits the ranges sampled above: 0 to 43 make 44 codes, 48 to 56
    // make 9, 64 to 66 make 3, 76 and 77 make 2, and 128 to 131 make 4, together 62.
    for (unsigned int code = 0; code < 256; ++code)
        if (Status::lastFailureReason(static_cast<unsigned char>(code)) != PD::ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN)
            ++named;
    EXPECT_EQ(62, named);
}

// The three functions share one ending for a given code and differ only in the prefix. The flag
// picks the column: code 9 is 3_0_GBPS for false and PCIE_GEN2 for true. Codes 1 to 3 have names
// only in the first column and are unknown for PCIe, so the flag must match the link before a code
// is interpreted.
TEST(PhysicalDriveStatus, LinkRatesShareOneRuleAcrossTheThreeFamilies) {
    const struct {
        unsigned char code;
        const char* sas;
        const char* pcie;
    } cases[] = {
        {0, "UNKNOWN", "UNKNOWN"},
        {1, "PHY_DISABLED", "UNKNOWN"},
        {2, "NEGOTIATION_FAILED", "UNKNOWN"},
        {3, "SATA_SPIN_UP_HOLD", "UNKNOWN"},
        {4, "UNKNOWN", "UNKNOWN"},
        {7, "UNKNOWN", "UNKNOWN"},
        {8, "1_5_GBPS", "PCIE_GEN1"},
        {9, "3_0_GBPS", "PCIE_GEN2"},
        {10, "6_0_GBPS", "PCIE_GEN3"},
        {11, "12_0_GBPS", "PCIE_GEN4"},
        {12, "22_5_GBPS", "PCIE_GEN5"},
        {13, "UNKNOWN", "UNKNOWN"},
        {255, "UNKNOWN", "UNKNOWN"},
    };
    for (const auto& c : cases) {
        // Converted to strings because a literal and a character pointer cannot be joined with a
        // plus sign.
        const std::string sas = c.sas, pcie = c.pcie;
        EXPECT_EQ("ATTR_VALUE_MAXIMUM_LINK_RATE_" + sas, Status::maximumLinkRate(c.code, false)) << int(c.code);
        EXPECT_EQ("ATTR_VALUE_MAXIMUM_LINK_RATE_" + pcie, Status::maximumLinkRate(c.code, true)) << int(c.code);
        EXPECT_EQ("ATTR_VALUE_NEGOTIATED_PHYSICAL_LINK_RATE_" + sas, Status::negotiatedPhysicalLinkRate(c.code, false));
        EXPECT_EQ("ATTR_VALUE_NEGOTIATED_PHYSICAL_LINK_RATE_" + pcie, Status::negotiatedPhysicalLinkRate(c.code, true));
        EXPECT_EQ("ATTR_VALUE_NEGOTIATED_LINK_RATE_" + sas, Status::negotiatedLinkRate(c.code, false));
        EXPECT_EQ("ATTR_VALUE_NEGOTIATED_LINK_RATE_" + pcie, Status::negotiatedLinkRate(c.code, true));
    }
    // The texts are those of the value constants.
    EXPECT_EQ(PHY::ATTR_VALUE_MAXIMUM_LINK_RATE_12_0_GBPS, Status::maximumLinkRate(11, false));
    // The loop above compares with text put together here. These checks tie that text to the
    // constants other code compares against, with one sample from each family, so a constant
    // spelled differently would be noticed.
    EXPECT_EQ(PHY::ATTR_VALUE_NEGOTIATED_PHYSICAL_LINK_RATE_PCIE_GEN2, Status::negotiatedPhysicalLinkRate(9, true));
    EXPECT_EQ(PHY::ATTR_VALUE_NEGOTIATED_LINK_RATE_SATA_SPIN_UP_HOLD, Status::negotiatedLinkRate(3, false));
}

} // namespace
