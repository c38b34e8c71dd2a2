// The encryption login of a plaintext logical drive creation on an
// encrypting controller with mixed volumes: a refused password, and a held
// login whose time has run out, fail the creation before anything is
// written; the time-out is tested after a refused login too.

#include <gtest/gtest.h>

#include "config/create/CreateNames.h"
#include "config/create/WriteCreateLogicalDrive.h"
#include "config/encryption/EncryptionNames.h"
#include "storage/schema/Finders.h"
#include "tests/config/encryption/EncryptionVolumeFixture.h"

namespace {

using namespace EncryptionVolumeTest;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace SLD = Interface::StorageMod::LogicalDrive;
namespace Status = Interface::ZELTMod::OperationReturn;

class PlaintextCreation : public OnVolumes {
protected:
    // Mode bit 2: mixed plaintext and encrypted volumes.
    PlaintextCreation() : OnVolumes([](Sim::Scenario& s) { s.controllers[0].encryption.mode |= 4; }) {}
    void SetUp() override {
        OnVolumes::SetUp();
        SimulatedHost::intercept(sim, true, 0x51, [this](Sim::Request& r, Sim::Answer& a, const Sim::Handler& handler) {
            ++configurationWrites;
            handler(r, a);
        });
    }
    std::size_t configurationWrites = 0;
};

TEST_F(PlaintextCreation, ARefusedLoginOrAnExpiredOneFailsBeforeAnythingIsWritten) {
    const char* const kTimeout = "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT";
    const char* const kInvalid = "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD";
    const struct {
        const char* what;
        bool held;
        std::uint64_t idleSeconds;
        const char* password;
        const char* role;
        const char* reason;
    } cases[] = {
        {"no login, a wrong password", false, 0, "Wrong#Pass99", nullptr, kInvalid},
        {"a held login timed out, no password", true, 1201, nullptr, nullptr, kTimeout},
        // The refused user login leaves the crypto officer's expired one.
        {"a held login timed out, a wrong password for the other role", true, 1201, "Wrong#Pass99",
         CAC::ATTR_VALUE_ENCRYPTION_MYROLE_USER, kTimeout},
    };
    for (const auto& c : cases) {
        Encryption::ClearAllRecords();
        rediscover();
        if (c.held) {
            std::string password = kCryptoPassword;
            ASSERT_TRUE(Encryption(controller).Login(Encryption::ROLE_CRYPTO, password)) << c.what;
        }
        sim.SimClock().Advance(c.idleSeconds * 1000);
        std::vector<std::pair<const char*, std::string> > arguments = {
            {SLD::ATTR_NAME_ENCRYPTION_CREATE_PLAINTEXT_VOLUME, SLD::ATTR_VALUE_ENCRYPTION_CREATE_PLAINTEXT_VOLUME_TRUE},
            {SLD::ATTR_NAME_RAID, SLD::ATTR_VALUE_RAID_1},
            {SLD::ATTR_NAME_USEABLE_BLOCKS, "100000"},
            {SLD::ATTR_NAME_SECTORS, "32"},
            {SLD::ATTR_NAME_STRIPE_SIZE_KB, "256"}};
        if (c.password)
            arguments.push_back({SLD::ATTR_NAME_ENCRYPTION_PASSWORD, c.password});
        if (c.role)
            arguments.push_back({CAC::ATTR_NAME_ENCRYPTION_MYROLE, c.role});
        configurationWrites = 0;
        const Core::OperationReturn r = performWith(
            arrayFinderUp(logicalDrive("0")), Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteCreateLogicalDrive), arguments);
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, r.getValueFor(Status::ATTR_NAME_STATUS)) << c.what;
        EXPECT_EQ(c.reason, r.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON)) << c.what;
        EXPECT_EQ(0u, configurationWrites) << c.what;
    }
}

} // namespace
