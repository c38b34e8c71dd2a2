/*
 * Puts the encryption tests on a simulated host whose traffic can be inspected. SetUp installs the
 * host, hooks the encryption set requests into `sent`, registers the operations and discovers a
 * device tree; perform() then runs an operation against the controller of that tree. Tests judge
 * the outcome by the recorded codes and payloads, by the live tree, or by nextRun(), which sees
 * just what reached the state file. Call rediscover() to have the tree reflect what an operation
 * changed.
 */
#ifndef VEK_TESTS_CONFIG_ENCRYPTION_ENCRYPTIONSETUPFIXTURE_H
#define VEK_TESTS_CONFIG_ENCRYPTION_ENCRYPTIONSETUPFIXTURE_H

// The encryption setup scenario on the simulated host with a state file,
// the program's operations and a discovered tree; the encryption set
// requests are recorded with their payloads.

#include <functional>
#include <string>
#include <vector>

#include "config/encryption/Encryption.h"
#include "storage/schema/ArrayController.h"
#include "tests/config/SimulatedHostFixture.h"

namespace EncryptionSetupTest {

typedef Common::shared_ptr<Core::Device> DevicePtr;

inline Sim::Scenario scenario(const std::function<void(Sim::Scenario&)>& edit = nullptr) {
    Sim::Scenario s = SimulatedHost::scenario("encryption-setup.json");
    if (edit)
        edit(s);
    return s;
}

struct SetRequest {
    std::uint32_t code;
    std::vector<std::uint8_t> data;
};

class OnHost : public SimulatedHost::OnHost<SetRequest> {
protected:
    typedef SimulatedHost::OnHost<SetRequest> HostFixture;

    // Both names `edit` in the initializers mean the parameter; the member is initialised after
    // `sim` and could not be read yet. It is kept for nextRun().
    explicit OnHost(const std::function<void(Sim::Scenario&)>& edit = nullptr) : sim(scenario(edit)), edit(edit) {}

    void SetUp() override {
        TempDirTest::SetUp();
        Encryption::ClearAllRecords();
        ASSERT_NO_FATAL_FAILURE(install(sim));
        SimulatedHost::intercept(sim, true, 0x1E, [this](Sim::Request& r, Sim::Answer& a, const Sim::Handler& handler) {
            // Recorded before the handler runs, so a request the simulated controller refuses
            // still shows up in codes().
            sent.push_back({r.frame.address, std::vector<std::uint8_t>(r.command.data, r.command.data + r.command.dataLength)});
            handler(r, a);
        });
        VEKCOMMON::RegisterOperationsFor("vekcli", false);
        rediscover();
    }
    void TearDown() override {
        Encryption::ClearAllRecords();
        HostFixture::TearDown();
    }

    // A new tree, as the next invocation builds it.
    void rediscover() {
        HostFixture::rediscover();
        controller = find(Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    }
    Schema::ArrayController& arrayController() const { return dynamic_cast<Schema::ArrayController&>(*controller); }

    Core::OperationReturn perform(Common::shared_ptr<Core::DeviceOperation> op,
                                  const std::vector<std::pair<const char*, std::string> >& arguments) {
        for (const auto& a : arguments)
            op->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET, Core::DeviceOperation::NamedValue(a.first, Core::AttributeValue(a.second))));
        return controller->perform(op);
    }
    std::vector<std::uint32_t> codes() const {
        std::vector<std::uint32_t> out;
        for (const SetRequest& s : sent)
            out.push_back(s.code);
        return out;
    }
    // The model as the next run of the program loads it.
    Sim::Encryption nextRun() const {
        // The same scenario and edit are built afresh and the state file is laid over them, so a
        // change absent from that file is lost here.
        Sim::Host next(scenario(edit));
        std::string error;
        EXPECT_TRUE(next.AttachState(state, error)) << error;
        return next.Model().controllers[0].encryption;
    }

    Sim::Host sim;
    std::function<void(Sim::Scenario&)> edit;
    DevicePtr controller;
};

} // namespace EncryptionSetupTest

#endif
