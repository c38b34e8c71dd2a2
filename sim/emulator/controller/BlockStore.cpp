/*
 * Serves reads and writes of logical drive blocks, and keeps the payloads that set commands send
 * so later senses can return them. SCSI and BMIC transfers each work out an LBA, a count and a
 * block size in their own way, then meet in Transfer. Writes and sets edit the controller inside
 * ChangeController, where the drive is looked up again because the edit works on the last saved
 * state. The parameter and cache senses prefer a kept payload; an empty one means nothing was set,
 * and the answer is then built from the scenario. Installation wraps the SCSI handlers already
 * registered, so those must be in place first.
 */
#include "sim/emulator/controller/BlockStore.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/controller/ControllerPorts.h"
#include "sim/state/RunTimeState.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/ReportLuns.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

// Moves count blocks of size bytes between the caller's buffer and logical drive `number`.
void Transfer(Request& r, Answer& a, int number, std::uint64_t lba, std::uint32_t count, std::uint32_t size,
              bool write) {
    const Command& c = r.command;
    // Nothing to move is a success with 0 bytes, not an error. A SCSI transfer of 0 blocks arrives
    // here with size 0.
    if (size == 0 || count == 0 || c.data == nullptr) {
        Good(a, 0);
        return;
    }
    if (!write) {
        // number must name a drive the request's controller holds; both callers take it from a
        // drive they have just found.
        const LogicalDrive& drive = *r.controller.FindLogicalDrive(number);
        // The index is widened before multiplying, so the buffer offset is not computed in 32
        // bits.
        for (std::uint32_t i = 0; i < count; ++i)
            std::memcpy(c.data + std::size_t{i} * size, StoredBlock(drive, lba + i, size).data(), size);
        Good(a, size * count);
        return;
    }
    // Only writes are held to these limits, and the test comes before the edit so that a refused
    // size stores nothing.
    if (size < kMinLogicalBlockBytes || size > kMaxLogicalBlockBytes) {
        InvalidField(a);
        return;
    }
    const bool saved = ChangeController(r, a, Touched::Contents, [&](Controller& controller) {
        // The drive is found again by number, since a pointer taken before the call belongs to the
        // request's copy and not to the controller being edited.
        LogicalDrive* drive = controller.FindLogicalDrive(number);
        if (drive == nullptr) return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* block = c.data + std::size_t{i} * size;
            StoreBlock(*drive, lba + i, std::vector<std::uint8_t>(block, block + size));
        }
        return true;
    });
    // On failure ChangeController has already answered, so the answer is set here only after a
    // save.
    if (saved) Good(a, size * count);
}

// Keeps what a set command sent as the payload `member` picks on the controller.
void Kept(Request& r, Answer& a, std::size_t size,
          const std::function<std::vector<std::uint8_t>*(Controller&)>& member) {
    const Command& c = r.command;
    // The payload always has the full size, even when the command sent no data. A set without data
    // therefore stores zeros, which is not empty and so replaces the scenario's values in later
    // senses.
    const std::vector<std::uint8_t> payload = KeptPayload(c.data, c.data != nullptr ? c.dataLength : 0, size);
    const bool saved = ChangeController(r, a, Touched::Contents, [&](Controller& controller) {
        std::vector<std::uint8_t>* target = member(controller);
        // A null target means the addressed unit is gone; returning false makes ChangeController
        // answer LOGICAL UNIT NOT SUPPORTED.
        if (target == nullptr) return false;
        *target = payload;
        return true;
    });
    // Reports the whole length sent, including bytes beyond the kept size that were cut off.
    if (saved) Good(a, c.dataLength);
}

// Handles READ and WRITE (10 and 16) for logical drives only; a command to another kind of target
// goes to the handler that was registered before.
void LogicalBlocks(Request& r, Answer& a, bool write, const Handler& previous) {
    Target t = FindTarget(r);
    if (t.kind != Target::Logical || t.logical == nullptr) {
        if (previous) previous(r, a);
        else InvalidCommand(a);
        return;
    }
    const BlockExtent e = ReadWriteExtent(r.command);
    // Checking at 512 bytes a block ensures the buffer holds at least that much for each block, so
    // the size worked out below is never under 512 unless the count is 0. For example, 8 blocks in
    // a 4160-byte buffer give 520 bytes each.
    if (!CheckExtent(r.command, a, e.lba, e.count, t.logical->blocks, 512)) return;
    if (!write && !CheckReadable(a, t.logical->failReadAt, e)) return;
    // The buffer holds the blocks at 512 bytes or more each: the store keeps
    // them at the size the buffer gives them.
    const std::uint32_t size = e.count != 0 ? static_cast<std::uint32_t>(r.command.dataLength / e.count) : 0;
    Transfer(r, a, t.logical->number, e.lba, static_cast<std::uint32_t>(e.count), size, write);
}

