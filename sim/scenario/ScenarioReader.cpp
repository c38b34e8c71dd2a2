// Reads a scenario into the model: the top-level table, the checks across
// objects, and the parsing and loading of the scenario text. The field tables
// of each kind of device are in sim/scenario/*Fields.cpp.

#include "sim/scenario/ScenarioReader.h"
#include "sim/scenario/ScenarioFields.h"
#include "sim/scenario/ScenarioProduct.h"

#include <cstdio>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/RegularFile.h"

namespace Sim {
namespace Fields {

const Table<Scenario>& ScenarioFields() {
    static const Table<Scenario> t = {
        Text("name", &Scenario::name, 256),
        Number("clockStart", &Scenario::clockStart, 0, 253402300799ull),
        ListOf("controllers", &Scenario::controllers, kMaxControllers, &ControllerFields),
        ListOf("hostFiles", &Scenario::hostFiles, 256, &HostFileFields),
        ListOf("files", &Scenario::files, 64, &FirmwareFileFields),
        ObjectOf("legacyFirmware", &Scenario::legacyFirmware, &LegacyFirmwareFields),
        Number("randomSeed", &Scenario::randomSeed, 0, 0xFFFFFFFFFFFFFFFFull),
        Number("randomBudget", &Scenario::randomBudget, 0, 0xFFFFFFFFull),
        ListOf("removableDevices", &Scenario::removableDevices, 32, &RemovableDeviceFields),
    };
    return t;
}

} // namespace Fields

using nlohmann::json;
using namespace Fields;

namespace {

// --- Checks across objects -------------------------------------------------

std::string At(const std::string& path, const char* list, std::size_t i) {
    return path + "." + list + "[" + std::to_string(i) + "]";
}

bool CheckPlaces(Context& cx, const Controller& c, const std::string& path) {
    std::unordered_map<std::string, std::size_t> enclosures;
    for (std::size_t i = 0; i < c.enclosures.size(); ++i) {
        const Enclosure& e = c.enclosures[i];
        std::string key = e.port + ":" + std::to_string(e.box);
        if (!enclosures.emplace(key, i).second)
            return cx.Fail(At(path, "enclosures", i), "a second enclosure at " + key);
    }
    std::unordered_map<std::string, std::size_t> locations;
    for (std::size_t i = 0; i < c.drives.size(); ++i) {
        const PhysicalDrive& d = c.drives[i];
        std::string where = At(path, "drives", i);
        if (!locations.emplace(d.Location(), i).second) return cx.Fail(where, "a second drive at " + d.Location());
        auto e = enclosures.find(d.port + ":" + std::to_string(d.box));
        if (e != enclosures.end() && d.bay > c.enclosures[e->second].bays)
            return cx.Fail(where + ".bay", "enclosure " + e->first + " has " +
                                               std::to_string(c.enclosures[e->second].bays) + " bays");
    }
    // Drives and enclosure processors share one space of device indexes.
    std::unordered_map<std::uint16_t, std::string> indexes;
    for (std::size_t i = 0; i < c.drives.size() + c.enclosures.size(); ++i) {
        bool drive = i < c.drives.size();
        std::size_t k = drive ? i : i - c.drives.size();
        if (!drive && !c.enclosures[k].processor) continue;
        std::uint16_t index = drive ? c.DriveIndex(k) : c.EnclosureIndex(k);
        std::string where = At(path, drive ? "drives" : "enclosures", k);
        auto taken = indexes.emplace(index, where);
        if (!taken.second)
            return cx.Fail(where + ".index", "device index " + std::to_string(index) + " is taken by " + taken.first->second);
    }
    // So do the expanders and external controllers.
    const std::size_t expanders = c.expanders.size();
    for (std::size_t i = 0; i < expanders + c.externalControllers.size(); ++i) {
        const bool expander = i < expanders;
        const std::size_t k = expander ? i : i - expanders;
        const std::uint16_t index = expander ? c.expanders[k].index : c.externalControllers[k].index;
        const std::string where = At(path, expander ? "expanders" : "externalControllers", k);
        auto taken = indexes.emplace(index, where);
        if (!taken.second)
            return cx.Fail(where + ".index", "device index " + std::to_string(index) + " is taken by " + taken.first->second);
    }
    return true;
}

// A tree of SAS expanders names its parents, drives and enclosures by
// position; the single expander stands alone.
bool CheckSasExpanders(Context& cx, const Controller& c, const std::string& path) {
    if (c.expander && !c.sasExpanders.empty()) return cx.Fail(path + ".sasExpanders", "given with \"expander\"");
    for (std::size_t i = 0; i < c.sasExpanders.size(); ++i) {
        const Expander& x = c.sasExpanders[i];
        const std::string where = At(path, "sasExpanders", i);
        if (x.parent && (*x.parent >= c.sasExpanders.size() || *x.parent == i))
            return cx.Fail(where + ".parent", "no other expander at " + std::to_string(*x.parent));
        for (std::uint16_t d : x.drives)
            if (d >= c.drives.size()) return cx.Fail(where + ".drives", "no drive at " + std::to_string(d));
        for (std::uint16_t e : x.enclosures)
            if (e >= c.enclosures.size()) return cx.Fail(where + ".enclosures", "no enclosure at " + std::to_string(e));
    }
    return true;
}

// A native block size is the block size shifted left: that shift is what
// the drive reports.
bool CheckNativeBlockSizes(Context& cx, Controller& c, const std::string& path) {
    for (std::size_t i = 0; i < c.drives.size(); ++i) {
        PhysicalDrive& d = c.drives[i];
        if (d.nativeBlockSize == 0) continue;
        std::uint8_t shift = 0;
        while (shift < 15 && (std::uint64_t(d.blockSize) << shift) < d.nativeBlockSize) ++shift;
        if ((std::uint64_t(d.blockSize) << shift) != d.nativeBlockSize)
            return cx.Fail(At(path, "drives", i) + ".nativeBlockSize",
                           "must be the block size (" + std::to_string(d.blockSize) + ") times a power of two");
        d.options.blockExponent = shift;
    }
    return true;
}

bool CheckController(Context& cx, Controller& c, const std::string& path) {
    if (!CheckPlaces(cx, c, path) || !CheckSasExpanders(cx, c, path) || !CheckNativeBlockSizes(cx, c, path))
        return false;
    c.Reindex();
    std::string problem;
    if (!CheckConfiguration(c, problem)) return cx.Fail(path + ".arrays", problem);
    return true;
}

} // namespace

bool NestingWithin(const std::string& text, std::size_t limit) {
    std::size_t depth = 0;
    bool inText = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (inText) {
            if (ch == '\\') ++i;
            else if (ch == '"') inText = false;
        } else if (ch == '"') {
            inText = true;
        } else if (ch == '{' || ch == '[') {
            if (++depth > limit) return false;
        } else if ((ch == '}' || ch == ']') && depth > 0) {
            --depth;
        }
    }
    return true;
}

