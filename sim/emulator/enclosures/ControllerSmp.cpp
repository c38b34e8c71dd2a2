// SMP requests to expanders behind a controller: a controller write frame
// (27h, command 68h) whose address names the SMP control code (17h) carries
// the request in its buffer, and the answer comes back in the same buffer.
// Other control codes go to the handler registered before.

#include <cstring>

#include "sim/host/Host.h"
#include "sim/roads/SasTopology.h"

namespace Sim {

namespace {

const std::uint8_t kWrappedCommand = 0x68;
const std::uint32_t kSmpControlCode = 0x17;
// The wrapped buffer: destination at 32, function at 45, the request's
// bytes from 48 (its byte 4 on), the response frame from 1072.
const std::uint32_t kWrappedSize = 2092;
const std::uint32_t kResponse = 1072;

} // namespace

void InstallControllerSmp(Host& host) {
    Handler before = host.Controllers().BmicHandler(true, kWrappedCommand);
    host.Controllers().RegisterBmic(true, kWrappedCommand, [before](Request& r, Answer& a) {
        const Command& c = r.command;
        if (r.frame.address != kSmpControlCode) {
            if (before)
                before(r, a);
            else
                InvalidCommand(a);
            return;
        }
        if (c.data == nullptr || c.dataLength < kWrappedSize) {
            InvalidField(a);
            return;
        }
        std::uint8_t* b = c.data;
        SasAddress destination;
        std::copy(b + 32, b + 40, destination.begin());
        const std::uint8_t function = b[45];
        const std::uint8_t phy = b[48 + 5];   // DISCOVER's phy identifier, request byte 9
        std::memset(b + kResponse, 0, kWrappedSize - kResponse);
        AnswerSmp(r.controller, destination, function, phy, b + kResponse);
        Good(a, c.dataLength);
    });
}

} // namespace Sim
