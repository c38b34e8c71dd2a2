// The generic structure decoder of the diagnostic reader: node layout,
// value texts, reserved and hidden members, and the bound of the bytes
// received; the number texts and the failure block beside it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "command/SCSIStatus.h"
#include "command/payload/StructureProxy.h"
#include "command/payload/StructureRegistry.h"
#include "command/payload/TypeProxyFactory.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/core/DiagnosticTypeProxies.h"
#include "tests/diagnostics/DiagnosticTreePrinter.h"

namespace {

// Feeds hand-made bytes and layouts to the structure decoder and compares the printed node tree
// line by line. The fixture registers its layouts once per process, and Decode then builds a
// structure node, lets the reader fill it and prints it. The tests vary the length received, the
// layout, or the moment at which the nodes are read. The rest covers the texts of the type
// proxies, the error block made from a failed command's status, and the search for a child node by
// name. Layouts and proxies added here outlast the test that adds them.
typedef std::vector<std::string> Lines;

// Structures of the test alone, added once to the process-wide registry.
void registerTestStructures() {
    // SetUp calls this before each Decoder test; the flag keeps the same members from being added
    // to the registry a second time.
    static bool done = false;
    if (done)
        return;
    done = true;
    // The arguments after the member name are offset, size and type. Offset 1 is left uncovered,
    // and the reserved bytes 4 to 15 fill the structure to 16, the step from one nested instance
    // to the next.
    AddStructure("VEKTEST_INNER");
    AddStructureMember("VEKTEST_INNER", "bA", 0, 1, "BYTE");
    AddStructureMember("VEKTEST_INNER", "wB", 2, 2, "WORD");
    AddStructureMember("VEKTEST_INNER", "reserved", 4, 12, "RESERVED []");
    SetStructureSize("VEKTEST_INNER", 16);

    AddStructure("VEKTEST_OUTER");
    AddStructureMember("VEKTEST_OUTER", "bFirst", 0, 1, "BYTE");
    // One byte more than a WORD needs: the value is still read from the first two bytes.
    AddStructureMember("VEKTEST_OUTER", "wOdd", 1, 3, "WORD");
    // Two bytes cannot hold a DWORD, so the member keeps its node but has an empty value text.
    AddStructureMember("VEKTEST_OUTER", "dwShort", 4, 2, "DWORD");
    AddStructureMember("VEKTEST_OUTER", "sName", 6, 8, "char []");
    AddStructureMember("VEKTEST_OUTER", "qwOrder", 16, 8, "QWORD");
    // A reserved member gets no node, so this name is absent from the expected lines.
    AddStructureMember("VEKTEST_OUTER", "pad", 24, 8, "RESERVED");
    // 48 bytes of a 16-byte structure make three instances, at 0, 16 and 32 from the start of the
    // array.
    AddStructureMember("VEKTEST_OUTER", "inner", 32, 48, "VEKTEST_INNER []");
    AddStructureMember("VEKTEST_OUTER", "cTag", 80, 1, "char");
    // No formatter is registered for this type name. The decoder then prints the type as [unknown]
    // and the bytes one by one.
    AddStructureMember("VEKTEST_OUTER", "odd", 81, 2, "FANCY");
    // The last member ends at 83, so a read of 83 bytes is short of the size and still yields the
    // full set of nodes.
    SetStructureSize("VEKTEST_OUTER", 96);

    AddStructure("VEKTEST_RESERVED");
    AddStructureMember("VEKTEST_RESERVED", "r", 0, 8, "RESERVED []");
    SetStructureSize("VEKTEST_RESERVED", 8);

    // Has neither members nor a size, so the 4 bytes of the member that uses it cannot be split
    // into instances.
    AddStructure("VEKTEST_ZERO");
    AddStructure("VEKTEST_HOLDS_ZERO");
    AddStructureMember("VEKTEST_HOLDS_ZERO", "zero", 0, 4, "VEKTEST_ZERO");
    SetStructureSize("VEKTEST_HOLDS_ZERO", 4);
}

class Decoder : public ::testing::Test {
protected:
    // Fills the bytes least significant first, as the decoder reads numbers: 0x34, 0x12 at offset
    // 1 is the WORD 0x1234. The gaps and reserved ranges stay zero.
    void SetUp() override {
        registerTestStructures();
        std::memset(outer, 0, sizeof outer);
        outer[0] = 0x5A;
        outer[1] = 0x34;
        outer[2] = 0x12;
        outer[3] = 0x99; // the third byte of a 3-byte WORD: ignored
        // Non-zero, so that a value wrongly decoded from the short DWORD would show up in the
        // text.
        outer[4] = 0x01;
        std::memcpy(outer + 6, "AB", 2);
        // Writes 8, 7, ... 1 at offsets 16 to 23. Read with the lowest byte first this is
        // 0x0102030405060708, where a swapped order would be plain to see.
        for (int i = 0; i < 8; ++i)
            outer[16 + i] = static_cast<unsigned char>(8 - i);
        // Gives the three instances different contents, with bA at 32, 48 and 64 and the low byte
        // of wB two bytes further on, so a wrong step between instances changes the text.
        for (int i = 0; i < 3; ++i) {
            outer[32 + 16 * i] = static_cast<unsigned char>(0xA0 + i);
            outer[34 + 16 * i] = static_cast<unsigned char>(i);
        }
        outer[80] = 'Z';
        outer[81] = 0xC3;
        outer[82] = 0x0F;
    }
    // The name serves both as the heading of the node and as the key of the layout. The length is
    // the number of bytes treated as received; it may be less than the layout's size but not more
    // than the buffer holds. No device is passed.
    Lines Decode(const char* name, const unsigned char* bytes, unsigned int length) {
        Operations::DiagnosticNode node = DiagnosticTree::Structure(name);
        reader.ProcessStructure(name, bytes, length, node, Common::shared_ptr<Core::Device>());
        return DiagnosticTree::Lines(node);
    }

