// The drive reads of a diagnostic report: the serial SCSI error log (A6h)
// with the drive's entries, and the faults a scenario gives the statistics
// sets (A0h) and the log. A cached fault answers the payload as usual and
// then CHECK CONDITION 05h/3Ah/00h, as a controller does that hands out
// the values it kept.

#include <cerrno>
#include <cstdint>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

typedef Payload::Layout::_SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG L;
typedef Payload::Layout::_PHYSICAL_DRIVE_ERROR_LOG_ENTRY E;

const std::uint8_t kEntrySize = 20;
const std::uint8_t kMediumError = 0x03;
const std::uint8_t kRead10 = 0x28;
const std::uint8_t kUnrecoveredRead = 0x11;
const std::uint8_t kNoMedium = 0x3A;

const PhysicalDrive* Addressed(const Request& r) {
    const int position = r.controller.DriveAt(static_cast<std::uint16_t>((r.frame.address >> 24) | (r.frame.unit & 0xFF00)));
    return position < 0 ? nullptr : &r.controller.drives[static_cast<std::size_t>(position)];
}

// Answers as the handler would, then applies the fault.
void Faulted(ReadFault fault, Request& r, Answer& a, const Handler& answer) {
    if (fault == ReadFault::Transport) {
        a.error = EIO;
        return;
    }
    answer(r, a);
    if (fault == ReadFault::Cached) CheckCondition(a, kSenseIllegalRequest, kNoMedium, 0x00);
    if (fault == ReadFault::Sense) CheckCondition(a, kSenseIllegalRequest, kNoMedium, 0x01);
}

void ErrorLog(Request& r, Answer& a) {
    const PhysicalDrive* d = Addressed(r);
    if (d == nullptr) {
        CheckCondition(a, kSenseIllegalRequest, 0x25, 0x00);
        return;
    }
    std::vector<std::uint8_t> payload(L::structureSize, 0);
    Payload::Typed<L> log(payload.data(), payload.size());
    const std::uint8_t count = d->options.errorLogEntries;
    log.set(L::bEntrySize, kEntrySize);
    log.set(L::wEntryCount, count);
    log.set(L::bNextEntryOffset, static_cast<std::uint8_t>(count % 64));
    log.set(L::dwErrorsLogged, count);
    log.set(L::dwReferenceTime, d->options.mnpMinutes);
    for (std::uint8_t i = 0; i < count; ++i) {
        Payload::Typed<E> entry(payload.data() + L::PhysicalDriveErrorLogEntries.offset + i * E::structureSize,
                                E::structureSize);
        entry.set(E::bErrorType, 1);
        entry.set(E::bSCSIOperationCode, kRead10);
        entry.set(E::bSCSIStatus, 0x02);
        entry.set(E::bSenseKey, kMediumError);
        entry.set(E::bSenseCode, kUnrecoveredRead);
        entry.set(E::bBlockValid, 1);
        entry.set(E::dwBlock, 0x1000u + i);
        entry.set(E::dwReferenceTime, d->options.mnpMinutes);
    }
    AnswerStructure(r, a, payload);
}

} // namespace

void InstallDriveDiagnosticReads(Host& host) {
    Emulator& e = host.Controllers();
    const Handler statistics = e.BmicHandler(false, 0xA0);
    e.RegisterBmic(false, 0xA0, [statistics](Request& r, Answer& a) {
        const PhysicalDrive* d = Addressed(r);
        const std::uint8_t set = static_cast<std::uint8_t>(r.frame.address >> 16);
        const ReadFault fault = d == nullptr ? ReadFault::None
                                : set == 0   ? d->options.statisticsFault
                                : set == 1   ? d->options.recentStatisticsFault
                                             : ReadFault::None;
        Faulted(fault, r, a, statistics);
    });
    e.RegisterBmic(false, 0xA6, [](Request& r, Answer& a) {
        const PhysicalDrive* d = Addressed(r);
        Faulted(d == nullptr ? ReadFault::None : d->options.errorLogFault, r, a, ErrorLog);
    });
}

} // namespace Sim
