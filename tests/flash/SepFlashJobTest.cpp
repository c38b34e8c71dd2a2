// The pieces the download jobs send: the product's piece size, an image of
// an exact multiple of it without an empty last command, a small image in
// one command, and a mode 07h image that the processor activates itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flash/SEPFlashThreadable.h"
#include "tests/flash/SepFlashFixture.h"

namespace {

using namespace SepFlashTest;

const char* const kPieces256 = "VM-48 Enclosure";   // PRODUCT_ID_PN48: mode 0Eh in pieces of 256
const char* const kMode7 = "VM-46 Enclosure";      // PRODUCT_ID_PN46: mode 07h

const std::string kHost = HostWith({
    Sep(kPieces256, "1.00", "1I", 1, "5FE57A0000000010"),
    Sep(kMode7, "1.00", "2I", 2, "5FE57A0000000020"),
});

class SepJobs : public Fixture {
protected:
    SepJobs() : Fixture(kHost) {}
};

TEST_F(SepJobs, PiecesOfTheProductsSize) {
    struct Case {
        std::uint32_t size;
        std::vector<WriteBuffer> sent;
        std::size_t pauses;   // 50 ms after each full piece
    };
    const Case cases[] = {
        {512, {{0, 0x0E, 0, 256}, {0, 0x0E, 256, 256}}, 2},
        {600, {{0, 0x0E, 0, 256}, {0, 0x0E, 256, 256}, {0, 0x0E, 512, 88}}, 2},
        {100, {{0, 0x0E, 0, 100}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        sim.Controllers().ClearHistory();
        sim.SimClock().ClearSleeps();
        std::vector<unsigned char> image(c.size, 0x5A);
        const Core::OperationReturn result =
            SepAt("1I")->perform(Op(With(FromMemory(image), {{FSEP::ATTR_NAME_RESET_SEP, Text("no")}})));
        EXPECT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
        EXPECT_EQ(c.sent, WriteBuffers());
        EXPECT_EQ(c.pauses, Slept(50));
        EXPECT_EQ(UniqueId("1I"), result.getValueFor("ATTR_NAME_UNIQUE_ID"));
    }
}

TEST_F(SepJobs, ModeSevenActivatesWhenTheWholeImageArrived) {
    const std::vector<unsigned char> image = Image(kMode7, "3.10", 5000);
    const Core::OperationReturn result = SepAt("2I")->perform(Op(FromMemory(image)));
    EXPECT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
    EXPECT_EQ((std::vector<WriteBuffer>{{1, 0x07, 0, 4096}, {1, 0x07, 4096, 904}}), WriteBuffers());
    EXPECT_EQ("3.10", Enclosure(1).firmware);
    EXPECT_EQ(0u, Slept(15000)) << "no reset, no wait";
    EXPECT_TRUE(Logged("Flash succeeded"));

    // An image for another model is refused at its last piece.
    const std::vector<unsigned char> foreign = Image(kPieces256, "3.20", 5000);
    const Core::OperationReturn refused = SepAt("2I")->perform(Op(FromMemory(foreign)));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, refused.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ("3.10", Enclosure(1).firmware);
    EXPECT_TRUE(Logged("Flash failed"));
}

TEST_F(SepJobs, BaseStepsOfTheDownloadKindsDoNothing) {
    std::vector<unsigned char> image(10, 0);
    Operations::ModeESEPFlashThreadable job(SepAt("1I"), PRODUCT_ID_PN48, image.data(), 10, 256, true);
    job.Reset();
    EXPECT_TRUE(job.Ping());
    EXPECT_FALSE(job.ActivatesSeparately());
    EXPECT_TRUE(sim.Controllers().History().empty());
}

} // namespace