    // One reader serves the repeated decodes of a test, so whatever it keeps of a layout is put to
    // use by the later ones.
    Operations::ReadDeviceDiagnosticInfo reader;
    unsigned char outer[96];
};

// Three lines per instance: its heading, bA and wB. The offset in a heading counts from the start
// of the array, that of a member from the start of its instance. The reserved member has no line.
const char* const kInstance[3][3] = {
    {"    MEMBER_STRUCTURE_INSTANCE OFFSET=0 SIZE=16", "      MEMBER NAME=bA OFFSET=0 SIZE=1 TYPE=BYTE VALUE=0xA0",
     "      MEMBER NAME=wB OFFSET=2 SIZE=2 TYPE=WORD VALUE=0x0000"},
    {"    MEMBER_STRUCTURE_INSTANCE OFFSET=16 SIZE=16", "      MEMBER NAME=bA OFFSET=0 SIZE=1 TYPE=BYTE VALUE=0xA1",
     "      MEMBER NAME=wB OFFSET=2 SIZE=2 TYPE=WORD VALUE=0x0001"},
    {"    MEMBER_STRUCTURE_INSTANCE OFFSET=32 SIZE=16", "      MEMBER NAME=bA OFFSET=0 SIZE=1 TYPE=BYTE VALUE=0xA2",
     "      MEMBER NAME=wB OFFSET=2 SIZE=2 TYPE=WORD VALUE=0x0002"},
};

TEST_F(Decoder, WholeStructureInRegistryOrderWithValueTexts) {
    // The eight bytes of sName are shown in full, each zero byte as \0: "AB" and six of them. No
    // line for pad stands between qwOrder and inner.
    Lines expected = {
        "STRUCTURE NAME=VEKTEST_OUTER SIZE=96",
        "  MEMBER NAME=bFirst OFFSET=0 SIZE=1 TYPE=BYTE VALUE=0x5A",
        "  MEMBER NAME=wOdd OFFSET=1 SIZE=3 TYPE=WORD VALUE=0x1234",
        "  MEMBER NAME=dwShort OFFSET=4 SIZE=2 TYPE=DWORD VALUE=",
        "  MEMBER NAME=sName OFFSET=6 SIZE=8 TYPE=char [] VALUE=AB\\0\\0\\0\\0\\0\\0",
        "  MEMBER NAME=qwOrder OFFSET=16 SIZE=8 TYPE=QWORD VALUE=0x0102030405060708",
        "  MEMBER_STRUCTURE NAME=inner OFFSET=32 SIZE=48 TYPE=VEKTEST_INNER []",
    };
    for (const auto& instance : kInstance)
        expected.insert(expected.end(), instance, instance + 3);
    expected.push_back("  MEMBER NAME=cTag OFFSET=80 SIZE=1 TYPE=char VALUE=Z");
    expected.push_back("  MEMBER NAME=odd OFFSET=81 SIZE=2 TYPE=[unknown] VALUE=0xC3 0x0F");
    EXPECT_EQ(expected, Decode("VEKTEST_OUTER", outer, sizeof outer));
}

// The members of nested instances may first be read after the bytes they
// came from are overwritten or gone: they show the bytes received.
TEST_F(Decoder, NestedInstancesReadLaterShowTheBytesReceived) {
    Operations::DiagnosticNode node = DiagnosticTree::Structure("VEKTEST_OUTER");
    {
        // A heap copy whose lifetime ends with this block, before the node is first printed.
        std::vector<unsigned char> bytes(outer, outer + sizeof outer);
        reader.ProcessStructure("VEKTEST_OUTER", bytes.data(), static_cast<unsigned int>(bytes.size()), node,
                                Common::shared_ptr<Core::Device>());
        // Overwritten before it is freed, so nodes still pointing into the buffer would show 0xEE
        // instead of the original values.
        std::fill(bytes.begin(), bytes.end(), static_cast<unsigned char>(0xEE));
    }
    const Lines lines = DiagnosticTree::Lines(node);
    Lines instances;
    // Lines indented by four or more belong to the nested instances; the plain members, indented
    // by two, are passed over.
    for (const std::string& line : lines)
        if (line.compare(0, 4, "    ") == 0)
            instances.push_back(line);
    Lines expected;
    for (const auto& instance : kInstance)
        expected.insert(expected.end(), instance, instance + 3);
    EXPECT_EQ(expected, instances);
    // Printing must not use up or alter the nodes, so a second pass has to give the same lines.
    EXPECT_EQ(Lines(lines.begin(), lines.end()), DiagnosticTree::Lines(node)) << "read twice, the same";
}

// What was not received gets no node: a member must lie wholly inside, so
// a structure cut short is never read past its end.
TEST_F(Decoder, ReadsNoBytePastTheBytesReceivedForMembersOrInstances) {
    // The 17 lines are five plain members, the heading of the array, three instances of three
    // lines each, then cTag and odd. At 82 bytes odd, which ends at 83, drops out; at 64 the
    // array, which ends at 80, goes with what follows it, leaving five. At 5 bytes wOdd ends at 4
    // and fits, but dwShort ends at 6.
    struct Case {
        unsigned int length;
        std::size_t nodes; // lines below the structure node
    } cases[] = {
        {96, 17}, // everything
        {83, 17}, // up to the last member's end
        {82, 16}, // the two-byte member is cut
        {64, 5},  // the nested array is cut: its node and all its instances go
        {5, 2},   // the WORD of three bytes still fits, the DWORD does not
        {0, 0},
    };
    for (const Case& c : cases) {
        const Lines lines = Decode("VEKTEST_OUTER", outer, c.length);
        ASSERT_FALSE(lines.empty());
        // The size in the heading is the registered one, whatever the length received, even 0.
        EXPECT_EQ("STRUCTURE NAME=VEKTEST_OUTER SIZE=96", lines.front()) << c.length;
        EXPECT_EQ(c.nodes, lines.size() - 1) << c.length;
    }
    const Lines cut = Decode("VEKTEST_OUTER", outer, 64);
    EXPECT_EQ("  MEMBER NAME=qwOrder OFFSET=16 SIZE=8 TYPE=QWORD VALUE=0x0102030405060708", cut.back());
}

TEST_F(Decoder, EmptyOrUnknownStructuresAddOnlyTheirSize) {
    // The node starts with a text value of its own; the expected line has the size and not that
    // text.
    Operations::DiagnosticNode bare(new Core::AttributeComposite("X", Core::AttributeValue(std::string("old"))));
    reader.ProcessStructure("VEKTEST_RESERVED", outer, 8, bare, Common::shared_ptr<Core::Device>());
    EXPECT_EQ(Lines({"X SIZE=8"}), DiagnosticTree::Lines(bare));

    // The member keeps its heading, but no instance follows below it.
    EXPECT_EQ(Lines({"STRUCTURE NAME=VEKTEST_HOLDS_ZERO SIZE=4", "  MEMBER_STRUCTURE NAME=zero OFFSET=0 SIZE=4 TYPE=VEKTEST_ZERO"}),
              Decode("VEKTEST_HOLDS_ZERO", outer, 4));
    // For a name the registry does not know, not even a size is added.
    EXPECT_EQ(Lines({"STRUCTURE NAME=NO_SUCH_STRUCTURE"}), Decode("NO_SUCH_STRUCTURE", outer, sizeof outer));
}

// The decoder keeps what it works out of a structure; a registry or a
// formatter list changed after a decode is seen by the next one.
TEST_F(Decoder, AStructureOrFormatterAddedAfterADecodeIsSeenByTheNext) {
    // The registry lives as long as the process, so a repeated run in the same process would find
    // the grown structure and fail in its first comparison. The assertion stops it with a clear
    // message instead.
    static bool registered = false;
    ASSERT_FALSE(registered) << "the test registers its structure once";
    registered = true;
    AddStructure("VEKTEST_GROWN");
    AddStructureMember("VEKTEST_GROWN", "bOne", 0, 1, "BYTE");
    SetStructureSize("VEKTEST_GROWN", 2);
    EXPECT_EQ(Lines({"STRUCTURE NAME=VEKTEST_GROWN SIZE=2", "  MEMBER NAME=bOne OFFSET=0 SIZE=1 TYPE=BYTE VALUE=0x5A"}),
              Decode("VEKTEST_GROWN", outer, 2));

    // Offset 1 holds 0x34 in the fixture's bytes. The type name has no formatter yet, so the
    // second decode must show the new member as [unknown].
    AddStructureMember("VEKTEST_GROWN", "late", 1, 1, "VEKTEST_LATE_TYPE");
    SetStructureSize("VEKTEST_GROWN", 4);
    EXPECT_EQ(Lines({"STRUCTURE NAME=VEKTEST_GROWN SIZE=4", "  MEMBER NAME=bOne OFFSET=0 SIZE=1 TYPE=BYTE VALUE=0x5A",
                     "  MEMBER NAME=late OFFSET=1 SIZE=1 TYPE=[unknown] VALUE=0x34"}),
              Decode("VEKTEST_GROWN", outer, 4));

    // The layout stays as it is and a formatter is added. The temporary factory object is enough,
    // since the decoder's next lookup finds what was added through it.
    TypeProxyFactory().Add(Common::shared_ptr<TypeProxy>(new NumberTypeProxy<unsigned char, true>("VEKTEST_LATE_TYPE")));
    EXPECT_EQ("  MEMBER NAME=late OFFSET=1 SIZE=1 TYPE=VEKTEST_LATE_TYPE VALUE=0x34",
              Decode("VEKTEST_GROWN", outer, 4).back());
}

// The name of the member is searched for, not the bytes, so the test fails as soon as the member
// gets a node, whatever its value text looks like.
TEST_F(Decoder, PasswordOfTheParametersIsNeverShown) {
    std::vector<unsigned char> parameters(512, 0);
    std::memcpy(&parameters[136], "ABCD", 4);
    const Lines lines = Decode("CONTROLLER_PARAMETERS", parameters.data(), 512);
    // Guards the loop: if the layout were unknown, only the heading would come back and the search
    // would pass without proving anything.
    ASSERT_GT(lines.size(), 10u);
    for (const std::string& line : lines)
        EXPECT_EQ(std::string::npos, line.find("sVELMPassword")) << line;
}

TEST(DiagnosticTypeProxies, RegisteredOnceAndNumbersRoundTrip) {
    // Two readers are built and the registration is run again before the lookups, which must still
    // find each type listed.
    Operations::ReadDeviceDiagnosticInfo first;
    Operations::ReadDeviceDiagnosticInfo second;
    registerDiagnosticTypeProxies(); // a second registration changes nothing
    TypeProxyFactory factory;
    const char* const names[] = {"BYTE", "WORD", "DWORD", "QWORD", "BYTE []", "WORD []", "DWORD []", "QWORD []",
                                 "char", "char []", "RESERVED", "RESERVED []"};
    for (const char* name : names)
        EXPECT_TRUE(factory.find(name).get()) << name;

    // The text is written lowest byte first, so 0x1234 becomes 0x34, 0x12. Reading the same four
    // bytes back must give the original text.
    unsigned char words[4] = {0, 0, 0, 0};
    factory.find("WORD []")->Write(words, 4, "0x1234 0xABCD");
    EXPECT_EQ(0x34, words[0]);
    EXPECT_EQ(0x12, words[1]);
    EXPECT_EQ(0xCD, words[2]);
    EXPECT_EQ(0xAB, words[3]);
    std::string text;
    factory.find("WORD []")->Read(words, 4, text);
    EXPECT_EQ("0x1234 0xABCD", text);

    // Filled with x so that bytes left unwritten are noticed. The text is cut to size - 1
    // characters and terminated: "LONGER" in four bytes becomes "LON" and a zero.
    unsigned char name[4] = {'x', 'x', 'x', 'x'};
    factory.find("char []")->Write(name, 4, "LONGER");
    EXPECT_EQ(0, std::memcmp(name, "LON\0", 4));
    // Writing a reserved field must leave zeros over the text stored just before.
    factory.find("RESERVED")->Write(name, 4, "");
    EXPECT_EQ(0, std::memcmp(name, "\0\0\0\0", 4));
}

TEST(DiagnosticNumberTexts, FullWidthMostSignificantFirst) {
    // A signed value is shown by its bit pattern, two digits per byte: -1 in a 4-byte int is
    // 0xFFFFFFFF.
    EXPECT_EQ("0xFFFFFFFF", toNumberTypeProxy<int>(-1));
    EXPECT_EQ("0x00000001", toNumberTypeProxy<int>(1));
    EXPECT_EQ("0x001A", toNumberTypeProxy<unsigned short>(0x1A));
    const unsigned short pair[] = {3, 5};
    // The second argument counts bytes, not elements: 4 bytes are two numbers. A single byte is
    // less than one number and gives an empty text.
    EXPECT_EQ("0x0003 0x0005", toNumberTypeProxyWithSize<unsigned short>(pair, 4));
    EXPECT_EQ("", toNumberTypeProxyWithSize<unsigned short>(pair, 1));
}

// A status whose fields the test sets.
class FailedCommand : public SCSIStatus {
public:
    // The additional sense bytes are fixed at 0x24 and 0x01, so the blocks expected below end
    // alike and differ in the arguments given here.
    FailedCommand(int lowLevel, unsigned short command, unsigned char scsi, unsigned char key) {
        ResetStatus();
        settleRun(lowLevel, command, scsi, true, [this, key] {
            m_senseKey = key;
            m_asc = 0x24;
            m_ascq = 0x01;
        });
    }
};

// A non-zero low-level status hides the rest: with -1 the block has that one line, although 4, 2
// and 5 were set too. With 0 the five other statuses appear, each padded to its type's width, as
// 0x1F4 to 0x01F4. Both blocks go under the same parent in the order of the calls.
TEST(CommandFailureBlock, LowLevelAloneOrTheFiveStatuses) {
    Operations::DiagnosticNode parent = DiagnosticTree::Structure("PARENT");
    Operations::ReadDeviceDiagnosticInfo::ProcessCommandError("ERASE_STATE", FailedCommand(-1, 4, 2, 5), parent);
    Operations::ReadDeviceDiagnosticInfo::ProcessCommandError("MAINTENANCE_OPERATION", FailedCommand(0, 0x1F4, 2, 5),
                                                              parent);
    EXPECT_EQ(Lines({"STRUCTURE NAME=PARENT", "  STRUCTURE NAME=ERASE_STATE",
                     "    ERROR NAME=i32LowLevelStatus TYPE=INT32 VALUE=0xFFFFFFFF",
                     "  STRUCTURE NAME=MAINTENANCE_OPERATION", "    ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x01F4",
                     "    ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x02", "    ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x05",
                     "    ERROR NAME=bASC TYPE=BYTE VALUE=0x24", "    ERROR NAME=bASCQ TYPE=BYTE VALUE=0x01"}),
              DiagnosticTree::Lines(parent));
}

// The controller parameters' block of a command status 4 after CHECK
// CONDITION: every status at its full width.
TEST(CommandFailureBlock, CommandStatusFourWithCheckCondition) {
    Operations::DiagnosticNode parent = DiagnosticTree::Structure("PARENT");
    // The same command, SCSI and sense values as in the low-level case above, but with a low-level
    // status of 0, so this time they are shown.
    Operations::ReadDeviceDiagnosticInfo::ProcessCommandError("CONTROLLER_PARAMETERS", FailedCommand(0, 4, 2, 5), parent);
    EXPECT_EQ(Lines({"STRUCTURE NAME=PARENT", "  STRUCTURE NAME=CONTROLLER_PARAMETERS",
                     "    ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0004",
                     "    ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x02", "    ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x05",
                     "    ERROR NAME=bASC TYPE=BYTE VALUE=0x24", "    ERROR NAME=bASCQ TYPE=BYTE VALUE=0x01"}),
              DiagnosticTree::Lines(parent));
}

// Nodes are compared by address, because a1 and a2 print the same and only the address tells which
// of them was found.
TEST(FindComposite, FirstDirectChildByNameElseADetachedNode) {
    Operations::DiagnosticNode parent = DiagnosticTree::Structure("P");
    Operations::DiagnosticNode a1 = DiagnosticTree::Structure("a");
    Operations::DiagnosticNode a2 = DiagnosticTree::Structure("a");
    // Built from an empty map and so without a name; a search for the empty name must find it.
    Operations::DiagnosticNode unnamed = Operations::diagnosticNode("I", Operations::DiagnosticMap());
    parent->Receive(unnamed);
    parent->Receive(a1);
    parent->Receive(a2);
    EXPECT_EQ(a1.get(), Operations::ReadDeviceDiagnosticInfo::findComposite(parent, "a").get());
    EXPECT_EQ(unnamed.get(), Operations::ReadDeviceDiagnosticInfo::findComposite(parent, "").get());
    // A missing name gives a fresh node, not a null one, so a caller can use the result without a
    // check. What it adds there does not reach the parent.
    Operations::DiagnosticNode none = Operations::ReadDeviceDiagnosticInfo::findComposite(parent, "b");
    ASSERT_TRUE(none.get());
    EXPECT_TRUE(none.get() != parent.get() && none.get() != a1.get() && none.get() != a2.get());
    // Three lines below the heading: the failed search has not attached its node to the parent.
    EXPECT_EQ(3u, DiagnosticTree::Lines(parent).size() - 1);
}

// The name is matched whole, also where other keys order before it, as
// the keys a decoder adds to a member do.
TEST(FindComposite, WholeNameBehindKeysOrderedBeforeIt) {
    namespace Tree = Interface::DiagnosticMod::AttributeComposite;
    Operations::DiagnosticNode parent = DiagnosticTree::Structure("P");
    // Received before "a", so a search that accepted a mere prefix would return this node for "a".
    Operations::DiagnosticNode longer = DiagnosticTree::Structure("ab");
    Operations::DiagnosticNode enriched = DiagnosticTree::Structure("a");
    Operations::DiagnosticMap keys;
    keys[Tree::ATTR_NAME_META_VALUE] = std::string("x");
    keys[Tree::ATTR_NAME_BIT_POSITION] = 3u;
    parent->Receive(longer);
    parent->Receive(enriched);
    Operations::enrichMember(parent, "a", keys);
    // Makes sure the added keys really order before the name; otherwise the searches below would
    // not cover the case they are meant for.
    ASSERT_NE(Tree::ATTR_NAME_NAME, Operations::diagnosticMapOf(*enriched).begin()->first);
    EXPECT_EQ(enriched.get(), Operations::ReadDeviceDiagnosticInfo::findComposite(parent, "a").get());
    EXPECT_EQ(longer.get(), Operations::ReadDeviceDiagnosticInfo::findComposite(parent, "ab").get());
    // Both names are prefixes of "abc", so this covers the opposite mistake, a match on the
    // shorter text.
    const Operations::DiagnosticNode missing = Operations::ReadDeviceDiagnosticInfo::findComposite(parent, "abc");
    EXPECT_TRUE(missing.get() != longer.get() && missing.get() != enriched.get());
}

} // namespace
