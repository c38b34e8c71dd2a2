// Join/split logical drive (5Eh) by its break-up flags. 1 splits: at the
// first split of an array the named drives, one per mirror pair (or the
// same number of each three-drive set), leave it for a new array holding a
// copy of the logical drive under the number the request gives, and every
// logical drive of the array keeps the rest at a lower mirror level; a later
// logical drive's copy joins the new array. 2 and 0Eh join the target with
// its split partner over the drives of both arrays: the first join of two
// arrays drops the partner's array, whose written blocks give way to the
// target's, and raises every logical drive whose partner was there. A number
// in use, drives that are not one per mirror pair, or signatures that do not
// cross-match are refused with ILLEGAL REQUEST and change nothing.
//
// Set logical drive configuration (51h) of a logical drive also keeps its
// split-mirror marks in the model: the hide bit, the backup mark, the backup
// time stamp and whether it still names a partner.

#include <algorithm>
#include <string>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/controller/LogicalDriveChange.h"
#include "sim/emulator/controller/LogicalDriveConfiguration.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG Config;

// Mirror levels by copies of each block and sets of mirrored drives.
struct MirrorLevel {
    std::size_t copies;
    bool oneSet;
    const char* raid;
};
const MirrorLevel kLevels[] = {
    {1, true, "0"},    {1, false, "0"},     {2, true, "1"},      {2, false, "10"},    {2, false, "1+0"},
    {3, true, "1ADM"}, {3, false, "10ADM"}, {3, true, "1TRIPLE"}, {3, false, "10TRIPLE"},
};

std::size_t CopiesOf(const std::string& raid) {
    for (const MirrorLevel& level : kLevels)
        if (raid == level.raid) return level.copies;
    return 0;
}

const char* LevelOf(std::size_t copies, std::size_t sets) {
    for (const MirrorLevel& level : kLevels)
        if (level.copies == copies && level.oneSet == (sets == 1)) return level.raid;
    return nullptr;
}

int ArrayOf(const Controller& c, int number) {
    for (std::size_t a = 0; a < c.arrays.size(); ++a)
        for (const LogicalDrive& ld : c.arrays[a].logicalDrives)
            if (ld.number == number) return static_cast<int>(a);
    return -1;
}

bool Holds(const std::vector<std::string>& drives, const std::string& location) {
    return std::find(drives.begin(), drives.end(), location) != drives.end();
}

bool SameSet(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return a.size() == b.size() && std::all_of(a.begin(), a.end(), [&b](const std::string& d) { return Holds(b, d); });
}

// The mirror sets of the array's drives as mirror pair information (5Dh)
// reports them: drive i with drive i + n/2, or drives by threes.
std::vector<std::vector<std::string>> MirrorSets(const std::vector<std::string>& drives, std::size_t copies) {
    std::vector<std::vector<std::string>> sets;
    const std::size_t n = drives.size();
    if (copies < 2 || n % copies != 0) return sets;
    const std::size_t count = n / copies;
    for (std::size_t s = 0; s < count; ++s) {
        std::vector<std::string> set;
        for (std::size_t k = 0; k < copies; ++k) set.push_back(copies == 2 ? drives[s + k * count] : drives[s * copies + k]);
        sets.push_back(set);
    }
    return sets;
}

// The block's split-mirror marks kept in the model, changing only what the
// model's own configuration of the logical drive does not show already.
void KeepMarks(const Controller& c, LogicalDrive& drive, const Payload::Typed<Config>& f) {
    const std::vector<std::uint8_t> shown = ModelConfiguration(c, static_cast<std::uint16_t>(drive.number - 1), false);
    const Payload::Typed<Config> m(shown.data(), shown.size());
    const bool backup = (f.value(Config::bVEKScratchPadLogicalDriveProperty) & 0x02) != 0;
    if (backup != ((m.value(Config::bVEKScratchPadLogicalDriveProperty) & 0x02) != 0)) drive.splitMirrorBackup = backup;
    if (!backup) drive.backupTimestamp.reset();
    else if (f.value(Config::dwVEKScratchPadBackupTimestamp) != m.value(Config::dwVEKScratchPadBackupTimestamp))
        drive.backupTimestamp = static_cast<std::uint32_t>(f.value(Config::dwVEKScratchPadBackupTimestamp));
    const bool hidden = (f.value(Config::bBIOSDisableFlag) & 0x02) != 0;
    const bool implied = drive.hiddenFromBoot ? *drive.hiddenFromBoot != 0 : drive.splitMirrorBackup;
    if (hidden != implied) drive.hiddenFromBoot = static_cast<std::uint8_t>(hidden ? 1 : 0);
    if (f.value(Config::dwOtherVolumeSignature) == 0) drive.mirrorPeer = 0;
}

