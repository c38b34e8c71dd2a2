#include "command/InterfaceCommandMod.h"
#include "command/payload/StructureProxy.h"
#include "command/payload/TypeProxyFactory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stand-ins for the diagnostic core's text and null formatters.
class TextProxy : public TypeProxy {
public:
    explicit TextProxy(const std::string& name) : TypeProxy(name) {}
    void Read(const void* data, const unsigned int& size, std::string& out) const override {
        const char* text = static_cast<const char*>(data);
        out.assign(text, strnlen(text, size));
    }
    void Write(const void* data, const unsigned int& size, const std::string& text) const override {
        char* target = static_cast<char*>(const_cast<void*>(data));
        std::memset(target, 0, size);
        std::memcpy(target, text.data(), text.size() < size ? text.size() : size);
    }
};

class BlankProxy : public TypeProxy {
public:
    explicit BlankProxy(const std::string& name) : TypeProxy(name) {}
    void Read(const void*, const unsigned int&, std::string& out) const override { out.clear(); }
    void Write(const void* data, const unsigned int& size, const std::string&) const override {
        std::memset(const_cast<void*>(data), 0, size);
    }
};

template <class P>
void add(const std::string& name) {
    TypeProxyFactory().Add(Common::shared_ptr<TypeProxy>(new P(name)));
}

void addBaseFormatters() {
    add<NumberTypeProxy<unsigned char, true> >("BYTE");
    add<NumberTypeProxy<unsigned short, true> >("WORD");
    add<NumberTypeProxy<unsigned int, true> >("DWORD");
    add<NumberTypeProxy<unsigned long long, true> >("QWORD");
    add<NumberArrayTypeProxy<unsigned char, true> >("BYTE []");
    add<NumberArrayTypeProxy<unsigned short, true> >("WORD []");
    add<NumberArrayTypeProxy<unsigned int, true> >("DWORD []");
    add<NumberArrayTypeProxy<unsigned long long, true> >("QWORD []");
    add<TextProxy>("char");
    add<TextProxy>("char []");
    add<BlankProxy>("RESERVED");
    add<BlankProxy>("RESERVED []");
}

using Bytes = std::vector<unsigned char>;

class PayloadProxy : public ::testing::Test {
protected:
    void SetUp() override {
        TypeProxyFactory::Clear();
        addBaseFormatters();
        registry.reset(new StructureRegistry());
        StructureRegistry& r = *registry;
        r.AddStructure("INNER");
        r.AddStructureMember("INNER", "a", 0, 2, "DV_WORD");
        r.AddStructureMember("INNER", "b", 2, 2, "DV_WORD");
        r.SetStructureSize("INNER", 4);
        r.AddStructure("OTHER");
        r.AddStructureMember("OTHER", "only", 0, 1, "DV_BYTE");
        r.SetStructureSize("OTHER", 1);
        r.AddStructure("T");
        struct {
            const char* name;
            unsigned int offset, size;
            const char* type;
        } members[] = {
            {"b", 0, 1, "DV_BYTE"},           {"w", 1, 2, "DV_WORD"},           {"dw", 3, 4, "DV_DWORD"},
            {"qw", 7, 8, "DV_QWORD"},         {"ba", 15, 3, "DV_BYTE []"},      {"wa", 18, 4, "DV_WORD []"},
            {"dwa", 22, 8, "DV_DWORD []"},    {"qwa", 30, 8, "DV_QWORD []"},    {"odd", 38, 3, "DV_WORD []"},
            {"text", 41, 4, "char []"},       {"res", 45, 2, "DV_RESERVED []"}, {"none", 47, 0, "DV_BYTE []"},
            {"unk", 47, 3, "MYSTERY"},        {"inner", 50, 8, "INNER []"},     {"port", 58, 2, "portName []"},
            {"dev", 60, 4, "SCSI_DEVICE_INFO"},
        };
        for (auto& m : members)
            r.AddStructureMember("T", m.name, m.offset, m.size, m.type);
        r.SetStructureSize("T", 64);
        buffer.assign(64, 0);
    }
    void TearDown() override { TypeProxyFactory::Clear(); }

    void put(unsigned int offset, const Bytes& bytes) {
        if (!bytes.empty())
            std::memcpy(&buffer[offset], bytes.data(), bytes.size());
    }
    Bytes at(unsigned int offset, unsigned int size) const {
        return Bytes(buffer.begin() + offset, buffer.begin() + offset + size);
    }
    StructureProxy view() { return StructureProxy(*registry, "T", buffer.data()); }

