#ifndef VEK_TESTS_FLASH_DRIVEFLASHHOST_H
#define VEK_TESTS_FLASH_DRIVEFLASHHOST_H

// Drive flashes on a scenario's simulated host: drives found by serial
// number, drive images, the buffer arguments, a perform with arguments,
// what the next run's host starts with, and capability trees as outlines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Capability.h"
#include "flash/FlashImage.h"
#include "flash/FlashModNames.h"
#include "foundation/Conversion.h"
#include "sim/emulator/firmware/FirmwareImage.h"
#include "storage/schema/Finders.h"
#include "storage/schema/StorageModNames.h"
#include "tests/storage/discovery/DiscoveryTree.h"

namespace DriveFlashHost {

using DiscoveryTree::DevicePtr;
typedef std::vector<std::pair<std::string, Core::AttributeValue>> Arguments;
namespace HostNames {
namespace FPD = Interface::FlashMod::PhysicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace NDPD = Interface::StorageMod::NonDravinPhysicalDrive;
namespace Cap = Interface::ZELTMod::Capability;
const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
} // namespace HostNames
using namespace HostNames;

class Fixture : public DiscoveryTree::ControllerDiscoveryTree {
protected:
    explicit Fixture(const std::string& scenario) : ControllerDiscoveryTree(scenario), m_scenario(scenario) {}

    void SetUp() override {
        ControllerDiscoveryTree::SetUp();
        std::string error;
        ASSERT_TRUE(sim.AttachState(dir + "/state.json", error)) << error;
        rescan();
        sim.Controllers().ClearHistory();
    }

    DevicePtr bySerial(const char* type, const std::string& serial) {
        Core::DeviceList found;
        Schema::findDown(root, TYPE, type, found);
        for (const DevicePtr& d : found)
            if (Common::Trim(d->getValueFor(PD::ATTR_NAME_SERIAL_NUMBER)) == serial) return d;
        ADD_FAILURE() << "no " << type << " " << serial;
        return DevicePtr();
    }
    DevicePtr drive(const std::string& serial) { return bySerial(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, serial); }
    DevicePtr direct(const std::string& serial) { return bySerial(NDPD::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE, serial); }
    DevicePtr tape() { return bySerial(Interface::StorageMod::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE, "TP06"); }

    static std::vector<unsigned char> image(const std::string& model, const std::string& version, std::uint32_t size) {
        const std::vector<std::uint8_t> bytes = Sim::BuildFirmwareImage(Sim::FirmwareKind::Drive, model, version, size);
        return std::vector<unsigned char>(bytes.begin(), bytes.end());
    }
    static Arguments buffer(const std::vector<unsigned char>& bytes, std::size_t size) {
        return {{FPD::ATTR_NAME_BUFFER_ADDRESS, Core::AttributeValue(Operations::FlashImage::Of(bytes))},
                {FPD::ATTR_NAME_BUFFER_SIZE, Core::AttributeValue(std::to_string(size))}};
    }
    static Arguments with(Arguments arguments, const std::string& name, const std::string& value) {
        arguments.push_back({name, Core::AttributeValue(value)});
        return arguments;
    }

    Core::OperationReturn flash(const DevicePtr& device, Core::DeviceOperation* raw, const Arguments& arguments) {
        Common::shared_ptr<Core::DeviceOperation> op(raw);
        for (const auto& a : arguments)
            op->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                            Core::DeviceOperation::NamedValue(a.first, a.second)));
        return device->perform(op);
    }
    // A drive's firmware as the next run's host starts with it.
    std::string nextRunFirmware(std::size_t controller, std::size_t drive) {
        Sim::Host next(DiscoveryTree::loadScenario(m_scenario));
        std::string error;
        EXPECT_TRUE(next.AttachState(dir + "/state.json", error)) << error;
        const Sim::Controller& c = next.Model().controllers[controller];
        return drive < c.drives.size() ? c.drives[drive].firmware : c.firmware;
    }
    const std::string& firmware(std::size_t controller, std::size_t drive) {
        return sim.Model().controllers[controller].drives[drive].firmware;
    }

    std::string m_scenario;
};

// An argument set refused before anything is sent: its status and the argument named.
struct Refusal {
    const char* what;
    Arguments arguments;
    const char* status;
    const char* argument;
};

inline std::string statusOf(const Core::OperationReturn& r) {
    return r.getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_STATUS);
}

// One line per node: a class's name with its bounds, an instance's value
// with its flags, indented by depth.
inline void outline(const Common::shared_ptr<Core::Capability>& node, const std::string& className, int depth, std::string& out) {
    for (Core::Capability::ChildIterator it = node->beginChild(); it != node->endChild(); ++it) {
        const Common::shared_ptr<Core::Capability>& child = *it;
        std::string line(static_cast<std::size_t>(depth) * 2, ' ');
        if (child->hasAttribute(Cap::ATTR_NAME_ATTRIBUTE_NAME)) {
            line += child->getValueFor(Cap::ATTR_NAME_ATTRIBUTE_NAME);
            if (child->hasAttribute(Cap::ATTR_NAME_MINIMUM_VALUE)) line += " min " + child->getValueFor(Cap::ATTR_NAME_MINIMUM_VALUE);
            if (child->hasAttribute(Cap::ATTR_NAME_MAXIMUM_VALUE)) line += " max " + child->getValueFor(Cap::ATTR_NAME_MAXIMUM_VALUE);
        } else {
            // An instance holds its value under its class's name.
            line += "'" + child->getPublicValueFor(className).text() + "'";
            if (child->hasAttribute(Cap::ATTR_NAME_DEFAULT_VALUE)) line += " default";
            if (child->hasAttribute(Cap::ATTR_NAME_CURRENT_VALUE)) line += " current";
        }
        out += line + "\n";
        outline(child, child->getValueFor(Cap::ATTR_NAME_ATTRIBUTE_NAME), depth + 1, out);
    }
}
inline std::string outlineOf(const Common::shared_ptr<Core::Capability>& root) {
    std::string out;
    outline(root, "", 0, out);
    return out;
}

} // namespace DriveFlashHost

#endif
