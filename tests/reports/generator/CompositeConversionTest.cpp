// Diagnostic composites turned into report nodes: the properties of one
// node and the converter each kind of node reaches.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "reports/generator/PropertyComposite.h"
#include "reports/generator/ReportGenerator.h"
#include "tests/reports/generator/ReportTreeLines.h"

namespace {

typedef Common::shared_ptr<Core::AttributeComposite> Node;
typedef Common::map<std::string, Core::AttributeValue> Descriptor;
typedef std::vector<std::string> Lines;
using VEKSDL_PRIVATE::PropertyPtr;

// Forwards to the shared tree helper, so that the tests below can write nodes in a short form.
Node node(const std::string& kind, std::initializer_list<std::pair<const char*, const char*> > entries,
          std::initializer_list<Node> children = {}) {
    return ReportTree::diagnostic(kind, entries, children);
}

// The default value is for tests that look at names, order or children and need some value to be
// there.
Node member(const char* name, const char* value = "0x01", std::initializer_list<Node> children = {}) {
    return node("ATTR_NAME_MEMBER", {{"ATTR_NAME_NAME", name}, {"ATTR_NAME_VALUE", value}}, children);
}

// Takes no value, so a structure's expected line shows an id alone.
Node structure(const char* name, std::initializer_list<Node> children) {
    return node("ATTR_NAME_STRUCTURE", {{"ATTR_NAME_NAME", name}}, children);
}

// The fixed 0x02 differs from a member's default 0x01, which lets the expected lines show which of
// the two was printed.
Node error(const char* name) {
    return node("ATTR_NAME_ERROR", {{"ATTR_NAME_NAME", name}, {"ATTR_NAME_VALUE", "0x02"}});
}

// Stands for one element of an indexed member. Its value is the element's number, and bits of that
// element go below it as children.
Node index(const char* value, std::initializer_list<Node> children = {}) {
    return node("ATTR_NAME_INDEX", {{"ATTR_NAME_VALUE", value}}, children);
}

// Gives the tests a single call from diagnostic node to text lines, through the generator's own
// dispatcher.
class Converter : public VEKSDL_PRIVATE::CReportGenerator {
public:
    // The nodes made below a parent of the given device type.
    Lines convert(const Node& n, const std::string& parentType = "") {
        // Every call starts from a new parent, so the lines hold only what this one node made. The
        // parent's device type can change the outcome, as the surface status rows show.
        PropertyPtr parent(new VEKSDL_PRIVATE::PropertyComposite("Device"));
        if (!parentType.empty())
            parent->AddAttribute("deviceType", parentType);
        ProcessAttribute(n, parent);
        // Lists the children and what lies below them, not the parent, with two more spaces for
        // each level. Attributes a node lacks are left out of its line.
        return ReportTree::below(parent, {"id", "value"});
    }
};

// Converts single nodes without the dispatcher, which shows how each entry is renamed, translated
// or dropped.
TEST(CompositeConversion, PropertyOfOneNode) {
    Converter c;
    const Node diagnostic = node("ATTR_NAME_DIAGNOSTIC_DATA", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"},
                                                               {"ATTR_NAME_ASSOCIATION", "ignored"}});
    // With the flag set, the type entry becomes the device type, and its constant loses the prefix
    // and turns into "ArrayController".
    const PropertyPtr device = c.createProperty(diagnostic, true);
    EXPECT_EQ("Device", device->name());
    EXPECT_EQ("ArrayController", device->getAttribute("deviceType"));
    EXPECT_EQ("", device->getAttribute("type"));
    // One attribute in all: the association entry has left no trace under any name.
    EXPECT_EQ(1u, device->attributes().size());

    // The same node without the flag puts the same text under "type" instead.
    const PropertyPtr plain = c.createProperty(diagnostic, false);
    EXPECT_EQ("ArrayController", plain->getAttribute("type"));
    EXPECT_EQ("", plain->getAttribute("deviceType"));