bool ReadArrays(const json& list, std::vector<Array>& out, const std::string& path, std::string& error) {
    Context cx;
    Field<Controller> arrays = ListOf("arrays", &Controller::arrays, kMaxDrives, &ArrayFields);
    Controller holder;
    std::uint64_t unused = 0;
    if (!Check(cx, arrays, list, unused, path) || !arrays.set(cx, Value{list, 0}, holder, path)) {
        error = cx.error;
        return false;
    }
    out = std::move(holder.arrays);
    return true;
}

json ArraysToJson(const std::vector<Array>& arrays) {
    json out = json::array();
    const LogicalDrive defaults;
    for (const Array& a : arrays) {
        json lds = json::array();
        for (const LogicalDrive& ld : a.logicalDrives) {
            json l = {{"number", ld.number}, {"raid", ld.raid}, {"blocks", ld.blocks},
                      {"stripSizeKiB", ld.stripSizeKiB}};
            if (ld.status) l["status"] = *ld.status;
            if (ld.uniqueId) l["uniqueId"] = *ld.uniqueId;
            if (ld.cachedBy) l["cachedBy"] = ld.cachedBy;
            if (ld.unitStatus) l["unitStatus"] = ld.unitStatus;
            if (ld.notReady) l["notReady"] = ld.notReady;
            if (ld.failReadAt) l["failReadAt"] = *ld.failReadAt;
            if (!ld.originalDrives.empty()) l["originalDrives"] = ld.originalDrives;
            if (ld.parityGroups != 2) l["parityGroups"] = ld.parityGroups;
            if (ld.dataOffset) l["dataOffset"] = *ld.dataOffset;
            if (ld.blocksPerDrive) l["blocksPerDrive"] = *ld.blocksPerDrive;
            if (ld.alignExponent) l["alignExponent"] = ld.alignExponent;
            if (ld.heads != defaults.heads) l["heads"] = ld.heads;
            if (ld.sectorsPerTrack != defaults.sectorsPerTrack) l["sectorsPerTrack"] = ld.sectorsPerTrack;
            if (ld.os) l["os"] = ld.os;
            if (ld.bigLogicalDrive) l["bigLogicalDrive"] = true;
            if (!ld.label.empty()) l["label"] = ld.label;
            if (ld.blocksLeft) l["blocksLeft"] = ld.blocksLeft;
            if (!ld.rebuildingDrive.empty()) l["rebuildingDrive"] = ld.rebuildingDrive;
            if (ld.spareStatus) l["spareStatus"] = ld.spareStatus;
            if (ld.mirrorPeer) l["mirrorPeer"] = ld.mirrorPeer;
            if (ld.splitMirrorBackup) l["splitMirrorBackup"] = true;
            if (ld.configModVersion) l["configModVersion"] = ld.configModVersion;
            if (ld.transformationBlocksLeft) l["transformationBlocksLeft"] = ld.transformationBlocksLeft;
            if (ld.bootSignature) l["bootSignature"] = *ld.bootSignature;
            if (ld.hiddenFromBoot) l["hiddenFromBoot"] = *ld.hiddenFromBoot;
            if (ld.backupTimestamp) l["backupTimestamp"] = *ld.backupTimestamp;
            if (ld.missingDrives) l["missingDrives"] = ld.missingDrives;
            if (ld.healing) l["healing"] = true;
            if (ld.keepsRecovering) l["keepsRecovering"] = true;
            if (!ld.healedDrives.empty()) l["healedDrives"] = ld.healedDrives;
            if (ld.expandFailure) l["expandFailure"] = true;
            if (ld.mediaExchanged) l["mediaExchanged"] = true;
            if (ld.cacheAlgorithm != defaults.cacheAlgorithm) l["cacheAlgorithm"] = ld.cacheAlgorithm;
            if (ld.cacheWritePolicy != defaults.cacheWritePolicy) l["cacheWritePolicy"] = ld.cacheWritePolicy;
            if (ld.cacheLineBlocks != defaults.cacheLineBlocks) l["cacheLineBlocks"] = ld.cacheLineBlocks;
            if (ld.cacheMaxWriteCommands) l["cacheMaxWriteCommands"] = ld.cacheMaxWriteCommands;
            if (ld.cacheMaxReadCommands) l["cacheMaxReadCommands"] = ld.cacheMaxReadCommands;
            if (ld.cacheWarmDepth) l["cacheWarmDepth"] = ld.cacheWarmDepth;
            if (ld.bootDisabled) l["bootDisabled"] = true;
            if (ld.cablingFlags) l["cablingFlags"] = ld.cablingFlags;
            if (!ld.remapCounts.empty()) l["remapCounts"] = ld.remapCounts;
            if (!ld.replacedMarkedOK.empty()) l["replacedMarkedOK"] = ld.replacedMarkedOK;
            if (!ld.redundantPathFailures.empty()) l["redundantPathFailures"] = ld.redundantPathFailures;
            if (ld.cacheState) l["cacheState"] = ld.cacheState;
            if (ld.raw.vpd83) l["vpd83"] = *ld.raw.vpd83;
            if (ld.raw.modeSense) l["modeSense"] = *ld.raw.modeSense;
            for (const auto& p : ld.raw.logPages) {
                char code[3];
                std::snprintf(code, sizeof code, "%02X", p.first);
                l["logPages"][code] = p.second;
            }
            lds.push_back(l);
        }
        json o = {{"id", a.id}, {"drives", a.drives}, {"spares", a.spares}, {"logicalDrives", lds}};
        if (a.caching) o["caching"] = true;
        if (a.roaming) o["roaming"] = true;
        for (const SpareTakeover& t : a.spareTakeovers) {
            json taken = {{"spare", t.spare}, {"failed", t.failed}};
            if (t.rebuilt) taken["rebuilt"] = true;
            o["spareTakeovers"].push_back(taken);
        }
        out.push_back(o);
    }
    return out;
}

