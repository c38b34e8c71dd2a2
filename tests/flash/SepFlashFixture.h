#ifndef VEK_TESTS_FLASH_SEPFLASHFIXTURE_H
#define VEK_TESTS_FLASH_SEPFLASHFIXTURE_H

// A simulated controller with enclosure processors of no box (children of
// the controller), discovered; the WRITE BUFFER commands and controller
// frames they received; and the enclosure processor flash with its
// arguments.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "flash/FlashImage.h"
#include "flash/FlashModNames.h"
#include "flash/FlashModule.h"
#include "foundation/DebugLogger.h"
#include "foundation/OutputStream.h"
#include "flash/WriteFlashSEPFirmware.h"
#include "sim/emulator/firmware/FirmwareImage.h"
#include "sim/emulator/ReportLuns.h"
#include "storage/discovery/DiscoverSEP.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "tests/storage/DiscoverySim.h"

namespace SepFlashTest {

namespace AC = Interface::StorageMod::ArrayController;
namespace FSEP = Interface::FlashMod::SEP;
namespace SP = Interface::StorageMod::SEP;
namespace Status = Interface::ZELTMod::OperationReturn;
using DiscoverySim::DevicePtr;

// One enclosure processor of no box: its model, firmware, port, box, WWID
// and more members (JSON text without braces).
inline std::string Sep(const std::string& model, const std::string& firmware, const std::string& port, int box,
                       const std::string& wwid, const std::string& more = "") {
    return R"({"port": ")" + port + R"(", "box": )" + std::to_string(box) + R"(, "boxless": true, "vendor": "VEK",)" +
           R"( "model": ")" + model + R"(", "firmware": ")" + firmware + R"(", "sasAddress": ")" + wwid + "\"" +
           (more.empty() ? "" : ", " + more) + "}";
}

inline std::string HostWith(const std::vector<std::string>& seps, const std::string& controllerMore = "") {
    std::string list;
    for (const std::string& s : seps)
        list += (list.empty() ? "" : ", ") + s;
    return R"({"controllers": [{"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 5,)"
           R"( "driver": "qrdv", "transport": "ciss",)"
           R"( "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},)"
           R"( "drives": [{"port": "9I", "box": 9, "bay": 1, "blocks": 1000, "model": "M", "serial": "D0"}],)"
           R"( "enclosures": [)" +
           list + "]" + (controllerMore.empty() ? "" : ", " + controllerMore) + "}]}";
}

// The tree as text: a class by its argument name, an instance by its value
// with "*" when default and "!" when current, children in brackets.
inline std::string Shape(const Common::shared_ptr<Core::Capability>& node, const std::string& argument = "") {
    std::string out;
    for (Core::Capability::ChildIterator c = node->beginChild(); c != node->endChild(); ++c) {
        if (!out.empty())
            out += " ";
        if ((*c)->hasAttribute(Interface::ZELTMod::Capability::ATTR_NAME_ATTRIBUTE_NAME)) {
            out += (*c)->getValueFor(Interface::ZELTMod::Capability::ATTR_NAME_ATTRIBUTE_NAME);
            if ((*c)->hasAttribute(Interface::ZELTMod::Capability::ATTR_NAME_MAXIMUM_VALUE))
                out += "(" + (*c)->getValueFor(Interface::ZELTMod::Capability::ATTR_NAME_MINIMUM_VALUE) + ".." +
                       (*c)->getValueFor(Interface::ZELTMod::Capability::ATTR_NAME_MAXIMUM_VALUE) + ")";
        } else {
            out += "'" + (*c)->getValueFor(argument) + "'";
            out += (*c)->hasAttribute(Interface::ZELTMod::Capability::ATTR_NAME_DEFAULT_VALUE) ? "*" : "";
            out += (*c)->hasAttribute(Interface::ZELTMod::Capability::ATTR_NAME_CURRENT_VALUE) ? "!" : "";
        }
        const std::string below = Shape(*c, (*c)->getValueFor(Interface::ZELTMod::Capability::ATTR_NAME_ATTRIBUTE_NAME));
        if (!below.empty())
            out += "[" + below + "]";
    }
    return out;
}

// A WRITE BUFFER as the simulated controller received it.
struct WriteBuffer {
    int sep;   // position in the scenario's enclosures, -1 none
    int mode;
    std::uint32_t offset;
    std::uint32_t length;
    bool operator==(const WriteBuffer& o) const {
        return sep == o.sep && mode == o.mode && offset == o.offset && length == o.length;
    }
};

inline std::ostream& operator<<(std::ostream& out, const WriteBuffer& w) {
    return out << "{sep " << w.sep << ", mode " << std::hex << w.mode << "h, " << std::dec << w.offset << ", "
               << w.length << "}";
}

