// Auto-configuration offline on a server whose firmware keeps legacy
// variables: the boot controller records are never read, so no controller
// is the boot controller, no run configures anything and a controller
// cannot be made the boot controller; the refusals that come before the
// boot-controller test still come first.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kLegacy = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/legacy-firmware.json";
const std::string kNoTarget = "\nError: The specified target must be a controller.\n\n";
const std::string kNotBoot =
    "\nError: Auto configuration is only supported if the specified controller is a\n       boot controller.\n\n";

class AutoConfigConsole : public Console {
protected:
    Outcome offline(const std::vector<std::string>& words, const std::string& scenario) {
        Options options;
        options.scenario = scenario;
        options.offline = true;
        return run(words, options);
    }
    std::string swappedCable() {
        std::ifstream in(kLegacy);
        nlohmann::json s = nlohmann::json::parse(in);
        s["controllers"][0]["identify"] = {{"swappedCableFlags", 1}};
        return file("swapped.json", s.dump());
    }
    static std::size_t count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (std::string::size_type at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
};

TEST_F(AutoConfigConsole, NoControllerOfTheLegacyServerIsTheBootControllerSoNothingIsConfigured) {
    const Outcome detail = offline({"ctrl", "all", "show", "detail"}, kLegacy);
    EXPECT_EQ(2u, count(detail.out, "\n   Boot Controller: False\n")) << detail.out;
    EXPECT_EQ(0u, count(detail.out, "Boot Controller: True")) << detail.out;
    EXPECT_EQ(0, detail.exitCode);
    const struct {
        std::vector<std::string> words;
        const std::string& out;
    } cases[] = {
        {{"autoconfig"}, kNoTarget},
        {{"ctrl", "slot=2", "autoconfig"}, kNotBoot},
        // The target given reaches the handler; the extra word is dropped.
        {{"ctrl", "slot=5", "autoconfig", "forced"}, kNotBoot},
    };
    for (const auto& c : cases) {
        const Outcome r = offline(c.words, kLegacy);
        EXPECT_EQ(c.out, r.out) << c.words.size();
        EXPECT_EQ(1, r.exitCode) << c.words.size();
    }
    EXPECT_EQ("", savedState());
}

TEST_F(AutoConfigConsole, TheSwappedCableRefusalComesBeforeTheBootControllerTest) {
    const std::string scenario = swappedCable();
    const Outcome r = offline({"ctrl", "slot=2", "autoconfig"}, scenario);
    EXPECT_EQ("\nError: Auto configuration is only supported if the Swap Cable byte is NOT set.\n\n", r.out);
    EXPECT_EQ(1, r.exitCode);
    const Outcome none = offline({"autoconfig"}, scenario);
    EXPECT_EQ(kNoTarget, none.out);
    EXPECT_EQ(1, none.exitCode);
    EXPECT_EQ("", savedState());
}

// The set-boot-controller operation proves the records' variable first; it
// is never read, so every controller refuses it with that reason.
TEST_F(AutoConfigConsole, NoControllerCanBeMadeTheBootControllerSinceTheRecordsAreNotFound) {
    for (const char* slot : {"slot=2", "slot=5"}) {
        const Outcome r = offline({"ctrl", slot, "modify", "bootcontroller=enable"}, kLegacy);
        EXPECT_EQ("\nError: This operation is not supported with the current configuration. Use the \n"
                  "       \"show\" command on devices to show additional details about the\n"
                  "       configuration.\n       Reason: EV not found\n\n",
                  r.out)
            << slot;
        EXPECT_EQ(1, r.exitCode) << slot;
    }
    const Outcome detail = offline({"ctrl", "slot=5", "show", "detail"}, kLegacy);
    EXPECT_NE(std::string::npos, detail.out.find("\n   Boot Controller: False\n")) << detail.out;
    EXPECT_EQ("", savedState());
}

} // namespace
