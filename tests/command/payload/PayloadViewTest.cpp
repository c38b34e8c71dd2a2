#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "command/payload/View.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Payload::View;
using Bytes = std::vector<unsigned char>;

namespace {

Bytes slice(const Bytes& b, unsigned int offset, unsigned int size) {
    return Bytes(b.begin() + offset, b.begin() + offset + size);
}

} // namespace

TEST(PayloadView, NumbersAreLittleEndianAtTheirOffsets) {
    Bytes payload(1024, 0);
    View id("IDENTIFY_CONTROLLER", payload.data(), payload.size());
    ASSERT_TRUE(id.valid());
    EXPECT_EQ(id.size(), 1024u);
    EXPECT_STREQ(id.name(), "IDENTIFY_CONTROLLER");

    // dwConfigurationSignature is unaligned at offset 1.
    EXPECT_TRUE(id.set("dwConfigurationSignature", 0x12345678));
    EXPECT_EQ(slice(payload, 1, 4), (Bytes{0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(id.value("dwConfigurationSignature"), 0x12345678u);
    EXPECT_EQ(payload[0], 0);
    EXPECT_EQ(payload[5], 0);

    Bytes mnp(512, 0);
    View stats("SENSE_MNP_STATISTICS", mnp.data(), mnp.size());
    struct Case {
        const char* member;
        std::uint64_t value;
        unsigned int offset;
        Bytes bytes;
    } cases[] = {
        {"qwSectorsRead", 0x0102030405060708ull, 72, {8, 7, 6, 5, 4, 3, 2, 1}},
        {"dwReadErrorsHard", 0xA1B2C3D4u, 80, {0xD4, 0xC3, 0xB2, 0xA1}},
        {"wSpinUpTime", 0xBEEF, 132, {0xEF, 0xBE}},
        {"dwReallocationSectors", 7, 142, {7, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(stats.set(c.member, c.value)) << c.member;
        EXPECT_EQ(slice(mnp, c.offset, static_cast<unsigned int>(c.bytes.size())), c.bytes) << c.member;
        std::uint64_t back = 0;
        EXPECT_TRUE(stats.get(c.member, back));
        EXPECT_EQ(back, c.value) << c.member;
    }
}

TEST(PayloadView, ArraysTextsAndBytes) {
    Bytes payload(512, 0xEE);
    View stats("SENSE_MNP_STATISTICS", payload.data(), payload.size());
    // bBackgroundFirmwareRevision: BYTE [] of 8 at 190.
    EXPECT_TRUE(stats.setAt("bBackgroundFirmwareRevision", 7, 0x42));
    EXPECT_EQ(payload[197], 0x42);
    EXPECT_EQ(stats.valueAt("bBackgroundFirmwareRevision", 7), 0x42u);
    EXPECT_FALSE(stats.setAt("bBackgroundFirmwareRevision", 8, 1));
    EXPECT_EQ(payload[198], 0xEE);

    // bSerialNumber: char [] of 20 at 0.
    EXPECT_TRUE(stats.setText("bSerialNumber", "SN123"));
    EXPECT_EQ(stats.text("bSerialNumber"), "SN123");
    EXPECT_EQ(payload[5], 0);
    EXPECT_EQ(payload[19], 0);
    EXPECT_EQ(payload[20], 0xEE);
    EXPECT_TRUE(stats.setText("bSerialNumber", "ABC", ' '));
    EXPECT_EQ(stats.text("bSerialNumber"), "ABC                 ");
    EXPECT_TRUE(stats.setText("bSerialNumber", std::string(20, 'X')));
    EXPECT_EQ(stats.text("bSerialNumber"), std::string(20, 'X'));
    EXPECT_FALSE(stats.setText("bSerialNumber", std::string(21, 'Y')));
    EXPECT_EQ(stats.text("bSerialNumber"), std::string(20, 'X'));

    const unsigned char revision[4] = {'1', '.', '0', '2'};
    EXPECT_TRUE(stats.setBytes("bFirmwareRevision", revision, sizeof(revision)));
    unsigned char back[8] = {};
    EXPECT_TRUE(stats.getBytes("bFirmwareRevision", back, 4));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back), 4), "1.02");
    EXPECT_FALSE(stats.getBytes("bFirmwareRevision", back, 9));
    EXPECT_TRUE(stats.clear("bFirmwareRevision"));
    EXPECT_EQ(slice(payload, 20, 8), Bytes(8, 0));
}

TEST(PayloadView, NestedStructures) {
    Bytes payload(2048, 0);
    View subsystem("SUBSYSTEM_PARAMETERS", payload.data(), payload.size());
    // internalPortInfo: 8 PHYSICAL_PORT_INFO of 12 bytes at 496.
    View port = subsystem.at("internalPortInfo", 3);
    ASSERT_TRUE(port.valid());
    EXPECT_STREQ(port.name(), "PHYSICAL_PORT_INFO");
    EXPECT_EQ(port.length(), 12u);
    unsigned int offset = 0, size = 0;
    std::string type;
    ASSERT_TRUE(port.describe("qwControllerPhyMap", offset, size, type));
    EXPECT_EQ(type, "QWORD");
    EXPECT_TRUE(port.set("qwControllerPhyMap", 0xF0));
    EXPECT_EQ(payload[496 + 3 * 12 + offset], 0xF0);
    EXPECT_FALSE(subsystem.at("internalPortInfo", 8).valid());
    EXPECT_FALSE(subsystem.at("bControllerSlotNumber", 0).valid()) << "not a structure";

    // An element that the buffer holds only in part: its tail is refused.
    Bytes shortBuffer(496 + 3 * 12 + 4, 0);
    View cut("SUBSYSTEM_PARAMETERS", shortBuffer.data(), shortBuffer.size());
    View partial = cut.at("internalPortInfo", 3);
    ASSERT_TRUE(partial.valid());
    EXPECT_EQ(partial.length(), 4u);
    EXPECT_FALSE(partial.set("qwControllerPhyMap", 1));
    EXPECT_FALSE(cut.at("internalPortInfo", 4).valid());
}

TEST(PayloadView, RefusalsChangeNothing) {
    Bytes payload(1024, 0x5A);
    const Bytes before = payload;
    View id("IDENTIFY_CONTROLLER", payload.data(), 20);  // holds offsets 0..19
    EXPECT_TRUE(id.valid());
    EXPECT_FALSE(id.set("dwDrivePresentMap", 1)) << "18..22 lies past the buffer";
    std::uint64_t value = 0;
    EXPECT_FALSE(id.get("dwDrivePresentMap", value));
    EXPECT_EQ(id.value("dwDrivePresentMap"), 0u);
    EXPECT_FALSE(id.set("dwConfigurationSignature", 0x100000000ull)) << "wider than a DWORD";
    EXPECT_FALSE(id.set("noSuchMember", 1));
    EXPECT_FALSE(id.setText("dwConfigurationSignature", "x")) << "not characters";

    Bytes stats(512, 0);
    View mnp("SENSE_MNP_STATISTICS", stats.data(), stats.size());
    EXPECT_FALSE(mnp.set("bSerialNumber", 1)) << "characters are no number";

    View unknown("NO_SUCH_PAYLOAD", payload.data(), payload.size());
    EXPECT_FALSE(unknown.valid());
    EXPECT_EQ(unknown.size(), 0u);
    EXPECT_FALSE(unknown.set("EMPTY", 1));
    EXPECT_FALSE(unknown.has("EMPTY"));

    const Bytes& frozen = payload;
    View readOnly("IDENTIFY_CONTROLLER", static_cast<const void*>(frozen.data()), frozen.size());
    EXPECT_EQ(readOnly.value("dwConfigurationSignature"), 0x5A5A5A5Au);
    EXPECT_FALSE(readOnly.set("dwConfigurationSignature", 1));
    EXPECT_FALSE(readOnly.clear("dwConfigurationSignature"));
    EXPECT_FALSE(readOnly.at("dwConfigurationSignature").valid());

    EXPECT_FALSE(View("IDENTIFY_CONTROLLER", static_cast<void*>(nullptr), 1024).valid());
    EXPECT_EQ(payload, before);
}

TEST(PayloadTyped, CompileTimeFieldsAgreeWithNamedAccess) {
    using Payload::Layout::_LOGICAL_DRIVE_CONFIG;
    using Payload::Layout::_DRIVE_PARAM_TABLE;
    static_assert(_LOGICAL_DRIVE_CONFIG::wBlockSize.offset == 24 && _LOGICAL_DRIVE_CONFIG::wBlockSize.size == 2,
                  "block size layout");
    static_assert(_LOGICAL_DRIVE_CONFIG::logicalDriveParamTable.count() == 1, "one parameter table");

    Bytes payload(_LOGICAL_DRIVE_CONFIG::structureSize, 0);
    Payload::Typed<_LOGICAL_DRIVE_CONFIG> ld(payload.data(), payload.size());
    EXPECT_TRUE(ld.set(_LOGICAL_DRIVE_CONFIG::wBlockSize, 512));
    EXPECT_TRUE(ld.set(_LOGICAL_DRIVE_CONFIG::qwBigBlocksInLogicalDrive, 0x1122334455ull));
    EXPECT_TRUE(ld.at(_LOGICAL_DRIVE_CONFIG::logicalDriveParamTable).set(_DRIVE_PARAM_TABLE::wMaxCylinders, 1024));
    EXPECT_FALSE(ld.set(_LOGICAL_DRIVE_CONFIG::wBlockSize, 0x10000));
    EXPECT_FALSE(ld.at(_LOGICAL_DRIVE_CONFIG::logicalDriveParamTable, 1).valid());

    const View named("LOGICAL_DRIVE_CONFIG", static_cast<const void*>(payload.data()), payload.size());
    EXPECT_EQ(named.value("wBlockSize"), 512u);
    EXPECT_EQ(named.value("qwBigBlocksInLogicalDrive"), 0x1122334455ull);
    EXPECT_EQ(named.at("logicalDriveParamTable").value("wMaxCylinders"), 1024u);
    EXPECT_EQ(slice(payload, 24, 2), (Bytes{0x00, 0x02}));

    using Payload::Layout::_SENSE_MNP_STATISTICS;
    Bytes stats(_SENSE_MNP_STATISTICS::structureSize, 0);
    Payload::Typed<_SENSE_MNP_STATISTICS> typed(stats.data(), 100);  // holds offsets 0..99
    EXPECT_TRUE(typed.setText(_SENSE_MNP_STATISTICS::bSerialNumber, "PD1"));
    EXPECT_EQ(View("SENSE_MNP_STATISTICS", stats.data(), stats.size()).text("bSerialNumber"), "PD1");
    EXPECT_FALSE(typed.set(_SENSE_MNP_STATISTICS::qwSectorsWritten, 1)) << "96..104 lies past the buffer";
    EXPECT_FALSE(typed.setAt(_SENSE_MNP_STATISTICS::bBackgroundFirmwareRevision, 0, 1));

    const Payload::Typed<_SENSE_MNP_STATISTICS> frozen(static_cast<const void*>(stats.data()), stats.size());
    EXPECT_EQ(frozen.text(_SENSE_MNP_STATISTICS::bSerialNumber), "PD1");
}
