/*
 * Puts a recorder around a chosen set of opcodes on the simulated host, so that a test can perform
 * operations on the discovered drives and then read back what was sent. SetUp installs the host,
 * adds the recorders and then discovers, in that order, so commands with these opcodes sent during
 * discovery are recorded too. A recorder passes the request on to the host's own handler and
 * appends one Sent to the list that writes() filters.
 */
#ifndef VEK_TESTS_CONFIG_ERASEFIXTURE_H
#define VEK_TESTS_CONFIG_ERASEFIXTURE_H

// The erase scenario on the simulated host with a state file and the
// program's operations: a discovered tree, rebuilt as the next invocation
// builds it, and the erase, statistics and clear commands recorded with
// their payloads and the answers' outcome.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/config/SimulatedHostFixture.h"

namespace EraseTest {

namespace PD = Interface::StorageMod::PhysicalDrive;
typedef Common::shared_ptr<Core::Device> DevicePtr;

struct Sent {
    std::uint8_t opcode;
    bool write;
    std::uint32_t address;
    std::uint16_t unit;
    std::vector<std::uint8_t> cdb;
    std::vector<std::uint8_t> payload;
    bool good;
};

inline Sim::Scenario scenario() { return SimulatedHost::scenario("erase.json"); }

class OnHost : public SimulatedHost::OnHost<Sent> {
protected:
    OnHost() : sim(scenario()) {}

    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(install(sim));
        // True marks a write. The direction is part of the key, which is why 0xA0 is listed twice.
        const std::pair<bool, std::uint8_t> recorded[] = {{true, 0xE4}, {false, 0xE5}, {true, 0x6E}, {false, 0xA0},
                                                          {true, 0xA0}, {true, 0xF3}, {true, 0x51}};
        for (const auto& k : recorded) {
            const bool write = k.first;
            const std::uint8_t opcode = k.second;
            // opcode and write are captured by value because the recorder outlives the loop pass
            // that made it.
            SimulatedHost::intercept(sim, write, opcode, [this, opcode, write](Sim::Request& r, Sim::Answer& a, const Sim::Handler& handler) {
                Sent s{opcode, write, r.frame.address, r.frame.unit, r.command.cdb, {}, false};
                if (write)
                    s.payload = SimulatedHost::dataOf(r);
                handler(r, a);
                s.good = a.error == 0 && a.scsiStatus == Sim::kStatusGood;
                sent.push_back(s);
            });
        }
        discover();
    }

    // The drive whose serial, less its padding, is the text.
    DevicePtr drive(const std::string& serial) const {
        Core::DeviceList drives;
        Schema::findDown(root, Interface::ZELTMod::Device::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, drives);
        for (const DevicePtr& d : drives) {
            // Padding is cut by length: "AB  " has its last non-blank at 1, so the first 2
            // characters are compared. For an all-blank serial npos + 1 wraps to 0, which matches
            // just an empty text.
            const std::string text = d->getValueFor(PD::ATTR_NAME_SERIAL_NUMBER);
            if (text.compare(0, text.find_last_not_of(' ') + 1, serial) == 0)
                return d;
        }
        return DevicePtr();
    }
    const Sim::PhysicalDrive& modelDrive(int bay) {
        // Bays count from 1, so bay 1 is index 0. Bay 0 turns into a huge index, and at() throws
        // for it as for a bay past the last.
        return sim.Model().FindController("VK8I00E1R4S1")->drives.at(static_cast<std::size_t>(bay - 1));
    }
    std::vector<Sent> writes(std::uint8_t opcode) const {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (s.write && s.opcode == opcode)
                out.push_back(s);
        return out;
    }
    static void set(DevicePtr device, const char* name, const std::string& value) {
        device->Receive(Core::Attribute(name, Core::AttributeValue(value)));
    }
    template <class Op>
    Core::OperationReturn perform(DevicePtr device, Common::shared_ptr<Op> op) {
        return device->perform(Common::shared_ptr<Core::DeviceOperation>(op));
    }

    Sim::Host sim;
};

} // namespace EraseTest

#endif
