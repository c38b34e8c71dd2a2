#ifndef VEK_TESTS_CONFIG_ENCRYPTION_ENCRYPTIONSETUPFIXTURE_H
#define VEK_TESTS_CONFIG_ENCRYPTION_ENCRYPTIONSETUPFIXTURE_H

// The encryption setup scenario on the simulated host with a state file,
// the program's operations and a discovered tree; the encryption set
// requests are recorded with their payloads.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/ControllerSupport.h"
#include "common/OperationRegistration.h"
#include "config/encryption/Encryption.h"
#include "core/DeviceFinder.h"
#include "sim/Host.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/ModRoot.h"
#include "tests/foundation/TempDirTest.h"

namespace EncryptionSetupTest {

typedef Common::shared_ptr<Core::Device> DevicePtr;

inline Sim::Scenario scenario(const std::function<void(Sim::Scenario&)>& edit = nullptr) {
    Sim::Scenario s;
    std::string error;
    const char* data = std::getenv("VEK_TEST_DATA");
    EXPECT_TRUE(Sim::Scenario::Load(std::string(data ? data : "tests/data") + "/sim/encryption-setup.json", s, error)) << error;
    if (edit)
        edit(s);
    return s;
}

struct SetRequest {
    std::uint32_t code;
    std::vector<std::uint8_t> data;
};

class OnHost : public TempDirTest {
protected:
    explicit OnHost(const std::function<void(Sim::Scenario&)>& edit = nullptr) : sim(scenario(edit)), edit(edit) {}

    void SetUp() override {
        TempDirTest::SetUp();
        state = dir + "/state.json";
        Encryption::ClearAllRecords();
        sim.Install();
        std::string error;
        ASSERT_TRUE(sim.AttachState(state, error)) << error;
        const Sim::Handler handler = sim.Controllers().BmicHandler(true, 0x1E);
        sim.Controllers().RegisterBmic(true, 0x1E, [this, handler](Sim::Request& r, Sim::Answer& a) {
            sent.push_back({r.frame.address, std::vector<std::uint8_t>(r.command.data, r.command.data + r.command.dataLength)});
            handler(r, a);
        });
        VEKCOMMON::RegisterOperationsFor("vekcli", false);
        rediscover();
    }
    void TearDown() override {
        Encryption::ClearAllRecords();
        TempDirTest::TearDown();
    }

    // A new tree, as the next invocation builds it.
    void rediscover() {
        root = Schema::ModRoot::Create();
        VEKCOMMON::EnableSupportedControllers(root);
        root->Reenumerate(Core::Device::ReenumeratePredicate());
        controller = find(Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
        sent.clear();
    }
    DevicePtr find(const char* type, const char* name = nullptr, const std::string& value = "") const {
        Core::DeviceFinder finder(root);
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                                                           Core::AttributeValue(std::string(type))));
        if (name != nullptr)
            finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(name, Core::AttributeValue(value)));
        return finder.find(Core::DeviceFinder::DOWN);
    }
    DevicePtr logicalDrive(const char* number) const {
        return find(Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
                    Interface::StorageMod::LogicalDrive::ATTR_NAME_DRIVE_NUMBER, number);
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
    std::string stateText() const {
        std::ifstream in(state, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The model as the next run of the program loads it.
    Sim::Encryption nextRun() const {
        Sim::Host next(scenario(edit));
        std::string error;
        EXPECT_TRUE(next.AttachState(state, error)) << error;
        return next.Model().controllers[0].encryption;
    }

    Sim::Host sim;
    std::function<void(Sim::Scenario&)> edit;
    std::string state;
    DevicePtr root;
    DevicePtr controller;
    std::vector<SetRequest> sent;
};

} // namespace EncryptionSetupTest

#endif
