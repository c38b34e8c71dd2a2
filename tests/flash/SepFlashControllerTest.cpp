// The enclosure processor flash performed on a controller: the argument
// checks, the selection by product and unique id, the order of pauses,
// downloads, resets, waits and rescans, batches of parallel jobs, and the
// list of what failed.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/flash/SepFlashFixture.h"

namespace {

using namespace SepFlashTest;

const char* const kIom = "VJ25 IOM";   // PRODUCT_ID_PN53
const std::string kFlashFault = R"("firmwareFaults": [{"opcode": 59, "chunk": 1}])";

// Three processors of one reset-capable product in boxes 1, 3 and 2, one
// below its product's firmware minimum.
const std::string kHost = HostWith({
    Sep(kIom, "1.00", "1I", 1, "5FE57A0000000010", R"("resetAbsentMs": 60000)"),
    Sep(kIom, "1.00", "2I", 3, "5FE57A0000000020", kFlashFault),
    Sep(kIom, "1.00", "3I", 2, "5FE57A0000000030"),
    Sep("VJ12 IOM", "1.10", "4I", 4, "5FE57A0000000040"),
});

class SepControllerFlash : public Fixture {
protected:
    SepControllerFlash() : Fixture(kHost) {}

    Arguments ByProduct(const std::vector<unsigned char>& image, const Arguments& more = {}) {
        return With(With(FromMemory(image), {{SP::ATTR_NAME_PRODUCT_ID, Text(PRODUCT_ID_PN53)}}), more);
    }
    Core::OperationReturnList List(const Core::OperationReturn& result) {
        return result.getPublicValueFor(Status::ATTR_NAME_OPERATION_RETURN_LIST);
    }
    std::vector<int> Modes(int mode) {
        std::vector<int> seps;
        for (const WriteBuffer& w : WriteBuffers())
            if (w.mode == mode)
                seps.push_back(w.sep);
        return seps;
    }

