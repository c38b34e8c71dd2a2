#ifndef VEK_SIM_EMULATOR_EMULATOR_H
#define VEK_SIM_EMULATOR_EMULATOR_H

// The emulated controllers' one entry point. A command goes to the handler
// of its SCSI opcode, or, for controller (BMIC) frames (CDB byte 0 26h read
// or 27h write, to any target but an enclosure processor), to the handler
// of its controller opcode. A command without
// a handler is answered "invalid command": CHECK CONDITION, ILLEGAL REQUEST,
// ASC 20h. A CDB shorter than its opcode needs, and a command whose handler
// throws, are answered "invalid field in CDB" (ASC 24h) with nothing moved.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "sim/emulator/Command.h"
#include "sim/scenario/Scenario.h"

namespace Sim {

class Host;

enum : std::uint8_t {
    kBmicRead = 0x26,
    kBmicWrite = 0x27,
};

// The CDB length of a SCSI opcode's group: 6 bytes for group 0, 10 for
// groups 1 and 2 (the controller frames among them), 16 for group 4, 12 for
// group 5; 0 for the reserved and vendor-specific groups, whose handlers
// check the length themselves.
std::size_t CdbLength(std::uint8_t opcode);

// A 10-byte controller frame: byte 1 unit low byte, bytes 2-5 address
// (big-endian), byte 6 opcode, bytes 7-8 transfer length (big-endian),
// byte 9 unit high byte.
struct BmicFrame {
    bool write = false;
    std::uint16_t unit = 0;
    std::uint32_t address = 0;
    std::uint8_t opcode = 0;
    std::uint16_t length = 0;

    // False when the CDB is not a controller frame.
    static bool Decode(const std::vector<std::uint8_t>& cdb, BmicFrame& frame);
    std::vector<std::uint8_t> Encode() const;
};

// What a handler works on. A handler that changes the configuration does so
// through Host::ChangeModel and reads the controller again from
// host.Model() afterwards.
struct Request {
    Host& host;
    Controller& controller;
    int controllerIndex;
    const Command& command;
    BmicFrame frame;           // meaningful for controller frames only
};

typedef std::function<void(Request&, Answer&)> Handler;

class Emulator {
public:
    explicit Emulator(Host& host);

    // Handlers, replacing one registered before for the same code.
    void RegisterScsi(std::uint8_t opcode, Handler handler);
    void RegisterBmic(bool write, std::uint8_t opcode, Handler handler);
    // The handler registered for a SCSI opcode or a controller frame (empty
    // when none), so that a new handler can pass on what it does not answer
    // itself.
    Handler ScsiHandler(std::uint8_t opcode);
    Handler BmicHandler(bool write, std::uint8_t opcode);

    // Runs one command on its controller. An unknown controller is a
    // transport failure (ENODEV).
    Answer Execute(const Command& command);

    // The latest commands executed (at most kHistory), for tests; their data
    // pointers are cleared, since the caller's buffers are gone.
    static const std::size_t kHistory = 4096;
    const std::vector<Command>& History() const { return history_; }
    void ClearHistory() { history_.clear(); }

    // Forgets the unit attentions and not-ready answers already given.
    void ResetConditions();

private:
    Host& host_;
    std::recursive_mutex mutex_;
    std::map<std::uint8_t, Handler> scsi_;
    std::map<std::pair<bool, std::uint8_t>, Handler> bmic_;
    // Per controller: unit attentions and not-ready answers already given.
    std::map<int, std::pair<std::uint32_t, std::uint32_t>> given_;
    std::vector<Command> history_;
};

} // namespace Sim

#endif
