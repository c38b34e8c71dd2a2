// Times loading generated scenarios, a sweep that identifies every drive
// and asks each controller for its physical LUNs once per drive, and block
// writes to a logical drive without and with a state file.

#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "command/payload/Layout.h"
#include "sim/host/Host.h"
#include "tests/sim/scenario/ScenarioGenerator.h"

namespace {

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// Sends one data-in command straight to the emulated controllers. The answer lands in the caller's
// buffer, whose size is the transfer length, so the caller must size it beforehand.
Sim::Answer Run(Sim::Host& host, int controller, std::vector<std::uint8_t> cdb, std::vector<std::uint8_t>& data) {
    Sim::Command c;
    c.controller = controller;
    c.cdb = std::move(cdb);
    c.direction = Sim::Direction::In;
    c.data = data.data();
    c.dataLength = static_cast<std::uint32_t>(data.size());
    return host.Controllers().Execute(c);
}

// Milliseconds of `writes` one-block writes (30h) to distinct LBAs of the
// first controller's logical drive; with a state file when `statePath` is set.
double BlockWrites(const Sim::Scenario& scenario, const std::string& statePath, int writes, std::size_t& failures) {
    // A fresh host for each call, so the run with a state file does not start from what the run
    // without one wrote.
    Sim::Host host(scenario);
    std::string error;
    if (!statePath.empty() && !host.AttachState(statePath, error)) {
        // A failed attach counts as one failure and gives a time of 0; the failure count, not the
        // time, tells the caller that the figure is void.
        std::fprintf(stderr, "%s\n", error.c_str());
        ++failures;
        return 0;
    }
    std::vector<std::uint8_t> block(512);
    // Started after the host is built and the state attached, so the figure covers the writes and
    // the building of their data and frames, not the set-up.
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < writes; ++i) {
        // The data shifts by one with each write: write 0 holds 1, 2, 3 and so on, write 1 starts
        // at 2, and the values wrap at 256. Neighbouring blocks therefore differ.
        for (std::size_t b = 0; b < block.size(); ++b) block[b] = static_cast<std::uint8_t>(i + b + 1);
        Sim::BmicFrame frame;
        frame.write = true;
        frame.opcode = 0x30;
        frame.address = static_cast<std::uint32_t>(i);
        // Counted in blocks here, and it has to match the 512-byte buffer; the identify frame in
        // main gives its length in bytes.
        frame.length = 1;
        Sim::Command c;
        c.controller = 0;
        c.cdb = frame.Encode();
        c.direction = Sim::Direction::Out;
        c.data = block.data();
        c.dataLength = static_cast<std::uint32_t>(block.size());
        // The comparison adds 0 or 1, so a failed write is counted and the loop goes on.
        failures += host.Execute(c).scsiStatus != Sim::kStatusGood;
    }
    return Milliseconds(start);
}