// A legacy firmware has no UEFI table beside it.
bool CheckLegacyFirmware(Context& cx, const Scenario& s) {
    if (!s.legacyFirmware) return true;
    for (const HostFile& f : s.hostFiles)
        if (f.path.compare(0, 18, "/sys/firmware/efi/") == 0 || f.path.compare(0, 10, "/proc/efi/") == 0)
            return cx.Fail("scenario.legacyFirmware", "a server with legacy firmware has no " + f.path);
    return true;
}

bool Scenario::FromJson(const json& j, Scenario& out, std::string& error) {
    Context cx;
    Scenario s;
    if (!Walk(cx, j, s, "scenario", ScenarioFields()) || !CheckLegacyFirmware(cx, s)) {
        error = cx.error;
        return false;
    }
    std::set<std::string> serials;
    for (std::size_t i = 0; i < s.controllers.size(); ++i) {
        Controller& c = s.controllers[i];
        std::string path = At("scenario", "controllers", i);
        if (!serials.insert(c.serial).second) cx.Fail(path + ".serial", "a second controller with serial " + c.serial);
        if (!cx.error.empty() || !CheckController(cx, c, path)) {
            error = cx.error;
            return false;
        }
        if (!ResolveProduct(c, j["controllers"][i].contains("pci"), path, error)) return false;
    }
    s.Reindex();
    out = std::move(s);
    out.digest = Digest(j.dump());
    return true;
}

