// The identify physical drive decoder on the simulated host's drives: the
// drive status's meanings, statuses, per-PHY entries and flag bits in their
// fixed order, the encryption flags hidden per controller, and a failed
// identify.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "command/BMICDevice.h"
#include "diagnostics/ReadDeviceDiagnosticInfo.h"
#include "storage/discovery/DiscoverPhysicalDrive.h"
#include "storage/operations/ControllerInfoNames.h"
#include "tests/diagnosticreads/DecodedStructure.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
using DiscoverySim::DevicePtr;
typedef std::vector<std::string> Lines;

// JSON text of one controller with a single drive. The drive's serial is the controller's with a D
// in front, so C1 gets drive DC1 and the two drives differ whenever the controllers' serials do.
std::string Controller(const std::string& serial, int slot, const std::string& address) {
    return R"({"serial": ")" + serial + R"(", "model": "VEK RAID 8i", "firmware": "2.10", "slot": )" +
           std::to_string(slot) + R"(, "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": ")" + address + R"("},
   "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 2000000, "model": "M", "serial": "D)" + serial + R"(",
               "interface": "SAS"}]})";
}

class IdentifyPhysicalDrive : public DiscoverySim::Test {
protected:
    // The two controllers differ only in serial, slot and PCI address, and through the serial in
    // their drive's serial.
    IdentifyPhysicalDrive()
        : DiscoverySim::Test(R"({"controllers": [)" + Controller("C1", 1, "0000:03:00.0") + "," +
                             Controller("C2", 2, "0000:04:00.0") + "]}") {}

    void SetUp() override {
        DiscoverySim::Test::SetUp();
        DiscoverControllers();
        controllers = Below(root, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
        ASSERT_EQ(2u, controllers.size());
        // Fills drives in step with controllers, so drives[i] is a drive of controllers[i]. Drive
        // discovery has to run before the search below the controller, and front() relies on the
        // scenario giving each controller a drive.
        for (DevicePtr c : controllers) {
            ASSERT_TRUE(Run<Operations::DiscoverPhysicalDrive>(c));
            drives.push_back(Below(c, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE).front());
        }
        // Set on the first controller alone; the second stays as discovery left it, so identify(0)
        // and identify(1) can decode under different encryption settings.
        SetTrue(controllers[0], AC::ATTR_NAME_ENCRYPTION_SUPPORTED);
    }
    void change(std::size_t controller, const std::function<void(Sim::PhysicalDrive&)>& edit) {
        std::string error;
        ASSERT_TRUE(sim.ChangeController(controller, [&](Sim::Controller& c) {
            edit(c.drives[0]);
            return Sim::Touched::Contents;
        }, error)) << error;
    }
    Lines identify(std::size_t controller = 0, unsigned short number = 0) {
        // The cast is to a reference, so a drive that is no BMICDevice throws std::bad_cast
        // instead of handing the decoder a null.
        return DiagnosticReads::decodedLines([&](Operations::DiagnosticNode parent) {
            reader.GetIdentifyPhysicalDrive(dynamic_cast<BMICDevice&>(*drives[controller]), parent, number);
        });
    }
    // The members the decoder enriched (a meaning, a status or entries),
    // each with its entries.
    static Lines decoded(const Lines& lines) {
        Lines out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Indent tells the levels apart: the structure's line has none, a member has two
            // blanks, and anything below a member has four or more. Only members pass here; their
            // entries are collected further down.
            if (lines[i].compare(0, 2, "  ") != 0 || lines[i].compare(0, 4, "    ") == 0)
                continue;
            // The bound is tested first because the last line has no line after it.
            const bool entries = i + 1 < lines.size() && lines[i + 1].compare(0, 4, "    ") == 0;
            if (!entries && lines[i].find("META_VALUE=") == std::string::npos &&
                lines[i].find("STATUS=") == std::string::npos)
                continue;
            out.push_back(lines[i].substr(2));
            // Copies up to the next line with less than four blanks. Two blanks come off each
            // line, so the member starts at column 0 and its entries keep an indent of two.
            for (std::size_t j = i + 1; j < lines.size() && lines[j].compare(0, 4, "    ") == 0; ++j)
                out.push_back(lines[j].substr(2));
        }
        return out;
    }

    Operations::ReadDeviceDiagnosticInfo reader;
    std::vector<DevicePtr> controllers;
    std::vector<DevicePtr> drives;
};

TEST_F(IdentifyPhysicalDrive, Dump) {
    for (const std::string& l : decoded(identify())) std::cout << l << "\n";
}

} // namespace
