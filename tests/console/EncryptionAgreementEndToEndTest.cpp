// "show eula" and "show certificate" through vekcli-sim: the text follows
// the controller's brand, not the word typed; refusals print no text. The
// setup commands word their agreement refusal the same way.

#include "tests/console/ConsoleFixture.h"

namespace {

using VEKTEST::Console;
using VEKTEST::Options;
using VEKTEST::Outcome;

const std::string kAgreement = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/encryption-agreement.json";

class EncryptionAgreement : public Console {
protected:
    Outcome on(const std::string& slot, const std::vector<std::string>& words) {
        std::vector<std::string> args = {"ctrl", "slot=" + slot};
        args.insert(args.end(), words.begin(), words.end());
        Options options;
        options.scenario = kAgreement;
        return run(args, options);
    }
};

TEST_F(EncryptionAgreement, TheBrandChoosesTheText) {
    // Slot 0 is of the maker's own brand, slot 1 of another.
    for (const char* word : {"eula", "certificate"}) {
        const Outcome own = on("0", {"show", word});
        EXPECT_EQ(own.out.find("\nNotice: data written to encrypted volumes"), 0u) << own.out;
        EXPECT_NE(own.out.find("\nEnd-User Licence Agreement for Controller Encryption\n"), std::string::npos) << own.out;
        EXPECT_EQ(own.out.find("Certificate of Use"), std::string::npos) << own.out;
        EXPECT_EQ(own.exitCode, 0);
        const Outcome other = on("1", {"show", word});
        EXPECT_EQ(other.out.find("\nCertificate of Use for Controller Encryption\n"), 0u) << other.out;
        EXPECT_EQ(other.out.find("Notice"), std::string::npos) << other.out;
        EXPECT_EQ(other.exitCode, 0);
    }
}

TEST_F(EncryptionAgreement, EncryptionOffPrintsTheRefusalAndNoText) {
    const Outcome off = on("2", {"show", "eula"});
    EXPECT_EQ(off.out, "\nError: Encryption not enabled.\n\n");
    EXPECT_EQ(off.exitCode, 1);
}

TEST_F(EncryptionAgreement, TheOwnBrandRefusesWithTheEulaWording) {
    const Outcome express = on("0", {"expresslocalencryption"});
    EXPECT_EQ(express.out.find("\nError: Invalid parameters. eula\n"), 0u) << express.out;
    EXPECT_NE(express.out.find("\"eula=yes\""), std::string::npos) << express.out;
    EXPECT_EQ(express.exitCode, 1);
}

} // namespace