// Read or write logical drive (20h, 30h): the frame's address is the LBA's
// low half, CDB bytes 10-13 of a 16-byte frame its high half and bytes 14-15
// the count's high bytes.
void ControllerTransfer(Request& r, Answer& a, bool write) {
    const Command& c = r.command;
    LogicalDrive* drive = FindLogicalDrive(r.controller, r.frame.unit);
    if (drive == nullptr) {
        CheckCondition(a, kSenseIllegalRequest, 0x25, 0x00);   // logical unit not supported
        return;
    }
    // With 1 in bytes 10-13 and an address of 10h the LBA is 100000010h. CdbField gives 0 past the
    // CDB's end, so a shorter frame keeps a 32-bit LBA.
    const std::uint64_t lba = (CdbField(c, 10, 4) << 32) | r.frame.address;
    std::uint64_t count = (CdbField(c, 14, 2) << 16) | r.frame.length;
    // The test for 0 comes first because the count is a divisor. With a 4096-byte buffer, a length
    // of 8 gives 512 bytes a block and stays a count, while a length of 4096 gives 1 and is taken
    // as the byte length of a single block.
    if (count == 0 || c.dataLength / count < 512) {
        // A count that cannot be blocks of at least 512 bytes is the byte
        // length of one block, which the buffer must hold.
        if (count > c.dataLength) {
            InvalidField(a);
            return;
        }
        count = 1;
    }
    // For a single block this is the whole buffer, even when the frame's length named fewer bytes.
    const std::uint32_t size = static_cast<std::uint32_t>(c.dataLength / count);
    if (!CheckExtent(c, a, lba, count, drive->blocks, size)) return;
    Transfer(r, a, drive->number, lba, static_cast<std::uint32_t>(count), size, write);
}

// The empty payload, returned where the scenario gives no values; StartParameters tests for it
// with empty().
const std::vector<std::uint8_t> kNone;

// The cache configuration status the scenario gives, before any set.
std::vector<std::uint8_t> ScenarioCacheStatus(const Controller& controller) {
    typedef Payload::Layout::_CACHE_CONFIG_STATUS CS;
    if (!controller.cache) return kNone;
    const CacheStatusFields& f = *controller.cache;
    std::vector<std::uint8_t> payload(CS::structureSize, 0);
    Payload::Typed<CS> s(payload.data(), payload.size());
    // Both lengths are the full structure size, as the payload ends with the fixed structure.
    s.set(CS::dwTotalStructureLength, CS::structureSize);
    s.set(CS::dwFixedStructureLength, CS::structureSize);
    s.set(CS::dwStatus, f.status);
    s.set(CS::wCacheDisableCode, f.disableCode);
    s.set(CS::bBoardPresent, f.boardPresent ? 1 : 0);
    s.set(CS::wTotalMemorySize, f.totalMemory);
    s.set(CS::wReadCacheSize, f.readCache);
    s.set(CS::wWriteCacheSize, f.writeCache);
    s.set(CS::bMemorySizeShiftFactor, f.shiftFactor);
    s.set(CS::bPercentReadCache, f.readPercent);
    s.set(CS::bPercentWriteCache, f.writePercent);
    s.set(CS::wBatteryCount, f.batteries);
    s.set(CS::wBatteryStatus, f.batteryStatus);
    s.set(CS::wFailedBatteries, f.failedBatteries);
    s.set(CS::wInstalledBatteries, f.installedBatteries);
    s.set(CS::bCacheSupportFlags, f.supportFlags);
    s.set(CS::bCacheConfigurationFlags, f.configurationFlags);
    s.set(CS::bBackupPowerStatus, f.backupPowerStatus);
    s.set(CS::wTotalNumberOfBackups, f.backups);
    s.set(CS::wBackupHardwareError, f.backupHardwareError);
    s.set(CS::bGreenBackupFlags, f.backupFlags);
    s.set(CS::bRequiredBackupPowerType, f.requiredBackupPowerType);
    return payload;
}

// The controller parameters the scenario gives, before any set.
std::vector<std::uint8_t> ScenarioParameters(const Controller& controller);

// Before any set: the scenario's parameter block, with the connector modes
// of the controller's ports over it.
std::vector<std::uint8_t> StartParameters(const Controller& controller) {
    typedef Payload::Layout::_CONTROLLER_PARAMETERS P;
    std::vector<std::uint8_t> given = ScenarioParameters(controller);
    // Without ports there are no modes to lay over, so the scenario's block is returned as it is,
    // even when empty.
    if (controller.ports.empty()) return given;
    std::vector<std::uint8_t> modes = DefaultControllerParameters(controller);
    if (given.empty()) return modes;
    const std::size_t at = P::bConnectorMode.offset, size = P::bConnectorMode.size;
    // The modes are copied only when both blocks reach the end of the field; otherwise the
    // scenario's own bytes stay.
    if (at + size <= given.size() && at + size <= modes.size())
        std::copy(modes.begin() + at, modes.begin() + at + size, given.begin() + at);
    return given;
}