// The block-write figures on the 4x128 scenario.
int WriteFigures() {
    Sim::Scenario scenario;
    std::string error;
    if (!Sim::Scenario::Parse(SimTest::GeneratedScenario(4, 128), scenario, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // A writable array, because mkdtemp puts the name it chose in place of the X characters.
    char pattern[] = "/tmp/vek-bench-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    if (dir == nullptr) return 1;
    // The directory is new, so no earlier state is found at this path. The state file and the
    // .lock beside it are unlinked before rmdir, which removes only an empty directory.
    const std::string path = std::string(dir) + "/state.json";
    const int writes = 1000;
    std::size_t failures = 0;
    const double memory = BlockWrites(scenario, "", writes, failures);
    const double saved = BlockWrites(scenario, path, writes, failures);
    ::unlink(path.c_str());
    ::unlink((path + ".lock").c_str());
    ::rmdir(dir);
    std::printf("\n%-10s %8s %14s %14s %14s %14s\n", "scenario", "writes", "memory ms", "memory us/wr", "state ms",
                "state us/wr");
    std::printf("%-10s %8d %14.2f %14.2f %14.2f %14.2f%s\n", "4x128", writes, memory, 1000.0 * memory / writes, saved,
                1000.0 * saved / writes, failures ? "  (failures!)" : "");
    return failures ? 1 : 0;
}

} // namespace

// Prints one row per shape, then the block-write table. A scenario that does not parse ends the
// run with 1; failed commands in the sweep only mark their row, and the exit code otherwise comes
// from WriteFigures.
int main() {
    const std::size_t shapes[][2] = {{1, 32}, {4, 128}, {8, 256}};
    std::printf("%-10s %8s %10s %12s %12s %12s %12s\n", "scenario", "drives", "load ms", "load us/drv", "identify ms",
                "report ms", "identify us");
    for (const auto& shape : shapes) {
        // Generated once, outside the timed part, so the load figure is parsing alone, averaged
        // over the rounds. The result of the last round is the one the host is built from.
        std::string text = SimTest::GeneratedScenario(shape[0], shape[1]);
        const int rounds = 5;
        double load = 0;
        Sim::Scenario scenario;
        for (int i = 0; i < rounds; ++i) {
            std::string error;
            auto start = std::chrono::steady_clock::now();
            if (!Sim::Scenario::Parse(text, scenario, error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
            load += Milliseconds(start);
        }
        Sim::Host host(scenario);
        std::vector<std::uint8_t> identify(Payload::Layout::_PHYSICAL_DRIVE_STATUS::structureSize);
        // Eight bytes plus 24 for each drive, with 64 entries to spare: 128 drives give 8 + 24 *
        // 192 = 4616 bytes.
        std::vector<std::uint8_t> luns(8 + 24 * (shape[1] + 64));
        std::size_t failures = 0;
        double identifyMs = 0, reportMs = 0;
        for (std::size_t c = 0; c < shape[0]; ++c) {
            for (std::size_t d = 0; d < shape[1]; ++d) {
                auto start = std::chrono::steady_clock::now();
                Sim::BmicFrame frame;
                frame.opcode = 0x15;
                // The drive number is split: its low byte goes to the top of the address, the rest
                // stays in place in the unit. Drive 200 gives address C8000000h and unit 0; a
                // drive 300 would give 2C000000h and 0100h.
                frame.address = static_cast<std::uint32_t>(d & 0xFF) << 24;
                frame.unit = static_cast<std::uint16_t>(d & 0xFF00);
                frame.length = static_cast<std::uint16_t>(identify.size());
                failures += Run(host, static_cast<int>(c), frame.Encode(), identify).scsiStatus != Sim::kStatusGood;
                identifyMs += Milliseconds(start);
                start = std::chrono::steady_clock::now();
                std::uint32_t n = static_cast<std::uint32_t>(luns.size());
                // Bytes 6 to 9 carry the buffer size, high byte first: 4616 is 1208h, sent as 00
                // 00 12 08.
                std::vector<std::uint8_t> report = {0xC3, 0x02, 0, 0, 0, 0, static_cast<std::uint8_t>(n >> 24),
                                                    static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 8),
                                                    static_cast<std::uint8_t>(n), 0, 0};
                failures += Run(host, static_cast<int>(c), report, luns).scsiStatus != Sim::kStatusGood;
                reportMs += Milliseconds(start);
            }
        }
        // An identify costs the same at any size; a report carries every drive of its controller.
        double drives = static_cast<double>(shape[0] * shape[1]);
        // A one-digit controller count, the x and the padded drive count fill the ten columns of
        // the header's first field.
        std::printf("%zux%-8zu %8.0f %10.2f %12.2f %12.2f %12.2f %12.3f%s\n", shape[0], shape[1], drives, load / rounds,
                    1000.0 * load / rounds / drives, identifyMs, reportMs, 1000.0 * identifyMs / drives,
                    failures ? "  (failures!)" : "");
    }
    return WriteFigures();
}