    std::unique_ptr<StructureRegistry> registry;
    Bytes buffer;
};

} // namespace

TEST_F(PayloadProxy, ReadsEveryTypeKind) {
    struct Case {
        const char* member;
        unsigned int offset;
        Bytes bytes;
        const char* text;
    } cases[] = {
        {"b", 0, {0x1F}, "0x1F"},
        {"w", 1, {0x34, 0x12}, "0x1234"},
        {"dw", 3, {0x78, 0x56, 0x34, 0x12}, "0x12345678"},
        {"qw", 7, {1, 2, 3, 4, 5, 6, 7, 8}, "0x0807060504030201"},
        {"ba", 15, {0x0A, 0x0B, 0x0C}, "0x0A 0x0B 0x0C"},
        {"wa", 18, {0x01, 0x00, 0xFF, 0x00}, "0x0001 0x00FF"},
        {"dwa", 22, {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, "0x00000001 0xFFFFFFFF"},
        {"qwa", 30, {0, 0, 0, 0, 0, 0, 0, 0x80}, "0x8000000000000000"},
        {"odd", 38, {0xAA, 0xBB, 0xCC}, "0xBBAA"},
        {"text", 41, {'a', 'b', 0, 0}, "ab"},
        {"res", 45, {0x55, 0x66}, ""},
        {"none", 47, {}, ""},
        {"unk", 47, {0x0A, 0x0B, 0x0C}, "0x0A 0x0B 0x0C"},
        {"inner", 50, {1, 2, 3, 4, 5, 6, 7, 8}, "0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08"},
        {"port", 58, {0x41, 0x42}, "0x41 0x42"},
        {"dev", 60, {0, 0x10, 0x20, 0xFF}, "0x00 0x10 0x20 0xFF"},
    };
    for (const Case& c : cases)
        put(c.offset, c.bytes);
    StructureProxy proxy = view();
    for (const Case& c : cases)
        EXPECT_EQ(proxy.read(c.member), c.text) << c.member;
    EXPECT_EQ(proxy.read("missing"), "");
    EXPECT_EQ(proxy.read("only"), "") << "a member of another structure";
}

TEST_F(PayloadProxy, WritesTheFormThatReadGives) {
    struct Case {
        const char* member;
        const char* text;
        unsigned int offset;
        Bytes bytes;
    } cases[] = {
        {"wa", "0x0001 0x0002", 18, {0x01, 0x00, 0x02, 0x00}},
        {"b", "1f", 0, {0x1F}},
        {"b", "0X7", 0, {0x07}},
        {"w", "abc", 1, {0xBC, 0x0A}},
        {"w", "  0x00FF", 1, {0xFF, 0x00}},
        {"dw", "0xDEADBEEF", 3, {0xEF, 0xBE, 0xAD, 0xDE}},
        {"qw", "0x1122334455667788", 7, {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}},
        {"odd", "0x1234", 38, {0x34, 0x12, 0x00}},
        {"unk", "0x01 0x02 0x03", 47, {0x01, 0x02, 0x03}},
    };
    for (const Case& c : cases) {
        buffer.assign(64, 0);
        StructureProxy proxy = view();
        EXPECT_TRUE(proxy.Write(c.member, c.text)) << c.member;
        EXPECT_EQ(at(c.offset, static_cast<unsigned int>(c.bytes.size())), c.bytes) << c.member << " " << c.text;
    }

    // Writing back a member's own text leaves its bytes unchanged.
    for (unsigned int i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<unsigned char>(i * 37 + 11);
    const Bytes before = buffer;
    StructureProxy proxy = view();
    for (const char* member : {"b", "w", "dw", "qw", "ba", "wa", "dwa", "qwa", "odd", "unk", "inner", "port", "dev"})
        proxy.Write(member, proxy.read(member));
    EXPECT_EQ(buffer, before);
}

TEST_F(PayloadProxy, MalformedTextChangesNothing) {
    for (unsigned int i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<unsigned char>(0xA0 + i);
    const Bytes before = buffer;
    StructureProxy proxy = view();
    struct Case {
        const char* member;
        const char* text;
    } cases[] = {
        {"wa", "0x0001"},               // too few tokens
        {"wa", "0x0001 0x0002 0x0003"}, // too many
        {"wa", "0x0001 0xG002"},        // not a digit
        {"b", "0x100"},                 // wider than the element
        {"b", ""},                      {"b", "0x"}, {"dw", "-1"}, {"unk", "0x01 0x02"},
    };
    for (const Case& c : cases) {
        proxy.Write(c.member, c.text);
        EXPECT_EQ(buffer, before) << c.member << " '" << c.text << "'";
    }
}

TEST_F(PayloadProxy, MemberInfoTellsTypesAndNestedStructures) {
    struct Case {
        const char* member;
        const char* type;
        bool structure;
        unsigned int size, offset;
    } cases[] = {
        {"w", "WORD", false, 2, 1},           {"wa", "WORD []", false, 4, 18},
        {"text", "char []", false, 4, 41},    {"res", "RESERVED []", false, 2, 45},
        {"unk", "[unknown]", false, 3, 47},   {"inner", "INNER []", true, 8, 50},
        {"port", "[unknown]", false, 2, 58},  {"dev", "[unknown]", false, 4, 60},
    };
    StructureProxy proxy = view();
    for (const Case& c : cases) {
        std::string type;
        unsigned int size = 0, offset = 0;
        bool structure = !c.structure;
        EXPECT_TRUE(proxy.MemberInfo(c.member, type, size, offset, structure)) << c.member;
        EXPECT_EQ(type, c.type) << c.member;
        EXPECT_EQ(structure, c.structure) << c.member;
        EXPECT_EQ(size, c.size) << c.member;
        EXPECT_EQ(offset, c.offset) << c.member;
    }

    std::string type = "untouched";
    unsigned int size = 99, offset = 98;
    bool structure = true;
    EXPECT_FALSE(proxy.MemberInfo("only", type, size, offset, structure));
    EXPECT_EQ(type, "untouched");
    EXPECT_EQ(size, 99u);
    EXPECT_EQ(offset, 98u);
    EXPECT_TRUE(structure);
}

TEST_F(PayloadProxy, EmptyFactoryShowsBytes) {
    TypeProxyFactory::Clear();
    put(1, {0x34, 0x12});
    put(45, {0x55, 0x66});
    StructureProxy proxy = view();
    EXPECT_EQ(proxy.read("w"), "0x34 0x12");
    EXPECT_EQ(proxy.read("res"), "0x55 0x66");
    std::string type;
    unsigned int size = 0, offset = 0;
    bool structure = false;
    proxy.MemberInfo("w", type, size, offset, structure);
    EXPECT_EQ(type, "[unknown]");
    proxy.MemberInfo("inner", type, size, offset, structure);
    EXPECT_EQ(type, "INNER []");
    EXPECT_TRUE(structure);
}

TEST_F(PayloadProxy, ListsMembersInRegistrationOrder) {
    StructureProxy proxy(*registry, "T", nullptr);
    EXPECT_EQ(proxy.getStructureSize(), 64u);
    std::vector<std::string> names;
    const Common::list<const char*> list = proxy.memberNameList();
    for (Common::list<const char*>::const_iterator i = list.begin(); i != list.end(); ++i)
        names.push_back(*i);
    EXPECT_EQ(names, (std::vector<std::string>{"b", "w", "dw", "qw", "ba", "wa", "dwa", "qwa", "odd", "text",
                                               "res", "none", "unk", "inner", "port", "dev"}));
}

TEST_F(PayloadProxy, UnknownStructureGivesAnInvalidView) {
    put(0, {0x1F});
    StructureProxy proxy(*registry, "NOPE", buffer.data());
    EXPECT_FALSE(proxy.isValid());
    EXPECT_EQ(proxy.getStructureSize(), 0u);
    EXPECT_TRUE(proxy.memberNameList().empty());
    // Never the last registered structure ("T").
    EXPECT_EQ(proxy.read("b"), "");
    EXPECT_FALSE(proxy.Write("b", "0x02"));
    EXPECT_EQ(buffer[0], 0x1F);
    std::string type;
    unsigned int size = 0, offset = 0;
    bool structure = false;
    EXPECT_FALSE(proxy.MemberInfo("b", type, size, offset, structure));

    StructureRegistry empty{};
    EXPECT_FALSE(StructureProxy(empty, "T", buffer.data()).isValid());
}

TEST_F(PayloadProxy, MembersAreReadAndWrittenWhateverTheRegisteredSizeSays) {
    // The caller's buffer holds every member; the view compares nothing
    // with the structure's size.
    registry->SetStructureSize("T", 20);
    for (unsigned int i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<unsigned char>(i);
    StructureProxy proxy = view();
    EXPECT_EQ(proxy.getStructureSize(), 20u);
    EXPECT_EQ(proxy.read("ba"), "0x0F 0x10 0x11");
    EXPECT_EQ(proxy.read("wa"), "0x1312 0x1514");
    EXPECT_EQ(proxy.read("dev"), "0x3C 0x3D 0x3E 0x3F");
    EXPECT_TRUE(proxy.Write("wa", "0x0001 0x0002"));
    EXPECT_EQ(at(18, 4), (Bytes{0x01, 0x00, 0x02, 0x00}));
}

TEST_F(PayloadProxy, FactoryKeepsTheFirstProxyOfAName) {
    class Fixed : public BlankProxy {
    public:
        explicit Fixed(const std::string& name) : BlankProxy(name) {}
        void Read(const void*, const unsigned int&, std::string& out) const override { out = "second"; }
    };
    Common::shared_ptr<TypeProxy> first = TypeProxyFactory().find("BYTE");
    ASSERT_TRUE(static_cast<bool>(first));
    add<Fixed>("BYTE");
    TypeProxyFactory().Add(Common::shared_ptr<TypeProxy>());
    EXPECT_TRUE(TypeProxyFactory().find("BYTE") == first);
    EXPECT_FALSE(static_cast<bool>(TypeProxyFactory().find("byte")));
    EXPECT_FALSE(static_cast<bool>(TypeProxyFactory().find("BYTE ")));
    put(0, {0x1F});
    EXPECT_EQ(view().read("b"), "0x1F");
}

TEST(PayloadTypeProxy, SignedNumbersShowTheirTwosComplement) {
    const unsigned char bytes[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x80, 0x01};
    std::string out;
    NumberArrayTypeProxy<int, true>("int").Read(bytes, sizeof(bytes), out);
    EXPECT_EQ(out, "0xFFFFFFFF 0x80000002");
    HexTypeProxy hex;
    EXPECT_EQ(hex.typeName(), "[unknown]");
    hex.Read(bytes, 0, out);
    EXPECT_EQ(out, "");
}

// The catalogue through the process-wide registry.
TEST(PayloadCatalogueProxy, DecodesRegisteredPayloads) {
    Interface::CommandMod::InitializeModule(false);
    TypeProxyFactory::Clear();
    addBaseFormatters();

    unsigned char entry[20] = {0x04, 0x28, 0x02, 0, 0x03, 0, 0x11, 1, 0x78, 0x56, 0x34, 0x12};
    StructureProxy log("PHYSICAL_DRIVE_ERROR_LOG_ENTRY", entry);
    EXPECT_EQ(log.getStructureSize(), 20u);
    EXPECT_EQ(log.read("bSCSIOperationCode"), "0x28");
    EXPECT_EQ(log.read("dwBlock"), "0x12345678");
    EXPECT_EQ(log.read("reserved"), "");

    std::string type;
    unsigned int size = 0, offset = 0;
    bool structure = false;
    StructureProxy subsystem("SUBSYSTEM_PARAMETERS", nullptr);
    EXPECT_TRUE(subsystem.MemberInfo("internalPortInfo", type, size, offset, structure));
    EXPECT_EQ(type, "PHYSICAL_PORT_INFO []");
    EXPECT_TRUE(structure);
    EXPECT_EQ(size / StructureProxy(type.substr(0, type.size() - 3).c_str(), nullptr).getStructureSize(), 8u);

    std::vector<unsigned char> inquiry(StructureProxy("SCSI_STANDARD_INQUIRY_DATA", nullptr).getStructureSize(), 0);
    inquiry[0] = 0x0D;
    StructureProxy standard("SCSI_STANDARD_INQUIRY_DATA", inquiry.data());
    EXPECT_TRUE(standard.MemberInfo("deviceInfo", type, size, offset, structure));
    EXPECT_EQ(type, "[unknown]");
    EXPECT_FALSE(structure);
    EXPECT_EQ(standard.read("deviceInfo"), "0x0D 0x00 0x00 0x00 0x00 0x00 0x00 0x00");

    EXPECT_FALSE(StructureProxy("NO_SUCH_PAYLOAD", entry).isValid());
    EXPECT_EQ(StructureProxy("NO_SUCH_PAYLOAD", entry).read("dwBlock"), "");
    TypeProxyFactory::Clear();
}
