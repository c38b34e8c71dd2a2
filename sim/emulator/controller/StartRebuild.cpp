// Start Rebuild (13h): a controller in manual rebuild mode starts the
// rebuilds it holds back: its logical drives ready for recovery recover (as
// a heal does, done by the next run, rebuilding the last data drive that
// has not failed), kept in the state file. One in
// automatic mode refuses the request. The mode is the flag in its parameter
// block, as the sense (64h) reports it.

#include <string>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/scenario/ArrayHealth.h"
#include "sim/emulator/controller/LogicalDriveConfiguration.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

typedef Payload::Layout::_CONTROLLER_PARAMETERS P;

// The flags word lies beyond this length; a shorter block has none.
const std::uint64_t kFlagsEnd = 196;
const std::uint64_t kManualRebuild = 4;
const std::uint8_t kReadyForRecovery = 4;   // 12h bUnitStatus

bool manualRebuild(const Handler& sense, Request& r) {
    std::vector<std::uint8_t> block(kControllerParameterBytes, 0);
    Command asked = r.command;
    asked.direction = Direction::In;
    asked.data = block.data();
    asked.dataLength = static_cast<std::uint32_t>(block.size());
    Request senseRequest{r.host, r.controller, r.controllerIndex, asked, r.frame};
    Answer answer;
    sense(senseRequest, answer);
    if (answer.scsiStatus != kStatusGood)
        return false;
    const Payload::Typed<P> parameters(static_cast<const void*>(block.data()), block.size());
    return parameters.value(P::dwTotalStructureLength) > kFlagsEnd &&
           (parameters.value(P::dwMoreConfigFlags) & kManualRebuild) != 0;
}

bool waiting(const LogicalDrive& drive) { return LogicalDriveUnitStatus(drive) == kReadyForRecovery; }

bool holdsBack(const Controller& c) {
    for (const Array& array : c.arrays)
        for (const LogicalDrive& drive : array.logicalDrives)
            if (waiting(drive)) return true;
    return false;
}

void startRebuilds(Request& r, Answer& a) {
    if (holdsBack(r.controller) && !ChangeController(r, a, Touched::Model, [](Controller& c) {
            for (Array& array : c.arrays)
                for (LogicalDrive& drive : array.logicalDrives) {
                    if (!waiting(drive)) continue;
                    const std::string target = RecoveryTarget(c, array);
                    StartRecovery(drive,
                                  target.empty() ? std::vector<std::string>() : std::vector<std::string>{target});
                }
            return true;
        }))
        return;
    Good(a, r.command.dataLength);
}

} // namespace

void InstallStartRebuild(Host& host) {
    Emulator& e = host.Controllers();
    const Handler sense = e.BmicHandler(false, 0x64);
    e.RegisterBmic(true, 0x13, [sense](Request& r, Answer& a) {
        if (sense && manualRebuild(sense, r))
            startRebuilds(r, a);
        else
            InvalidField(a);
    });
}

} // namespace Sim
