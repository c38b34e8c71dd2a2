// Reads of payloads that state their own total length: the first read
// learns the length and is sent again when the payload did not fit; a
// length no controller transfer can carry is not believed.

#include <gtest/gtest.h>

#include <vector>

#include "command/BMICDevice.h"
#include "command/ControllerCommand.h"
#include "command/payload/Structures.h"

namespace {

typedef Payload::Layout::_SUBSYSTEM_PARAMETERS S;

struct StatedTrait {
    static constexpr unsigned char Opcode = 0x66;
    static constexpr bool SelfSizing = true;
    typedef PayloadStructure::_SUBSYSTEM_PARAMETERS PayloadType;
    static void ProcessBuffer(PayloadType*, Interface::SysMod::Command::EnTransferType) {}
};

struct PlainTrait {
    static constexpr unsigned char Opcode = 0x66;
    typedef PayloadStructure::_SUBSYSTEM_PARAMETERS PayloadType;
    static void ProcessBuffer(PayloadType*, Interface::SysMod::Command::EnTransferType) {}
};

// Answers every read with the stated length in place and keeps the buffer
// sizes it was sent.
class StatingController : public ConcreteBMICDevice {
public:
    explicit StatingController(unsigned int stated, bool fails = false)
        : ConcreteBMICDevice("sizing", 64, 128), m_stated(stated), m_fails(fails) {}
    bool sendBMICCommand(BmicCommand& command) const override {
        const Interface::SysMod::Command::BMICRequest* r = command.Request();
        sizes.push_back(r->bufferSize);
        Payload::Typed<S>(static_cast<void*>(r->buffer), r->bufferSize).set(S::dwTotalStructureLength, m_stated);
        return !m_fails;
    }
    mutable std::vector<unsigned int> sizes;

private:
    unsigned int m_stated;
    bool m_fails;
};

template <class Trait>
std::vector<unsigned int> TwoReads(unsigned int stated) {
    StatingController controller(stated);
    for (int i = 0; i < 2; ++i) {
        SenseControllerCommand<Trait> read;
        EXPECT_TRUE(read(controller));
    }
    return controller.sizes;
}

TEST(SelfSizingRead, LearnsTheStatedLengthOnTheFirstRead) {
    const unsigned int base = S::structureSize;
    const struct {
        unsigned int stated;
        std::vector<unsigned int> sizes;
    } cases[] = {
        {9000, {base, 9000, 9000}},   // grown once, then read whole at once
        {1000, {base, base}},         // shorter: one send each
        {0, {base, base}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.sizes, TwoReads<StatedTrait>(c.stated)) << c.stated;
    EXPECT_EQ((std::vector<unsigned int>{base, base}), TwoReads<PlainTrait>(9000)) << "only traits that ask";
}

// A stated length that the command block's 16-bit transfer length cannot
// carry is not believed: the good first reply stands. Believed, it would be
// thrown away for a second send of a cut length into a larger, mostly
// zero-filled buffer.
TEST(SelfSizingRead, ALengthBeyondTheTransferLengthFieldKeepsTheGoodFirstReplyNotACutResend) {
    const unsigned int base = S::structureSize;
    for (unsigned int stated : {65536u, 70000u})
        EXPECT_EQ((std::vector<unsigned int>{base, base}), TwoReads<StatedTrait>(stated)) << stated;
}

TEST(SelfSizingRead, AFailedFirstReadIsNotRepeatedAndLearnsNothing) {
    StatingController controller(9000, true);
    SenseControllerCommand<StatedTrait> read;
    EXPECT_FALSE(read(controller));
    EXPECT_EQ((std::vector<unsigned int>{S::structureSize}), controller.sizes);
    EXPECT_EQ(S::structureSize, read.payloadSize());
    EXPECT_EQ(S::structureSize, controller.readSizeFromCacheFor(StatedTrait::Opcode));
}

} // namespace