class Fixture : public DiscoverySim::Test {
protected:
    explicit Fixture(const std::string& json) : DiscoverySim::Test(json) {}

    void SetUp() override {
        DiscoverySim::Test::SetUp();
        DiscoverControllers();
        controller = FirstController();
        ASSERT_TRUE(controller.get());
        ASSERT_TRUE(Run<Operations::DiscoverSEP>(controller));
        seps = Below(controller, SP::ATTR_VALUE_TYPE_SEP);
        sim.Controllers().ClearHistory();
        sim.SimClock().ClearSleeps();
        Interface::FlashMod::InitializeModule();
        log.reset(new Common::OutputStreamToBuffer());
        Common::DebugLogger::RegisterDebugOutputStream(2, log);
    }
    void TearDown() override {
        Common::DebugLogger::UnRegisterAllDebugOutputStreams();
        DiscoverySim::Test::TearDown();
    }
    bool Logged(const std::string& line) { return std::string(log->c_str()).find(line) != std::string::npos; }
    std::vector<std::uint32_t> Sleeps() { return sim.SimClock().Sleeps(); }
    std::uint64_t Slept(std::uint32_t ms) {
        std::uint64_t n = 0;
        for (std::uint32_t s : Sleeps())
            n += s == ms;
        return n;
    }

    typedef std::vector<std::pair<std::string, Core::AttributeValue>> Arguments;

    static Core::AttributeValue Text(const std::string& text) { return Core::AttributeValue(text); }
    static Arguments FromMemory(const std::vector<unsigned char>& image) {
        return {{FSEP::ATTR_NAME_BUFFER_ADDRESS, Core::AttributeValue(Operations::FlashImage::Of(image))},
                {FSEP::ATTR_NAME_BUFFER_SIZE, Text(std::to_string(image.size()))}};
    }
    static std::vector<unsigned char> Image(const std::string& model, const std::string& version, std::uint32_t size) {
        const std::vector<std::uint8_t> bytes = Sim::BuildFirmwareImage(Sim::FirmwareKind::Sep, model, version, size);
        return std::vector<unsigned char>(bytes.begin(), bytes.end());
    }
    static Common::shared_ptr<Core::DeviceOperation> Op(const Arguments& arguments) {
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteFlashSEPFirmware());
        for (const auto& a : arguments)
            op->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                            Core::DeviceOperation::NamedValue(a.first, a.second)));
        return op;
    }
    static Arguments With(Arguments arguments, const Arguments& more) {
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }

    DevicePtr SepAt(const std::string& port) {
        for (const DevicePtr& s : seps)
            if (s->getValueFor(SP::ATTR_NAME_PORT) == port)
                return s;
        return DevicePtr();
    }
    std::string UniqueId(const std::string& port) {
        return SepAt(port)->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID);
    }
    void Set(DevicePtr device, const char* name, const std::string& value) {
        device->Receive(Core::Attribute(name, Core::AttributeValue(value)));
    }

    std::vector<WriteBuffer> WriteBuffers() {
        std::vector<WriteBuffer> out;
        const Sim::Controller& c = sim.Model().controllers[0];
        for (const Sim::Command& command : sim.Controllers().History()) {
            if (command.cdb.empty() || command.cdb[0] != 0x3B)
                continue;
            std::uint16_t index = 0;
            const int sep = Sim::LunIndex(command.lun, index) ? c.EnclosureAt(index) : -1;
            const std::vector<std::uint8_t>& b = command.cdb;
            out.push_back({sep, b[1] & 0x1F, static_cast<std::uint32_t>(b[3] << 16 | b[4] << 8 | b[5]),
                           static_cast<std::uint32_t>(b[6] << 16 | b[7] << 8 | b[8])});
        }
        return out;
    }
    // The controller opcodes sent, with their address fields.
    std::vector<std::pair<int, unsigned int>> Frames() {
        std::vector<std::pair<int, unsigned int>> out;
        for (const Sim::Command& c : sim.Controllers().History()) {
            Sim::BmicFrame frame;
            if (Sim::BmicFrame::Decode(c.cdb, frame) && (frame.opcode == 0x98 || frame.opcode == 0x99))
                out.push_back({frame.opcode, frame.address});
        }
        return out;
    }
    std::size_t Rescans() {
        std::size_t n = 0;
        for (const Sim::Command& c : sim.Controllers().History())
            n += !c.cdb.empty() && c.cdb[0] == 0x02;
        return n;
    }
    const Sim::Enclosure& Enclosure(std::size_t i) { return sim.Model().controllers[0].enclosures[i]; }

    DevicePtr controller;
    std::vector<DevicePtr> seps;
    Common::shared_ptr<Common::OutputStreamToBuffer> log;
};

} // namespace SepFlashTest

#endif
