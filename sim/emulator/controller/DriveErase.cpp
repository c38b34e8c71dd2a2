// Erase Drive (E4h): an erase-state table of one word per device index.
// A word with its start bit (bit 0) queues the erase it describes (pattern
// and method kept), which the erase progress reads (E5h) then move on
// until done; 0002h stops a queued or running erase (aborted) and returns
// a completed drive to use (no erase left); any other word starts the erase
// at once, without progress. Words of unknown indexes, and of data or spare
// drives, are refused and change nothing.

#include <algorithm>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/controller/DriveMapForms.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

typedef Payload::Layout::_ERASE_STATE E;

const std::uint16_t kStart = 0x0001;
const std::uint16_t kStop = 0x0002;
const std::uint16_t kQueued = 1;
const std::uint16_t kErasing = 2;
const std::uint16_t kCompleted = 3;
const std::uint16_t kAborted = 5;
const std::uint16_t kStateBits = 7;
const std::uint16_t kCodeBits = 0x00F8;
const std::uint16_t kPercentBits = 0x7F00;

bool Configured(const Controller& c, const std::string& location) {
    for (const Array& a : c.arrays)
        if (std::find(a.drives.begin(), a.drives.end(), location) != a.drives.end() ||
            std::find(a.spares.begin(), a.spares.end(), location) != a.spares.end())
            return true;
    return false;
}

struct Change {
    std::size_t position;
    std::uint16_t word;
    bool progresses;   // a started erase the progress answers move on
};

// What a word makes of the drive's erase word.
Change Next(std::size_t position, std::uint16_t current, std::uint16_t word) {
    if ((word & kStart) != 0)
        return {position, static_cast<std::uint16_t>((word & kCodeBits) | kQueued), true};
    if (word != kStop)
        return {position, static_cast<std::uint16_t>((word & ~(kStateBits | kPercentBits)) | kErasing), false};
    const std::uint16_t state = current & kStateBits;
    if (state == kCompleted) return {position, 0, false};
    if (state == kQueued || state == kErasing)
        return {position, static_cast<std::uint16_t>((current & ~(kStateBits | kPercentBits)) | kAborted), false};
    return {position, current, false};
}

void EraseDrive(Request& r, Answer& a) {
    const Command& c = r.command;
    if (c.data == nullptr || c.dataLength < E::structureSize) {
        InvalidField(a);
        return;
    }
    const Payload::Typed<E> p(static_cast<const void*>(c.data), c.dataLength);
    const std::uint64_t offset = p.value(E::wOffsetToPhysicalDriveEraseState);
    std::uint64_t words = p.value(E::wMaximumPhysicalDevicesSupported);
    if (offset < 8 || offset > c.dataLength || words > (c.dataLength - offset) / 2) {
        InvalidField(a);
        return;
    }
    std::vector<Change> changes;
    for (std::uint64_t n = 0; n < words; ++n) {
        const std::uint16_t word = static_cast<std::uint16_t>(c.data[offset + 2 * n] | c.data[offset + 2 * n + 1] << 8);
        if (word == 0) continue;
        const int position = r.controller.DriveAt(static_cast<std::uint16_t>(n));
        if (position < 0 || Configured(r.controller, r.controller.drives[static_cast<std::size_t>(position)].Location())) {
            InvalidField(a);
            return;
        }
        const std::size_t at = static_cast<std::size_t>(position);
        changes.push_back(Next(at, r.controller.drives[at].options.eraseWord, word));
    }
    if (ChangeController(r, a, Touched::Contents, [&](Controller& controller) {
            for (const Change& s : changes) {
                PhysicalDrive& d = controller.drives.at(s.position);
                d.options.eraseWord = s.word;
                d.controllerErase = s.word != 0;
                d.eraseReadsSeen.reset();
                if (s.progresses) d.eraseReadsSeen = 0;
            }
            return true;
        }))
        Good(a, c.dataLength);
}

// Each progress read moves the started erases on, then answers: erasing
// with their pattern and a share of the reads the scenario sets, completed
// at the last of them.
void SenseDriveEraseProgress(const Handler& previous, Request& r, Answer& a) {
    bool started = false;
    for (const PhysicalDrive& d : r.controller.drives) started = started || d.eraseReadsSeen.has_value();
    if (!started) {
        previous(r, a);
        return;
    }
    if (!ChangeController(r, a, Touched::Contents, [](Controller& controller) {
            for (PhysicalDrive& d : controller.drives) {
                if (!d.eraseReadsSeen) continue;
                const std::uint32_t seen = *d.eraseReadsSeen + 1;
                const std::uint32_t total = std::max<std::uint32_t>(1, d.options.eraseReads);
                const std::uint16_t code = d.options.eraseWord & kCodeBits;
                if (seen >= total) {
                    d.options.eraseWord = static_cast<std::uint16_t>(code | kCompleted | (100u << 8));
                    d.eraseReadsSeen.reset();
                } else {
                    d.options.eraseWord = static_cast<std::uint16_t>(code | kErasing | ((seen * 100u / total) << 8));
                    d.eraseReadsSeen = seen;
                }
            }
            return true;
        }))
        return;
    // The request's controller is the one before the change.
    Request moved{r.host, r.host.Model().controllers.at(static_cast<std::size_t>(r.controllerIndex)), r.controllerIndex,
                  r.command, r.frame};
    previous(moved, a);
}

} // namespace

void InstallDriveErase(Host& host) { host.Controllers().RegisterBmic(true, 0xE4, EraseDrive); }

void InstallDriveEraseProgress(Host& host) {
    Emulator& e = host.Controllers();
    const Handler previous = e.BmicHandler(false, 0xE5);
    e.RegisterBmic(false, 0xE5, [previous](Request& r, Answer& a) { SenseDriveEraseProgress(previous, r, a); });
}

} // namespace Sim
