// The SCSI pass-through (18) and register-new-disk (19) callbacks of the two simulated native
// controller drivers, "nqrdv.api" and "korpqi.api". The device index of a
// request is the controller's position in the driver's adapter table: its
// order among the driver's controllers, or its option "nativeSlot".

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "sim/Host.h"
#include "system/nativecommandhandler.h"

namespace Sim {

namespace {

// "nqrdv" or "korpqi" for a controller of a native driver, else empty.
std::string NativeDriver(const Controller& c) {
    // This driver is tested first, so a controller whose driver is "nqrdv" belongs to it even if
    // its transport is "npqi".
    if (c.transport == "nqrdv" || c.driver == "nqrdv") return "nqrdv";
    if (c.transport == "npqi" || c.driver == "korpqi" || c.driver == "npqi") return "korpqi";
    return std::string();
}

// Turns a driver's device index into an index in the model's controller list, or -1. With one
// nqrdv controller followed by two korpqi ones, index 1 of "korpqi" gives 2.
int ControllerAt(Host& host, const std::string& driver, std::uint32_t index) {
    int ordinal = 0;
    const std::vector<Controller>& all = host.Model().controllers;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (NativeDriver(all[i]) != driver) continue;
        // The ordinal advances even for a controller whose option then replaces it, so later ones
        // keep their place. With two controllers, the first having nativeSlot 5, the positions are
        // 5 and 1, and index 0 finds nothing. If two share a position, the first in the model
        // wins.
        int position = ordinal++;
        if (all[i].options.is_object() && all[i].options.contains("nativeSlot") &&
            all[i].options["nativeSlot"].is_number_integer())
            position = all[i].options["nativeSlot"].get<int>();
        if (position == static_cast<int>(index)) return static_cast<int>(i);
    }
    return -1;
}

// The direction is in the top two bits: 0x40 is Out, 0x80 is In, 0xC0 is both.
Direction NativeDirection(std::uint8_t type) {
    switch (type >> 6) {
    case 1: return Direction::Out;
    case 2: return Direction::In;
    case 3: return Direction::InOut;
    default: return Direction::None;
    }
}

// Expects the device index, the request and a place for the result. Only missing arguments fail
// the callback itself; any other error is written to args[2] and the callback returns 0.
int Passthru(Host& host, const std::string& driver, std::uint32_t argCount, void* const* args) {
    if (argCount < 3 || !args[0] || !args[1] || !args[2]) return EINVAL;
    std::uint32_t index = 0;
    std::memcpy(&index, args[0], 4);
    auto& r = *static_cast<Core::SysMod::NativePassthruRequest*>(args[1]);
    std::uint32_t result = 0;
    int controller = ControllerAt(host, driver, index);
    if (controller < 0 || r.cdbLength == 0 || r.cdbLength > 16 || (r.type & 0x07) != 0) {
        result = EINVAL;
        std::memcpy(args[2], &result, 4);
        return 0;
    }
    Command c;
    c.controller = controller;
    std::copy(r.lunAddress, r.lunAddress + 8, c.lun.begin());
    c.cdb.assign(r.cdb, r.cdb + r.cdbLength);
    c.direction = r.bufferSize ? NativeDirection(r.type) : Direction::None;
    if (c.direction != Direction::None) {
        // The request carries the buffer address as an integer, and it is used directly as a
        // pointer in this process.
        c.data = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(r.bufferAddress));
        c.dataLength = r.bufferSize;
    }
    c.timeoutMs = static_cast<std::uint32_t>(r.timeout) * 1000u;
    Answer a = host.Execute(c);
    // The request's status, residual and sense fields are left as the caller had them in this
    // case.
    if (a.error) {
        result = static_cast<std::uint32_t>(a.error);
    } else {
        r.scsiStatus = a.scsiStatus;
        r.commandStatus = a.commandStatus;
        if (a.commandStatus == kCommandSuccess && a.scsiStatus != kStatusGood) r.commandStatus = kCommandTargetStatus;
        r.residualCount = a.Residual(c.dataLength);
        std::size_t n = std::min(a.sense.size(), sizeof r.senseData);
        std::memcpy(r.senseData, a.sense.data(), n);
        r.senseLength = static_cast<std::uint8_t>(n);
    }
    // Zero here means that the command was answered, not that it succeeded; that is told by the
    // statuses in the request.
    std::memcpy(args[2], &result, 4);
    return 0;
}

// Register new disk (callback 19): index, then the driver's result.
int RegisterNewDisk(Host& host, const std::string& driver, std::uint32_t argCount, void* const* args) {
    if (argCount < 2 || !args[0] || !args[1]) return EINVAL;
    std::uint32_t index = 0;
    std::memcpy(&index, args[0], 4);
    // An unknown index gives ENODEV here, where Passthru gives EINVAL.
    std::uint32_t result = ControllerAt(host, driver, index) < 0 ? static_cast<std::uint32_t>(ENODEV) : 0u;
    std::memcpy(args[1], &result, 4);
    return 0;
}

} // namespace

// The controllers are looked at once, during this call, so the model must be filled before it. A
// driver without controllers gets no callbacks.
void BuildNativePassthru(Host& host) {
    for (const char* driver : {"nqrdv", "korpqi"}) {
        bool present = false;
        for (const Controller& c : host.Model().controllers)
            present = present || NativeDriver(c) == driver;
        if (!present) continue;
        // Each callback captures its own copy of the name, as it runs after this loop has ended.
        std::string name = driver;
        host.RegisterMgmtCallback(name + ".api", Core::SysMod::NATIVE_CB_PASSTHRU,
                                  [name](Host& h, std::uint64_t, std::uint32_t n, void* const* a) {
                                      return Passthru(h, name, n, a);
                                  });
        host.RegisterMgmtCallback(name + ".api", Core::SysMod::NATIVE_CB_REGNEWDISK,
                                  [name](Host& h, std::uint64_t, std::uint32_t n, void* const* a) {
                                      return RegisterNewDisk(h, name, n, a);
                                  });
    }
}

} // namespace Sim
