// Diagnostic composites turned into report nodes: the properties of one
// node and the converter each kind of node reaches.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "reports/PropertyComposite.h"
#include "reports/ReportGenerator.h"
#include "tests/reports/ReportTreeLines.h"

namespace {

typedef Common::shared_ptr<Core::AttributeComposite> Node;
typedef Common::map<std::string, Core::AttributeValue> Descriptor;
typedef std::vector<std::string> Lines;
using VEKSDL_PRIVATE::PropertyPtr;

// Builds a diagnostic node by hand. The entries become its descriptor map, where a key given twice
// keeps its last text, and the children are received in the order given.
Node node(const std::string& kind, std::initializer_list<std::pair<const char*, const char*> > entries,
          std::initializer_list<Node> children = {}) {
    Descriptor descriptor;
    for (const auto& e : entries)
        descriptor[e.first] = Core::AttributeValue(std::string(e.second));
    Node n(new Core::AttributeComposite(kind, Core::AttributeValue(descriptor)));
    for (const Node& c : children)
        n->Receive(c);
    return n;
}

// The default value serves tests in which the name, the place or the children matter and the value
// does not.
Node member(const char* name, const char* value = "0x01", std::initializer_list<Node> children = {}) {
    return node("ATTR_NAME_MEMBER", {{"ATTR_NAME_NAME", name}, {"ATTR_NAME_VALUE", value}}, children);
}

// A structure gets a name and no value, so its expected line shows an id alone.
Node structure(const char* name, std::initializer_list<Node> children) {
    return node("ATTR_NAME_STRUCTURE", {{"ATTR_NAME_NAME", name}}, children);
}

// The value 0x02 tells an error from a member's default 0x01 in the expected lines.
Node error(const char* name) {
    return node("ATTR_NAME_ERROR", {{"ATTR_NAME_NAME", name}, {"ATTR_NAME_VALUE", "0x02"}});
}

Node index(const char* value, std::initializer_list<Node> children = {}) {
    return node("ATTR_NAME_INDEX", {{"ATTR_NAME_VALUE", value}}, children);
}

// Runs one node through the generator's dispatcher and returns the result as text lines, so that a
// test compares a whole tree at once.
class Converter : public VEKSDL_PRIVATE::CReportGenerator {
public:
    // The nodes made below a parent of the given device type.
    Lines convert(const Node& n, const std::string& parentType = "") {
        PropertyPtr parent(new VEKSDL_PRIVATE::PropertyComposite("Device"));
        // Without a parent type the attribute is left out rather than set to an empty text.
        if (!parentType.empty())
            parent->AddAttribute("deviceType", parentType);
        ProcessAttribute(n, parent);
        // The parent itself is not listed. Each level below it is indented by two more spaces, and
        // a node without an id or value shows just its name.
        return ReportTree::below(parent, {"id", "value"});
    }
};

// Checks createProperty on its own, without the dispatcher. The flag decides where the type entry
// goes: true puts it in "deviceType", false in "type". Either way ATTR_VALUE_TYPE_ARRAY_CONTROLLER
// is shown as "ArrayController".
TEST(CompositeConversion, PropertyOfOneNode) {
    Converter c;
    const Node diagnostic = node("ATTR_NAME_DIAGNOSTIC_DATA", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"},
                                                               {"ATTR_NAME_ASSOCIATION", "ignored"}});
    const PropertyPtr device = c.createProperty(diagnostic, true);
    EXPECT_EQ("Device", device->name());
    EXPECT_EQ("ArrayController", device->getAttribute("deviceType"));
    EXPECT_EQ("", device->getAttribute("type"));
    // A count of one proves that the association entry was dropped and not stored under some other
    // name.
    EXPECT_EQ(1u, device->attributes().size());

    const PropertyPtr plain = c.createProperty(diagnostic, false);
    EXPECT_EQ("ArrayController", plain->getAttribute("type"));
    EXPECT_EQ("", plain->getAttribute("deviceType"));

    // The leading "w" of the name goes and the rest is split into words, giving "Block Size". The
    // raw value stays as text, while the meaning is worked out from it: 0x0200 is 2 * 256 = 512
    // bytes.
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
    EXPECT_EQ("512 Bytes Per Block", m->getAttribute("metaValue"));
    EXPECT_EQ("", m->getAttribute("ATTR_NAME_OFFSET"));

    // The kind of node outranks its status entry: an error is Critical even though it says
    // warning.
    const Node failed = node("ATTR_NAME_ERROR", {{"ATTR_NAME_NAME", "bSenseKey"},
                                                 {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_WARNING"}});
    EXPECT_EQ("Critical", c.createProperty(failed, false)->getAttribute("statusLevel"));
}

// One row: the node to convert, the device type of its parent (empty for none) and the lines
// expected below that parent. An empty list means that the node makes nothing.
struct DispatchCase {
    const char* what;
    Node input;
    std::string parentType;
    Lines expected;
};

TEST(CompositeConversion, DispatcherRows) {
    // The surface status rows differ in parent and content: the structure appears under a
    // controller, vanishes under a drive, and appears there again once it holds an error. In the
    // sense code row the members come as key, qualifier, code, qualifier, and the code is moved
    // ahead of the first qualifier.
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
        // A new converter for each row keeps one row from influencing the next.
        Converter converter;
        EXPECT_EQ(c.expected, converter.convert(c.input, c.parentType)) << c.what;
    }
}

// "Empty" here means holding errors and nothing else: a structure without children is not empty,
// and one ordinary member beside an error is enough to make it false.
TEST(CompositeConversion, StructureTests) {
    typedef VEKSDL_PRIVATE::CReportGenerator G;
    EXPECT_TRUE(G::isEmptyStructure(structure("X", {error("wCommandStatus")})));
    EXPECT_FALSE(G::isEmptyStructure(structure("X", {})));
    EXPECT_FALSE(G::isEmptyStructure(structure("X", {member("a"), error("b")})));
    EXPECT_TRUE(G::isDriveErrorLog(structure("SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", {})));
    // The name alone does not make an error log; the node must be a structure too.
    EXPECT_FALSE(G::isDriveErrorLog(member("SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG")));
    const Node bit = node("ATTR_NAME_BIT_POSITION", {{"ATTR_NAME_VALUE", "3"}});
    // A bit directly below the member makes it flat, while hasMetaStructure wants the bits one
    // level deeper, below an index entry.
    EXPECT_TRUE(G::hasMetaFlatStructure(member("dwFlags", "0x08", {bit})));
    EXPECT_TRUE(G::hasMetaStructure(member("wMap", "0x08", {index("0", {bit})})));
    EXPECT_FALSE(G::hasMetaStructure(member("wMap", "0x08", {index("0")})));
    // This node's value is a plain string and no descriptor map, so the lookup must come back with
    // an empty first half.
    EXPECT_EQ("", G::extractDescriptor(Node(new Core::AttributeComposite("X", Core::AttributeValue(std::string("v")))),
                                       "ATTR_NAME_NAME")
                      .first);
}

} // namespace
