// What a separately activated flash job records of its processor before the
// download, and how it finds the processor again after the reset: by WWID,
// by the WWID a model moves by 8 with its firmware revision, and by the
// active redundant path.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flash/SEPFlashThreadable.h"
#include "sim/emulator/firmware/SRecordImage.h"
#include "tests/flash/SepFlashFixture.h"

namespace {

using namespace SepFlashTest;

const char* const kBackplane = "ZB-12 Backplane";   // PRODUCT_ID_PN26
const char* const kWarning = "WARNING: Device did not answer ping after 375 seconds!";

// Processors of no box that come back 20 s after their reset under another WWID.
const std::string kHost = HostWith({
    Sep(kBackplane, "1.42", "1I", 0, "5FE57A0000000010", R"("resetAbsentMs": 20000, "resetWwid": "5FE57A0000000018")"),
    Sep(kBackplane, "1.50", "2I", 0, "5FE57A0000000020", R"("resetAbsentMs": 20000, "resetWwid": "5FE57A0000000018")"),
    Sep(kBackplane, "1.50", "3I", 0, "5FE57A0000000030", R"("resetAbsentMs": 20000, "resetWwid": "5FE57A0000000038")"),
    Sep("VJ25 IOM", "1.00", "4I", 2, "5FE57A0000000040",
        R"("paths": [{"port": "4I", "box": 2}, {"port": "2E", "box": 7}], "activePath": 1,)"
        R"( "resetAbsentMs": 20000, "resetWwid": "5FE57A00000000FF")"),
});

class SepIdentity : public Fixture {
protected:
    SepIdentity() : Fixture(kHost) {}

    std::vector<unsigned char> SRecordImage(const std::string& version) {
        const std::string text = Sim::BytesToSRecords(Sim::BuildFirmwareImage(Sim::FirmwareKind::Sep, kBackplane, version, 800));
        return std::vector<unsigned char>(text.begin(), text.end());
    }
};

TEST_F(SepIdentity, TheWwidMovesByEightInTheDirectionOfTheRevision) {
    struct Case {
        const char* port;
        bool found;
    };
    // 1.42: back under the old WWID plus 8; 1.50: under the old WWID less 8;
    // 1.50 under plus 8 is somebody else.
    const Case cases[] = {{"1I", true}, {"2I", true}, {"3I", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        sim.SimClock().ClearSleeps();
        log->Clear();
        const Core::OperationReturn result = SepAt(c.port)->perform(Op(FromMemory(SRecordImage("2.00"))));
        EXPECT_TRUE(result) << "a processor that is not found back does not fail the flash";
        EXPECT_EQ(c.found ? 2u : 26u, Slept(15000));
        EXPECT_EQ(!c.found, Logged(kWarning));
    }
}

TEST_F(SepIdentity, TheActiveRedundantPathIsRecordedWhenTheControllerHasMultiPath) {
    DevicePtr sep = SepAt("4I");
    ASSERT_TRUE(sep.get());
    std::vector<unsigned char> image(10, 0);
    {
        Operations::ModeEFSEPFlashThreadable job(sep, PRODUCT_ID_PN53, image.data(), 10, true);
        EXPECT_EQ("5FE57A0000000040", job.wwid());
        EXPECT_EQ("4I", job.port());
        EXPECT_EQ(2, job.box());
        EXPECT_EQ("", job.secondPort()) << "the controller does not name multi-path support";
        EXPECT_EQ("4I:2", job.location());
        EXPECT_EQ(0.0f, job.firmwareRevision()) << "read only for the product that needs it";
    }
    Set(controller, AC::ATTR_NAME_MULTI_PATH_SUPPORTED, AC::ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE);
    Operations::ModeEFSEPFlashThreadable job(sep, PRODUCT_ID_PN53, image.data(), 10, true);
    EXPECT_EQ("2E", job.secondPort());
    EXPECT_EQ(7, job.secondBox());
    EXPECT_TRUE(job.Ping()) << "found by its WWID";

    Operations::ModeEFSEPFlashThreadable adapterJob(sep, PRODUCT_ID_PN53, image.data(), 10, false);
    EXPECT_EQ(adapterJob.port(), adapterJob.secondPort());
    EXPECT_FALSE(adapterJob.Ping()) << "behind an adapter no search is made";
}

TEST_F(SepIdentity, UnderANewWwidTheProcessorIsFoundOnItsActivePath) {
    Set(controller, AC::ATTR_NAME_MULTI_PATH_SUPPORTED, AC::ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE);
    const Core::OperationReturn result = SepAt("4I")->perform(Op(FromMemory(Image("VJ25 IOM", "2.00", 3000))));
    EXPECT_TRUE(result);
    EXPECT_EQ(2u, Slept(15000)) << "found at the first ping after its time away";
    EXPECT_FALSE(Logged(kWarning));
    EXPECT_EQ("5FE57A00000000FF", Enclosure(3).sasAddress.value_or(""));
}

} // namespace