    const std::vector<unsigned char> image = Image(kIom, "2.00", 6000);
};

TEST_F(SepControllerFlash, ArgumentsRefusedBeforeAnyCommand) {
    const std::vector<unsigned char> small = Image(kIom, "2.00", 100);
    struct Case {
        const char* name;
        Arguments arguments;
        const char* status;
        const char* argument;
    };
    const Case cases[] = {
        {"nothing", {}, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, "ATTR_NAME_UNIQUE_ID"},
        {"product UNKNOWN only", With(FromMemory(small), {{SP::ATTR_NAME_PRODUCT_ID, Text("UNKNOWN")}}),
         Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, "ATTR_NAME_UNIQUE_ID"},
        {"no size", {{FSEP::ATTR_NAME_BUFFER_ADDRESS, FromMemory(small)[0].second}, {"ATTR_NAME_UNIQUE_ID", Text(UniqueId("1I"))}},
         Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, FSEP::ATTR_NAME_BUFFER_SIZE},
        {"size beyond the image", {FromMemory(small)[0], {FSEP::ATTR_NAME_BUFFER_SIZE, Text("101")},
                                   {"ATTR_NAME_UNIQUE_ID", Text(UniqueId("1I"))}},
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, FSEP::ATTR_NAME_BUFFER_SIZE},
        {"an unknown unique id", With(FromMemory(small), {{"ATTR_NAME_UNIQUE_ID", Text("nobody")}}),
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, "ATTR_NAME_UNIQUE_ID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.Controllers().ClearHistory();
        const Core::OperationReturn result = controller->perform(Op(c.arguments));
        EXPECT_EQ(c.status, result.getValueFor(Status::ATTR_NAME_STATUS));
        EXPECT_EQ(c.argument, result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
        EXPECT_TRUE(sim.Controllers().History().empty());
    }

    const Core::OperationReturn both = controller->perform(
        Op(ByProduct(small, {{"ATTR_NAME_UNIQUE_ID", Text(UniqueId("1I"))}})));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, both.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(FSEP::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT_COMBINATION,
              both.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
    EXPECT_FALSE(both.hasAttribute(Status::ATTR_NAME_ARGUMENT_NAME));
    EXPECT_TRUE(sim.Controllers().History().empty());

    // A processor found, then a unique id that names none: only the resume goes out.
    const Core::OperationReturn second = controller->perform(Op(
        With(FromMemory(small), {{"ATTR_NAME_UNIQUE_ID", Text(UniqueId("1I"))}, {"ATTR_NAME_UNIQUE_ID", Text("nobody")}})));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, second.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ((std::vector<std::pair<int, unsigned int>>{{0x99, 0}}), Frames());
    EXPECT_TRUE(WriteBuffers().empty());
}

TEST_F(SepControllerFlash, AProductThatNamesNoProcessorSelectsNothingAndSucceeds) {
    const Core::OperationReturn result = controller->perform(
        Op(With(FromMemory(Image(kIom, "2.00", 100)), {{SP::ATTR_NAME_PRODUCT_ID, Text(PRODUCT_ID_PN18)}})));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_FALSE(result.hasAttribute(Status::ATTR_NAME_ARGUMENT_NAME));
    EXPECT_FALSE(result.hasAttribute(Status::ATTR_NAME_OPERATION_RETURN_LIST));
    EXPECT_TRUE(sim.Controllers().History().empty()) << "no pause, no resume, no download";
}

TEST_F(SepControllerFlash, SerialFlashByProductResetsEachInBoxOrderAndFindsItAgain) {
    const Core::OperationReturn result = controller->perform(Op(ByProduct(image, {{FSEP::ATTR_NAME_RESET_SEP,
                                                                                   Text(FSEP::ATTR_VALUE_RESET_SEP_TRUE)}})));
    // The processor of box 3 fails its first piece; its row resets no
    // processor after a failure, so the later ones are not reset either.
    ASSERT_EQ(Status::ATTR_VALUE_STATUS_OPERATION_RETURN_LIST, result.getValueFor(Status::ATTR_NAME_STATUS));
    const Core::OperationReturnList failed = List(result);
    ASSERT_EQ(1u, failed.size());
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, failed.front().getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(UniqueId("2I"), failed.front().getValueFor("ATTR_NAME_UNIQUE_ID"));

    std::vector<int> downloads = Modes(0x0E);
    downloads.erase(std::unique(downloads.begin(), downloads.end()), downloads.end());
    EXPECT_EQ((std::vector<int>{1, 2, 0}), downloads) << "boxes 3, 2, 1";
    EXPECT_TRUE(Modes(0x0F).empty());
    EXPECT_EQ((std::vector<std::pair<int, unsigned int>>{{0x98, 1}, {0x99, 0}}), Frames());
    EXPECT_EQ("1.00", Enclosure(0).firmware);
}

TEST_F(SepControllerFlash, EveryGoodDownloadIsResetWaitedForRescannedAndFound) {
    const Core::OperationReturn result = controller->perform(Op(With(
        FromMemory(image), {{"ATTR_NAME_UNIQUE_ID", Text(UniqueId("3I"))}, {"ATTR_NAME_UNIQUE_ID", Text(UniqueId("1I"))},
                            {FSEP::ATTR_NAME_DISABLE_HOTPLUG_EVENTS, Text(FSEP::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_FALSE)}})));
    EXPECT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
    EXPECT_FALSE(result.hasAttribute(Status::ATTR_NAME_OPERATION_RETURN_LIST));
    EXPECT_EQ((std::vector<int>{2, 0}), Modes(0x0F)) << "box 2, then box 1";
    EXPECT_EQ(2u, Slept(2000));
    EXPECT_EQ(2u, Slept(135000));
    EXPECT_EQ(2u, Rescans());
    EXPECT_EQ((std::vector<std::pair<int, unsigned int>>{{0x98, 0}, {0x99, 0}}), Frames());
    EXPECT_EQ("2.00", Enclosure(0).firmware);
    EXPECT_EQ("2.00", Enclosure(2).firmware);
    EXPECT_TRUE(Enclosure(0).processor) << "back in the controller's lists after its time away";
    EXPECT_TRUE(Logged("Discovering SEP after reset"));
    for (const char* line : {"Issuing pause background activity", "Serial flash started",
                             "Waiting for the SEP to come back online after reset", "Scanning for the devices",
                             "Scan completed", "Resume background activity completed"})
        EXPECT_TRUE(Logged(line)) << line;
}

TEST_F(SepControllerFlash, AProcessorTheChecksRefuseIsSkippedWithoutAnEntry) {
    const Core::OperationReturn result = controller->perform(Op(With(
        FromMemory(image), {{"ATTR_NAME_UNIQUE_ID", Text(UniqueId("4I"))}, {"ATTR_NAME_UNIQUE_ID", Text(UniqueId("3I"))}})));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_FALSE(result.hasAttribute(Status::ATTR_NAME_OPERATION_RETURN_LIST));
    EXPECT_EQ((std::vector<int>{2}), Modes(0x0F)) << "the other processor is still flashed and reset";
    EXPECT_EQ("2.00", Enclosure(2).firmware);
    EXPECT_EQ("1.10", Enclosure(3).firmware);
}

TEST_F(SepControllerFlash, RescanDelayAndFamilyWithoutRescan) {
    Set(controller, AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX);
    const Core::OperationReturn result = controller->perform(Op(With(
        FromMemory(image), {{"ATTR_NAME_UNIQUE_ID", Text(UniqueId("3I"))}, {FSEP::ATTR_NAME_RESCAN_DELAY, Text("30")}})));
    EXPECT_TRUE(result);
    EXPECT_EQ(1u, Slept(30000));
    EXPECT_EQ(0u, Slept(135000));
    EXPECT_EQ(0u, Rescans());

    // Seconds become milliseconds in 32 bits: 4294968 s wraps to 704 ms.
    sim.SimClock().ClearSleeps();
    const Core::OperationReturn wrapped = controller->perform(Op(With(
        FromMemory(image), {{"ATTR_NAME_UNIQUE_ID", Text(UniqueId("3I"))}, {FSEP::ATTR_NAME_RESCAN_DELAY, Text("4294968")}})));
    EXPECT_TRUE(wrapped) << wrapped.getValueFor(Status::ATTR_NAME_STATUS);
    EXPECT_EQ(1u, Slept(704));
}

TEST_F(SepControllerFlash, NoResetWhenNotAsked) {
    const Core::OperationReturn result = controller->perform(Op(With(
        FromMemory(image), {{"ATTR_NAME_UNIQUE_ID", Text(UniqueId("3I"))}, {FSEP::ATTR_NAME_RESET_SEP, Text("no")}})));
    EXPECT_TRUE(result);
    EXPECT_TRUE(Modes(0x0F).empty());
    EXPECT_EQ("1.00", Enclosure(2).firmware) << "downloaded, not activated";
}

// Five processors flashed in parallel.
const std::string kFive = HostWith({
    Sep(kIom, "1.00", "1I", 1, "5FE57A0000000010"), Sep(kIom, "1.00", "2I", 2, "5FE57A0000000020"),
    Sep(kIom, "1.00", "3I", 3, "5FE57A0000000030"), Sep(kIom, "1.00", "4I", 4, "5FE57A0000000040"),
    Sep(kIom, "1.00", "5I", 5, "5FE57A0000000050"),
});

class SepParallelFlash : public Fixture {
protected:
    SepParallelFlash() : Fixture(kFive) {}
};

TEST_F(SepParallelFlash, BatchesOfTheLimitEachJoinedBeforeTheNext) {
    const std::vector<unsigned char> image = Image(kIom, "3.00", 1000);   // one piece each
    struct Case {
        const char* limit;
        std::vector<std::size_t> batches;
    };
    const Case cases[] = {{"2", {2, 2, 1}}, {"0", {5}}, {"9", {5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        sim.Controllers().ClearHistory();
        sim.SimClock().ClearSleeps();
        const Core::OperationReturn result = controller->perform(Op(With(
            FromMemory(image), {{SP::ATTR_NAME_PRODUCT_ID, Text(PRODUCT_ID_PN53)}, {FSEP::ATTR_NAME_RESET_SEP, Text("no")},
                                {FSEP::ATTR_NAME_FLASH_TYPE, Text(FSEP::ATTR_VALUE_FLASH_TYPE_PARALLEL)},
                                {FSEP::ATTR_NAME_MAX_SEPS_PARALLEL_FLASHABLE, Text(c.limit)}})));
        EXPECT_TRUE(result);
        const std::vector<WriteBuffer> sent = WriteBuffers();
        ASSERT_EQ(5u, sent.size());
        // Box order, highest first: positions 4, 3, 2, 1, 0; each batch holds
        // exactly the next processors of that order, in any order among themselves.
        std::size_t at = 0;
        int next = 4;
        for (std::size_t size : c.batches) {
            std::set<int> batch, expected;
            for (std::size_t i = 0; i < size; ++i, ++at, --next) {
                batch.insert(sent[at].sep);
                expected.insert(next);
            }
            EXPECT_EQ(expected, batch);
        }
        EXPECT_EQ((std::vector<std::pair<int, unsigned int>>{{0x98, 1}, {0x99, 0}}), Frames());
    }
}

// No processor carries the product: no wait, no rescan, nothing sent.
TEST_F(SepParallelFlash, AProductThatNamesNoProcessorResetsNothing) {
    const Core::OperationReturn result = controller->perform(Op(With(
        FromMemory(Image(kIom, "2.00", 100)), {{SP::ATTR_NAME_PRODUCT_ID, Text(PRODUCT_ID_PN18)},
                                               {FSEP::ATTR_NAME_FLASH_TYPE, Text(FSEP::ATTR_VALUE_FLASH_TYPE_PARALLEL)}})));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(0u, Rescans());
    EXPECT_FALSE(Logged("Waiting for the SEP to come back online after reset"));
    EXPECT_TRUE(sim.Controllers().History().empty());
}

TEST_F(SepParallelFlash, ResetPhaseWaitsOnceForAll) {
    const std::vector<unsigned char> image = Image(kIom, "3.00", 9000);
    const Core::OperationReturn result = controller->perform(Op(With(
        FromMemory(image), {{SP::ATTR_NAME_PRODUCT_ID, Text(PRODUCT_ID_PN53)},
                            {FSEP::ATTR_NAME_FLASH_TYPE, Text(FSEP::ATTR_VALUE_FLASH_TYPE_PARALLEL)}})));
    EXPECT_TRUE(result);
    EXPECT_EQ(1u, Slept(135000));
    EXPECT_EQ(1u, Slept(2000));
    EXPECT_EQ(1u, Rescans());
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ("3.00", Enclosure(i).firmware);
    EXPECT_TRUE(Logged("Parallel flash started"));
}

} // namespace
