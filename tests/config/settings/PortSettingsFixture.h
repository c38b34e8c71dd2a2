#ifndef VEK_TESTS_CONFIG_SETTINGS_PORTSETTINGSFIXTURE_H
#define VEK_TESTS_CONFIG_SETTINGS_PORTSETTINGSFIXTURE_H

// The port-settings scenario on the cache fixture's host, with the
// protocol sets recorded beside the parameter block's.

#include <string>

#include "sim/emulator/controller/PendingParameters.h"
#include "tests/config/CacheHostFixture.h"

namespace PortHost {

typedef Common::shared_ptr<Core::Device> DevicePtr;

class OnHost : public CacheHost::OnHost {
protected:
    OnHost() : CacheHost::OnHost("port-settings.json") {}

    void start() {
        CacheHost::OnHost::start();
        SimulatedHost::intercept(*sim, true, 0x83, [this](Sim::Request& r, Sim::Answer& a, const Sim::Handler& set) {
            sent.push_back({0x83, SimulatedHost::dataOf(r)});
            set(r, a);
        });
        SimulatedHost::intercept(*sim, false, 0x64, [this](Sim::Request& r, Sim::Answer& a, const Sim::Handler& sense) {
            sense(r, a);
            if (r.command.data != nullptr)
                sensed = SimulatedHost::dataOf(r);
        });
        SimulatedHost::intercept(*sim, true, 0x63, [this](Sim::Request& r, Sim::Answer& a, const Sim::Handler& parameters) {
            sensedForSet = sensed;
            parameters(r, a);
        });
        SimulatedHost::intercept(*sim, false, 0x83, [this](Sim::Request& r, Sim::Answer& a, const Sim::Handler& protocols) {
            protocols(r, a);
            if (r.command.data != nullptr && r.frame.address == 1)
                sensedProtocols = SimulatedHost::dataOf(r);
        });
    }

    DevicePtr port(const char* name) const {
        return find("ATTR_VALUE_TYPE_PORT", "ATTR_NAME_PORT_NAME", name);
    }
    DevicePtr drive(const char* serial) const {
        return find("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "ATTR_NAME_VPD80_SERIAL_NUMBER", serial);
    }

    // Performs the named operation on the device with the arguments.
    Core::OperationReturn performOn(DevicePtr device, const char* operation, const Arguments& arguments) {
        Common::shared_ptr<Core::DeviceOperation> op = device->getOperation(operation);
        EXPECT_TRUE(op.get()) << operation;
        if (!op.get())
            return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
        for (const auto& a : arguments)
            op->SetArgument(Core::DeviceOperation::Argument(
                a.first, Core::DeviceOperation::NamedValue(a.second.first, Core::AttributeValue(a.second.second))));
        return device->perform(op);
    }

    void reboot() {
        std::string error;
        ASSERT_TRUE(Sim::RebootNow(*sim, 0, error)) << error;
    }

    std::vector<std::uint8_t> sensed;
    // The block sensed last before the last set.
    std::vector<std::uint8_t> sensedForSet;
    std::vector<std::uint8_t> sensedProtocols;
};

typedef std::vector<std::pair<Core::DeviceOperation::EnAction, std::pair<std::string, std::string> > > Arguments;

inline Arguments with(std::initializer_list<std::pair<const char*, const char*> > pairs) {
    Arguments out;
    for (const auto& p : pairs)
        out.push_back({Core::DeviceOperation::ACTION_SET, {p.first, p.second}});
    return out;
}

} // namespace PortHost

#endif
