#ifndef VEK_TESTS_FLASH_FLASHFIXTURE_H
#define VEK_TESTS_FLASH_FLASHFIXTURE_H

// A simulated host with one controller that takes firmware, the controller
// discovered, and the controller frames it received: opcode, address,
// bytes moved and time-out.

#include <string>
#include <utility>
#include <vector>

#include "core/DeviceOperation.h"
#include "flash/FlashImage.h"
#include "flash/FlashModNames.h"
#include "flash/WriteFlashArrayControllerFirmware.h"
#include "sim/emulator/firmware/FirmwareImage.h"
#include "tests/storage/DiscoverySim.h"

namespace FlashTest {

namespace FAC = Interface::FlashMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;
using DiscoverySim::DevicePtr;

const char* const kModel = "VEK RAID 8i";

// The controller, with more members (JSON text, without braces) when given.
inline std::string HostWith(const std::string& controllerMore, const std::string& scenarioMore = "") {
    return std::string(R"({"controllers": [{"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 5,)"
                       R"( "driver": "qrdv", "transport": "ciss",)"
                       R"( "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257,)"
                       R"( "address": "0000:03:00.0"})") +
           (controllerMore.empty() ? "" : ", " + controllerMore) + "}]" +
           (scenarioMore.empty() ? "" : ", " + scenarioMore) + "}";
}

struct Frame {
    int opcode;
    unsigned int address;
    std::uint32_t length;
    bool operator==(const Frame& o) const { return opcode == o.opcode && address == o.address && length == o.length; }
};

inline std::ostream& operator<<(std::ostream& out, const Frame& f) {
    return out << std::hex << "{" << f.opcode << "h, " << f.address << "h, " << std::dec << f.length << "}";
}

class Fixture : public DiscoverySim::ControllerTest {
protected:
    explicit Fixture(const std::string& json = HostWith("")) : DiscoverySim::ControllerTest(json) {}

    typedef std::vector<std::pair<std::string, Core::AttributeValue>> Arguments;

    static Common::shared_ptr<Core::DeviceOperation> Op(const Arguments& arguments) {
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteFlashArrayControllerFirmware());
        for (const auto& a : arguments)
            op->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                            Core::DeviceOperation::NamedValue(a.first, a.second)));
        return op;
    }
    static Core::AttributeValue Text(const std::string& text) { return Core::AttributeValue(text); }
    static Arguments FromMemory(const std::vector<unsigned char>& image, const std::string& size) {
        return {{FAC::ATTR_NAME_BUFFER_ADDRESS, Core::AttributeValue(Operations::FlashImage::Of(image))},
                {FAC::ATTR_NAME_BUFFER_SIZE, Text(size)}};
    }
    static std::vector<unsigned char> Image(const std::string& version, std::uint32_t size, bool corrupt = false,
                                            const std::string& model = kModel) {
        const std::vector<std::uint8_t> bytes =
            Sim::BuildFirmwareImage(Sim::FirmwareKind::Controller, model, version, size, corrupt);
        return std::vector<unsigned char>(bytes.begin(), bytes.end());
    }

    Core::OperationReturn Perform(const Arguments& arguments) { return controller->perform(Op(arguments)); }

    std::vector<Frame> Frames() {
        std::vector<Frame> out;
        for (const Sim::Command& c : sim.Controllers().History()) {
            Sim::BmicFrame frame;
            if (Sim::BmicFrame::Decode(c.cdb, frame))
                out.push_back({frame.opcode, frame.address, c.dataLength});
        }
        return out;
    }
    std::vector<int> Opcodes() {
        std::vector<int> out;
        for (const Frame& f : Frames())
            out.push_back(f.opcode);
        return out;
    }
    const std::string& RunningVersion() { return sim.Model().controllers[0].firmware; }
};

} // namespace FlashTest

#endif