// The new logical drive of a split, hidden from the boot firmware as the
// request asks.
LogicalDrive HalfOf(const LogicalDrive& source, int number, const std::string& raid, bool hidden) {
    LogicalDrive half = source;
    half.number = number;
    half.raid = raid;
    half.uniqueId.reset();
    half.label.clear();
    half.configuration.clear();
    half.cachedBy = 0;
    half.mirrorPeer = source.number;
    half.splitMirrorBackup = false;
    half.hiddenFromBoot = static_cast<std::uint8_t>(hidden ? 1 : 0);
    half.backupTimestamp.reset();
    return half;
}

// A later logical drive of an array already split: it lost its mirror with
// the first one, and its half joins the halves split off before.
bool SplitLater(Controller& c, int home, LogicalDrive& source, int newNumber, const std::vector<std::string>& named, bool hidden) {
    if (source.mirrorPeer != 0) return false;
    for (Array& halves : c.arrays) {
        if (&halves == &c.arrays[home] || !SameSet(halves.drives, named)) continue;
        for (const LogicalDrive& ld : halves.logicalDrives) {
            const int peerHome = ArrayOf(c, ld.mirrorPeer);
            if (peerHome != home) continue;
            source.mirrorPeer = newNumber;
            source.configuration.clear();
            halves.logicalDrives.push_back(HalfOf(source, newNumber, ld.raid, hidden));
            halves.logicalDrives.back().mirrorPeer = source.number;
            c.Reindex();
            return true;
        }
    }
    return false;
}

// The first split of an array: its drives part, every logical drive keeps
// the rest at a lower level, and the named one's half goes to the new array.
bool Split(Controller& c, int number, int newNumber, const std::vector<std::string>& named, bool hidden) {
    const int home = ArrayOf(c, number);
    if (home < 0 || c.FindLogicalDrive(newNumber) != nullptr || named.empty()) return false;
    LogicalDrive& source = *c.FindLogicalDrive(number);
    const std::size_t copies = CopiesOf(source.raid);
    if (copies < 2) return SplitLater(c, home, source, newNumber, named, hidden);
    const std::vector<std::vector<std::string>> sets = MirrorSets(c.arrays[home].drives, copies);
    if (sets.empty()) return false;
    std::size_t perSet = 0;
    std::size_t placed = 0;
    for (const std::vector<std::string>& set : sets) {
        const std::size_t k = static_cast<std::size_t>(
            std::count_if(set.begin(), set.end(), [&named](const std::string& d) { return Holds(named, d); }));
        if (k == 0 || k >= copies || (perSet != 0 && k != perSet)) return false;
        perSet = k;
        placed += k;
    }
    if (placed != named.size()) return false;
    const char* kept = LevelOf(copies - perSet, sets.size());
    const char* taken = LevelOf(perSet, sets.size());
    if (kept == nullptr || taken == nullptr) return false;

    Array& from = c.arrays[home];
    const LogicalDrive half = HalfOf(source, newNumber, taken, hidden);
    for (LogicalDrive& ld : from.logicalDrives) {
        if (CopiesOf(ld.raid) != copies) continue;
        ld.raid = kept;
        ld.configuration.clear();
    }
    source.mirrorPeer = newNumber;
    from.drives.erase(std::remove_if(from.drives.begin(), from.drives.end(), [&named](const std::string& d) { return Holds(named, d); }),
                      from.drives.end());
    from.spares.clear();
    Array fresh;
    fresh.id = FreeArrayId(c);
    for (const std::vector<std::string>& set : sets)
        for (const std::string& d : set)
            if (Holds(named, d)) fresh.drives.push_back(d);
    fresh.logicalDrives.push_back(half);
    c.arrays.push_back(fresh);
    c.Reindex();
    return true;
}

// The drives of both arrays; a three-way mirror takes one drive of the
// partner's array into each set of the target's pairs.
std::vector<std::string> Joined(const Array& target, const Array& partner, bool threeWay) {
    std::vector<std::string> joined = target.drives;
    for (const std::string& d : partner.drives)
        if (!Holds(joined, d)) joined.push_back(d);
    if (!threeWay || target.drives.size() != 2 * partner.drives.size()) return joined;
    const std::vector<std::vector<std::string>> pairs = MirrorSets(target.drives, 2);
    joined.clear();
    for (std::size_t s = 0; s < pairs.size(); ++s) {
        joined.insert(joined.end(), pairs[s].begin(), pairs[s].end());
        joined.push_back(partner.drives[s]);
    }
    return joined;
}