    // Covers a member with all its usual entries. The name loses its "w" and is split into words,
    // the status constant becomes "Warning", and the type is copied as it is.
    const Node block = node("ATTR_NAME_MEMBER", {{"ATTR_NAME_NAME", "wBlockSize"},
                                                 {"ATTR_NAME_VALUE", "0x0200"},
                                                 {"ATTR_NAME_OFFSET", "4"},
                                                 {"ATTR_NAME_TYPE", "WORD"},
                                                 {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_WARNING"}});
    const PropertyPtr m = c.createProperty(block, false);
    EXPECT_EQ("MetaProperty", m->name());
    EXPECT_EQ("Block Size", m->getAttribute("id"));
    EXPECT_EQ("0x0200", m->getAttribute("value"));
    EXPECT_EQ("WORD", m->getAttribute("type"));
    EXPECT_EQ("Warning", m->getAttribute("statusLevel"));
    // The meaning is derived from name and value together: 0x0200 is 512, and a block size is
    // counted in bytes.
    EXPECT_EQ("512 Bytes Per Block", m->getAttribute("metaValue"));
    // The offset of an ordinary member is not kept, unlike that of a raw dump further down.
    EXPECT_EQ("", m->getAttribute("ATTR_NAME_OFFSET"));

    const Node failed = node("ATTR_NAME_ERROR", {{"ATTR_NAME_NAME", "bSenseKey"},
                                                 {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_WARNING"}});
    // An error node is Critical whatever its status entry says; here that entry is a warning.
    EXPECT_EQ("Critical", c.createProperty(failed, false)->getAttribute("statusLevel"));
}

// Keys are remembered by the place they held in the last node: nodes that
// put other keys at those places, one after another, keep each key's role.
TEST(CompositeConversion, KeysAtTheSamePlacesInTurnKeepTheirRoles) {
    // A single converter is used for all the nodes on purpose, since what it remembers from one
    // node to the next is the thing tested.
    Converter c;
    // The three nodes start with different keys: name here, offset in the next, type in the last.
    // A role remembered for the first place is therefore wrong for the node that follows.
    const Node block = node("ATTR_NAME_MEMBER", {{"ATTR_NAME_NAME", "wBlockSize"}, {"ATTR_NAME_VALUE", "0x0200"}});
    const Node other =
        node("ATTR_NAME_STRUCTURE", {{"ATTR_NAME_OFFSET", "4"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_WARNING"}});
    const Node device = node("ATTR_NAME_DIAGNOSTIC_DATA", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}});
    // The second round adds the step from the device node back to the member, which a single round
    // would never take.
    for (int round = 0; round < 2; ++round) {
        const PropertyPtr m = c.createProperty(block, false);
        EXPECT_EQ("MetaProperty", m->name());
        EXPECT_EQ("Block Size", m->getAttribute("id"));
        EXPECT_EQ("0x0200", m->getAttribute("value"));
        EXPECT_EQ("512 Bytes Per Block", m->getAttribute("metaValue"));
        // The three are id, value and metaValue; a fourth would be a key given the wrong role.
        EXPECT_EQ(3u, m->attributes().size());

        const PropertyPtr o = c.createProperty(other, false);
        EXPECT_EQ("MetaStructure", o->name());
        EXPECT_EQ("Warning", o->getAttribute("statusLevel"));
        // Only the status survives. The offset is dropped, although it stands where the member's
        // name stood one node earlier.
        EXPECT_EQ(1u, o->attributes().size()) << "round " << round;

        const PropertyPtr d = c.createProperty(device, true);
        EXPECT_EQ("Device", d->name());
        EXPECT_EQ("ArrayController", d->getAttribute("deviceType"));
        EXPECT_EQ(1u, d->attributes().size());
    }
}

// An entry whose shown name is the meta value's decides whether the
// member's own meaning is added: only an empty one lets it in.
TEST(CompositeConversion, AnEntryShownAsTheMetaValueHoldsItsPlace) {
    Converter c;
    const Node given = node("ATTR_NAME_MEMBER", {{"ATTR_NAME_NAME", "wBlockSize"},
                                                 {"ATTR_NAME_VALUE", "0x0200"},
                                                 {"metaValue", "given"}});
    // The entry's own text wins, and the 512 bytes worked out from the value are not shown.
    EXPECT_EQ("given", c.createProperty(given, false)->getAttribute("metaValue"));
    const Node empty = node("ATTR_NAME_MEMBER", {{"ATTR_NAME_NAME", "wBlockSize"},
                                                 {"ATTR_NAME_VALUE", "0x0200"},
                                                 {"metaValue", ""}});
    // An empty text does not count as given, so the derived meaning takes its place.
    EXPECT_EQ("512 Bytes Per Block", c.createProperty(empty, false)->getAttribute("metaValue"));
}

// One row of the dispatcher test. The text in "what" is printed when the row fails, an empty
// parentType leaves the parent without a device type, and an empty expected list means that
// nothing may be made.
struct DispatchCase {
    const char* what;
    Node input;
    std::string parentType;
    Lines expected;
};

TEST(CompositeConversion, DispatcherRows) {
    // Each row reaches a different branch. A surface status is shown under a controller but under
    // a drive only when it contains an error. The sense code row has key, qualifier, code,
    // qualifier as input, and the code must come out ahead of both qualifiers. A collapsed
    // structure puts the members of its first instance straight below the parent, while otherData
    // keeps a level for the structure and one for the instance.
    const DispatchCase cases[] = {
        {"surface status under a controller", structure("SURFACE_STATUS", {member("bState")}), "ArrayController",
         {"MetaStructure id=Surface Status", "  MetaProperty id=State value=0x01"}},
        {"surface status elsewhere", structure("SURFACE_STATUS", {member("bState")}), "PhysicalDrive", {}},
        {"failed surface status shows its errors",
         structure("SURFACE_STATUS", {error("wCommandStatus"), member("bState")}), "PhysicalDrive",
         {"MetaStructure id=Surface Status", "  MetaProperty id=Command Status value=0x02",
          "  MetaProperty id=State value=0x01"}},
        {"creation data is never shown", structure("CREATED_BY_DATA", {member("wDevice")}), "ArrayController", {}},
        {"an indexed member of another name keeps no elements",
         member("wSomething", "0x01", {index("0"), index("1")}), "", {"MetaProperty id=Something value=0x01"}},
        {"sense code before its qualifier",
         structure("ENTRY", {member("bSenseKey"), member("bQualifier"), member("bSenseCode"), member("bQualifier")}), "",
         {"MetaStructure id=Entry", "  MetaProperty id=Sense Key value=0x01", "  MetaProperty id=ASC value=0x01",
          "  MetaProperty id=ASCQ value=0x01", "  MetaProperty id=ASCQ value=0x01"}},
        {"collapsed structure shows its first instance only",
         node("ATTR_NAME_MEMBER_STRUCTURE", {{"ATTR_NAME_NAME", "boxInquiryData"}},
              {node("ATTR_NAME_MEMBER_STRUCTURE_INSTANCE", {}, {member("bFirst")}),
               node("ATTR_NAME_MEMBER_STRUCTURE_INSTANCE", {}, {member("bSecond")})}),
         "", {"MetaProperty id=First value=0x01"}},
        {"an empty collapsed structure makes nothing",
         node("ATTR_NAME_MEMBER_STRUCTURE", {{"ATTR_NAME_NAME", "alarmData"}}), "", {}},
        {"another member structure keeps its levels",
         node("ATTR_NAME_MEMBER_STRUCTURE", {{"ATTR_NAME_NAME", "otherData"}},
              {node("ATTR_NAME_MEMBER_STRUCTURE_INSTANCE", {}, {member("bFirst")})}),
         "",
         {"MetaPropertyStructure id=Data", "  MetaStructure", "    MetaProperty id=First value=0x01"}},
    };
    for (const DispatchCase& c : cases) {
        // Made anew for each row, so that no row depends on those before it.
        Converter converter;
        EXPECT_EQ(c.expected, converter.convert(c.input, c.parentType)) << c.what;
    }
}

// Tests the predicates and the lookup that examine a node without converting it.
TEST(CompositeConversion, StructureTests) {
    typedef VEKSDL_PRIVATE::CReportGenerator G;
    // True needs errors and nothing but errors. No children at all gives false, and so does an
    // ordinary member next to an error.
    EXPECT_TRUE(G::isEmptyStructure(structure("X", {error("wCommandStatus")})));
    EXPECT_FALSE(G::isEmptyStructure(structure("X", {})));
    EXPECT_FALSE(G::isEmptyStructure(structure("X", {member("a"), error("b")})));
    // Both the kind and the name count: a member with the log's name is not a log.
    EXPECT_TRUE(G::isDriveErrorLog(structure("SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", {})));
    EXPECT_FALSE(G::isDriveErrorLog(member("SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG")));
    const Node bit = node("ATTR_NAME_BIT_POSITION", {{"ATTR_NAME_VALUE", "3"}});
    // The two checks differ in depth. Bits directly below a member are the flat form; bits below
    // one of its index entries are the other, and an index entry without bits does not qualify.
    EXPECT_TRUE(G::hasMetaFlatStructure(member("dwFlags", "0x08", {bit})));
    EXPECT_TRUE(G::hasMetaStructure(member("wMap", "0x08", {index("0", {bit})})));
    EXPECT_FALSE(G::hasMetaStructure(member("wMap", "0x08", {index("0")})));
    // The node's value is a string where a descriptor map is usual. The lookup must cope with that
    // and return a pair whose first half is empty.
    EXPECT_EQ("", G::extractDescriptor(Node(new Core::AttributeComposite("X", Core::AttributeValue(std::string("v")))),
                                       "ATTR_NAME_NAME")
                      .first);
}

} // namespace

namespace {

// A log of the given slot count and errors-logged count whose slots hold
// one member named after their slot number.
Node errorLog(const char* slotCount, const char* errors, int slots) {
    // The slots sit one level down, each as an instance of the entries structure, in slot order
    // and not by age.
    Node entries = node("ATTR_NAME_MEMBER_STRUCTURE", {{"ATTR_NAME_NAME", "PhysicalDriveErrorLogEntries"}});
    for (int s = 0; s < slots; ++s) {
        // There are nine names, so a caller may ask for at most nine slots. "bSlot3" is shown as
        // "Slot 3", which is the text slotOrder() looks for.
        static const char* const Names[] = {"bSlot0", "bSlot1", "bSlot2", "bSlot3", "bSlot4", "bSlot5",
                                            "bSlot6", "bSlot7", "bSlot8"};
        entries->Receive(node("ATTR_NAME_MEMBER_STRUCTURE_INSTANCE", {}, {member(Names[s])}));
    }
    // The slot count must stay the first member, because the test expects it on the second line of
    // the output.
    return structure("SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG",
                     {member("wEntryCount", slotCount), member("dwErrorsLogged", errors), entries});
}

// The slot numbers in the order the log shows them.
std::string slotOrder(const Lines& lines) {
    // Takes the single character after "id=Slot ", which is 8 characters long, so it works for
    // slot numbers of one digit. Lines for other nodes are passed over, and a log without slots
    // gives an empty text.
    std::string order;
    for (const std::string& line : lines)
        if (line.find("id=Slot ") != std::string::npos)
            order += line.substr(line.find("id=Slot ") + 8, 1);
    return order;
}

// The slots are reused in a ring. Once more errors were logged than there are slots, the oldest
// entry is at errors modulo slots: 9 errors in 4 slots start at 9 % 4 = 1 and give 1230, and 12 in
// 5 start at 2 and give 23401. With 3 errors in 5 slots only 0, 1 and 2 have been filled, so the
// others are not shown.
TEST(CompositeConversion, DriveErrorLogOldestFirst) {
    struct Case {
        const char* slots;
        const char* errors;
        int present;
        std::string order;
    } cases[] = {
        {"0x0004", "0x00000004", 4, "0123"}, {"0x0004", "0x00000009", 4, "1230"},
        {"0x0005", "0x0000000C", 5, "23401"}, {"0x0005", "0x00000003", 5, "012"},
        // No slot count: slots in order up to the errors logged.
        {"0x0000", "0x00000007", 5, "01234"},
        // The oldest slot lies beyond the instances present.
        {"0x0009", "0x0000000F", 5, "01234"},
        {"0x0005", "0x0000000C", 0, ""},
    };
    // In the row with 9 slots and 15 errors the oldest would be 15 % 9 = 6, but only 5 instances
    // are present, so they appear in plain order. With no instances the order is empty and the
    // counts are still shown.
    for (const Case& c : cases) {
        Converter converter;
        const Lines lines = converter.convert(errorLog(c.slots, c.errors, c.present));
        EXPECT_EQ(c.order, slotOrder(lines)) << c.slots << "/" << c.errors;
        // Stops the test before lines[1] is read from a list that is too short. The three are the
        // structure and its two counts.
        ASSERT_GE(lines.size(), 3u);
        // The counts are shown like any member.
        EXPECT_EQ(std::string("  MetaProperty id=Entry Count value=") + c.slots, lines[1]);
    }
}

// One or two bytes keep their 0x and are only put in lower case; from three bytes on, the prefixes
// go and bare pairs remain, as in "ab cd 01". An empty value stays empty.
TEST(CompositeConversion, RawDumpsAsBarePairs) {
    struct Case {
        const char* value;
        const char* shown;
    } cases[] = {
        {"0xAB", "0xab"},
        {"0xAB 0xCD", "0xab 0xcd"},
        {"0xAB 0xCD 0x01", "ab cd 01"},
        {"", ""},
    };
    for (const Case& c : cases) {
        Converter converter;
        const Lines lines = converter.convert(
            node("ATTR_NAME_MEMBER", {{"ATTR_NAME_NAME", "bBuffer"}, {"ATTR_NAME_VALUE", c.value}, {"ATTR_NAME_OFFSET", "8"}}));
        // The name "bBuffer" is replaced by the title of a hex dump, and exactly one node is made.
        ASSERT_EQ(1u, lines.size());
        EXPECT_EQ(std::string("MetaProperty id=RIS Hex Dump value=") + c.shown, lines[0]) << c.value;
    }
    // The dump keeps its offset as an attribute, and a member with children
    // is no dump.
    PropertyPtr parent(new VEKSDL_PRIVATE::PropertyComposite("Device"));
    Converter converter;
    converter.ProcessAttribute(
        node("ATTR_NAME_MEMBER", {{"ATTR_NAME_NAME", "bNVRAMRawHexDump"}, {"ATTR_NAME_VALUE", "0x01 0x02 0x03"},
                                  {"ATTR_NAME_OFFSET", "8"}}),
        parent);
    // An index child turns the same buffer name into an ordinary member, so its value keeps the 0x
    // prefixes. It goes below the same parent as the dump and becomes the second child.
    converter.ProcessAttribute(member("bBuffer", "0x01 0x02 0x03", {index("0")}), parent);
    const PropertyPtr dump = *parent->beginChild();
    EXPECT_EQ("8", dump->getAttribute("ATTR_NAME_OFFSET"));
    EXPECT_EQ("0x01 0x02 0x03", (*++parent->beginChild())->getAttribute("value"));
}

} // namespace

namespace {

// Adds the size to what is listed. For the meta properties made here it is the length of the
// value's text, so "Informational" has size 13.
Lines items(const PropertyPtr& parent) { return ReportTree::below(parent, {"id", "value", "size"}); }

TEST(CompositeConversion, MetaPropertiesOfBitsAndEntries) {
    Converter c;
    PropertyPtr empty(new VEKSDL_PRIVATE::PropertyComposite("MetaStructure"));
    // A descriptor without entries still yields a status, which is Informational by default.
    c.AddMetaProperties(Descriptor(), empty);
    EXPECT_EQ((Lines{"MetaProperty id=Status value=Informational size=13"}), items(empty));

    Descriptor bit;
    bit["ATTR_NAME_BIT_VALUE"] = Core::AttributeValue(std::string("1"));
    // A meta value is a pair: its first half becomes the id, "Cache State", and its second the
    // value, "Enabled", both without their constant's prefix.
    bit["ATTR_NAME_META_VALUE"] = Core::AttributeValue(Common::pair<std::string, Core::AttributeValue>(
        "ATTR_NAME_CACHE_STATE", Core::AttributeValue(std::string("ATTR_VALUE_CACHE_STATE_ENABLED"))));
    bit["ATTR_NAME_STATUS"] = Core::AttributeValue(std::string("ATTR_VALUE_STATUS_WARNING"));
    bit["ATTR_NAME_VALUE"] = Core::AttributeValue(std::string("3"));
    PropertyPtr row(new VEKSDL_PRIVATE::PropertyComposite("MetaStructure"));
    c.AddMetaProperties(bit, row);
    // The order is fixed: position, bit value, meta value, then the status last. The warning given
    // replaces the default.
    EXPECT_EQ((Lines{"MetaProperty id=Position value=3 size=1", "MetaProperty id=Value value=1 size=1",
                     "MetaProperty id=Cache State value=Enabled size=7", "MetaProperty id=Status value=Warning size=7"}),
              items(row));

    // A pair naming a parity group gives the meta node alone.
    Descriptor parity;
    parity["ATTR_NAME_META_VALUE"] = Core::AttributeValue(Common::pair<std::string, Core::AttributeValue>(
        "ATTR_NAME_PARITY_GROUP", Core::AttributeValue(std::string("2"))));
    PropertyPtr group(new VEKSDL_PRIVATE::PropertyComposite("MetaStructure"));
    c.AddMetaProperties(parity, group);
    // No position or bit value was given, so neither is shown; the status is added here as well.
    EXPECT_EQ((Lines{"MetaProperty id=Parity Group value=2 size=1", "MetaProperty id=Status value=Informational size=13"}),
              items(group));
}

TEST(CompositeConversion, FlatStructuresOfIndexedMembers) {
    Converter c;
    // Without bits, each index entry still gets a structure of its own that holds nothing but the
    // default status. Two entries therefore give two structures.
    const Lines lines = c.convert(member("wDeviceNumber", "0x0001 0x0002", {index("0"), index("1")}));
    EXPECT_EQ((Lines{"MetaPropertyStructure id=Device Number value=0x0001 0x0002", "  MetaStructure",
                     "    MetaProperty id=Status value=Informational", "  MetaStructure", "    MetaProperty id=Status value=Informational"}),
              lines);
    // Bits below index entries: one structure per bit, each with its index
    // and, without a device, "None".
    const Node bit = node("ATTR_NAME_BIT_POSITION", {{"ATTR_NAME_VALUE", "4"}, {"ATTR_NAME_BIT_VALUE", "1"}});
    // Index 2 has two bits and gives two structures, both with index 2. Index 3 has none and gives
    // nothing, unlike the entries of the member above.
    const Lines perIndex = c.convert(member("wMap", "0x10", {index("2", {bit, bit}), index("3")}));
    EXPECT_EQ((Lines{"MetaPropertyStructure id=Map value=0x10", "  MetaStructure", "    MetaProperty id=Index value=2",
                     "    MetaProperty id=Device value=None", "    MetaProperty id=Status value=Informational", "  MetaStructure",
                     "    MetaProperty id=Index value=2", "    MetaProperty id=Device value=None",
                     "    MetaProperty id=Status value=Informational"}),
              perIndex);
}

} // namespace

namespace {

// One element of an array of structures. Its position entries, offset and size, may be missing,
// and the number shown is derived from them.
Node element(std::initializer_list<std::pair<const char*, const char*> > position, std::initializer_list<Node> members) {
    return node("ATTR_NAME_MEMBER_STRUCTURE_INSTANCE", position, members);
}

// An element's number is its offset divided by its size, with the fraction dropped toward zero: 25
// / 12 gives 2 and -25 / 12 gives -2. Without a size the offset itself is used, here 24, and
// without either the number is 0.
TEST(CompositeConversion, PortInformationAsNumberedElements) {
    // The offset "0x18" would be 24 and give element 2 if it were read as hexadecimal. It is
    // expected to give 0, so only decimal offsets count. The index node inside the first element
    // makes no line of its own.
    const Node ports = node(
        "ATTR_NAME_MEMBER_STRUCTURE", {{"ATTR_NAME_NAME", "internalPortInfo"}, {"ATTR_NAME_VALUE", ""}},
        {element({{"ATTR_NAME_OFFSET", "0"}, {"ATTR_NAME_SIZE", "12"}}, {member("bPortMode"), index("0")}),
         element({{"ATTR_NAME_OFFSET", "25"}, {"ATTR_NAME_SIZE", "12"}}, {}),
         element({{"ATTR_NAME_OFFSET", "-25"}, {"ATTR_NAME_SIZE", "12"}}, {}),
         element({{"ATTR_NAME_OFFSET", "24"}}, {}), element({{"ATTR_NAME_OFFSET", "0x18"}, {"ATTR_NAME_SIZE", "12"}}, {}),
         element({}, {})});
    Converter c;
    PropertyPtr parent(new VEKSDL_PRIVATE::PropertyComposite("Device"));
    c.ProcessAttribute(ports, parent);
    // Size has two sources here: on a MetaStructure it is the element's own size entry, 12, and is
    // absent when none was given, while on an Index line it is the length of the number's text, so
    // "-2" has size 2.
    EXPECT_EQ((Lines{"MetaPropertyStructure id=Internal Port Info value= size=0",
                     "  MetaStructure size=12", "    MetaProperty id=Index value=0 size=1",
                     "    MetaProperty id=Port Mode value=0x01",
                     "  MetaStructure size=12", "    MetaProperty id=Index value=2 size=1",
                     "  MetaStructure size=12", "    MetaProperty id=Index value=-2 size=2",
                     "  MetaStructure", "    MetaProperty id=Index value=24 size=2",
                     "  MetaStructure size=12", "    MetaProperty id=Index value=0 size=1",
                     "  MetaStructure", "    MetaProperty id=Index value=0 size=1"}),
              items(parent));
}

} // namespace
