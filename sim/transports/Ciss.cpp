// The array controller driver's own requests: the regular and big CISS
// pass-through, register new disk, and the SIS driver's controller reset.

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "sim/host/Host.h"
#include "sim/emulator/controller/ControllerReset.h"
#include "system/CSMICommandHandler.h"
#include "system/InterfaceSysModCommand.h"

namespace Sim {

namespace {

// True for a node of the controller's own driver: bound to a controller, and through none of the
// generic SCSI or CSMI transports. The handlers here answer ENOTTY otherwise.
bool DriverNode(const IoctlCall& call) {
    const std::string& t = call.binding.transport;
    return call.binding.controller >= 0 && t != "sg" && t != "bsg" && t != "csmi";
}

// Returns -1 with errno set when the request is refused or could not be run. Once the command has
// an answer it returns 0, even if the SCSI command failed; the outcome is then in
// request.errorInfo.
template <class R>
int Passthru(Host& host, const IoctlCall& call, R& request, std::uint32_t length) {
    if (!DriverNode(call)) {
        errno = ENOTTY;
        return -1;
    }
    if ((request.type & 0x07) != 0 || request.cdbLength == 0 || request.cdbLength > 16 ||
        (length != 0 && request.buffer == nullptr)) {
        errno = EINVAL;   // messages and malformed requests
        return -1;
    }
    Command c;
    c.controller = call.binding.controller;
    std::copy(request.lunAddress, request.lunAddress + 8, c.lun.begin());
    c.cdb.assign(request.cdb, request.cdb + request.cdbLength);
    // A zero length overrides the direction in the type. Without a direction no buffer is handed
    // over, which is why the residual below is taken from c.dataLength and not from length.
    c.direction = length ? RequestTypeDirection(request.type) : Direction::None;
    if (c.direction != Direction::None) {
        c.data = request.buffer;
        c.dataLength = length;
    }
    c.timeoutMs = static_cast<std::uint32_t>(request.timeout) * 1000u;
    Answer a = host.Execute(c);
    if (a.error) {
        errno = a.error;
        return -1;
    }
    Core::SysMod::CISSErrorInfo& e = request.errorInfo;
    std::memset(&e, 0, sizeof e);
    e.scsiStatus = a.scsiStatus;
    e.commandStatus = a.commandStatus;
    // A command that was delivered but ended with a bad SCSI status must not look successful to a
    // caller that checks commandStatus alone.
    if (a.commandStatus == kCommandSuccess && a.scsiStatus != kStatusGood)
        e.commandStatus = kCommandTargetStatus;
    e.residualCount = a.Residual(c.dataLength);
    // Sense longer than the field is cut, and senseLength tells the bytes copied, not the bytes
    // the device returned.
    std::size_t n = std::min(a.sense.size(), sizeof e.senseInfo);
    if (n) std::memcpy(e.senseInfo, a.sense.data(), n);
    e.senseLength = static_cast<std::uint8_t>(n);
    return 0;
}

int Regular(Host& host, const IoctlCall& call) {
    if (!call.arg) {
        errno = EFAULT;
        return -1;
    }
    auto& r = *static_cast<Core::SysMod::CISSPassthruRequest*>(call.arg);
    return Passthru(host, call, r, r.bufferSize);
}

int Big(Host& host, const IoctlCall& call) {
    if (!call.arg) {
        errno = EFAULT;
        return -1;
    }
    auto& r = *static_cast<Core::SysMod::CISSBigPassthruRequest*>(call.arg);
    // A zero chunk size is accepted only without data. Beyond this check the chunk size plays no
    // part: the buffer goes to Passthru in one piece.
    if (r.chunkSize == 0 && r.bufferSize != 0) {
        errno = EINVAL;
        return -1;
    }
    return Passthru(host, call, r, r.bufferSize);
}

// Succeeds on a driver node without touching the model or reading the argument.
int RegisterNewDisk(Host&, const IoctlCall& call) {
    if (!DriverNode(call)) {
        errno = ENOTTY;
        return -1;
    }
    return 0;
}

// The argument is the address of one byte: the reset kind, 1 to 3.
int ControllerReset(Host& host, const IoctlCall& call) {
    if (!DriverNode(call)) {
        errno = ENOTTY;
        return -1;
    }
    if (!call.arg) {
        errno = EFAULT;
        return -1;
    }
    const std::uint8_t kind = *static_cast<const std::uint8_t*>(call.arg);
    if (kind < 1 || kind > 3) {
        errno = EINVAL;
        return -1;
    }
    return TakeControllerReset(host, call.binding.controller, kind);
}

} // namespace

// Handlers are registered by request code alone, so each one has to check the node itself.
void InstallCissPassthru(Host& host) {
    host.RegisterIoctl(Core::SysMod::CISS_PASSTHRU_IOCTL, Regular);
    host.RegisterIoctl(Core::SysMod::CISS_BIG_PASSTHRU_IOCTL, Big);
    host.RegisterIoctl(Core::SysMod::CISS_REGNEWD_IOCTL, RegisterNewDisk);
    host.RegisterIoctl(Core::SysMod::CONTROLLER_RESET_IOCTL, ControllerReset);
}

} // namespace Sim
