// The console's start sequence and its re-enumeration of every controller
// over a generated host of 4 controllers x 128 drives, through a seam that
// counts what reaches the host. Prints the commands sent against the distinct reads they needed
// (distinct controller, target and CDB), the wall time against a bare
// replay of the recorded commands straight to the emulator, and the peak
// memory of the process.
//
// "ctrl all" refreshes nothing: each controller is re-enumerated as a show
// does, on the cache the start-up filled. A named controller ("slot=" and
// the like) is refreshed: its cache is emptied so that its re-enumeration
// reads it afresh. That refresh of every controller is measured after, as
// a pass of its own: what it reads again is what the start-up had read.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "bench/CountingSeam.h"
#include "bench/GeneratedHost.h"
#include "browsing/core/SALGlobals.h"
#include "command/ReadCommandCache.h"
#include "common/ControllerSupport.h"
#include "common/ReenumeratePredicates.h"
#include "storage/schema/StorageModNames.h"

namespace {

std::size_t DevicesIn(const Common::shared_ptr<Core::Device>& device) {
    std::size_t count = 1;
    for (Core::DeviceList::iterator c = device->beginChild(); c != device->endChild(); ++c)
        count += DevicesIn(*c);
    return count;
}

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main() {
    Sim::Scenario scenario;
    std::string error;
    if (!Sim::Scenario::Parse(Bench::GeneratedHost(4, 128), scenario, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    Sim::Host host(scenario);
    host.Install();
    Bench::CountingSeam seam(host);
    Core::SysMod::Host::Seam* previous = Core::SysMod::Host::InstallHost(&seam);
    host.Controllers().ClearHistory();

    // What the console runs: the browsing layer's start-up (registration,
    // supported controllers, the command cache, the first rescan), then the
    // re-enumeration of every controller that a "ctrl all" command makes.
    const auto start = std::chrono::steady_clock::now();
    VEKSAL::SALInitialize("vekcli", false, false, false);
    Common::shared_ptr<Core::Device> root = VEKSAL_PRIVATE::SALGlobals.m_deviceManager.root();
    if (!GetCommandCacheState()) {
        std::fprintf(stderr, "the command cache is off after the start-up\n");
        return 1;
    }
    Core::DeviceList controllers;
    for (Core::DeviceList::iterator c = root->beginChild(); c != root->endChild(); ++c)
        if ((*c)->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                    Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
            controllers.push_back(*c);
    for (Core::DeviceList::iterator c = controllers.begin(); c != controllers.end(); ++c)
        (*c)->Reenumerate(Core::Device::ReenumeratePredicate());
    const double discovery = Milliseconds(start);

    // The refresh of every controller, on a record of its own.
    std::vector<Sim::Command> console;
    console.swap(seam.recorded);
    const std::size_t consoleCalls = seam.sent;
    const auto refreshStart = std::chrono::steady_clock::now();
    for (Core::DeviceList::iterator c = controllers.begin(); c != controllers.end(); ++c) {
        VEKCOMMON::ClearCommandCache(*c);
        (*c)->Reenumerate(VEKCOMMON::DeferredReenumeratePredicate());
    }
    const double refresh = Milliseconds(refreshStart);
    Core::SysMod::Host::InstallHost(previous);
    std::vector<Sim::Command> refreshed;
    refreshed.swap(seam.recorded);
    seam.recorded = console;
    const Bench::DistinctReads distinctRefreshed = Bench::Distinct(refreshed);

    const Bench::DistinctReads distinct = Bench::Distinct(seam.recorded);
    // The reads sent most often, by opcode (a controller frame's own opcode).
    std::map<std::string, std::size_t> repeats;
    for (const auto& d : distinct) {
        const std::vector<std::uint8_t>& cdb = std::get<2>(d.first);
        char name[32];
        Sim::BmicFrame frame;
        if (Sim::BmicFrame::Decode(cdb, frame))
            std::snprintf(name, sizeof name, "controller %02Xh", frame.opcode);
        else
            std::snprintf(name, sizeof name, "SCSI %02Xh", cdb.empty() ? 0u : cdb[0]);
        repeats[name] += d.second - 1;
    }
    std::vector<std::pair<std::size_t, std::string> > byRepeats;
    for (const auto& r : repeats)
        if (r.second != 0)
            byRepeats.push_back(std::make_pair(r.second, r.first));
    std::sort(byRepeats.rbegin(), byRepeats.rend());

    const auto replayStart = std::chrono::steady_clock::now();
    Bench::Replay(host, seam.recorded);
    const double replay = Milliseconds(replayStart);

    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("generated host: 4 controllers x 128 drives, the console's start-up and controller re-enumeration\n");
    std::printf("devices in the tree: %zu\n", DevicesIn(root));
    std::printf("calls through the seam: %zu; commands sent: %zu; distinct reads needed: %zu\n", consoleCalls,
                seam.recorded.size(), distinct.size());
    std::printf("wall time: %.1f ms; bare replay of the recorded commands: %.1f ms\n", discovery, replay);
    std::size_t readAgain = 0;
    for (const auto& d : distinctRefreshed)
        readAgain += distinct.count(d.first);
    std::printf("then a refresh of every controller: %zu commands sent, %zu distinct reads, %zu of them read at "
                "the start-up too; %.1f ms\n",
                refreshed.size(), distinctRefreshed.size(), readAgain, refresh);
    std::printf("peak memory: %ld KiB\n", usage.ru_maxrss);
    for (std::size_t i = 0; i < byRepeats.size() && i < 5; ++i)
        std::printf("  repeated: %s sent %zu times more than needed\n", byRepeats[i].second.c_str(), byRepeats[i].first);
    return 0;
}
