// Login through vekcli-sim on controllers in the states a login meets: no
// encryption, encryption not set up, no user password, HBA mode pending, a
// remote key manager, a user account locked out for an hour, and a
// controller set up in one-button mode.

#include "tests/console/ConsoleFixture.h"

namespace {

using VEKTEST::Console;
using VEKTEST::RunCase;

const std::string kCases = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/encryption-login-cases.json";
const std::string kCrypto = "password=Quill#Fern204";
const std::string kUser = "password=Otter$Vale31";

std::string error(const std::string& wrapped) { return "\nError: " + wrapped + "\n\n"; }

class LoginCases : public Console {};

TEST_F(LoginCases, EachControllerStateAnswersInItsOwnWay) {
    expectRuns(
        {
            {{"ctrl", "slot=0", "login", "user=crypto", kCrypto}, error("Encryption not supported."), 1},
            {{"ctrl", "slot=1", "login", "user=crypto", kCrypto}, "\nError: This operation is not supported with the current configuration. Use the \n"
             "       \"show\" command on devices to show additional details about the\n"
             "       configuration.\n       Reason: Encryption not enabled.\n\n", 1},
            {{"ctrl", "slot=2", "login", "user=user", kUser}, error("The \"user\" account password has not been set. Login to the crypto\n"
                   "       account to initially set the \"user\" account password using the\n"
                   "       \"setpasswd\" command."), 1},
            {{"ctrl", "slot=2", "login", "user=crypto", kCrypto}, "", 0},
            {{"ctrl", "slot=3", "login", "user=crypto", kCrypto}, error("Encryption is not supported in HBA mode, or while HBA mode is pending.\n"
                   "       If HBA mode is pending, cancel the pending HBA mode to perform\n"
                   "       encryption operations."), 1},
            {{"ctrl", "slot=4", "login", "user=crypto", kCrypto}, "", 0},
            {{"ctrl", "slot=5", "login", "user=user", kUser},
             "\nYour account has been locked out due to too many failed login attempts. Please wait 60 minute(s) to "
             "try again.\n\n",
             1},
            {{"ctrl", "slot=5", "login", "user=crypto", kCrypto}, "", 0},
        },
        kCases);
}

// After the express setup the controller holds no passwords to log in with.
TEST_F(LoginCases, OneButtonModeRefusesAnExplicitLogin) {
    const std::string notOneButton =
        "\nError: This operation is not supported with the current configuration. Use the \n"
        "       \"show\" command on devices to show additional details about the\n"
        "       configuration.\n       Reason: Controller is in Express Local Encryption.\n\n";
    expectRuns(
        {
            {{"ctrl", "slot=0", "expresslocalencryption", "eula=yes", "forced"}, "", 0},
            {{"ctrl", "slot=0", "login", "user=crypto", "password=Birch#4wood"}, notOneButton, 1},
            {{"ctrl", "slot=0", "logout"}, notOneButton, 1},
        },
        std::string(VEK_SOURCE_DIR) + "/tests/data/sim/encryption-setup.json");
}

// A creation that must log in first stops at the lockout and creates nothing.
// The login command made no login: its exit code says so. A creation that
// logs in first gets the same notice and goes on.
TEST_F(LoginCases, ALockedOutLoginCommandIsNotReportedAsSuccessAndACreationGoesOn) {
    const std::string notice =
        "\nYour account has been locked out due to too many failed login attempts. Please wait 2 minute(s) to "
        "try again.\n\n";
    expectRuns(
        {
            {{"ctrl", "slot=0", "login", "user=crypto", kCrypto}, notice, 1},
            {{"ctrl", "slot=0", "create", "type=ld", "drives=1I:1:1,1I:1:2", "raid=1", "user=crypto", kCrypto}, notice, 0},
            {{"ctrl", "slot=0", "ld", "all", "show"},
             "\nDravin in Slot 0 (Embedded)\n\n   Array A\n\n      logicaldrive 1 (558.91 GB, RAID 1, OK)\n\n", 0},
        },
        std::string(VEK_SOURCE_DIR) + "/tests/data/sim/encryption-lockout.json");
}

} // namespace
