// CSMI SAS ioctls of a host bus adapter driver: driver information,
// controller configuration and status, SSP pass-through, and the vendor's
// pause and resume of background activity. (Phy information and SMP belong
// to the SAS topology road.)

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "sim/host/Host.h"
#include "sim/state/RunTimeState.h"
#include "system/CSMICommandHandler.h"
#include "system/LittleEndian.h"

namespace Sim {

namespace {

using namespace Core::SysMod;

// These go into the header's uReturnCode while the ioctl itself returns 0. A return of -1 with
// errno is kept for a wrong node, a null argument or a command that could not be run.
const std::uint32_t kCsmiSuccess = 0;
const std::uint32_t kCsmiFailed = 1;
const std::uint32_t kCsmiInvalidParameter = 3;



// The result is NUL-terminated even when cut: "mpt2sas" in a field of 4 becomes "mpt". The size
// must be at least 1, or size - 1 wraps around.
void Text(char* dest, std::size_t size, const std::string& text) {
    std::memset(dest, 0, size);
    std::memcpy(dest, text.data(), std::min(text.size(), size - 1));
}

// Takes the first two dotted numbers and ignores the rest: "20.00.07" gives 20 and 0. A part that
// cannot be parsed stays 0.
void Revision(const std::string& text, std::uint16_t& major, std::uint16_t& minor) {
    unsigned a = 0, b = 0;
    std::sscanf(text.c_str(), "%u.%u", &a, &b);
    major = static_cast<std::uint16_t>(a);
    minor = static_cast<std::uint16_t>(b);
}

// Checks the node and the header; the header's length must cover `size`.
_CSMI_IOCTL_HEADER* Header(Host& host, const IoctlCall& call, std::uint32_t size, Controller*& controller) {
    // The index is checked against the model here because the controller is looked up by it below.
    if (call.binding.transport != "csmi" || call.binding.controller < 0 ||
        static_cast<std::size_t>(call.binding.controller) >= host.Model().controllers.size()) {
        errno = ENOTTY;
        return nullptr;
    }
    if (!call.arg) {
        errno = EFAULT;
        return nullptr;
    }
    controller = &host.Model().controllers[static_cast<std::size_t>(call.binding.controller)];
    _CSMI_IOCTL_HEADER* h = static_cast<_CSMI_IOCTL_HEADER*>(call.arg);
    // A short buffer still yields a non-null header, with the refusal already written in it.
    // Callers therefore test twice: null means return -1, a nonzero uReturnCode means return 0 and
    // write nothing more.
    h->uReturnCode = h->uLength < size ? kCsmiInvalidParameter : kCsmiSuccess;
    return h;
}

int DriverInfo(Host& host, const IoctlCall& call) {
    Controller* c = nullptr;
    _CSMI_IOCTL_HEADER* h = Header(host, call, CSMI_DRIVER_INFO_SIZE, c);
    if (!h) return -1;
    if (h->uReturnCode) return 0;
    _CSMI_SAS_DRIVER_INFO info;
    // Zeroed first, so the fields not set below reach the caller as zeros. The other information
    // replies are built the same way, then copied in behind the header.
    std::memset(&info, 0, sizeof info);
    Text(info.szName, sizeof info.szName, c->driver.empty() ? "mpt2sas" : c->driver);
    Text(info.szDescription, sizeof info.szDescription, c->productId);
    Revision(c->driverVersion.value_or("20.0"), info.usMajorRevision, info.usMinorRevision);
    info.usCSMIMajorRevision = 0;
    info.usCSMIMinorRevision = 89;
    std::memcpy(static_cast<std::uint8_t*>(call.arg) + sizeof *h, &info, sizeof info);
    return 0;
}

int ControllerConfig(Host& host, const IoctlCall& call) {
    Controller* c = nullptr;
    _CSMI_IOCTL_HEADER* h = Header(host, call, CSMI_CNTLR_CONFIG_SIZE, c);
    if (!h) return -1;
    if (h->uReturnCode) return 0;
    _CSMI_SAS_CNTLR_CONFIG config;
    std::memset(&config, 0, sizeof config);
    unsigned domain = 0, bus = 0, device = 0, function = 0;
    // The parts are hexadecimal: "0000:3b:00.0" gives bus 59, device 0, function 0. The domain is
    // read only to get past it, and parts that are missing stay 0.
    std::sscanf(c->pci.address.c_str(), "%x:%x:%x.%x", &domain, &bus, &device, &function);
    // Subdevice in the high half, subvendor in the low: 0x1234 and 0xabcd make 0x1234abcd.
    config.uBoardID = (static_cast<std::uint32_t>(c->pci.subdevice) << 16) | c->pci.subvendor;
    config.usSlotNumber = static_cast<std::uint16_t>(c->slot);
    config.bControllerClass = 5;   // HBA
    config.bIoBusType = 3;         // PCI
    config.BusAddress.PciAddress.bBusNumber = static_cast<std::uint8_t>(bus);
    config.BusAddress.PciAddress.bDeviceNumber = static_cast<std::uint8_t>(device);
    config.BusAddress.PciAddress.bFunctionNumber = static_cast<std::uint8_t>(function);
    Text(config.szSerialNumber, sizeof config.szSerialNumber, c->serial);
    Revision(c->firmware, config.usMajorRevision, config.usMinorRevision);
    std::memcpy(static_cast<std::uint8_t*>(call.arg) + sizeof *h, &config, sizeof config);
    return 0;
}

int ControllerStatus(Host& host, const IoctlCall& call) {
    Controller* c = nullptr;
    _CSMI_IOCTL_HEADER* h = Header(host, call, CSMI_CNTLR_STATUS_SIZE, c);
    if (!h) return -1;
    if (h->uReturnCode) return 0;
    _CSMI_SAS_CNTLR_STATUS status;
    std::memset(&status, 0, sizeof status);
    // Only the exact text "OK" counts as good; an empty status is reported as failed.
    status.uStatus = c->status == "OK" ? 1 : 2;   // good : failed
    std::memcpy(static_cast<std::uint8_t*>(call.arg) + sizeof *h, &status, sizeof status);
    return 0;
}

// Works on byte offsets from the start of the argument: the request is read from bytes 24 to 91,
// the answer is written from byte 92 on, and the data lies behind CSMI_SSP_HEADER_SIZE in the same
// buffer, for both directions.
int SspPassthru(Host& host, const IoctlCall& call) {
    Controller* c = nullptr;
    _CSMI_IOCTL_HEADER* h = Header(host, call, CSMI_SSP_HEADER_SIZE, c);
    if (!h) return -1;
    if (h->uReturnCode) return 0;
    std::uint8_t* b = static_cast<std::uint8_t*>(call.arg);
    std::uint32_t length = GetLE32(b + 88);
    // The header's length covers the header (Header checked it), so the data must fit what is left.
    if (b[40] == 0 || b[40] > 16 || length > h->uLength - CSMI_SSP_HEADER_SIZE) {
        // The CDB field is the 16 bytes from 44, and a longer one would run into the flags at 60.
        // For the data, a uLength of the header size plus 512 allows a length of 512 but not 513.
        h->uReturnCode = kCsmiInvalidParameter;
        return 0;
    }
    Command command;
    command.controller = call.binding.controller;
    std::copy(b + 24, b + 32, command.lun.begin());
    command.cdb.assign(b + 44, b + 44 + b[40]);
    switch (GetLE32(b + 60) & 0x7) {
    case 1: command.direction = Direction::In; break;
    case 2: command.direction = h->usDirection ? Direction::Out : Direction::In; break;
    default: command.direction = Direction::None; break;
    }
    // Without a direction the command gets no buffer, even if the request gives a data length.
    if (command.direction != Direction::None) {
        command.data = b + CSMI_SSP_HEADER_SIZE;
        command.dataLength = length;
    }
    command.timeoutMs = h->uTimeout * 1000u;
    Answer a = host.Execute(command);
    // Here the header still says success and the answer bytes are unwritten, so errno is the only
    // sign of the failure.
    if (a.error) {
        errno = a.error;
        return -1;
    }
    b[92] = 0;   // connection status: success
    b[93] = 0;
    b[97] = a.scsiStatus;
    std::size_t sense = std::min<std::size_t>(a.sense.size(), 256);
    // Sense takes precedence: a command that moved data and also returned sense is marked 2.
    b[96] = sense ? 2 : (a.transferred ? 1 : 0);
    // The sense length is stored high byte first, unlike the little-endian counts around it: 18
    // bytes give 0 and 18, the full 256 give 1 and 0.
    b[98] = static_cast<std::uint8_t>(sense >> 8);
    b[99] = static_cast<std::uint8_t>(sense);
    if (sense) std::memcpy(b + 100, a.sense.data(), sense);
    // Capped so that the count never exceeds the data length the caller asked for.
    PutLE32(b + 356, std::min(a.transferred, length));
    return 0;
}

// Records the device of the SAS address (bytes 20-27) as paused or resumed.
int Background(Host& host, const IoctlCall& call, bool pause) {
    Controller* c = nullptr;
    _CSMI_IOCTL_HEADER* h = Header(host, call, CSMI_PAUSE_SIZE, c);
    if (!h) return -1;
    if (h->uReturnCode) return 0;
    // The text is the key in the device list, so pause and resume must form it in the same way to
    // find each other's entries.
    const std::string address = HexText(static_cast<const std::uint8_t*>(call.arg) + 20, 8);
    std::string error;
    const bool kept = host.ChangeController(static_cast<std::size_t>(call.binding.controller), [&](Controller& changed) {
        std::vector<std::string>& paused = changed.background.devices;
        const auto at = std::find(paused.begin(), paused.end(), address);
        // Pausing a listed device or resuming an unlisted one changes nothing. This keeps a second
        // pause from adding a duplicate, and means erase below has a valid position.
        if (pause == (at != paused.end())) return Touched::Nothing;
        if (pause) paused.push_back(address);
        else paused.erase(at);
        return Touched::Contents;
    }, error);
    // The caller learns of the failure from the header only; the error text is not passed on.
    if (!kept) h->uReturnCode = kCsmiFailed;
    return 0;
}

} // namespace

void InstallCsmi(Host& host) {
    host.RegisterIoctl(CSMI_GET_DRIVER_INFO, DriverInfo);
    host.RegisterIoctl(CSMI_GET_CNTLR_CONFIG, ControllerConfig);
    host.RegisterIoctl(CSMI_GET_CNTLR_STATUS, ControllerStatus);
    host.RegisterIoctl(CSMI_SSP_PASSTHRU, SspPassthru);
    // Pause and resume share one body, and the request code decides the flag.
    host.RegisterIoctl(CSMI_PAUSE_BACKGROUND, [](Host& h, const IoctlCall& call) { return Background(h, call, true); });
    host.RegisterIoctl(CSMI_RESUME_BACKGROUND, [](Host& h, const IoctlCall& call) { return Background(h, call, false); });
}

} // namespace Sim
