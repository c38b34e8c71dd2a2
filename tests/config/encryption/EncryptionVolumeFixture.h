#ifndef VEK_TESTS_CONFIG_ENCRYPTION_ENCRYPTIONVOLUMEFIXTURE_H
#define VEK_TESTS_CONFIG_ENCRYPTION_ENCRYPTIONVOLUMEFIXTURE_H

// The encryption volume scenario: an encrypting controller with a local
// key, array A (logical drives 1 and 2 plaintext, 3 encrypted) and array B
// (logical drive 4 plaintext); the set requests are recorded.

#include "tests/config/encryption/EncryptionSetupFixture.h"
#include "tests/TestData.h"

namespace EncryptionVolumeTest {

using namespace EncryptionSetupTest;

// The scenario of the file below tests/data/sim, then the edit.
inline std::function<void(Sim::Scenario&)> scenarioFile(const char* file, const std::function<void(Sim::Scenario&)>& edit = nullptr) {
    return [file, edit](Sim::Scenario& s) {
        std::string error;
        s = Sim::Scenario();
        EXPECT_TRUE(Sim::Scenario::Load(TestDataPath(std::string("sim/") + file), s, error)) << error;
        if (edit)
            edit(s);
    };
}

inline const char* kCryptoPassword = "Keeper#Vault42";

class OnVolumes : public OnHost {
protected:
    explicit OnVolumes(const std::function<void(Sim::Scenario&)>& edit = nullptr, const char* file = "encryption-volumes.json")
        : OnHost(scenarioFile(file, edit)) {}

    // Performs the named operation of the device with (name, value) pairs;
    // unique ids go in as unit entries.
    Core::OperationReturn performOn(const DevicePtr& device, const std::string& operation,
                                    const std::vector<std::pair<const char*, std::string> >& arguments) {
        Common::shared_ptr<Core::DeviceOperation> op = device->getOperation(operation);
        EXPECT_TRUE(op != nullptr) << operation;
        if (!op)
            return Core::OperationReturn();
        return performWith(device, op, arguments);
    }
    // Performs an operation object whether the device offers it or not.
    Core::OperationReturn performWith(const DevicePtr& device, Common::shared_ptr<Core::DeviceOperation> op,
                                      const std::vector<std::pair<const char*, std::string> >& arguments) {
        for (const auto& a : arguments)
            op->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET, Core::DeviceOperation::NamedValue(a.first, Core::AttributeValue(a.second))));
        return device->perform(op);
    }
    std::string uniqueId(const DevicePtr& device) const {
        return device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID);
    }
    // The logical drive by number as the next run of the program loads it.
    Sim::LogicalDrive nextRunDrive(int number) const {
        Sim::Host next(scenario(edit));
        std::string error;
        EXPECT_TRUE(next.AttachState(state, error)) << error;
        return *next.Model().controllers[0].FindLogicalDrive(number);
    }
};

} // namespace EncryptionVolumeTest

#endif