// Fills a zeroed block of the kept size, so a set through 63h and this answer have the same
// length, and bytes the scenario does not give read as 0.
std::vector<std::uint8_t> ScenarioParameters(const Controller& controller) {
    typedef Payload::Layout::_CONTROLLER_PARAMETERS P;
    if (!controller.controllerParameters) return kNone;
    const ParameterFields& f = *controller.controllerParameters;
    std::vector<std::uint8_t> payload(kControllerParameterBytes, 0);
    Payload::Typed<P> p(payload.data(), payload.size());
    // This length is the scenario's own value and need not match the size of the block.
    p.set(P::dwTotalStructureLength, f.totalStructureLength);
    // Pairs each single-byte field with its scenario value so one loop can write them; a new byte
    // field needs only a new entry here.
    const std::pair<const Payload::Field<P, Payload::Kind::BYTE>*, std::uint8_t> bytes[] = {
        {&P::bControllerConfigurationFlags, f.configurationFlags}, {&P::bElevatorState, f.elevatorState},
        {&P::bRebuildPriority, f.rebuildPriority},       {&P::bExpandPriority, f.expandPriority},
        {&P::bPOSTPromptTimeout, f.postPromptTimeout},   {&P::bNVRAMFlags, f.nvramFlags},
        {&P::bDriveConfigurationFlags, f.driveConfigurationFlags},
        {&P::bDcacheErrorHandling, f.dcacheErrorHandling}, {&P::bIcacheErrorHandling, f.icacheErrorHandling},
        {&P::bConnectorModeFlags, f.connectorModeFlags}, {&P::bSanitizePolicy, f.sanitizePolicy},
        {&P::bPCIeRelaxedOrderingCurrent, f.relaxedOrderingCurrent},
        {&P::bPCIeRelaxedOrderingPending, f.relaxedOrderingPending},
        {&P::bForcedTransferMode, f.forcedTransferMode}, {&P::bForcedTransferWidth, f.forcedTransferWidth},
        {&P::bAutomaticDriveSlamming, f.automaticDriveSlamming},
        {&P::bDevicePathSelectionMethod, f.devicePathSelection}};
    for (const auto& b : bytes) p.set(*b.first, b.second);
    p.set(P::wQueueDepth, f.queueDepth);
    p.set(P::wElevatorLatencySetting, f.elevatorLatency);
    p.set(P::wExpanderSpinupMinDuration, f.expanderSpinupMinimum);
    p.set(P::wScanDevicesTimeOutPeriod, f.scanTimeout);
    p.set(P::dwMoreConfigFlags, f.moreConfigFlags);
    p.set(P::dwMoreNVRAMFlags, f.moreNvramFlags);
    p.set(P::dwBigBlockCacheLineBypassLimit, f.bypassLimit);
    const std::pair<std::size_t, const std::string*> runs[] = {{P::sPrimaryBootLUN.offset, &f.primaryBootLun},
                                                               {P::sSecondaryBootLUN.offset, &f.secondaryBootLun},
                                                               {P::bDriveWriteCachePolicy.offset, &f.driveWriteCachePolicy}};
    for (const auto& run : runs) {
        // These runs are given as hexadecimal text. The text sets how many bytes are copied, so an
        // empty one leaves the field at zeros.
        const std::vector<std::uint8_t> hex = HexToBytes(*run.second);
        std::copy(hex.begin(), hex.end(), payload.begin() + static_cast<std::ptrdiff_t>(run.first));
    }
    // Unlike the runs above, this value is copied element by element and not decoded from
    // hexadecimal digits.
    std::copy(f.velmPassword.begin(), f.velmPassword.end(),
              payload.begin() + static_cast<std::ptrdiff_t>(P::sVELMPassword.offset));
    return payload;
}

// Unit 1 senses by the type in the block number's upper half: type 3 is the
// cache RAM information; the SSD cache types answer nothing kept.
void CacheSense(Request& r, Answer& a) {
    typedef Payload::Layout::_LU_CACHE_RAM_INFO R;
    // An address of 00030000h gives type 3. Another type, or a scenario without a cache, gets the
    // empty payload.
    if ((r.frame.address >> 16) != 3 || !r.controller.cache) {
        AnswerStructure(r, a, kNone);
        return;
    }
    const CacheStatusFields& f = *r.controller.cache;
    std::vector<std::uint8_t> payload(R::structureSize, 0);
    Payload::Typed<R> ram(payload.data(), payload.size());
    ram.set(R::wValidDataLength, f.ramValidLength);
    ram.set(R::dwMemoryUsedForLUCacheBytes, f.ramUsed);
    ram.set(R::dwMemoryAvailableForLUCacheBytes, f.ramAvailable);
    AnswerStructure(r, a, payload);
}

} // namespace

