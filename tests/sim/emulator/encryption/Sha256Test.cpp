/*
 * Compares SHA-256 hex digests of four messages with known values, and checks that the text
 * comparison rejects a change in the last character as well as a shorter prefix.
 */
#include <gtest/gtest.h>

#include <string>

#include "sim/emulator/encryption/Sha256.h"

TEST(Sha256, KnownDigests) {
    // The 56-character message leaves no room in its 64-byte block for the padding and length, so
    // a second is hashed.
    const std::pair<std::string, const char*> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sim::DigestHex(Sim::Sha256(c.first)), c.second) << c.first.size();
}

TEST(Sha256, ConstantTimeEqualComparesWholeTexts) {
    EXPECT_TRUE(Sim::ConstantTimeEqual("salt:00ff", "salt:00ff"));
    EXPECT_FALSE(Sim::ConstantTimeEqual("salt:00ff", "salt:00fe"));
    EXPECT_FALSE(Sim::ConstantTimeEqual("salt:00ff", "salt:00f"));
    EXPECT_TRUE(Sim::ConstantTimeEqual("", ""));
}
