/*
 * Prepares split-mirror tests by turning on two static switches, bringing up the host and tree
 * through the transformation fixture, then wrapping four more BMIC handlers and discovering again.
 * The wrappers note each command in the inherited `sent` and copy the data of 0x5E writes to
 * `requests`, from which requestField decodes single fields. The other helpers find devices and
 * turn capabilities into strings that a test can compare directly.
 */
#ifndef VEK_TESTS_CONFIG_SPLITMIRRORFIXTURE_H
#define VEK_TESTS_CONFIG_SPLITMIRRORFIXTURE_H

// The split-mirror scenario on the simulated host in offline mode: a RAID 1
// array, a RAID 1+0 array of two logical drives and a three-way mirror, with
// two drives left over. Join/split requests are kept as sent.

#include <map>
#include <string>
#include <vector>

#include "command/payload/Typed.h"
#include "core/DeviceOperation.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "tests/config/TransformationFixture.h"

namespace SplitMirrorTest {

using namespace TransformationTest;
typedef Common::shared_ptr<Core::DeviceOperation> OperationPtr;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG L;
typedef Interface::StorageMod::GlobalCapabilityMaskClass Switches;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace Dev = Interface::ZELTMod::Device;

class SplitMirrorHost : public OnHost {
protected:
    SplitMirrorHost() : OnHost("split-mirror.json") {}

    void SetUp() override {
        // The switches are static and outlive the fixture, so both values are saved before the
        // first change and put back in TearDown. OnHost::SetUp already runs a discovery, which
        // therefore sees both switches on.
        m_offline = Switches::m_EnableOfflineSupport;
        m_splitJoin = Switches::m_EnableVEKScriptingSplitJoin;
        Switches::m_EnableOfflineSupport = true;
        // No reader publishes the split-mirror enable switch: the scripting
        // switch stands in for it.
        Switches::m_EnableVEKScriptingSplitJoin = true;
        OnHost::SetUp();
        for (std::uint8_t opcode : {0x5D, 0x10}) record(false, opcode);
        for (std::uint8_t opcode : {0x5E, 0x57}) record(true, opcode);
        // Rebuilds the tree with the new recorders in place and then empties `sent`, so a test
        // starts with no commands listed. `requests` is not emptied by a rediscovery, so its
        // indexes run over the whole test.
        rediscover();
    }
    void TearDown() override {
        Switches::m_EnableOfflineSupport = m_offline;
        Switches::m_EnableVEKScriptingSplitJoin = m_splitJoin;
        OnHost::TearDown();
    }

    void record(bool write, std::uint8_t opcode) {
        // Wraps whatever handler is registered at this moment, so recorders stack: recording one
        // opcode twice would list each of its commands twice.
        const Sim::Handler handler = sim.Controllers().BmicHandler(write, opcode);
        sim.Controllers().RegisterBmic(write, opcode, [this, handler, opcode](Sim::Request& r, Sim::Answer& a) {
            sent.push_back({opcode, r.frame.unit});
            // The bytes are copied before the handler runs. A 0x5E command without data is listed
            // in `sent` but adds nothing here, so the two lists need not line up.
            if (opcode == 0x5E && r.command.data != nullptr)
                requests.push_back(std::vector<std::uint8_t>(r.command.data, r.command.data + r.command.dataLength));
            handler(r, a);
        });
    }

    DevicePtr physicalDrive(unsigned int number) const {
        return find(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
                    Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER, std::to_string(number));
    }
    std::string idOf(const DevicePtr& device) const { return device ? device->getValueFor(Dev::ATTR_NAME_UNIQUE_ID) : ""; }
    // The array holding the logical drive of that 0-based number.
    DevicePtr arrayOf(unsigned int number) const {
        // A number with no logical drive gives a null array instead of a dereference.
        DevicePtr drive = logicalDrive(std::to_string(number).c_str());
        return drive ? drive->pParent() : DevicePtr();
    }

    static void set(const OperationPtr& operation, const std::string& name, const std::string& value) {
        operation->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET, Core::DeviceOperation::NamedValue(name, Core::AttributeValue(value))));
    }
    static std::string statusOf(const Core::OperationReturn& r) { return r.getValueFor(Status::ATTR_NAME_STATUS); }
    template <class K>
    std::uint64_t requestField(std::size_t n, const Payload::Field<L, K>& field) const {
        // `n` counts the captured 0x5E payloads from 0; at() throws if fewer were sent.
        return Payload::Typed<L>(requests.at(n).data(), requests.at(n).size()).value(field);
    }

    // Each class of the capability's root as "NAME a* b": its instances in
    // order, drives by number, defaults starred.
    std::vector<std::string> describe(const Common::shared_ptr<Core::Capability>& capability) const {
        namespace Caps = Interface::ZELTMod::Capability;
        std::vector<std::string> out;
        for (auto c = capability->beginChild(); c != capability->endChild(); ++c) {
            const std::string name = (*c)->getValueFor(Caps::ATTR_NAME_ATTRIBUTE_NAME);
            std::string line = name;
            for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i) {
                // An instance keeps its value under the attribute its class is named after. If
                // that value is the unique id of a physical drive, the drive's device number is
                // printed instead, so a default drive numbered 4 appears as "4*".
                const std::string value = (*i)->getValueFor(name);
                DevicePtr drive = find(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Dev::ATTR_NAME_UNIQUE_ID, value);
                line += " " + (drive ? drive->getValueFor(Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER) : value);
                if ((*i)->hasAttribute(Caps::ATTR_NAME_DEFAULT_VALUE)) line += "*";
            }
            out.push_back(line);
        }
        return out;
    }
    std::string reasonOf(const Common::shared_ptr<Core::Capability>& capability) const {
        return capability->getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON);
    }

    std::vector<std::vector<std::uint8_t> > requests;

private:
    bool m_offline = false;
    bool m_splitJoin = false;
};

} // namespace SplitMirrorTest

#endif
