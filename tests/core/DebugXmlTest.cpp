/*
 * Compares the XML text that VisitorDebugXML writes for small device trees with exact expected
 * strings. dump() runs the visitor over a device into a memory buffer and returns the text.
 * QuietRead and RefuseFilter supply operations that are offered with capabilities, offered without
 * them, or refused with a reason, so each form of operation element appears once. The remaining
 * tests cover bare devices, escaping, values with an embedded NUL and the masking of secret
 * attributes.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Capability.h"
#include "core/DebugXmlDump.h"
#include "core/DeviceAssociation.h"
#include "core/Filter.h"
#include "core/SecretAttributes.h"
#include "foundation/OutputStream.h"
#include "TreeFixture.h"

namespace Caps = Interface::ZELTMod::Capability;
using Common::shared_ptr;
using Core::Device;
using TreeFixture::attr;

namespace {

class RefuseFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(shared_ptr<Device>) const override {
        Core::FilterReturn ret;
        ret = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        // The angle brackets are deliberate: the comment ends up in an attribute of the dump, so
        // this shows that refusal texts are escaped as well as device attributes.
        ret.Comment("a <comment>");
        return ret;
    }
};

// A read operation that does nothing; optionally refused, optionally with
// a capability tree of one class and one default instance.
class QuietRead : public Core::DeviceOperation {
public:
    QuietRead(const std::string& name, bool refused, bool withCaps)
        : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT), m_name(name), m_refused(refused), m_withCaps(withCaps) {}
    ~QuietRead() override {}

    Core::OperationReturn visit(Device&) override { return Core::OperationReturn(); }

    shared_ptr<Core::Capability> getCapabilityPtr(shared_ptr<Device> device) override {
        shared_ptr<Core::Capability> root(new Core::Capability());
        // An empty root stands for no capabilities. The dump then has no ATTR_NAME_CAPABILITY
        // element at all, as the expected line for OPERATION_TEST_EMPTY shows.
        if (!m_withCaps || !device) return root;
        shared_ptr<Core::Capability> cls(new CapabilityClass("X", Caps::ATTR_VALUE_INSTANCE_TYPE_NUMERIC,
                                                             Caps::ATTR_VALUE_CARDINALITY_SINGLE,
                                                             Caps::ATTR_VALUE_ACTION_ABSOLUTE,
                                                             Caps::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
        root->Subscribe(cls);
        // Classes and instances alternate by level: the root holds classes, and a class holds the
        // values it offers. The instance is written with the class's attribute name as its key,
        // here X="0".
        cls->Subscribe(shared_ptr<Core::Capability>(new CapabilityInstance("0", true, false)));
        return root;
    }

protected:
    std::string nameImpl() const override { return m_name; }
    unsigned int eTypeImpl() const override { return TYPE_READ; }
    shared_ptr<Core::Filter> pFilterImpl() const override {
        if (m_refused) return shared_ptr<Core::Filter>(new RefuseFilter());
        // Without a refusal the base class's filter applies, and the operation is listed as
        // available.
        return Core::DeviceOperation::pFilterImpl();
    }

private:
    std::string m_name;
    bool m_refused;
    bool m_withCaps;
};

// The shared pointer owns the buffer, so the raw pointer is good only while stream is in scope;
// the text is copied into the result before that ends. The visit is checked with EXPECT because
// gtest's ASSERT macros cannot be used in a function that returns a value.
std::string dump(Device& device) {
    Common::OutputStreamToBuffer* buffer = new Common::OutputStreamToBuffer();
    shared_ptr<Common::OutputStream> stream(buffer);
    VisitorDebugXML visitor(stream);
    EXPECT_TRUE(visitor.visit(device));
    buffer->Collect();
    return std::string(buffer->c_str(), buffer->size());
}

class DebugXmlTest : public TreeFixture::TreeTest {};

} // namespace

TEST_F(DebugXmlTest, WholeDeviceElementWithSpecialsEscaped) {
    Core::OperationList registry;
    registry.push_back(shared_ptr<Core::DeviceOperation>(new QuietRead("OPERATION_TEST_READ", false, true)));
    registry.push_back(shared_ptr<Core::DeviceOperation>(new QuietRead("OPERATION_TEST_REFUSED", true, false)));
    registry.push_back(shared_ptr<Core::DeviceOperation>(new QuietRead("OPERATION_TEST_EMPTY", false, false)));

    shared_ptr<Device> root = TreeFixture::Root::make("r", &registry);
    root->Refresh();

    shared_ptr<Device> a = TreeFixture::node("a");
    root->receive(a);
    a->Receive(attr("ATTR_NAME_LABEL", "say \"hi\" <b> & 'x'"));
    shared_ptr<Core::DeviceAssociation> assoc(new Core::DeviceAssociation("ATTR_NAME_ASSOCIATION_TEST"));
    assoc->receive(a);
    root->receive(assoc);

    // The order matters because the whole text is compared: attributes sorted by name, then
    // available operations in registry order, then refused ones, associations and child devices.
    // OPERATION_TEST_REFUSED is registered second but comes out last for that reason. The
    // associated device is written as a one-line reference by unique id, while its full element
    // appears once, as a child. The two spaces after UnavailableOperation are part of the format.
    const std::string expected =
        "<ATTR_VALUE_TYPE_MOD_ROOT>\n"
        "<Attribute ATTR_NAME_TYPE=\"ATTR_VALUE_TYPE_MOD_ROOT\" />\n"
        "<Operation Name=\"OPERATION_TEST_READ\"><ATTR_NAME_CAPABILITY>\n"
        "<ATTR_NAME_CAPABILITY_CLASS ATTR_NAME_ACTION=\"ATTR_VALUE_ACTION_ABSOLUTE\" ATTR_NAME_ATTRIBUTE_NAME=\"X\""
        " ATTR_NAME_CARDINALITY=\"ATTR_VALUE_CARDINALITY_SINGLE\" ATTR_NAME_INSTANCE_RANGE=\"ATTR_VALUE_INSTANCE_RANGE_CLOSED\""
        " ATTR_NAME_INSTANCE_TYPE=\"ATTR_VALUE_INSTANCE_TYPE_NUMERIC\">\n"
        "<ATTR_NAME_CAPABILITY_INSTANCE ATTR_NAME_DEFAULT_VALUE=\"ATTR_VALUE_DEFAULT_VALUE_TRUE\" X=\"0\">\n"
        "</ATTR_NAME_CAPABILITY_INSTANCE>\n"
        "</ATTR_NAME_CAPABILITY_CLASS>\n"
        "</ATTR_NAME_CAPABILITY>\n"
        "</Operation>\n"
        "<Operation Name=\"OPERATION_TEST_EMPTY\"></Operation>\n"
        "<UnavailableOperation  ATTR_NAME_OPERATION_NAME=\"OPERATION_TEST_REFUSED\""
        " ATTR_NAME_UNAVAILABLE_REASON=\"ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE\""
        " ATTR_NAME_UNAVAILABLE_REASON_COMMENT=\"a &lt;comment&gt;\"/>\n"
        "<Association name=\"ATTR_NAME_ASSOCIATION_TEST\"><device ATTR_NAME_UNIQUE_ID=\"a\" />\n"
        "</Association>\n"
        "<ATTR_VALUE_TYPE_TEST_NODE>\n"
        "<Attribute ATTR_NAME_LABEL=\"say &quot;hi&quot; &lt;b&gt; &amp; &apos;x&apos;\" />\n"
        "<Attribute ATTR_NAME_TYPE=\"ATTR_VALUE_TYPE_TEST_NODE\" />\n"
        "<Attribute ATTR_NAME_UNIQUE_ID=\"a\" />\n"
        "</ATTR_VALUE_TYPE_TEST_NODE>\n"
        "</ATTR_VALUE_TYPE_MOD_ROOT>\n";
    EXPECT_EQ(dump(*root), expected);
}

TEST_F(DebugXmlTest, BareDevices) {
    shared_ptr<Device> bare = TreeFixture::node("b");
    // This node was never received by a parent, and its dump has no ATTR_NAME_UNIQUE_ID, unlike
    // node a in the test above.
    EXPECT_EQ(dump(*bare), "<ATTR_VALUE_TYPE_TEST_NODE>\n<Attribute ATTR_NAME_TYPE=\"ATTR_VALUE_TYPE_TEST_NODE\" />\n"
                           "</ATTR_VALUE_TYPE_TEST_NODE>\n");
    bare->Clear();
    // The element name is taken from the type attribute, so once Clear() has removed the
    // attributes the tags are left without a name.
    EXPECT_EQ(dump(*bare), "<>\n</>\n");

    // A value is written up to its first NUL.
    bare->Receive(attr("N", std::string("ab\0cd", 5)));
    EXPECT_EQ(dump(*bare), "<>\n<Attribute N=\"ab\" />\n</>\n");
}

TEST(DebugXmlEscape, XmlSpecialCharactersAreEscapedSoTheDumpStaysWellFormed) {
    EXPECT_EQ(VisitorDebugXML::escape("plain"), "plain");
    // Each character is replaced once. The ampersands that the replacements bring in are not
    // escaped again, so < gives &lt; and not &amp;lt;.
    EXPECT_EQ(VisitorDebugXML::escape("&<>\"'"), "&amp;&lt;&gt;&quot;&apos;");
    EXPECT_EQ(VisitorDebugXML::escape(""), "");
}

TEST_F(DebugXmlTest, SecretValuesAreMaskedNotWrittenToTheDump) {
    // No other test here uses this attribute name, so registering it as secret cannot change the
    // text they expect.
    Core::AddSecretAttributeName("ATTR_NAME_TEST_XML_SECRET");
    shared_ptr<Device> bare = TreeFixture::node("s");
    bare->Receive(attr("ATTR_NAME_TEST_XML_SECRET", "hunter2"));
    const std::string text = dump(*bare);
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    // The name stays readable and only the value is hidden. Seven characters go in and eight
    // asterisks come out, so the mask does not follow the length of the value.
    EXPECT_NE(text.find("ATTR_NAME_TEST_XML_SECRET=\"********\""), std::string::npos);
}
