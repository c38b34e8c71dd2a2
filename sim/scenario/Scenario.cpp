/*
 * Looks up the parts of simulated controllers and checks that their arrays are consistent. Lookups
 * by location, device index or logical-drive number go through maps of vector positions, which
 * Reindex rebuilds and which must be refreshed after drives, enclosures, arrays or logical drives
 * change. CheckConfiguration does not depend on those maps, so it can judge a controller in the
 * middle of a change. It shares the RAID table with RaidCapacity, so the capacity quoted in an
 * error follows the same rules as the check.
 */
#include "sim/scenario/Scenario.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "sim/state/RunTimeState.h"

namespace Sim {

namespace {

// Drives a RAID level needs at least, and how many of n hold data.
struct RaidLevel {
    const char* name;
    std::size_t minimum;
    // Valid only for n of at least `minimum`: below it the unsigned subtraction can give 0 or wrap
    // around, and callers divide by the result.
    std::uint64_t (*dataDrives)(std::uint64_t n);
};

// Mirrored levels round down, so RAID 10 on 5 drives counts 2 data drives. RAID 60 on 8 drives
// gives up two per parity group and keeps 4.
const RaidLevel kRaidLevels[] = {
    {"0", 1, [](std::uint64_t n) { return n; }},
    {"1", 2, [](std::uint64_t n) { return n / 2; }},
    {"10", 4, [](std::uint64_t n) { return n / 2; }},
    {"1+0", 4, [](std::uint64_t n) { return n / 2; }},
    {"1ADM", 3, [](std::uint64_t n) { return n / 3; }},
    {"10ADM", 6, [](std::uint64_t n) { return n / 3; }},
    {"1TRIPLE", 3, [](std::uint64_t n) { return n / 3; }},
    {"10TRIPLE", 6, [](std::uint64_t n) { return n / 3; }},
    {"5", 3, [](std::uint64_t n) { return n - 1; }},
    {"50", 6, [](std::uint64_t n) { return n - 2; }},   // two parity groups
    {"6", 4, [](std::uint64_t n) { return n - 2; }},
    {"60", 8, [](std::uint64_t n) { return n - 4; }},
};

// The match is exact and case-sensitive; "10" and "1+0" are separate rows with the same figures.
// Null means an unknown level.
const RaidLevel* FindRaid(const std::string& raid) {
    for (const RaidLevel& r : kRaidLevels)
        if (raid == r.name) return &r;
    return nullptr;
}

// Logical drives count their blocks in 512 bytes.
const std::uint64_t kLogicalBlock = 512;

} // namespace

std::string Digest(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    // The cast keeps bytes above 0x7F from being sign-extended where char is signed, which would
    // change the digest between platforms.
    for (char c : text) h = (h ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
    static const char* digits = "0123456789abcdef";
    std::string out(16, '0');
    // Filled from the last digit backwards, so leading zeros stay and the length is constant.
    for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<std::size_t>(i)] = digits[h & 0xF];
    return out;
}

// The result is in the unit of `smallest`: RAID 5 on 4 drives of 1000 gives 3000, be it blocks or
// bytes.
std::uint64_t RaidCapacity(const std::string& raid, std::size_t drives, std::uint64_t smallest) {
    const RaidLevel* r = FindRaid(raid);
    if (!r || drives < r->minimum) return 0;
    std::uint64_t data = r->dataDrives(drives);
    // Dividing first detects an overflow without causing one; the result then stays at the
    // maximum. The minimum checked above keeps `data` from being 0.
    return smallest > UINT64_MAX / data ? UINT64_MAX : data * smallest;
}

const char* KindName(DriveKind kind) {
    switch (kind) {
    case DriveKind::HDD: return "HDD";
    case DriveKind::SSD: return "SSD";
    case DriveKind::NVMe: return "NVMe";
    }
    // Reached only by a value outside the enumeration.
    return "HDD";
}

// Port "1I", box 1 and bay 4 give "1I:1:4". Arrays name their drives by this text and the location
// map is keyed by it, so its format must match what scenarios write.
std::string PhysicalDrive::Location() const {
    return port + ":" + std::to_string(box) + ":" + std::to_string(bay);
}

// Without a stated id, the subsystem device fills the upper 16 bits and the subsystem vendor the
// lower: 0x0001 and 0x0002 give 0x00010002.
std::uint32_t Controller::BoardId() const {
    return boardId ? *boardId : (static_cast<std::uint32_t>(pci.subdevice) << 16) | pci.subvendor;
}

std::uint16_t Controller::DriveIndex(std::size_t position) const {
    const PhysicalDrive& d = drives[position];
    return d.index ? *d.index : static_cast<std::uint16_t>(position);
}

// Default indexes continue after the drives: with 8 drives the first enclosure gets 8. Adding a
// drive therefore shifts them, and Reindex must follow.
std::uint16_t Controller::EnclosureIndex(std::size_t position) const {
    const Enclosure& e = enclosures[position];
    return e.index ? *e.index : static_cast<std::uint16_t>(drives.size() + position);
}

// Positions are stored rather than pointers, so the maps survive a reallocation of the vectors.
// emplace keeps the first entry for a key, so on a duplicate the lower position wins.
void Controller::Reindex() {
    byLocation_.clear();
    driveByIndex_.clear();
    enclosureByIndex_.clear();
    logicalByNumber_.clear();
    byLocation_.reserve(drives.size());
    driveByIndex_.reserve(drives.size());
    for (std::size_t i = 0; i < drives.size(); ++i) {
        byLocation_.emplace(drives[i].Location(), i);
        driveByIndex_.emplace(DriveIndex(i), i);
    }
    // An enclosure without a processor gets no entry, so EnclosureAt answers -1 for its index.
    for (std::size_t i = 0; i < enclosures.size(); ++i)
        if (enclosures[i].processor) enclosureByIndex_.emplace(EnclosureIndex(i), i);
    for (std::size_t a = 0; a < arrays.size(); ++a)
        for (std::size_t l = 0; l < arrays[a].logicalDrives.size(); ++l)
            logicalByNumber_.emplace(arrays[a].logicalDrives[l].number, std::make_pair(a, l));
}

const PhysicalDrive* Controller::FindDrive(const std::string& location) const {
    auto it = byLocation_.find(location);
    // The range check covers a map older than a shrunken vector. It cannot notice drives that
    // changed places, which takes a Reindex. A removed drive is still returned here, unlike in
    // DriveAt.
    return it == byLocation_.end() || it->second >= drives.size() ? nullptr : &drives[it->second];
}

// The const overload does the search; casting const away is sound because this object is not
// const.
PhysicalDrive* Controller::FindDrive(const std::string& location) {
    return const_cast<PhysicalDrive*>(static_cast<const Controller*>(this)->FindDrive(location));
}

// Both positions, the array's and the logical drive's within it, are checked against the present
// sizes. The pointer lasts only until either vector is changed.
const LogicalDrive* Controller::FindLogicalDrive(int number) const {
    auto it = logicalByNumber_.find(number);
    if (it == logicalByNumber_.end() || it->second.first >= arrays.size()) return nullptr;
    const Array& a = arrays[it->second.first];
    return it->second.second < a.logicalDrives.size() ? &a.logicalDrives[it->second.second] : nullptr;
}

LogicalDrive* Controller::FindLogicalDrive(int number) {
    return const_cast<LogicalDrive*>(static_cast<const Controller*>(this)->FindLogicalDrive(number));
}

// Returns a position in `drives`, or -1 for an unknown index or a removed drive, which keeps its
// place in the vector.
int Controller::DriveAt(std::uint16_t index) const {
    auto it = driveByIndex_.find(index);
    return it == driveByIndex_.end() || it->second >= drives.size() || drives[it->second].Removed() ? -1
                                                                                                     : static_cast<int>(it->second);
}

int Controller::EnclosureAt(std::uint16_t index) const {
    auto it = enclosureByIndex_.find(index);
    return it == enclosureByIndex_.end() || it->second >= enclosures.size() ? -1 : static_cast<int>(it->second);
}

Controller* Scenario::FindController(const std::string& serial) {
    for (Controller& c : controllers)
        if (c.serial == serial) return &c;
    return nullptr;
}

void Scenario::Reindex() {
    for (Controller& c : controllers) c.Reindex();
}

// Stops at the first problem and describes it in `error`.
bool CheckConfiguration(const Controller& c, std::string& error) {
    // The controller's indexes may be stale while it is being changed.
    std::unordered_map<std::string, const PhysicalDrive*> drives;
    drives.reserve(c.drives.size());
    for (const PhysicalDrive& d : c.drives) drives.emplace(d.Location(), &d);
    std::set<std::string> used, ids;
    std::set<int> numbers, caching;
    // Collected before the main pass, because a logical drive may be cached by one in a later
    // array.
    for (const Array& a : c.arrays)
        if (a.caching)
            for (const LogicalDrive& ld : a.logicalDrives) caching.insert(ld.number);
    for (const Array& a : c.arrays) {
        std::string where = "array " + a.id;
        if (!ids.insert(a.id).second) {
            error = "a second array " + a.id;
            return false;
        }
        if (a.drives.empty()) {
            error = where + " has no drives";
            return false;
        }
        std::uint64_t smallest = UINT64_MAX;
        for (const std::vector<std::string>* list : {&a.drives, &a.spares}) {
            for (const std::string& loc : *list) {
                auto d = drives.find(loc);
                if (d == drives.end()) {
                    error = where + " names drive " + loc + ", which the controller does not have";
                    return false;
                }
                // A spare may serve several arrays; a data drive belongs to one.
                if (list == &a.drives && !used.insert(loc).second) {
                    error = where + " uses drive " + loc + ", which another array uses";
                    return false;
                }
                // Spares do not lower the smallest size; only data drives bound the space.
                if (list == &a.drives) smallest = std::min(smallest, d->second->Bytes());
            }
        }
        // Bytes each data drive gives the array's logical drives so far.
        unsigned __int128 perDrive = 0;
        for (const LogicalDrive& ld : a.logicalDrives) {
            std::string name = "logical drive " + std::to_string(ld.number);
            const RaidLevel* level = FindRaid(ld.raid);
            if (!level) {
                error = name + " has an unknown RAID level \"" + ld.raid + "\"";
                return false;
            }
            // Also guards the division below: RAID 5 on one drive would have 0 data drives.
            if (a.drives.size() < level->minimum) {
                error = name + " (RAID " + ld.raid + ") needs at least " + std::to_string(level->minimum) + " drives";
                return false;
            }
            std::uint64_t data = level->dataDrives(a.drives.size());
            // Rounds up to whole bytes per drive: 1000 blocks on RAID 5 with 4 drives are 512000
            // bytes over 3, so 170667 each. 128 bits are needed because a block count near the
            // 64-bit limit overflows when multiplied by 512. Adding up shares per drive lets
            // logical drives of different levels fill one array.
            perDrive += (static_cast<unsigned __int128>(ld.blocks) * kLogicalBlock + data - 1) / data;
            if (perDrive > smallest) {
                error = name + " (RAID " + ld.raid + ", " + std::to_string(ld.blocks) + " blocks) does not fit array " +
                        a.id + ": " + std::to_string(a.drives.size()) + " drives of " + std::to_string(smallest) +
                        " bytes hold " + std::to_string(RaidCapacity(ld.raid, a.drives.size(), smallest) / kLogicalBlock) +
                        " blocks at that level";
                return false;
            }
            if (!numbers.insert(ld.number).second) {
                error = "a second logical drive " + std::to_string(ld.number);
                return false;
            }
            // 0 means uncached. A logical drive of a caching array may not itself be cached.
            if (ld.cachedBy != 0 && (a.caching || !caching.count(ld.cachedBy))) {
                error = name + " is cached by " + std::to_string(ld.cachedBy) +
                        ", which is no logical drive of a caching array";
                return false;
            }
        }
    }
    // A separate pass, since `used` is complete only after every array was read: a spare of the
    // first array may be a data drive of the last.
    for (const Array& a : c.arrays)
        for (const std::string& s : a.spares)
            if (used.count(s)) {
                error = "drive " + s + " is a data drive and a spare";
                return false;
            }
    return CheckRunTime(c, error);
}

} // namespace Sim
