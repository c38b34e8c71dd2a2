// Base64 text of bytes and back: the standard vectors, padding, where the
// decoder stops, and the two file helpers.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "cli/console/Base64Converter.h"

namespace {

std::string encode(const std::string& bytes) {
    return Base64Converter().base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                           static_cast<unsigned int>(bytes.size()));
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Base64, StandardVectorsBothWays) {
    const struct {
        const char* bytes;
        const char* text;
    } vectors[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                   {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& v : vectors) {
        EXPECT_EQ(encode(v.bytes), v.text) << v.bytes;
        EXPECT_EQ(Base64Converter().base64_decode(v.text), v.bytes) << v.text;
    }
    // Every byte value, and the two characters beyond letters and digits.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Base64Converter().base64_decode(encode(all)), all);
    EXPECT_EQ(encode("\xfb\xff"), "+/8=");
}

TEST(Base64, DecoderStopsAtPaddingOrAForeignCharacter) {
    const struct {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"Zm8", "fo"},            // padding left out
        {"Zg", "f"},
        {"Z", ""},                // a single leftover character gives nothing
        {"Zg== Zm9v", "f"},       // nothing after the padding
        {"Zm 9v", "f"},           // a blank ends it: two characters, one byte
        {"Zm9v\nYmFy", "foo"},    // so does a line feed
        {"Zm9v*YmFy", "foo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Base64Converter().base64_decode(c.text), c.bytes) << c.text;
}

TEST(Base64, EmptyBufferGivesEmptyText) {
    Common::OutputStreamToBuffer buffer;
    EXPECT_EQ(Base64Converter().encodeStream(buffer), "");
    buffer << "foobar";
    EXPECT_EQ(Base64Converter().encodeStream(buffer), "Zm9vYmFy");
}

class Base64Files : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vekcli-base64-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + m_dir + "'").c_str()), 0); }
    std::string write(const std::string& name, const std::string& bytes) {
        std::ofstream(m_dir + "/" + name, std::ios::binary) << bytes;
        return m_dir + "/" + name;
    }
    std::string m_dir;
};

TEST_F(Base64Files, DecodesWithoutFinalLineEndAndEmptiesTheTarget) {
    const std::string source = write("in.b64", "Zm9vYmFy");
    const std::string target = write("out.bin", "old contents");
    Base64Converter().decodeFileToTarget(source, target);
    EXPECT_EQ(readAll(target), "foobar");
    // A source that cannot be read still leaves the target, empty.
    Base64Converter().decodeFileToTarget(m_dir + "/missing", target);
    EXPECT_EQ(readAll(target), "");
    EXPECT_EQ(Base64Converter().encodeFiletoString(write("plain", "foob")), "Zm9vYg==");
    EXPECT_EQ(Base64Converter().encodeFiletoString(write("empty", "")), "");
    EXPECT_EQ(Base64Converter().encodeFiletoString(m_dir + "/missing"), "");
}

TEST_F(Base64Files, TargetThatIsALinkIsNotFollowed) {
    const std::string source = write("in.b64", "Zm9v");
    const std::string victim = write("victim", "kept");
    ASSERT_EQ(::symlink(victim.c_str(), (m_dir + "/link").c_str()), 0);
    Base64Converter().decodeFileToTarget(source, m_dir + "/link");
    EXPECT_EQ(readAll(victim), "kept");
}

} // namespace
