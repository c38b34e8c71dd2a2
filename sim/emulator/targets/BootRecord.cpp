// The boot record of an emulated logical drive: until block 0 is written,
// READ (10) and READ (16) of it carry the signature its scenario sets in
// bytes 510 and 511. Other commands pass on to the handlers before.

#include "sim/host/Host.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

const std::uint32_t kSignatureAt = 510;

void ReadWithSignature(Request& r, Answer& a, const Handler& previous) {
    previous(r, a);
    if (a.error != 0 || a.scsiStatus != kStatusGood || r.command.data == nullptr) return;
    Target t = FindTarget(r);
    if (t.kind != Target::Logical || t.logical == nullptr || !t.logical->bootSignature) return;
    if (ReadWriteExtent(r.command).lba != 0 || t.logical->written.count(0) != 0) return;
    if (a.transferred < kSignatureAt + 2) return;
    const std::vector<std::uint8_t> signature = HexToBytes(*t.logical->bootSignature);
    r.command.data[kSignatureAt] = signature[0];
    r.command.data[kSignatureAt + 1] = signature[1];
}

} // namespace

void InstallBootRecord(Host& host) {
    Emulator& e = host.Controllers();
    for (std::uint8_t opcode : {std::uint8_t(0x28), std::uint8_t(0x88)}) {
        Handler previous = e.ScsiHandler(opcode);
        e.RegisterScsi(opcode, [previous](Request& r, Answer& a) { ReadWithSignature(r, a, previous); });
    }
}

} // namespace Sim
