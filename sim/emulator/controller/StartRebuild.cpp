// Start Rebuild (13h): a controller in manual rebuild mode starts the
// rebuilds it holds back; one in automatic mode refuses the request. The
// mode is the flag in its parameter block, as the sense (64h) reports it.

#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

typedef Payload::Layout::_CONTROLLER_PARAMETERS P;

// The flags word lies beyond this length; a shorter block has none.
const std::uint64_t kFlagsEnd = 196;
const std::uint64_t kManualRebuild = 4;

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

} // namespace

void InstallStartRebuild(Host& host) {
    Emulator& e = host.Controllers();
    const Handler sense = e.BmicHandler(false, 0x64);
    e.RegisterBmic(true, 0x13, [sense](Request& r, Answer& a) {
        if (sense && manualRebuild(sense, r))
            Good(a, r.command.dataLength);
        else
            InvalidField(a);
    });
}

} // namespace Sim
