/*
 * Loads and parses scenarios and checks the model they become, the message each bad text is
 * refused with, and the limits at their edges. Other tests check that the lookups by location,
 * device index and number agree with the lists after a change, and that a saved state brings
 * arrays and drive states back onto a freshly loaded scenario. Small helpers wrap a few fields
 * into a whole scenario so that a case shows what it is about, and SimTest::GeneratedScenario
 * supplies the large ones. A changed configuration travels through Sim::StoreState or
 * Sim::ConfigurationToJson into JSON and returns through Sim::ApplyState.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "sim/scenario/Scenario.h"
#include "sim/scenario/ScenarioReader.h"
#include "sim/state/SavedState.h"
#include "tests/sim/scenario/ScenarioGenerator.h"
#include "tests/TestData.h"

namespace {

std::string DataDir() {
    return TestDataDir();
}

TEST(SimScenario, LoadsTheExampleIntoTheModel) {
    Sim::Scenario s;
    std::string error;
    ASSERT_TRUE(Sim::Scenario::Load(DataDir() + "/sim/two-controllers.json", s, error)) << error;
    ASSERT_EQ(s.controllers.size(), 2u);
    const Sim::Controller& c = s.controllers[0];
    EXPECT_EQ(c.serial, "VK8I00A1B2C3");
    EXPECT_EQ(c.pci.vendor, 0xFE57);
    EXPECT_EQ(c.pci.subdevice, 0x0101);
    EXPECT_EQ(c.pci.address, "0000:03:00.0");
    ASSERT_EQ(c.enclosures.size(), 1u);
    EXPECT_EQ(c.enclosures[0].bays, 8);
    ASSERT_EQ(c.drives.size(), 4u);
    const Sim::PhysicalDrive* ssd = c.FindDrive("1I:1:4");
    // Fatal, since the checks below read through the pointer.
    ASSERT_NE(ssd, nullptr);
    EXPECT_EQ(ssd->kind, Sim::DriveKind::SSD);
    EXPECT_EQ(ssd->blockSize, 4096u);
    // The ull suffix makes the product 64 bits wide: 234423126 blocks of 4096 bytes are
    // 960197124096 bytes, far beyond 32 bits.
    EXPECT_EQ(ssd->Bytes(), 234423126ull * 4096);
    ASSERT_EQ(c.arrays.size(), 1u);
    EXPECT_EQ(c.arrays[0].drives, (std::vector<std::string>{"1I:1:1", "1I:1:2"}));
    ASSERT_NE(c.FindLogicalDrive(1), nullptr);
    EXPECT_EQ(c.FindLogicalDrive(1)->raid, "1");
    EXPECT_EQ(c.unitAttentions, 0u);

    // The program's default scenario is valid as well.
    std::string root = DataDir() + "/../../sim/scenarios/default.json";
    // Loads over the scenario that is already filled. The reference c points into its controllers,
    // so it must not be read after this.
    EXPECT_TRUE(Sim::Scenario::Load(root, s, error)) << error;
}

// A controller with one enclosure of four bays, unless more gives its own
// enclosures, and the drives given.
std::string WithDrives(const std::string& drives, const std::string& more = "") {
    // The default enclosure is left out when the extra text has the key, since the reader refuses
    // a key given twice in one object. The search takes the quoted key at any depth, so a case
    // whose sasExpanders entry lists "enclosures" goes without the default too.
    const std::string enclosures =
        more.find("\"enclosures\"") == std::string::npos ? R"("enclosures": [{"port": "1I", "box": 1, "bays": 4}], )" : "";
    // The extra text lands right behind the drives list, inside the controller, so it has to bring
    // its own leading comma.
    return R"({"controllers": [{"serial": "a", )" + enclosures + R"("drives": [)" + drives + "]" + more + "}]}";
}

// The cases below rest on these values: its place 1I:1:1 is what arrays and the duplicate drive
// case name, and its 1000 blocks set what fits an array.
const char* const kDrive = R"({"port": "1I", "box": 1, "bay": 1, "blocks": 1000})";

TEST(SimScenario, BadScenariosAreRefusedWithWhereAndWhy) {
    const std::string drive2 = R"({"port": "1I", "box": 1, "bay": 2, "blocks": 1000})";
    const std::string drive3 = R"({"port": "1I", "box": 1, "bay": 3, "blocks": 1000})";
    const std::string mirror = std::string(kDrive) + ", " + drive2;
    std::string sensors32;
    // The sensors case writes one empty entry itself and appends these 32, which makes 33, one
    // more than the limit.
    for (int i = 0; i < 32; ++i) sensors32 += ", {}";
    // Gives the extra text for WithDrives: one array A with logical drive 1. The drives come as
    // quoted locations separated by commas, the blocks as a bare number.
    auto array = [](const std::string& drives, const std::string& raid, const std::string& blocks) {
        return R"(, "arrays": [{"id": "A", "drives": [)" + drives + R"(], "logicalDrives": [{"number": 1, "raid": ")" +
               raid + R"(", "blocks": )" + blocks + "}]}]";
    };
    // Several cases turn on device indexes, which drives, enclosures, expanders and external
    // controllers of one controller share. A drive without an index answers to its position in the
    // list: when the first drive claims index 1, the second, at position 1, is refused. In the
    // same way an enclosure or expander that asks for 0 meets the first drive.
    struct Case {
        std::string text;
        // A part of the expected error, searched for anywhere in it, so it may leave out the start
        // of the path or the end of the sentence.
        const char* message;
    } cases[] = {
        {"{", "not valid JSON"},
        {"", "scenario: empty"},
        {" \n", "scenario: empty"},
        {R"({"controllers": [], "controllers": [{"serial": "a"}]})", "key \"controllers\" given twice in one object"},
        {WithDrives(R"({"port": "1I", "box": 1, "bay": 1, "bay": 2, "blocks": 1})"), "key \"bay\" given twice"},
        {R"({"controllers": [{"serial": "VK\u0000hidden"}]})", "scenario: a text holds a NUL character"},
        {R"({"controllers": [{"serial": "a", "x\u0000": 1}]})", "scenario: a text holds a NUL character"},
        {"[]", "scenario: must be an object"},
        {std::string(40, '[') + std::string(40, ']'), "nests deeper than 32 levels"},
        {R"({"controllers": {}})", "scenario.controllers: must be a list"},
        {R"({"controllers": [{"model": "x"}]})", "scenario.controllers[0].serial: is missing"},
        {R"({"controllers": [{"serial": "a"}, {"serial": "a"}]})", "controllers[1].serial: a second controller with serial a"},
        {R"({"controllers": [{"serial": "a", "colour": "red"}]})", "scenario.controllers[0].colour: is not a field here"},
        {R"({"controllers": [{"serial": 7}]})", "scenario.controllers[0].serial: must be a text"},
        {R"({"controllers": [{"serial": "a", "inquiry": "yes"}]})", "controllers[0].inquiry: must be true or false"},
        {R"({"controllers": [{"serial": "a", "pci": {"vendor": "0x1FFFF"}}]})",
         "controllers[0].pci.vendor: must be a number from 0 to 65535"},
        {WithDrives(R"({"port": "1I", "box": 1, "bay": 0, "blocks": 1})"), "drives[0].bay: must be a number from 1 to 255"},
        {WithDrives(R"({"port": "1I", "box": 1, "bay": 1, "blocks": 1, "kind": "tape"})"),
         "drives[0].kind: must be one of HDD, SSD, NVMe"},
        {WithDrives(mirror + R"(, {"port": "1I", "box": 1, "bay": 3, "blocks": 1, "blockSize": 1000})"),
         "scenario.controllers[0].drives[2].blockSize: must be a multiple of 512"},
        {WithDrives(R"({"port": "1I", "box": 1, "bay": 1, "blocks": 1, "vpd83": "0083zz"})"),
         "drives[0].vpd83: must be pairs of hexadecimal digits"},
        {WithDrives(R"({"port": "1I", "box": 1, "bay": 1, "blocks": 1, "logPages": {"1": "00000000"}})"),
         "drives[0].logPages.1: a page code must be two hexadecimal digits"},
        {WithDrives(R"({"port": "1I", "box": 1, "bay": 1, "blocks": 1, "sasAddress": "5000"})"),
         "drives[0].sasAddress: must hold from 8 to 8 bytes"},
        {WithDrives(std::string(kDrive) + ", " + kDrive), "drives[1]: a second drive at 1I:1:1"},
        {WithDrives(R"({"port": "1I", "box": 1, "bay": 5, "blocks": 1})"), "drives[0].bay: enclosure 1I:1 has 4 bays"},
        {WithDrives(R"({"port": "1I", "box": 1, "bay": 1, "blocks": 1, "index": 1}, )" + drive2),
         "drives[1].index: device index 1 is taken by scenario.controllers[0].drives[0]"},
        {WithDrives(mirror, R"(, "enclosures": [{"port": "1I", "box": 1, "bays": 4, "index": 0}])"),
         "enclosures[0].index: device index 0 is taken"},
        {WithDrives(kDrive, R"(, "expanders": [{"index": 0}])"), "expanders[0].index: device index 0 is taken by"},
        {WithDrives(kDrive, R"(, "expanders": [{"index": 5}], "externalControllers": [{"index": 5}])"),
         "externalControllers[0].index: device index 5 is taken by scenario.controllers[0].expanders[0]"},
        {WithDrives(kDrive, R"(, "sasExpanders": [{}, {"parent": 1}])"), "sasExpanders[1].parent: no other expander at 1"},
        {WithDrives(kDrive, R"(, "sasExpanders": [{"drives": [1]}])"), "sasExpanders[0].drives: no drive at 1"},
        {WithDrives(kDrive, R"(, "sasExpanders": [{"enclosures": [1]}])"), "sasExpanders[0].enclosures: no enclosure at 1"},
        {WithDrives(kDrive, R"(, "expander": {}, "sasExpanders": [{}])"), "sasExpanders: given with \"expander\""},
        {WithDrives(kDrive, R"(, "externalControllers": [{"index": 256}])"), "externalControllers[0].index: must be a number from 0 to 255"},
        {WithDrives(kDrive, R"(, "externalControllers": [{"index": 1, "remoteBox": 64}])"), "remoteBox: must be a number from 0 to 63"},
        {WithDrives(kDrive, R"(, "enclosures": [{"port": "1I", "box": 1, "bays": 256}])"),
         "enclosures[0].bays: must be a number from 0 to 255"},
        {WithDrives(kDrive, R"(, "enclosures": [{"port": "1I", "box": 1}, {"port": "1I", "box": 1}])"),
         "enclosures[1]: a second enclosure at 1I:1"},
        {WithDrives(kDrive, R"(, "enclosures": [{"port": "1I", "box": 1, "statusBufferSize": 16777216}])"),
         "statusBufferSize: must be a number from 12 to 16777215"},
        {WithDrives(kDrive, R"(, "sensors": [{})" + sensors32 + "]"), "controllers[0].sensors: must have from 0 to 32 entries"},
        {WithDrives(kDrive, array(R"("1I:1:1")", "5", "1")), "needs at least 3 drives"},
        {WithDrives(kDrive, array(R"("1I:1:1")", "7", "1")), "unknown RAID level \"7\""},
        {WithDrives(kDrive, array(R"("1I:1:9")", "0", "1")), "names drive 1I:1:9"},
        // 1000 blocks of 512 bytes each drive: RAID 0 holds 2000, RAID 1 1000, RAID 5 on three 2000.
        {WithDrives(mirror, array(R"("1I:1:1", "1I:1:2")", "0", "2001")), "logical drive 1 (RAID 0, 2001 blocks) does not fit array A"},
        {WithDrives(mirror, array(R"("1I:1:1", "1I:1:2")", "1", "1001")), "does not fit array A"},
        {WithDrives(mirror + ", " + drive3, array(R"("1I:1:1", "1I:1:2", "1I:1:3")", "5", "2001")), "does not fit array A"},
        {WithDrives(mirror, R"(, "arrays": [{"id": "A", "drives": ["1I:1:1"]}, {"id": "B", "drives": ["1I:1:1"]}])"),
         "which another array uses"},
        {WithDrives(mirror, R"(, "arrays": [{"id": "A", "drives": ["1I:1:1"], "logicalDrives": [{"number": 1, "raid": "0",
            "blocks": 10, "cachedBy": 2}]}])"), "cached by 2, which is no logical drive of a caching array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Sim::Scenario s;
        // Set before the parse to show that a refused text leaves the caller's scenario as it was;
        // the last check of the loop looks for it again.
        s.name = "kept";
        std::string error;
        EXPECT_FALSE(Sim::Scenario::Parse(c.text, s, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(s.name, "kept");
    }

    Sim::Scenario s;
    std::string error;
    EXPECT_FALSE(Sim::Scenario::Load("/nonexistent/scenario.json", s, error));
    // The path has to be in the message, so that whoever started the program can tell which file
    // could not be loaded.
    EXPECT_NE(error.find("/nonexistent/scenario.json"), std::string::npos);
}

TEST(SimScenario, LimitsAtTheirEdgeAreAccepted) {
    // The mirror takes 600 blocks of each drive. The striped 800 are spread over two drives and
    // take 400 of each, which together makes the 1000 there are.
    const std::string capacity = R"(, "arrays": [{"id": "A", "drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [
        {"number": 1, "raid": "1", "blocks": 600}, {"number": 2, "raid": "0", "blocks": 800}]}])";
    const std::string mirror = std::string(kDrive) + R"(, {"port": "1I", "box": 1, "bay": 2, "blocks": 1000})";
    Sim::Scenario s;
    std::string error;
    // 600 mirrored plus 800 striped use 1000 blocks of each drive: exactly full.
    EXPECT_TRUE(Sim::Scenario::Parse(WithDrives(mirror, capacity), s, error)) << error;
    // A host file's contents are bytes: a NUL among them is no fault.
    EXPECT_TRUE(Sim::Scenario::Parse(R"({"hostFiles": [{"path": "/sys/x", "contents": "\u0007\u0000"}]})", s, error))
        << error;
    // Lists nested 31 deep stay within the limit of 32, while the refused text in the table above
    // nests 40 deep.
    std::string nested = std::string(31, '[') + std::string(31, ']');
    EXPECT_TRUE(Sim::NestingWithin(nested, 32));
    // The outer object is the one level that counts here, out of two allowed. The bracket behind
    // the escaped quote still belongs to the text.
    EXPECT_TRUE(Sim::NestingWithin(R"({"a": "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\"["})", 2));   // brackets in texts
    // Three levels against a limit of two, so one too many is enough to be refused.
    EXPECT_FALSE(Sim::NestingWithin("[[[]]]", 2));
}

TEST(SimScenario, TypedFieldsReadBack) {
    // Numbers may also be given as texts in hexadecimal, as boardId and blocks are here. The drive
    // sits in bay 12 of an enclosure with 12 bays, the last one that is accepted.
    const char* text = R"({"controllers": [{"serial": "T1", "productId": "VEK RAID 8i", "boardId": "0x12345678",
        "cacheSizeMiB": 4096, "battery": {"present": true, "charged": true}, "encryption": {"enabled": true, "state": 2},
        "expander": {"sasAddress": "5FE57A00000000EE", "wide": 2}, "sensors": [{"location": 1, "current": 40}],
        "hostModes": [{"code": 2, "name": "Linux"}], "namespaces": [{"id": 1, "blocks": 100}],
        "enclosures": [{"port": "2E", "box": 1, "bays": 12, "processor": false, "versions": [{"type": 2, "version": "1.00"},
            {"valid": false}], "switchConfiguration": "AB"}],
        "drives": [{"port": "2E", "box": 1, "bay": 12, "kind": "SSD", "interface": "SATA", "blocks": "0x1000",
            "blockSize": 4096, "wwid": "5FE57AC0AABBCCDD", "temperature": 38, "tape": true, "index": 7, "lunType": 9,
            "failReadAt": 12, "notReady": 2, "risStart": 4096, "risBlocks": 32, "zjm": 1, "capacityBlockSize": 0,
            "modeSense": "0006000000000000", "logPages": {"2f": "2f000000"}}],
        "arrays": [{"id": "C", "caching": true, "drives": ["2E:1:12"], "logicalDrives": [{"number": 2, "raid": "0",
            "blocks": 64, "uniqueId": "00112233445566778899AABBCCDDEEFF"}]}]}]})";
    Sim::Scenario s;
    std::string error;
    ASSERT_TRUE(Sim::Scenario::Parse(text, s, error)) << error;
    const Sim::Controller& c = s.controllers[0];
    EXPECT_EQ(c.BoardId(), 0x12345678u);
    EXPECT_EQ(c.cacheSizeMiB, 4096);
    EXPECT_TRUE(c.battery.present && c.battery.charged);
    EXPECT_EQ(c.encryption.state, 2);
    // Expander, sensors and host modes are read through an optional, so presence is asserted
    // before a value is taken out of it.
    ASSERT_TRUE(c.expander.has_value());
    EXPECT_EQ(c.expander->wide, 2);
    ASSERT_TRUE(c.sensors.has_value());
    EXPECT_EQ((*c.sensors)[0].current, 40u);
    EXPECT_EQ((*c.hostModes)[0].name, "Linux");
    EXPECT_EQ(c.namespaces[0].blocks, 100u);
    const Sim::Enclosure& e = c.enclosures[0];
    EXPECT_TRUE(e.External());
    EXPECT_FALSE(e.processor);
    EXPECT_FALSE(e.versions[1].valid);
    EXPECT_EQ(e.switchConfiguration, "AB");
    const Sim::PhysicalDrive* d = c.FindDrive("2E:1:12");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, Sim::DriveKind::SSD);
    EXPECT_EQ(d->blocks, 0x1000u);
    // The size follows from blockSize and not from capacityBlockSize, which is 0 in this text:
    // 4096 blocks of 4096 bytes are 16777216 bytes.
    EXPECT_EQ(d->Bytes(), 0x1000u * 4096);
    EXPECT_EQ(d->wwid, std::optional<std::string>("5FE57AC0AABBCCDD"));
    EXPECT_EQ(d->temperature, 38);
    EXPECT_TRUE(d->tape);
    EXPECT_EQ(d->lunType, std::optional<std::uint8_t>(9));
    EXPECT_EQ(d->failReadAt, std::optional<std::uint64_t>(12));
    EXPECT_EQ(d->notReady, 2u);
    EXPECT_EQ(d->risBlocks, 32u);
    // A zero that was given is not the same as a field left out, so the optional must hold 0
    // rather than be empty.
    EXPECT_EQ(d->capacityBlockSize, std::optional<std::uint32_t>(0));
    // The page code is read as hexadecimal, so the key "2f" becomes the number 0x2F, while the
    // page itself stays the text it was.
    EXPECT_EQ(d->raw.logPages.at(0x2F), "2f000000");
    // Takes a device index and gives a position in the list: the drive claims index 7 and is the
    // first, at position 0.
    EXPECT_EQ(c.DriveAt(7), 0);
    // -1 is the answer when no enclosure is found at the index.
    EXPECT_EQ(c.EnclosureAt(1), -1);   // no processor
    ASSERT_NE(c.FindLogicalDrive(2), nullptr);
    EXPECT_EQ(c.FindLogicalDrive(2)->uniqueId, std::optional<std::string>("00112233445566778899AABBCCDDEEFF"));
    EXPECT_TRUE(c.arrays[0].caching);
    EXPECT_EQ(s.digest.size(), 16u);
    // The digest is taken over the parsed and dumped form, so line breaks, spaces and the order of
    // keys in the text do not change it.
    EXPECT_EQ(s.digest, Sim::Digest(nlohmann::json::parse(text).dump()));
}

// The indexes answer as a walk over the lists would.
void ExpectIndexesAgree(const Sim::Controller& c) {
    for (std::size_t i = 0; i < c.drives.size(); ++i) {
        // Compares addresses, so the lookup has to lead to the element in this very list and not
        // to an equal copy or to storage the list has left.
        EXPECT_EQ(c.FindDrive(c.drives[i].Location()), &c.drives[i]);
        // DriveIndex turns a position into a device index and DriveAt turns it back, so the way
        // there and back must end at i.
        EXPECT_EQ(c.DriveAt(c.DriveIndex(i)), static_cast<int>(i));
    }
    for (std::size_t i = 0; i < c.enclosures.size(); ++i)
        EXPECT_EQ(c.EnclosureAt(c.EnclosureIndex(i)), static_cast<int>(i));
    // The numbers are looked up across all arrays of the controller. If two logical drives shared
    // a number, the lookup could match one of them at most and the check would fail for the other.
    for (const Sim::Array& a : c.arrays)
        for (const Sim::LogicalDrive& ld : a.logicalDrives) EXPECT_EQ(c.FindLogicalDrive(ld.number), &ld);
}

// Drives and enclosures share one set of fields, expanders and external
// controllers another: each kind reads them into its own member and keeps
// their limits.
TEST(SimScenario, FieldsSharedByDeviceKindsAreReadForEachKind) {
    // Both texts are bare fields without braces, placed behind the ones that belong to a single
    // kind. The paths name 2I first although the device itself is on 1I, so the check of the first
    // path also shows that the order is kept.
    const std::string target = R"("vendor": "TV", "firmware": "T1", "sasAddress": "5000000000000001", "notReady": 2,
        "writeBufferBusy": 3, "paths": [{"port": "2I", "box": 1}, {"port": "1I", "box": 1}], "activePath": 1,
        "firmwareFaults": [{"opcode": 32}])";
    const std::string periphery = R"("vendor": "PV", "product": "PP", "firmware": "P1", "port": "1I",
        "wwid": "5000000000000002", "paths": [{"port": "1I", "box": 2}], "activePath": 1, "identifyFails": true)";
    // The indexes 1, 10, 20 and 30 are kept apart because the four kinds share one range within a
    // controller, and a repeated one would be refused.
    const std::string text = WithDrives(R"({"port": "1I", "box": 1, "bay": 1, "blocks": 1000, "index": 1, )" + target + "}",
                                        R"(, "enclosures": [{"port": "1I", "box": 1, "bays": 4, "index": 10, )" + target +
                                            R"(}], "expanders": [{"index": 20, "box": 2, "boxIndex": 3, )" + periphery +
                                            R"(}], "externalControllers": [{"index": 30, "remoteBox": 4, "inquiryFails": true, )" +
                                            periphery + "}]");
    Sim::Scenario s;
    std::string error;
    ASSERT_TRUE(Sim::Scenario::Parse(text, s, error)) << error;
    const Sim::Controller& c = s.controllers[0];
    // Generic, so that the same checks run on a drive and on an enclosure without naming a type
    // for both.
    auto expectTarget = [](const auto& t, std::uint16_t index) {
        EXPECT_EQ(t.port, "1I");
        EXPECT_EQ(t.box, 1);
        EXPECT_EQ(t.vendor, "TV");
        EXPECT_EQ(t.firmware, "T1");
        EXPECT_EQ(t.index, std::optional<std::uint16_t>(index));
        EXPECT_EQ(t.sasAddress, std::optional<std::string>("5000000000000001"));
        EXPECT_EQ(t.notReady, 2u);
        EXPECT_EQ(t.writeBufferBusy, 3u);
        // A fatal failure leaves the lambda alone, which keeps the next line from reading a
        // missing path; the test itself goes on with the next device.
        ASSERT_EQ(t.paths.size(), 2u);
        EXPECT_EQ(t.paths[0].port, "2I");
        EXPECT_EQ(t.activePath, 1);
        ASSERT_EQ(t.firmwareFaults.size(), 1u);
        EXPECT_EQ(t.firmwareFaults[0].opcode, 32);
    };
    expectTarget(c.drives[0], 1);
    expectTarget(c.enclosures[0], 10);
    // Takes the part that expanders and external controllers have in common. Their own fields,
    // such as boxIndex and remoteBox, are checked at the calls below.
    auto expectPeriphery = [](const Sim::PeripheryIdentity& p) {
        EXPECT_EQ(p.vendor, "PV");
        EXPECT_EQ(p.product, "PP");
        EXPECT_EQ(p.firmware, "P1");
        EXPECT_EQ(p.port, "1I");
        EXPECT_EQ(p.wwid, std::optional<std::string>("5000000000000002"));
        ASSERT_EQ(p.paths.size(), 1u);
        EXPECT_EQ(p.paths[0].box, 2);
        EXPECT_EQ(p.activePath, 1);
        EXPECT_TRUE(p.identifyFails);
    };
    ASSERT_EQ(c.expanders.size(), 1u);
    expectPeriphery(c.expanders[0]);
    EXPECT_EQ(c.expanders[0].index, 20);
    EXPECT_EQ(c.expanders[0].box, 2);
    EXPECT_EQ(c.expanders[0].boxIndex, 3);
    ASSERT_EQ(c.externalControllers.size(), 1u);
    expectPeriphery(c.externalControllers[0]);
    EXPECT_EQ(c.externalControllers[0].index, 30);
    EXPECT_EQ(c.externalControllers[0].remoteBox, 4);
    EXPECT_TRUE(c.externalControllers[0].inquiryFails);

    // Most of these go just past a limit: nine characters where 8 fit, 1000001 where 1000000 is
    // the largest, a port of three characters instead of two. Others leave out a field that drives
    // or enclosures require.
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {WithDrives(R"({"port": "1I", "box": 1, "bay": 1, "blocks": 1, "vendor": "NINECHARS"})"),
         "drives[0].vendor: must have from 0 to 8 characters"},
        {WithDrives(R"({"box": 1, "blocks": 1})"), "drives[0].port: is missing"},
        {WithDrives(R"({"port": "1I", "blocks": 1})"), "drives[0].box: is missing"},
        {WithDrives(kDrive, R"(, "enclosures": [{"box": 1}])"), "enclosures[0].port: is missing"},
        {WithDrives(kDrive, R"(, "enclosures": [{"port": "1I", "box": 1, "writeBufferBusy": 1000001}])"),
         "enclosures[0].writeBufferBusy: must be a number from 0 to 1000000"},
        {WithDrives(kDrive, R"(, "expanders": [{"index": 20, "port": "1I1"}])"),
         "expanders[0].port: must have from 0 to 2 characters"},
        {WithDrives(kDrive, R"(, "externalControllers": [{"index": 30, "activePath": 256}])"),
         "externalControllers[0].activePath: must be a number from 0 to 255"},
        {WithDrives(kDrive, R"(, "externalControllers": [{"index": 30, "wwid": "50"}])"),
         "externalControllers[0].wwid: must hold from 8 to 8 bytes"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        // Reuses the scenario filled above, which is fine for texts that are refused, because a
        // refusal leaves it alone.
        EXPECT_FALSE(Sim::Scenario::Parse(k.text, s, error));
        EXPECT_NE(error.find(k.message), std::string::npos) << error;
    }
}

TEST(SimScenario, IndexesAgreeWithTheListsAfterAChange) {
    Sim::Scenario s;
    std::string error;
    // With 24 bays to an enclosure, the 40 drives fill box 1 and reach bay 16 of box 2, so the
    // lookups have to tell two boxes apart.
    ASSERT_TRUE(Sim::Scenario::Parse(SimTest::GeneratedScenario(3, 40), s, error)) << error;
    ASSERT_EQ(s.controllers.size(), 3u);
    ASSERT_EQ(s.controllers[2].drives.size(), 40u);
    for (const Sim::Controller& c : s.controllers) ExpectIndexesAgree(c);

    // A state that moves the mirror to other drives and fails one.
    Sim::Controller& c = s.controllers[1];
    // A state keeps each configuration under the serial of its controller. Starting from the
    // controller's present one means that the edits below are the only differences.
    nlohmann::json state = {{"controllers", {{c.serial, Sim::ConfigurationToJson(c)}}}};
    nlohmann::json& config = state["controllers"][c.serial];
    // Both members move from box 1 to the first bays of box 2, where the generator has put drives
    // 24 and 25.
    config["arrays"][0]["drives"] = {"1I:2:1", "1I:2:2"};
    config["arrays"][0]["spares"] = {"1I:2:3"};
    config["driveStates"]["1I:2:2"] = "Failed";
    // Works on the scenario in place, so the lists may change under the lookups; the checks after
    // it would fail if those still pointed at the old arrays.
    ASSERT_TRUE(Sim::ApplyState(state, s, error)) << error;
    const Sim::Controller& changed = s.controllers[1];
    EXPECT_EQ(changed.arrays[0].drives, (std::vector<std::string>{"1I:2:1", "1I:2:2"}));
    EXPECT_EQ(changed.arrays[0].spares, (std::vector<std::string>{"1I:2:3"}));
    EXPECT_EQ(changed.FindDrive("1I:2:2")->state, "Failed");
    ExpectIndexesAgree(changed);

    // Drives added in code are found once the model is reindexed.
    Sim::PhysicalDrive extra = changed.drives[0];
    // The copy came from 1I:1:1, and another box gives it a location of its own. Otherwise two
    // drives would answer to the same place.
    extra.box = 9;
    // Growing the list may move it to new storage, so drive pointers taken before this line must
    // not be used again, and the lookups need the Reindex that follows.
    s.controllers[1].drives.push_back(extra);
    s.Reindex();
    ExpectIndexesAgree(s.controllers[1]);
    EXPECT_EQ(s.controllers[1].FindDrive("1I:9:1"), &s.controllers[1].drives.back());
    // The added drive is the 41st, at position 40. It was copied from a drive without an index, so
    // its position serves as one.
    EXPECT_EQ(s.controllers[1].DriveAt(40), 40);
}

TEST(SimScenario, CountsBeyondTheControllerLimitsAreRefused) {
    Sim::Scenario s;
    std::string error;
    // One drive more than allowed, 1025. The expected messages spell the limits out as 1024 and
    // 64, so a change to Sim::kMaxDrives or Sim::kMaxControllers needs them changed as well.
    EXPECT_FALSE(Sim::Scenario::Parse(SimTest::GeneratedScenario(1, Sim::kMaxDrives + 1), s, error));
    EXPECT_NE(error.find("scenario.controllers[0].drives: must have from 0 to 1024 entries"), std::string::npos) << error;
    // The 65 controllers have no drives, which leaves their number as the one limit that is
    // passed.
    EXPECT_FALSE(Sim::Scenario::Parse(SimTest::GeneratedScenario(Sim::kMaxControllers + 1, 0), s, error));
    EXPECT_NE(error.find("scenario.controllers: must have from 0 to 64 entries"), std::string::npos) << error;
    // The limit on drives holds for each controller and not for the scenario: two controllers with
    // 1024 each, 2048 together, are accepted.
    EXPECT_TRUE(Sim::Scenario::Parse(SimTest::GeneratedScenario(2, Sim::kMaxDrives), s, error)) << error;
}

TEST(SimScenario, ConfigurationRoundTripsThroughItsJsonForm) {
    Sim::Scenario s;
    std::string error;
    ASSERT_TRUE(Sim::Scenario::Load(DataDir() + "/sim/two-controllers.json", s, error)) << error;
    // Changed in code after loading, so the saved state holds something that the scenario file
    // alone would not give back.
    s.controllers[0].drives[2].state = "Failed";
    // An entry that has nothing to do with the controllers; it must still be there once StoreState
    // has added its own to the same object.
    nlohmann::json state = {{"other", 1}};
    Sim::StoreState(s, state);
    EXPECT_EQ(state["other"], 1);

    Sim::Scenario fresh;
    ASSERT_TRUE(Sim::Scenario::Load(DataDir() + "/sim/two-controllers.json", fresh, error)) << error;
    // With the arrays gone, the one found after ApplyState can have come from the state alone and
    // not from the file.
    fresh.controllers[0].arrays.clear();
    ASSERT_TRUE(Sim::ApplyState(state, fresh, error)) << error;
    ASSERT_EQ(fresh.controllers[0].arrays.size(), 1u);
    // Writing the restored controller out again must give the JSON it was restored from, so a
    // field lost on the way in would show here.
    EXPECT_EQ(Sim::ConfigurationToJson(fresh.controllers[0]), state["controllers"][s.controllers[0].serial]);
    EXPECT_EQ(fresh.controllers[0].arrays[0].logicalDrives[0].blocks, 1172000000ull);
    EXPECT_EQ(fresh.controllers[0].FindDrive("1I:1:3")->state, "Failed");
}

} // namespace