// The first join of two arrays takes the partner's drives and drops its
// logical drives, raising every logical drive of the target's array whose
// partner was there; the later ones' joins then find their partner gone.
bool Join(Controller& c, int number, int partnerNumber, const Payload::Typed<Config>& f) {
    const int home = ArrayOf(c, number);
    LogicalDrive* target = c.FindLogicalDrive(number);
    if (home < 0 || target == nullptr || target->mirrorPeer != partnerNumber) return false;
    const std::uint64_t mode = f.value(Config::wFaultToleranceMode);
    if (mode != 2 && mode != 6) return false;
    const int other = ArrayOf(c, partnerNumber);
    if (other < 0) {
        // Raised with the first join of its array.
        if (CopiesOf(target->raid) < 2) return false;
        KeepMarks(c, *target, f);
        target->mirrorPeer = 0;
        target->configuration.clear();
        return true;
    }
    const LogicalDrive& partner = *c.FindLogicalDrive(partnerNumber);
    if (other == home || partner.mirrorPeer != number) return false;
    const std::vector<std::string> joined = Joined(c.arrays[home], c.arrays[other], mode == 6);
    const std::size_t copies = mode == 6 ? 3 : 2;
    if (joined.size() % copies != 0) return false;
    const char* level = LevelOf(copies, joined.size() / copies);
    if (level == nullptr) return false;
    std::vector<int> dropped;
    for (const LogicalDrive& ld : c.arrays[other].logicalDrives) dropped.push_back(ld.number);
    for (LogicalDrive& ld : c.arrays[home].logicalDrives) {
        if (std::find(dropped.begin(), dropped.end(), ld.mirrorPeer) == dropped.end()) continue;
        ld.raid = level;
        ld.configuration.clear();
    }
    KeepMarks(c, *target, f);
    target->mirrorPeer = 0;
    c.arrays[home].drives = joined;
    c.arrays.erase(c.arrays.begin() + other);
    c.Reindex();
    return true;
}

bool Apply(Controller& c, int number, const std::vector<std::uint8_t>& block) {
    const Payload::Typed<Config> f(block.data(), block.size());
    const int other = static_cast<int>(f.value(Config::wOtherVolumeDriveNumber)) + 1;
    switch (f.value(Config::bBreakUpFlags)) {
    case 0x01: {
        std::vector<std::string> named;
        return BlockDataDrives(c, block, named) && Split(c, number, other, named, (f.value(Config::bBIOSDisableFlag) & 0x02) != 0);
    }
    case 0x02:
    case 0x0E:
        return Join(c, number, other, f);
    default:
        return false;
    }
}

void JoinSplit(Request& r, Answer& a) {
    const int number = static_cast<int>(r.frame.unit) + 1;
    const Command& cmd = r.command;
    if (r.controller.FindLogicalDrive(number) == nullptr || cmd.data == nullptr || cmd.dataLength < kLogicalDriveConfigurationBytes) {
        InvalidField(a);
        return;
    }
    const std::vector<std::uint8_t> block(cmd.data, cmd.data + kLogicalDriveConfigurationBytes);
    Controller trial = r.controller;
    if (!Apply(trial, number, block)) {
        CheckCondition(a, kSenseIllegalRequest, 0x26, 0x00);   // invalid field in parameter list
        return;
    }
    if (ChangeController(r, a, Touched::Model, [&](Controller& c) { return Apply(c, number, block); })) Good(a, cmd.dataLength);
}

void SetConfiguration(const Handler& previous, Request& r, Answer& a) {
    const int number = static_cast<int>(r.frame.unit) + 1;
    const Command& cmd = r.command;
    const bool existing = r.controller.FindLogicalDrive(number) != nullptr && cmd.data != nullptr &&
                          cmd.dataLength >= kLogicalDriveConfigurationBytes;
    const std::vector<std::uint8_t> block = existing ? std::vector<std::uint8_t>(cmd.data, cmd.data + kLogicalDriveConfigurationBytes)
                                                     : std::vector<std::uint8_t>();
    if (!previous) {
        InvalidCommand(a);
        return;
    }
    previous(r, a);
    if (!existing || a.error != 0 || a.scsiStatus != kStatusGood || a.commandStatus != kCommandSuccess) return;
    // The block may have removed the logical drive: nothing is left to mark.
    Answer unused;
    ChangeController(r, unused, Touched::Model, [&](Controller& c) {
        LogicalDrive* drive = c.FindLogicalDrive(number);
        if (drive == nullptr) return false;
        KeepMarks(c, *drive, Payload::Typed<Config>(block.data(), block.size()));
        return true;
    });
}

} // namespace

void InstallSplitMirror(Host& host) {
    Emulator& e = host.Controllers();
    e.RegisterBmic(true, 0x5E, JoinSplit);
    const Handler previous = e.BmicHandler(true, 0x51);
    e.RegisterBmic(true, 0x51, [previous](Request& r, Answer& a) { SetConfiguration(previous, r, a); });
}

} // namespace Sim