namespace {

// Parses the text, refusing a key given twice in one object and a text with
// a NUL character, which every reader of a C string would cut short. Only a
// host file's contents are bytes, where a NUL is one of them.
json ParseStrictly(const std::string& text, std::string& problem) {
    std::vector<std::set<std::string>> keys;
    std::string lastKey;
    auto hasNul = [](const json& value) {
        return value.is_string() && value.get_ref<const std::string&>().find('\0') != std::string::npos;
    };
    json j = json::parse(
        text,
        [&](int, json::parse_event_t event, json& parsed) {
            if (!problem.empty()) return false;
            if (event == json::parse_event_t::object_start) keys.emplace_back();
            if (event == json::parse_event_t::object_end && !keys.empty()) keys.pop_back();
            if (event == json::parse_event_t::key) {
                lastKey = parsed.get<std::string>();
                if (!keys.empty() && !keys.back().insert(lastKey).second)
                    problem = "key \"" + lastKey + "\" given twice in one object";
            }
            const bool bytes = event == json::parse_event_t::value && lastKey == "contents";
            if ((event == json::parse_event_t::key || event == json::parse_event_t::value) && !bytes && hasNul(parsed))
                problem = "a text holds a NUL character";
            return problem.empty();
        },
        false);
    return j;
}

} // namespace

bool Scenario::Parse(const std::string& text, Scenario& out, std::string& error) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        error = "scenario: empty";
        return false;
    }
    // The parser takes a NUL byte for the end of the text; in JSON one can
    // only stand escaped inside a text.
    const std::string::size_type nul = text.find('\0');
    if (nul != std::string::npos) {
        error = "scenario: a NUL byte at offset " + std::to_string(nul);
        return false;
    }
    if (!NestingWithin(text, kMaxNesting)) {
        error = "scenario: nests deeper than " + std::to_string(kMaxNesting) + " levels";
        return false;
    }
    std::string problem;
    json j = ParseStrictly(text, problem);
    if (!problem.empty()) {
        error = "scenario: " + problem;
        return false;
    }
    if (j.is_discarded()) {
        error = "scenario: not valid JSON";
        return false;
    }
    return FromJson(j, out, error);
}

bool Scenario::Load(const std::string& path, Scenario& out, std::string& error) {
    std::string text;
    const Common::FileReadResult read = Common::ReadRegularFile(path, kMaxScenarioBytes, text);
    if (!read.ok()) {
        error = "scenario file " + path + " " + Common::FileReadProblem(read, kMaxScenarioBytes);
        return false;
    }
    std::string problem;
    if (!Parse(text, out, problem)) {
        error = "scenario file " + path + ": " + problem;
        return false;
    }
    return true;
}

} // namespace Sim