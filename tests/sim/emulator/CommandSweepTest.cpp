// Every command opcode sent to every kind of target of a large scenario is
// answered (GOOD or CHECK CONDITION with well-formed sense), never crashes
// and never reports more bytes than the buffer holds.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sim/host/Host.h"
#include "sim/emulator/ReportLuns.h"
#include "tests/sim/scenario/ScenarioGenerator.h"

namespace {

// A CDB of the length its opcode's group needs, allocation and transfer
// fields set so that a handler has something to read.
std::vector<std::uint8_t> CdbFor(std::uint8_t opcode) {
    static const std::size_t lengths[8] = {6, 10, 10, 16, 16, 12, 10, 10};
    std::vector<std::uint8_t> cdb(lengths[opcode >> 5], 0);
    cdb[0] = opcode;
    for (std::size_t i = 1; i < cdb.size(); ++i) cdb[i] = static_cast<std::uint8_t>(i == 1 ? 0 : 0x01);
    cdb[cdb.size() - 2] = 0x02;   // allocation or transfer lengths of a few hundred bytes
    return cdb;
}

class CommandSweep : public ::testing::Test {
protected:
    CommandSweep() : sim(Load()) {}

    static Sim::Scenario Load() {
        Sim::Scenario s;
        std::string error;
        EXPECT_TRUE(Sim::Scenario::Parse(SimTest::GeneratedScenario(4, 128), s, error)) << error;
        return s;
    }

    void Send(int controller, const Sim::Lun& lun, std::vector<std::uint8_t> cdb, Sim::Direction direction) {
        std::vector<std::uint8_t> data(4096, 0x5A);
        Sim::Command c;
        c.controller = controller;
        c.lun = lun;
        c.cdb = std::move(cdb);
        c.direction = direction;
        c.data = data.data();
        c.dataLength = static_cast<std::uint32_t>(data.size());
        Sim::Answer a = sim.Execute(c);
        ++sent;
        ASSERT_EQ(a.error, 0) << "opcode " << int(c.cdb[0]);
        ASSERT_LE(a.transferred, c.dataLength) << "opcode " << int(c.cdb[0]);
        if (a.scsiStatus == Sim::kStatusCheckCondition) {
            ASSERT_GE(a.sense.size(), 8u) << "opcode " << int(c.cdb[0]);
            ASSERT_TRUE(a.sense[0] == 0x70 || a.sense[0] == 0x72) << "opcode " << int(c.cdb[0]);
        } else {
            ASSERT_EQ(a.scsiStatus, Sim::kStatusGood) << "opcode " << int(c.cdb[0]);
        }
    }

    Sim::Host sim;
    std::size_t sent = 0;
};

TEST_F(CommandSweep, EveryOpcodeToEveryKindOfTarget) {
    const Sim::Scenario& model = sim.Model();
    ASSERT_EQ(model.controllers.size(), 4u);
    for (std::size_t ci = 0; ci < model.controllers.size(); ++ci) {
        const Sim::Controller& c = model.controllers[ci];
        const int controller = static_cast<int>(ci);
        // Targets of each kind: the controller, its first and last drive, an
        // enclosure processor, a logical drive and a LUN that leads nowhere.
        std::vector<Sim::Lun> targets = {Sim::Lun{}, Sim::IndexLun(c.DriveIndex(0)),
                                         Sim::IndexLun(c.DriveIndex(c.drives.size() - 1)),
                                         Sim::IndexLun(c.EnclosureIndex(0)), Sim::LogicalDriveLun(0),
                                         Sim::LogicalDriveLun(999), Sim::IndexLun(9999)};
        for (const Sim::Lun& lun : targets) {
            for (unsigned op = 0; op < 256; ++op) {
                const std::uint8_t opcode = static_cast<std::uint8_t>(op);
                Send(controller, lun, CdbFor(opcode), Sim::Direction::In);
                if (HasFatalFailure()) return;
            }
        }
        // Every controller opcode, read and write, to the controller itself.
        for (unsigned op = 0; op < 256; ++op) {
            for (bool write : {false, true}) {
                Sim::BmicFrame frame;
                frame.write = write;
                frame.opcode = static_cast<std::uint8_t>(op);
                frame.length = 4096;
                Send(controller, Sim::Lun{}, frame.Encode(), write ? Sim::Direction::Out : Sim::Direction::In);
                if (HasFatalFailure()) return;
            }
        }
    }
}

TEST_F(CommandSweep, DiscoveryReadsOfEveryDrive) {
    const Sim::Scenario& model = sim.Model();
    const std::vector<std::vector<std::uint8_t>> reads = {
        {0x12, 0, 0, 0, 0xFF, 0},          {0x12, 1, 0x00, 0, 0xFF, 0},       {0x12, 1, 0x80, 0, 0xFF, 0},
        {0x12, 1, 0x83, 0, 0xFF, 0},       {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0x00, 0, 0, 0, 0, 0},
        {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0}, {0x1A, 0, 0x3F, 0, 0xFF, 0},
        {0x4D, 0, 0x40, 0, 0, 0, 0, 0x01, 0, 0},
    };
    for (std::size_t ci = 0; ci < model.controllers.size(); ++ci) {
        const Sim::Controller& c = model.controllers[ci];
        for (std::size_t d = 0; d < c.drives.size(); ++d) {
            const std::uint16_t index = c.DriveIndex(d);
            for (const auto& cdb : reads) {
                Send(static_cast<int>(ci), Sim::IndexLun(index), cdb, Sim::Direction::In);
                if (HasFatalFailure()) return;
            }
            Sim::BmicFrame identify;
            identify.opcode = 0x15;
            identify.address = static_cast<std::uint32_t>(index & 0xFF) << 24;
            identify.unit = static_cast<std::uint16_t>(index & 0xFF00);
            identify.length = 1024;
            Send(static_cast<int>(ci), Sim::Lun{}, identify.Encode(), Sim::Direction::In);
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_EQ(sent, 4u * 128u * 10u);
}

} // namespace