// A block never written reads as zeros. One kept at another size is cut or padded: 512 bytes kept
// and read at 520 end in 8 zeros.
std::vector<std::uint8_t> StoredBlock(const LogicalDrive& drive, std::uint64_t lba, std::uint32_t size) {
    std::vector<std::uint8_t> block(size, 0);
    auto held = drive.written.find(lba);
    if (held != drive.written.end())
        std::memcpy(block.data(), held->second.data(), std::min<std::size_t>(size, held->second.size()));
    return block;
}

// The bytes are taken by value and moved on, so the caller's buffer is not referred to afterwards.
void StoreBlock(LogicalDrive& drive, std::uint64_t lba, std::vector<std::uint8_t> bytes) {
    KeepBlock(drive.written, lba, std::move(bytes), KeepsZeros(drive, lba));
}

// Fits data to exactly size bytes: for a size of 8, 3 bytes sent are followed by 5 zeros, and of
// 10 sent the first 8 are kept. Null data gives zeros throughout.
std::vector<std::uint8_t> KeptPayload(const std::uint8_t* data, std::size_t length, std::size_t size) {
    std::vector<std::uint8_t> payload(size, 0);
    if (data != nullptr) std::memcpy(payload.data(), data, std::min(length, size));
    return payload;
}

// ArrayRepair and BackgroundAndRecovery fetch the 51h handler when they install, so this has to
// run before them for their writes to reach the store.
void InstallLogicalDriveStore(Host& host) {
    Emulator& e = host.Controllers();
    // READ(10), WRITE(10), READ(16) and WRITE(16), each with whether it writes.
    const std::pair<std::uint8_t, bool> scsi[] = {{0x28, false}, {0x2A, true}, {0x88, false}, {0x8A, true}};
    for (const auto& entry : scsi) {
        // Fetched before the new handler is registered, as it would otherwise find itself; it may
        // be empty, which LogicalBlocks checks.
        Handler previous = e.ScsiHandler(entry.first);
        const bool write = entry.second;
        e.RegisterScsi(entry.first, [previous, write](Request& r, Answer& a) { LogicalBlocks(r, a, write, previous); });
    }
    e.RegisterBmic(false, 0x20, [](Request& r, Answer& a) { ControllerTransfer(r, a, false); });
    e.RegisterBmic(true, 0x30, [](Request& r, Answer& a) { ControllerTransfer(r, a, true); });
    // 50h is answered with the model's configuration where none was set
    // (sim/emulator/controller/LogicalDriveStatus.cpp).
    e.RegisterBmic(true, 0x51, [](Request& r, Answer& a) {
        const std::uint16_t unit = r.frame.unit;
        // The unit is the drive number less one, so unit 0 picks drive 1. The lookup runs on the
        // controller being edited.
        Kept(r, a, kLogicalDriveConfigurationBytes, [unit](Controller& c) {
            LogicalDrive* drive = FindLogicalDrive(c, unit);
            return drive != nullptr ? &drive->configuration : nullptr;
        });
    });
    e.RegisterBmic(false, 0x64, [](Request& r, Answer& a) {
        // Once a 63h set is kept, its block answers alone and the scenario and the ports are no
        // longer consulted.
        AnswerStructure(r, a, r.controller.parameters.empty() ? StartParameters(r.controller) : r.controller.parameters);
    });
    e.RegisterBmic(true, 0x63, [](Request& r, Answer& a) {
        Kept(r, a, kControllerParameterBytes, [](Controller& c) { return &c.parameters; });
    });
    e.RegisterBmic(false, 0xC1, [](Request& r, Answer& a) {
        // Only the unit's low byte selects the sense, here and in C0h below.
        if ((r.frame.unit & 0xFF) == 1)
            CacheSense(r, a);
        else
            AnswerStructure(r, a, r.controller.cacheStatus.empty() ? ScenarioCacheStatus(r.controller) : r.controller.cacheStatus);
    });
    e.RegisterBmic(true, 0xC0, [](Request& r, Answer& a) {
        // Unit 1 carries the SSD cache requests; they change no stored status.
        if ((r.frame.unit & 0xFF) == 1) {
            // The request is accepted at its full length without a save.
            Good(a, r.command.dataLength);
            return;
        }
        Kept(r, a, kCacheStatusBytes, [](Controller& c) { return &c.cacheStatus; });
    });
}

} // namespace Sim
