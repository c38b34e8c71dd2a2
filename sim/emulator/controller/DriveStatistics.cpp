// A drive's two monitor-and-performance statistics sets: set 0 since the
// factory (answered by the drive information handler), set 1 since the last
// reset. Set MNP Statistics (F3h, mode 08h) writes a set's predictive-failure
// count and sector counts; the statistics reset (A0h written) erases both
// sets (mode 10h) or resets set 1 (mode 84h). Unknown drives, sets or modes
// are an illegal request and change nothing.

#include <cstdint>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

typedef Payload::Layout::_SENSE_MNP_STATISTICS M;

const std::uint8_t kSetMode = 0x08;
const std::uint8_t kEraseMode = 0x10;
const std::uint8_t kResetMode = 0x84;

std::uint8_t SetOf(const Request& r) { return static_cast<std::uint8_t>(r.frame.address >> 16); }
std::uint8_t ModeOf(const Request& r) { return static_cast<std::uint8_t>(r.frame.address >> 8); }

// The position of the drive the address names, -1 when none.
int Addressed(const Request& r) {
    return r.controller.DriveAt(static_cast<std::uint16_t>((r.frame.address >> 24) | (r.frame.unit & 0xFF00)));
}

void SenseRecentStatistics(const Handler& previous, Request& r, Answer& a) {
    if (SetOf(r) != 1) {
        previous(r, a);
        return;
    }
    const int position = Addressed(r);
    if (position < 0) {
        CheckCondition(a, kSenseIllegalRequest, 0x25, 0x00);
        return;
    }
    const DriveOptions& o = r.controller.drives[static_cast<std::size_t>(position)].options;
    std::vector<std::uint8_t> payload(M::structureSize, 0);
    Payload::Typed<M> m(payload.data(), payload.size());
    m.set(M::dwPredictiveFailureErrors, o.mnpRecentPredictive);
    m.set(M::qwSectorsRead, o.mnpRecentSectorsRead);
    m.set(M::qwSectorsWritten, o.mnpRecentSectorsWritten);
    AnswerStructure(r, a, payload);
}

void Edit(Request& r, Answer& a, const std::function<void(DriveOptions&)>& edit) {
    const int position = Addressed(r);
    if (position < 0) {
        InvalidField(a);
        return;
    }
    if (ChangeController(r, a, Touched::Contents, [&](Controller& c) {
            PhysicalDrive& d = c.drives.at(static_cast<std::size_t>(position));
            edit(d.options);
            d.statisticsEdited = true;
            return true;
        }))
        Good(a, r.command.dataLength);
}

void SetStatistics(Request& r, Answer& a) {
    const Command& c = r.command;
    const std::uint8_t set = SetOf(r);
    if (c.data == nullptr || c.dataLength < M::structureSize || ModeOf(r) != kSetMode || set > 1) {
        InvalidField(a);
        return;
    }
    const Payload::Typed<M> m(c.data, c.dataLength);
    const std::uint32_t predictive = static_cast<std::uint32_t>(m.value(M::dwPredictiveFailureErrors));
    const std::uint64_t read = m.value(M::qwSectorsRead);
    const std::uint64_t written = m.value(M::qwSectorsWritten);
    Edit(r, a, [&](DriveOptions& o) {
        (set == 0 ? o.mnpPredictive : o.mnpRecentPredictive) = predictive;
        (set == 0 ? o.mnpSectorsRead : o.mnpRecentSectorsRead) = read;
        (set == 0 ? o.mnpSectorsWritten : o.mnpRecentSectorsWritten) = written;
    });
}

void ResetStatistics(Request& r, Answer& a) {
    const std::uint8_t mode = ModeOf(r);
    if (r.command.data == nullptr || (mode != kEraseMode && mode != kResetMode)) {
        InvalidField(a);
        return;
    }
    Edit(r, a, [mode](DriveOptions& o) {
        if (mode == kEraseMode) {
            o.mnpPredictive = 0;
            o.mnpSectorsRead = 0;
            o.mnpSectorsWritten = 0;
        }
        o.mnpRecentPredictive = 0;
        o.mnpRecentSectorsRead = 0;
        o.mnpRecentSectorsWritten = 0;
    });
}

} // namespace

void InstallDriveStatistics(Host& host) {
    Emulator& e = host.Controllers();
    const Handler previous = e.BmicHandler(false, 0xA0);
    e.RegisterBmic(false, 0xA0, [previous](Request& r, Answer& a) { SenseRecentStatistics(previous, r, a); });
    e.RegisterBmic(true, 0xA0, ResetStatistics);
    e.RegisterBmic(true, 0xF3, SetStatistics);
}

} // namespace Sim
