// A scenario controller's model, ids and product text.

#include <gtest/gtest.h>

#include <string>

#include "sim/scenario/Scenario.h"

namespace {

// Parses scenarios of a few fields and checks which ids, product text, driver and transport the
// reader settles on when some are left out, and what it says when it refuses them. The first test
// walks a table of these rows, where a null error means that the row must be read and its ids and
// product text compared. The other tests take a text each for kinds and HBA mode, native block
// sizes, and a controller that names its own driver and transport.
struct Case {
    const char* name;
    const char* controller;   // the fields of the one controller
    const char* error;        // the start of the refusal; null when read
    unsigned device, subdevice;
    const char* productId;
};

TEST(ScenarioProduct, ModelIdsAndRoadAreCompletedOrRefused) {
    // The rows that are read show how the fields complete each other. A model alone brings its
    // ids, so Quilon MR-330 gives subdevice 0x0110. A productId replaces the text but not the
    // board: Tarnwell RX-210 with BOARD 8 still has 0x7A05 and 0x0108. A board marked unknown
    // without a product text ends with an empty one.
    const Case cases[] = {
        {"serial alone: the default board on the maker's road", R"("serial": "X1")", nullptr, 0x7A04, 0x0104,
         "Vekro SA-140"},
        {"a model chooses its board", R"("serial": "X1", "model": "Quilon MR-330")", nullptr, 0x7A04, 0x0110,
         "Quilon MR-330"},
        {"the product text is kept apart from the model",
         R"("serial": "X1", "model": "Tarnwell RX-210", "productId": "BOARD 8")", nullptr, 0x7A05, 0x0108, "BOARD 8"},
        {"ids without a product name and no model",
         R"("serial": "X1", "productId": "VEK RAID 8i", "pci": {"vendor": "0xFE57", "device": "0x7A01",
            "subvendor": "0xFE58", "subdevice": "0x0101"})",
         nullptr, 0x7A01, 0x0101, "VEK RAID 8i"},
        {"legacy subsystem ids with their product",
         R"("serial": "X1", "model": "Vekro SA-110", "pci": {"vendor": "0xFE57", "device": "0x7A01",
            "subvendor": "0xFE57", "subdevice": "0x4001"})",
         nullptr, 0x7A01, 0x4001, "Vekro SA-110"},
        {"a model no product has", R"("serial": "X1", "model": "VEK RAID 8i")",
         "scenario.controllers[0].model: \"VEK RAID 8i\" is not a product name; the product names are Vekro SA-110, ",
         0, 0, nullptr},
        {"a model the case of a product", R"("serial": "X1", "model": "vekro SA-140")",
         "scenario.controllers[0].model: \"vekro SA-140\" is not a product name", 0, 0, nullptr},
        {"a product known by legacy ids alone needs them", R"("serial": "X1", "model": "Vekro SA-110")",
         "scenario.controllers[0].model: \"Vekro SA-110\" has no row of its own in the admission table", 0, 0, nullptr},
        {"ids no row admits",
         R"("serial": "X1", "pci": {"vendor": "0xFE57", "device": "0x7A09", "subvendor": "0xFE58", "subdevice": "0x0101"})",
         "scenario.controllers[0].pci: FE57:7A09 subsystem FE58:0101 is admitted by no controller row (mark a board "
         "the program must not know \"unknownBoard\": true); admitted are FE57:7A01 with subsystem FE58:0101 FE58:0102 ",
         0, 0, nullptr},
        {"a board marked unknown is read as it is",
         R"("serial": "X1", "unknownBoard": true, "pci": {"vendor": "0xFE57", "device": "0x7A09",
            "subvendor": "0xFE58", "subdevice": "0x0101"})",
         nullptr, 0x7A09, 0x0101, ""},
        {"a board marked unknown that is known",
         R"("serial": "X1", "unknownBoard": true, "pci": {"vendor": "0xFE57", "device": "0x7A01",
            "subvendor": "0xFE58", "subdevice": "0x0101"})",
         "scenario.controllers[0].unknownBoard: pci FE57:7A01 subsystem FE58:0101 is admitted as a known board", 0, 0,
         nullptr},
        {"a kind beside a driver", R"("serial": "X1", "kind": "NVMe", "driver": "nvme")",
         "scenario.controllers[0].kind: give a kind or a driver and transport, not both", 0, 0, nullptr},
        {"a model the ids do not show",
         R"("serial": "X1", "model": "Quilon MR-330", "pci": {"vendor": "0xFE57", "device": "0x7A04",
            "subvendor": "0xFE58", "subdevice": "0x0104"})",
         "scenario.controllers[0].model: \"Quilon MR-330\" is not the product of pci FE57:7A04 subsystem FE58:0104 "
         "(\"Vekro SA-140\")",
         0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sim::Scenario s;
        std::string error;
        // The row's fields go between the braces of a single controller, so the first row becomes
        // {"controllers": [{"serial": "X1"}]}.
        const bool read = Sim::Scenario::Parse(std::string(R"({"controllers": [{)") + c.controller + "}]}", s, error);
        if (c.error) {
            EXPECT_FALSE(read);
            // Compares the beginning alone, because some messages go on to list product names or
            // admitted ids. An error shorter than the expected text is taken whole and so differs.
            EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << error;
            // A refused row has no controller to look at, and the assertion below would fail for
            // it.
            continue;
        }
        // Must be fatal, as controllers[0] does not exist after a failed read. It leaves the whole
        // test, so the rows after it are not run.
        ASSERT_TRUE(read) << error;
        const Sim::Controller& ctl = s.controllers[0];
        EXPECT_EQ(ctl.pci.device, c.device);
        EXPECT_EQ(ctl.pci.subdevice, c.subdevice);
        EXPECT_EQ(ctl.productId, c.productId);
        // No row that is read gives a driver or a transport, so these are the values the reader
        // fills in, also for the board marked unknown.
        EXPECT_EQ(ctl.driver, "qrdv");
        EXPECT_EQ(ctl.transport, "ciss");
    }
}

TEST(ScenarioProduct, AKindChoosesTheRoadAndHbaModeTheIdentifyFields) {
    Sim::Scenario s;
    std::string error;
    ASSERT_TRUE(Sim::Scenario::Parse(R"({"controllers": [{"serial": "N1", "kind": "NVMe"}, {"serial": "H1", "kind": "HBA"},
        {"serial": "K1", "hbaMode": "HBA", "identify": {"fixedLength": 400}}]})",
                                     s, error))
        << error;
    // Joining the two with a slash lets one comparison cover both and print both when it fails.
    EXPECT_EQ(s.controllers[0].driver + "/" + s.controllers[0].transport, "nvme/nvme");
    EXPECT_EQ(s.controllers[1].driver + "/" + s.controllers[1].transport, "mpt2sas/csmi");
    const Sim::IdentifyFields& id = s.controllers[2].identify;
    // The mask holds two bits, 0x02000000 and 0x00100000. Both must be set, while other bits of
    // the field are left open.
    EXPECT_EQ(id.yetMoreFlags & 0x02100000u, 0x02100000u);
    EXPECT_EQ(id.currentMode, 1);
    // The length given under identify is kept beside the fields that hbaMode sets.
    EXPECT_EQ(id.fixedLength, 400u);
}

TEST(ScenarioProduct, ANativeBlockSizeIsTheBlockSizeShifted) {
    // Ends right after the key, so each parse below adds its value and the closing brackets.
    const std::string drive = R"({"controllers": [{"serial": "S", "drives": [{"port": "1I", "box": 1, "bay": 1,
        "blocks": 100, "blockSize": 512, "nativeBlockSize": )";
    Sim::Scenario s;
    std::string error;
    ASSERT_TRUE(Sim::Scenario::Parse(drive + "4096}]}]}", s, error)) << error;
    // 512 shifted left by 3 is 4096.
    EXPECT_EQ(s.controllers[0].drives[0].options.blockExponent, 3);
    // 1536 is three times 512: a multiple of the block size, but not one that a shift can reach.
    EXPECT_FALSE(Sim::Scenario::Parse(drive + "1536}]}]}", s, error));
    EXPECT_EQ(error, "scenario.controllers[0].drives[0].nativeBlockSize: must be the block size (512) times a power of two");
}

TEST(ScenarioProduct, OtherRoadsKeepTheirIdsAndTakeOnlyTheProductText) {
    Sim::Scenario s;
    std::string error;
    ASSERT_TRUE(Sim::Scenario::Parse(R"({"controllers": [{"serial": "H1", "model": "VEK SAS 8i HBA", "driver": "mpt2sas",
        "transport": "csmi", "pci": {"vendor": "0xFE57", "device": "0x7A02", "subvendor": "0xFE58", "subdevice": "0x3001"}}]})",
                                     s, error))
        << error;
    // With a driver and transport of its own, the controller's model text becomes its product
    // text. A controller that names no driver is refused when its model is not a product name, as
    // the table above shows.
    EXPECT_EQ(s.controllers[0].productId, "VEK SAS 8i HBA");
    EXPECT_EQ(s.controllers[0].pci.subdevice, 0x3001);
}

} // namespace
