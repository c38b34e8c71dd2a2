// Reads a scenario into the model. Every object kind has one table of its
// fields (name, kind, limits, setter), walked by one loop: a field the table
// does not name, a value of the wrong type and a value outside its limits
// are refused with the field's path.

#include "sim/scenario/ScenarioReader.h"
#include "sim/scenario/ScenarioProduct.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "foundation/RegularFile.h"

namespace Sim {

using nlohmann::json;

namespace {

// Bytes: a text that holds raw bytes by design, control characters included.
enum class Kind { Text, Number, Flag, Hex, List, Object, Bytes };

const char* KindText(Kind kind) {
    static const char* const names[] = {"a text", "a number", "true or false", "a text of hexadecimal digits",
                                        "a list", "an object", "a text"};
    return names[static_cast<int>(kind)];
}

const std::uint64_t kAny = std::numeric_limits<std::uint64_t>::max();
// Device indexes travel in 14 bits of a LUN address, offset by 256.
const std::uint64_t kMaxDeviceIndex = 0x3FFF - 256;
const std::size_t kMaxAnswer16 = 0xFFFF;   // an answer sized by a two-byte allocation length

struct Context {
    std::string error;
    bool Fail(const std::string& path, const std::string& what) {
        if (error.empty()) error = path + ": " + what;
        return false;
    }
};

// A text the terminal would act on rather than show: the first C0 control
// character, DEL or C1 control character (U+0080 to U+009F, in UTF-8) of
// `t`, as "(0x1B) at offset 2" (a byte offset); empty when there is none.
std::string ControlCharacter(const std::string& t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        unsigned code = c < 0x20 || c == 0x7F ? c : 0x100;
        if (c == 0xC2 && i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(t[i + 1]) <= 0x9F)
            code = static_cast<unsigned char>(t[i + 1]);
        if (code == 0x100) continue;
        char text[40];
        std::snprintf(text, sizeof text, "(0x%02X) at offset %zu", code, i);
        return text;
    }
    return std::string();
}

// A field name of an object at `path` that holds a control character is refused.
bool CheckName(Context& cx, const std::string& name, const std::string& path) {
    const std::string control = ControlCharacter(name);
    return control.empty() || cx.Fail(path, "a field name holds a control character " + control);
}

// A number, or a text such as "0xFE57" or "4096".
bool ToNumber(const json& j, std::uint64_t& out) {
    if (j.is_number_unsigned()) {
        out = j.get<std::uint64_t>();
        return true;
    }
    if (j.is_number_integer()) {
        std::int64_t s = j.get<std::int64_t>();
        out = static_cast<std::uint64_t>(s);
        return s >= 0;
    }
    if (!j.is_string()) return false;
    const std::string& t = j.get_ref<const std::string&>();
    if (t.empty() || t[0] == '-' || t[0] == '+' || t[0] == ' ') return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtoull(t.c_str(), &end, 0);
    return errno == 0 && end && *end == '\0';
}

bool IsHex(const std::string& t) {
    if (t.size() % 2 != 0) return false;
    for (char c : t)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool TypeFits(Kind kind, const json& j) {
    switch (kind) {
    case Kind::Text:
    case Kind::Bytes:
    case Kind::Hex: return j.is_string();
    case Kind::Number: return j.is_number_integer() || j.is_string();
    case Kind::Flag: return j.is_boolean();
    case Kind::List: return j.is_array();
    case Kind::Object: return j.is_object();
    }
    return false;
}

// A field's value after the walk checked its type and limits.
struct Value {
    const json& j;
    std::uint64_t number;
};

template <class T>
struct Field {
    const char* name;
    Kind kind;
    std::uint64_t low;    // numbers: the range; texts: characters; hex: bytes; lists: entries
    std::uint64_t high;
    bool required;
    std::function<bool(Context&, const Value&, T&, const std::string&)> set;
};

template <class T>
using Table = std::vector<Field<T>>;

// Checks a value against its field's kind and limits.
template <class T>
bool Check(Context& cx, const Field<T>& f, const json& j, std::uint64_t& number, const std::string& path) {
    if (!TypeFits(f.kind, j)) return cx.Fail(path, std::string("must be ") + KindText(f.kind));
    std::string range = " from " + std::to_string(f.low) + " to " + std::to_string(f.high);
    switch (f.kind) {
    case Kind::Number:
        if (!ToNumber(j, number) || number < f.low || number > f.high) return cx.Fail(path, "must be a number" + range);
        return true;
    case Kind::Text:
    case Kind::Bytes: {
        const std::string& t = j.get_ref<const std::string&>();
        if (t.size() < f.low || t.size() > f.high) return cx.Fail(path, "must have" + range + " characters");
        const std::string control = f.kind == Kind::Text ? ControlCharacter(t) : std::string();
        return control.empty() ? true : cx.Fail(path, "holds a control character " + control);
    }
    case Kind::Hex: {
        const std::string& t = j.get_ref<const std::string&>();
        if (!IsHex(t)) return cx.Fail(path, "must be pairs of hexadecimal digits");
        return t.size() / 2 >= f.low && t.size() / 2 <= f.high ? true : cx.Fail(path, "must hold" + range + " bytes");
    }
    case Kind::List:
        return j.size() >= f.low && j.size() <= f.high ? true : cx.Fail(path, "must have" + range + " entries");
    default: return true;
    }
}

// The one loop every object kind is read by.
template <class T>
bool Walk(Context& cx, const json& j, T& out, const std::string& path, const Table<T>& table) {
    if (!j.is_object()) return cx.Fail(path, "must be an object");
    // Each object kind has one table, so its index by name is built once.
    static const std::unordered_map<std::string, const Field<T>*> byName = [&table] {
        std::unordered_map<std::string, const Field<T>*> m;
        for (const Field<T>& f : table) m[f.name] = &f;
        return m;
    }();
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!CheckName(cx, it.key(), path)) return false;
        std::string at = path + "." + it.key();
        auto f = byName.find(it.key());
        if (f == byName.end()) return cx.Fail(at, "is not a field here");
        std::uint64_t number = 0;
        if (!Check(cx, *f->second, *it, number, at) || !f->second->set(cx, Value{*it, number}, out, at)) return false;
    }
    for (const Field<T>& f : table)
        if (f.required && !j.contains(f.name)) return cx.Fail(path + "." + f.name, "is missing");
    return true;
}

// --- Setters --------------------------------------------------------------

template <class M>
void Assign(M& m, const Value& v) {
    if constexpr (std::is_same_v<M, std::string>) m = v.j.get<std::string>();
    else if constexpr (std::is_same_v<M, bool>) m = v.j.get<bool>();
    else m = static_cast<M>(v.number);
}

template <class M>
void Assign(std::optional<M>& m, const Value& v) {
    M x{};
    Assign(x, v);
    m = x;
}

template <class T, class M>
Field<T> Member(const char* name, Kind kind, M T::*m, std::uint64_t low, std::uint64_t high, bool required = false) {
    return {name, kind, low, high, required, [m](Context&, const Value& v, T& out, const std::string&) {
                Assign(out.*m, v);
                return true;
            }};
}

template <class T, class M>
Field<T> Number(const char* name, M T::*m, std::uint64_t low, std::uint64_t high, bool required = false) {
    return Member(name, Kind::Number, m, low, high, required);
}
template <class T, class M>
Field<T> Text(const char* name, M T::*m, std::uint64_t longest, bool required = false) {
    return Member(name, Kind::Text, m, required ? 1 : 0, longest, required);
}
template <class T, class M>
Field<T> Bytes(const char* name, M T::*m, std::uint64_t longest) {
    return Member(name, Kind::Bytes, m, 0, longest);
}
template <class T, class M>
Field<T> Hex(const char* name, M T::*m, std::uint64_t fewest, std::uint64_t most) {
    return Member(name, Kind::Hex, m, fewest, most);
}
template <class T>
Field<T> Flag(const char* name, bool T::*m) {
    return Member(name, Kind::Flag, m, 0, 1);
}

// A text of a fixed set; each name maps to a value.
template <class T, class M>
Field<T> Choice(const char* name, M T::*m, std::vector<std::pair<const char*, M>> names) {
    return {name, Kind::Text, 0, 16, false, [m, names](Context& cx, const Value& v, T& out, const std::string& at) {
                const std::string& t = v.j.get_ref<const std::string&>();
                std::string all;
                for (const auto& n : names) {
                    if (t == n.first) {
                        out.*m = n.second;
                        return true;
                    }
                    all += all.empty() ? n.first : std::string(", ") + n.first;
                }
                return cx.Fail(at, "must be one of " + all);
            }};
}

template <class E>
bool ReadList(Context& cx, const json& list, std::vector<E>& out, const std::string& at, const Table<E>& table) {
    out.clear();
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        E e;
        if (!Walk(cx, list[i], e, at + "[" + std::to_string(i) + "]", table)) return false;
        out.push_back(std::move(e));
    }
    return true;
}

template <class E>
void Place(std::vector<E>& m, std::vector<E>&& v) { m = std::move(v); }
template <class E>
void Place(std::optional<std::vector<E>>& m, std::vector<E>&& v) { m = std::move(v); }

// A list of objects of one kind.
template <class T, class E, class M>
Field<T> ListOf(const char* name, M T::*m, std::uint64_t most, const Table<E>& (*table)()) {
    return {name, Kind::List, 0, most, false, [m, table](Context& cx, const Value& v, T& out, const std::string& at) {
                std::vector<E> list;
                if (!ReadList(cx, v.j, list, at, table())) return false;
                Place(out.*m, std::move(list));
                return true;
            }};
}

// A list of texts (hexadecimal when `hexBytes` is not 0: exactly that many bytes each) or numbers.
template <class T, class E>
Field<T> Values(const char* name, std::vector<E> T::*m, std::uint64_t most, Kind kind, std::uint64_t longest,
                std::uint64_t hexBytes = 0) {
    return {name, Kind::List, 0, most, false,
            [m, kind, longest, hexBytes](Context& cx, const Value& v, T& out, const std::string& at) {
                Field<T> each{"", kind, hexBytes, hexBytes ? hexBytes : longest, false, nullptr};
                std::vector<E> list;
                for (std::size_t i = 0; i < v.j.size(); ++i) {
                    std::uint64_t number = 0;
                    if (!Check(cx, each, v.j[i], number, at + "[" + std::to_string(i) + "]")) return false;
                    E e{};
                    Assign(e, Value{v.j[i], number});
                    list.push_back(e);
                }
                out.*m = std::move(list);
                return true;
            }};
}

// An object of its own kind.
template <class T, class E, class M>
Field<T> ObjectOf(const char* name, M T::*m, const Table<E>& (*table)()) {
    return {name, Kind::Object, 0, 0, false, [m, table](Context& cx, const Value& v, T& out, const std::string& at) {
                E e;
                if (!Walk(cx, v.j, e, at, table())) return false;
                out.*m = e;
                return true;
            }};
}

// VPD 83h, MODE SENSE and LOG SENSE answers, each bounded by its allocation length.
template <class T>
void AddRawAnswers(Table<T>& table, RawAnswers T::*m) {
    auto hex = [m](std::optional<std::string> RawAnswers::*answer) {
        return [m, answer](Context&, const Value& v, T& out, const std::string&) {
            (out.*m).*answer = v.j.get<std::string>();
            return true;
        };
    };
    table.push_back({"vpd83", Kind::Hex, 4, kMaxAnswer16, false, hex(&RawAnswers::vpd83)});
    table.push_back({"modeSense", Kind::Hex, 8, kMaxAnswer16, false, hex(&RawAnswers::modeSense)});
    table.push_back({"logPages", Kind::Object, 0, 0, false, [m](Context& cx, const Value& v, T& out, const std::string& at) {
        for (auto it = v.j.begin(); it != v.j.end(); ++it) {
            if (!CheckName(cx, it.key(), at)) return false;
            std::string where = at + "." + it.key();
            if (it.key().size() != 2 || !IsHex(it.key())) return cx.Fail(where, "a page code must be two hexadecimal digits");
            Field<T> page{"", Kind::Hex, 4, kMaxAnswer16, false, nullptr};
            std::uint64_t unused = 0;
            if (!Check(cx, page, *it, unused, where)) return false;
            (out.*m).logPages[static_cast<std::uint8_t>(std::strtoul(it.key().c_str(), nullptr, 16))] = it->get<std::string>();
        }
        return true;
    }});
}

// --- Tables ---------------------------------------------------------------

const Table<LogicalDrive>& LogicalDriveFields() {
    static const Table<LogicalDrive> t = [] {
        Table<LogicalDrive> t = {
            Number("number", &LogicalDrive::number, 1, 65535, true),
            Text("raid", &LogicalDrive::raid, 16, true),
            Number("blocks", &LogicalDrive::blocks, 1, kAny, true),
            Number("stripSizeKiB", &LogicalDrive::stripSizeKiB, 1, 1u << 20),
            Text("status", &LogicalDrive::status, 64),
            Hex("uniqueId", &LogicalDrive::uniqueId, 16, 16),
            Number("cachedBy", &LogicalDrive::cachedBy, 0, 65535),
            Number("unitStatus", &LogicalDrive::unitStatus, 0, 255),
            Number("notReady", &LogicalDrive::notReady, 0, 1000000),
            Values("originalDrives", &LogicalDrive::originalDrives, kMaxDrives, Kind::Text, 32),
            Number("parityGroups", &LogicalDrive::parityGroups, 1, 255),
            Number("dataOffset", &LogicalDrive::dataOffset, 0, kAny),
            Number("blocksPerDrive", &LogicalDrive::blocksPerDrive, 0, kAny),
            Number("alignExponent", &LogicalDrive::alignExponent, 0, 22),
            Text("label", &LogicalDrive::label, 64),
            Number("blocksLeft", &LogicalDrive::blocksLeft, 0, kAny),
            Text("rebuildingDrive", &LogicalDrive::rebuildingDrive, 32),
            Number("spareStatus", &LogicalDrive::spareStatus, 0, 255),
            Number("mirrorPeer", &LogicalDrive::mirrorPeer, 0, 65535),
            Flag("splitMirrorBackup", &LogicalDrive::splitMirrorBackup),
            Number("configModVersion", &LogicalDrive::configModVersion, 0, 255),
            Hex("bootSignature", &LogicalDrive::bootSignature, 2, 2),
            Number("hiddenFromBoot", &LogicalDrive::hiddenFromBoot, 0, 1),
            Number("backupTimestamp", &LogicalDrive::backupTimestamp, 0, 0xFFFFFFFFu),
            Number("missingDrives", &LogicalDrive::missingDrives, 0, 65535),
            Flag("healing", &LogicalDrive::healing),
            Flag("keepsRecovering", &LogicalDrive::keepsRecovering),
            Flag("expandFailure", &LogicalDrive::expandFailure),
            Flag("mediaExchanged", &LogicalDrive::mediaExchanged),
            Number("cacheAlgorithm", &LogicalDrive::cacheAlgorithm, 1, 4),
            Number("cacheWritePolicy", &LogicalDrive::cacheWritePolicy, 1, 3),
            Number("cacheLineBlocks", &LogicalDrive::cacheLineBlocks, 1, 0xFFFFFFFFull),
            Number("cacheMaxWriteCommands", &LogicalDrive::cacheMaxWriteCommands, 0, 64),
            Number("cacheMaxReadCommands", &LogicalDrive::cacheMaxReadCommands, 0, 64),
            Number("cacheWarmDepth", &LogicalDrive::cacheWarmDepth, 0, 255),
            Number("transformationBlocksLeft", &LogicalDrive::transformationBlocksLeft, 0, kAny),
            Hex("cacheStatistics", &LogicalDrive::cacheStatistics, 1, 512),
            Number("encryptionFlags", &LogicalDrive::encryptionFlags, 0, 255),
            Text("awaitedKey", &LogicalDrive::awaitedKey, 32),
            Flag("encodeRefused", &LogicalDrive::encodeRefused),
            Number("volatileKeys", &LogicalDrive::volatileKeys, 0, 3),
            Flag("bootDisabled", &LogicalDrive::bootDisabled),
            Number("cablingFlags", &LogicalDrive::cablingFlags, 0, 255),
            Values("remapCounts", &LogicalDrive::remapCounts, kMaxDrives, Kind::Number, 65535),
            Values("replacedMarkedOK", &LogicalDrive::replacedMarkedOK, kMaxDrives, Kind::Text, 32),
            Values("redundantPathFailures", &LogicalDrive::redundantPathFailures, kMaxDrives, Kind::Text, 32),
            Number("cacheState", &LogicalDrive::cacheState, 0, 255),
        };
        AddRawAnswers(t, &LogicalDrive::raw);
        return t;
    }();
    return t;
}

const Table<Array>& ArrayFields() {
    static const Table<Array> t = {
        Text("id", &Array::id, 16, true),
        Values("drives", &Array::drives, kMaxDrives, Kind::Text, 32),
        Values("spares", &Array::spares, kMaxDrives, Kind::Text, 32),
        ListOf("logicalDrives", &Array::logicalDrives, 1024, &LogicalDriveFields),
        Flag("caching", &Array::caching),
        Flag("roaming", &Array::roaming),
    };
    return t;
}

const Table<DevicePath>& PathFields() {
    static const Table<DevicePath> t = {
        Text("port", &DevicePath::port, 2, true),
        Number("box", &DevicePath::box, 0, 255),
        Text("connector", &DevicePath::connector, 8),
        Flag("failed", &DevicePath::failed),
    };
    return t;
}

const Table<DevicePhy>& DevicePhyFields() {
    static const Table<DevicePhy> t = {
        Number("attachedType", &DevicePhy::attachedType, 0, 255),
        Number("attachedIndex", &DevicePhy::attachedIndex, 0, 0xFFFF),
        Number("negotiated", &DevicePhy::negotiated, 0, 255),
        Number("physical", &DevicePhy::physical, 0, 255),
        Number("maximum", &DevicePhy::maximum, 0, 255),
    };
    return t;
}

std::vector<std::pair<const char*, ReadFault>> ReadFaults() {
    return {{"cached", ReadFault::Cached}, {"sense", ReadFault::Sense}, {"transport", ReadFault::Transport}};
}

const Table<DriveOptions>& DriveOptionFields() {
    typedef DriveOptions O;
    static const Table<O> t = {
        Number("deviceFlags", &O::deviceFlags, 0, 255),
        Number("moreFlags", &O::moreFlags, 0, 255),
        Number("evenMoreFlags", &O::evenMoreFlags, 0, 255),
        Number("extraFlags", &O::extraFlags, 0, 0xFFFF),
        Number("miscFlags", &O::miscFlags, 0, 0xFFFFFFFFull),
        Number("featureFlags", &O::featureFlags, 0, 0xFFFFFFFFull),
        Number("rpm", &O::rpm, 0, 0xFFFFFFFFull),
        Hex("uniqueId", &O::uniqueId, 1, 16),
        Number("temperatureThreshold", &O::temperatureThreshold, 0, 255),
        Number("stamped", &O::stamped, 0, 255),
        Number("lastFailure", &O::lastFailure, 0, 255),
        Number("blockExponent", &O::blockExponent, 0, 15),
        Number("reservedBlocks", &O::reservedBlocks, 0, 0xFFFFFFFFull),
        Text("minimumFirmware", &O::minimumFirmware, 8),
        Text("longProductId", &O::longProductId, 48),
        Text("longBoxName", &O::longBoxName, 8),
        Number("connectorMode", &O::connectorMode, 0, 255),
        Hex("connectors", &O::connectors, 4, 4),
        Number("presentMap", &O::presentMap, 0, 255),
        Number("failureMap", &O::failureMap, 0, 255),
        Number("driveAuthentication", &O::driveAuthentication, 0, 255),
        Number("carrierAuthentication", &O::carrierAuthentication, 0, 255),
        Number("carrierApplication", &O::carrierApplication, 0, 255),
        Number("carrierBootloader", &O::carrierBootloader, 0, 255),
        Number("encryptionFlags", &O::encryptionFlags, 0, 255),
        Text("keyName", &O::keyName, 64),
        Number("driveEncryptionFlags", &O::driveEncryptionFlags, 0, 0xFFFF),
        Number("sanitizeSupport", &O::sanitizeSupport, 0, 255),
        Number("sanitizePolicy", &O::sanitizePolicy, 0, 255),
        Number("overwriteTime", &O::overwriteTime, 0, 0xFFFF),
        Number("blockEraseTime", &O::blockEraseTime, 0, 0xFFFF),
        Number("cryptoTime", &O::cryptoTime, 0, 0xFFFF),
        Number("unsupportedReason", &O::unsupportedReason, 0, 0xFFFF),
        Number("powerOnHours", &O::powerOnHours, 0, 0xFFFF),
        Number("enduranceUsed", &O::enduranceUsed, 0, 0xFFFF),
        Number("oemId", &O::oemId, 0, 255),
        Text("sku", &O::sku, 13),
        Text("partNumber", &O::partNumber, 13),
        Number("eraseWord", &O::eraseWord, 0, 0xFFFF),
        Number("mnpMinutes", &O::mnpMinutes, 0, 0xFFFFFFFFull),
        Number("mnpPredictive", &O::mnpPredictive, 0, 0xFFFFFFFFull),
        Number("mnpSectorsRead", &O::mnpSectorsRead, 0, kAny),
        Number("mnpSectorsWritten", &O::mnpSectorsWritten, 0, kAny),
        Number("mnpSpinRetries", &O::mnpSpinRetries, 0, 0xFFFF),
        Flag("withoutStatistics", &O::withoutStatistics),
        Flag("vendorWearLog", &O::vendorWearLog),
        Flag("wearLogFull", &O::wearLogFull),
        Number("eraseReads", &O::eraseReads, 1, 0xFFFFFFFFull),
        Number("mnpRecentPredictive", &O::mnpRecentPredictive, 0, 0xFFFFFFFFull),
        Number("mnpRecentSectorsRead", &O::mnpRecentSectorsRead, 0, kAny),
        Number("mnpRecentSectorsWritten", &O::mnpRecentSectorsWritten, 0, kAny),
        Number("ratedTerabytesPerYear", &O::ratedTerabytesPerYear, 0, 0xFFFF),
        Number("lifetimeReads", &O::lifetimeReads, 0, kAny),
        Number("lifetimeWrites", &O::lifetimeWrites, 0, kAny),
        Number("yetMoreFlags", &O::yetMoreFlags, 0, 255),
        Flag("unlocksOnRefresh", &O::unlocksOnRefresh),
        Number("errorLogEntries", &O::errorLogEntries, 0, 64),
        Choice("statisticsFault", &O::statisticsFault, ReadFaults()),
        Choice("recentStatisticsFault", &O::recentStatisticsFault, ReadFaults()),
        Choice("errorLogFault", &O::errorLogFault, ReadFaults()),
    };
    return t;
}

const Table<FirmwareFault>& FirmwareFaultFields();

const Table<PhysicalDrive>& DriveFields() {
    static const Table<PhysicalDrive> t = [] {
        Table<PhysicalDrive> t = {
            Text("port", &PhysicalDrive::port, 16, true),
            Number("box", &PhysicalDrive::box, 0, 255, true),
            Number("bay", &PhysicalDrive::bay, 1, 255, true),
            Choice<PhysicalDrive, DriveKind>("kind", &PhysicalDrive::kind,
                                             {{"HDD", DriveKind::HDD}, {"SSD", DriveKind::SSD}, {"NVMe", DriveKind::NVMe}}),
            Choice<PhysicalDrive, std::string>("interface", &PhysicalDrive::interface,
                                               {{"SAS", "SAS"}, {"SATA", "SATA"}, {"NVMe", "NVMe"}}),
            // At most 2^48 blocks, so that a drive's bytes fit 64 bits.
            Number("blocks", &PhysicalDrive::blocks, 1, 1ull << 48, true),
            {"blockSize", Kind::Number, 512, 32768, false,
             [](Context& cx, const Value& v, PhysicalDrive& d, const std::string& at) {
                 if (v.number % 512 != 0) return cx.Fail(at, "must be a multiple of 512");
                 d.blockSize = static_cast<std::uint32_t>(v.number);
                 return true;
             }},
            // A power of two times the block size: 512e, 4Kn and the like.
            Number("nativeBlockSize", &PhysicalDrive::nativeBlockSize, 512, 32768u << 15),
            Text("model", &PhysicalDrive::model, 40),
            Text("serial", &PhysicalDrive::serial, 40),
            Text("firmware", &PhysicalDrive::firmware, 8),
            Hex("wwid", &PhysicalDrive::wwid, 1, 20),
            Text("state", &PhysicalDrive::state, 64),
            Number("temperature", &PhysicalDrive::temperature, 0, 255),
            Number("maximumTemperature", &PhysicalDrive::maximumTemperature, 0, 255),
            Flag("tape", &PhysicalDrive::tape),
            Number("index", &PhysicalDrive::index, 0, kMaxDeviceIndex),
            Number("lunType", &PhysicalDrive::lunType, 0, 255),
            Hex("sasAddress", &PhysicalDrive::sasAddress, 8, 8),
            Number("capacityBlockSize", &PhysicalDrive::capacityBlockSize, 0, 0xFFFFFFFFull),
            Number("failReadAt", &PhysicalDrive::failReadAt, 0, kAny),
            Number("notReady", &PhysicalDrive::notReady, 0, 1000000),
            Number("writeBufferBusy", &PhysicalDrive::writeBufferBusy, 0, 1000000),
            Number("risStart", &PhysicalDrive::risStart, 0, kAny),
            Number("risBlocks", &PhysicalDrive::risBlocks, 0, 0xFFFFFFFFull),
            Number("zjm", &PhysicalDrive::zjm, 0, 255),
            // The identify answer's phy tables hold 256 phys.
            ListOf("phys", &PhysicalDrive::phys, 256, &DevicePhyFields),
            Number("phyCount", &PhysicalDrive::phyCount, 0, 0xFFFF),
            Number("deviceType", &PhysicalDrive::deviceType, 0, 31),
            Text("vendor", &PhysicalDrive::vendor, 8),
            Flag("quickBootRestore", &PhysicalDrive::quickBootRestore),
            ListOf("paths", &PhysicalDrive::paths, 8, &PathFields),
            Number("activePath", &PhysicalDrive::activePath, 0, 255),
            ObjectOf("options", &PhysicalDrive::options, &DriveOptionFields),
            Number("rotationRate", &PhysicalDrive::rotationRate, 0, 0xFFFF),
            Flag("withoutPageB1", &PhysicalDrive::withoutPageB1),
            Flag("readCapacity16Fails", &PhysicalDrive::readCapacity16Fails),
            // Sixteen bytes in the sector.
            Text("creatingController", &PhysicalDrive::creatingController, 15),
            Hex("risImage", &PhysicalDrive::risImage, 0, 16u << 20),
            ListOf("firmwareFaults", &PhysicalDrive::firmwareFaults, 64, &FirmwareFaultFields),
            Number("inquiryVersion", &PhysicalDrive::inquiryVersion, 0, 255),
            Number("activateMicrocode", &PhysicalDrive::activateMicrocode, 0, 3),
        };
        AddRawAnswers(t, &PhysicalDrive::raw);
        return t;
    }();
    return t;
}

const Table<EnclosureVersion>& VersionFields() {
    static const Table<EnclosureVersion> t = {
        Flag("valid", &EnclosureVersion::valid),
        Number("type", &EnclosureVersion::type, 0, 255),
        Text("version", &EnclosureVersion::version, 4),
    };
    return t;
}

const Table<EnclosureOptions>& EnclosureOptionFields() {
    typedef EnclosureOptions O;
    static const Table<O> t = {
        // The bus parameters hold 16 processor types.
        Values("sepTypes", &O::sepTypes, 16, Kind::Number, 255),
        Number("picApplication", &O::picApplication, 0, 255),
        Number("picBootloader", &O::picBootloader, 0, 255),
        Number("picInBootloader", &O::picInBootloader, 0, 255),
        Text("picProduct", &O::picProduct, 16),
        Number("ubmMajor", &O::ubmMajor, 0, 255),
        Number("ubmMinor", &O::ubmMinor, 0, 255),
        Number("ubmVendor", &O::ubmVendor, 0, 0xFFFF),
        Number("ubmDeviceCode", &O::ubmDeviceCode, 0, 0xFFFFFFFFull),
        Text("ubmPartNumber", &O::ubmPartNumber, 32),
        Text("ubmProduct", &O::ubmProduct, 32),
        Number("connectionFlags", &O::connectionFlags, 0, 0xFFFF),
        Number("connectorMap", &O::connectorMap, 0, 255),
        Number("activeConnectorMap", &O::activeConnectorMap, 0, 255),
        Number("nvramConfigurationMode", &O::nvramConfigurationMode, 0, 255),
        Number("currentConfigurationMode", &O::currentConfigurationMode, 0, 255),
    };
    return t;
}

const Table<SepNvram>& SepNvramFields() {
    static const Table<SepNvram> t = {
        Number("buffer", &SepNvram::buffer, 0, 255, true),
        Hex("hex", &SepNvram::hex, 0, 256),
        Flag("fails", &SepNvram::fails),
    };
    return t;
}

const Table<AsicInquiry>& AsicInquiryFields() {
    static const Table<AsicInquiry> t = {
        Number("descriptor", &AsicInquiry::descriptor, 0, 255),
        Number("revision", &AsicInquiry::revision, 0, 0xFFFFFFFFull),
    };
    return t;
}

const Table<FirmwareFault>& FirmwareFaultFields();

const Table<Enclosure>& EnclosureFields() {
    static const Table<Enclosure> t = {
        Text("port", &Enclosure::port, 16, true),
        Number("box", &Enclosure::box, 0, 255, true),
        // Bays are numbered in one byte, and SES counts its slots in one.
        Number("bays", &Enclosure::bays, 0, 255),
        Flag("processor", &Enclosure::processor),
        Text("vendor", &Enclosure::vendor, 8),
        Text("model", &Enclosure::model, 16),
        Flag("inquiry", &Enclosure::inquiry),
        Text("serial", &Enclosure::serial, 32),
        Text("firmware", &Enclosure::firmware, 8),
        Number("index", &Enclosure::index, 0, kMaxDeviceIndex),
        Hex("sasAddress", &Enclosure::sasAddress, 8, 8),
        ListOf("versions", &Enclosure::versions, 20, &VersionFields),
        // READ BUFFER's allocation length has three bytes.
        Number("statusBufferSize", &Enclosure::statusBufferSize, 12, 0xFFFFFF),
        Number("notReady", &Enclosure::notReady, 0, 1000000),
        Number("writeBufferBusy", &Enclosure::writeBufferBusy, 0, 1000000),
        Number("autoRevision", &Enclosure::autoRevision, 0, 255),
        Bytes("switchConfiguration", &Enclosure::switchConfiguration, kSwitchConfigurationBytes),
        Number("alarmValid", &Enclosure::alarmValid, 0, 255),
        Number("alarmStatus", &Enclosure::alarmStatus, 0, 255),
        Number("temperatureStatus", &Enclosure::temperatureStatus, 0, 255),
        Number("sepType", &Enclosure::sepType, 0, 255),
        ListOf("paths", &Enclosure::paths, 8, &PathFields),
        Number("activePath", &Enclosure::activePath, 0, 255),
        Flag("boxless", &Enclosure::boxless),
        // The bus parameters hold 16 SEP numbers.
        Values("sepNumbers", &Enclosure::sepNumbers, 16, Kind::Number, 0xFFFF),
        Flag("listsProcessor", &Enclosure::listsProcessor),
        Flag("identifyFails", &Enclosure::identifyFails),
        Values("failingPages", &Enclosure::failingPages, 256, Kind::Number, 255),
        // The bus parameters hold 16 expander numbers; more are sent as claimed.
        Values("expanderNumbers", &Enclosure::expanderNumbers, 255, Kind::Number, 0xFFFF),
        ObjectOf("options", &Enclosure::options, &EnclosureOptionFields),
        ListOf("nvram", &Enclosure::nvram, 16, &SepNvramFields),
        ObjectOf("asic", &Enclosure::asic, &AsicInquiryFields),
        ListOf("firmwareFaults", &Enclosure::firmwareFaults, 64, &FirmwareFaultFields),
        Number("resetAbsentMs", &Enclosure::resetAbsentMs, 0, 3600000),
        Hex("resetWwid", &Enclosure::resetWwid, 8, 8),
        Flag("returnsAfterReset", &Enclosure::returnsAfterReset),
    };
    return t;
}

const Table<PciId>& PciFields() {
    static const Table<PciId> t = {
        Number("vendor", &PciId::vendor, 0, 0xFFFF),
        Number("device", &PciId::device, 0, 0xFFFF),
        Number("subvendor", &PciId::subvendor, 0, 0xFFFF),
        Number("subdevice", &PciId::subdevice, 0, 0xFFFF),
        Text("address", &PciId::address, 32),
    };
    return t;
}

const Table<Battery>& BatteryFields() {
    static const Table<Battery> t = {Flag("present", &Battery::present), Flag("charged", &Battery::charged)};
    return t;
}

const Table<Encryption>& EncryptionFields() {
    static const Table<Encryption> t = {
        Flag("enabled", &Encryption::enabled),
        Number("state", &Encryption::state, 0, 255),
        Number("statusWord", &Encryption::statusWord, 0, 0xFFFFFFFFull),
        Number("kekCacheSupport", &Encryption::kekCacheSupport, 0, 0xFFFFFFFFull),
        Number("kekCacheFlags", &Encryption::kekCacheFlags, 0, 0xFFFFFFFFull),
        Number("kekRetryAttempts", &Encryption::kekRetryAttempts, 0, 0xFFFF),
        Number("kekRetryInterval", &Encryption::kekRetryInterval, 0, 0xFFFF),
        // The question is answered in a 512-byte payload.
        Text("recoveryQuestion", &Encryption::recoveryQuestion, 512),
        Number("bootPasswordStatus", &Encryption::bootPasswordStatus, 0, 0xFFFF),
        Hex("initialKeys", &Encryption::initialKeys, 3, 3),
        Number("bootComplete", &Encryption::bootComplete, 0, 0xFFFFFFFFull),
        Number("bootStatus", &Encryption::bootStatus, 0, 0xFFFFFFFFull),
        Values("passwordStatus", &Encryption::passwordStatus, 5, Kind::Number, 0xFFFFFFFFull),
        Number("keyRetrieval", &Encryption::keyRetrieval, 0, 255),
        Number("keyConnection", &Encryption::keyConnection, 0, 255),
        Number("features", &Encryption::features, 0, 0xFFFFFFFFull),
        Values("failingClasses", &Encryption::failingClasses, 16, Kind::Number, 255),
        Flag("engine", &Encryption::engine),
        Flag("selfTestFailed", &Encryption::selfTestFailed),
        Number("mode", &Encryption::mode, 0, 15),
        Text("cryptoPassword", &Encryption::cryptoPassword, 16),
        Text("userPassword", &Encryption::userPassword, 16),
        Number("cryptoAttempts", &Encryption::cryptoAttempts, 0, 255),
        Number("userAttempts", &Encryption::userAttempts, 0, 255),
        Values("roleCapabilities", &Encryption::roleCapabilities, 3, Kind::Number, 0xFFFFFFFFull),
        Flag("recoverySet", &Encryption::recoverySet),
        Number("cryptoLockoutSeconds", &Encryption::cryptoLockoutSeconds, 0, 0xFFFFFFFFull),
        Number("userLockoutSeconds", &Encryption::userLockoutSeconds, 0, 0xFFFFFFFFull),
        Text("keyServerKey", &Encryption::keyServerKey, 64),
        Number("keyServerPolls", &Encryption::keyServerPolls, 1, 480),
        Number("keyServerFailure", &Encryption::keyServerFailure, 0, 255),
        Values("failingSets", &Encryption::failingSets, 64, Kind::Number, 255),
        Text("bootPassword", &Encryption::bootPassword, 32),
    };
    return t;
}

const Table<FeaturePage>& FeaturePageFields() {
    static const Table<FeaturePage> t = {
        Number("page", &FeaturePage::page, 0, 255),
        Number("subpage", &FeaturePage::subpage, 0, 255),
        // Every page fits the 512-byte answer with its header.
        Hex("data", &FeaturePage::data, 0, 504),
        Number("length", &FeaturePage::length, 0, 0xFFFF),
    };
    return t;
}

const Table<ManufacturingFields>& ManufacturingFieldTable() {
    typedef ManufacturingFields M;
    static const Table<M> t = {
        Hex("wwid", &M::wwid, 0, 8),
        Text("serial", &M::serial, 15),
        Text("sparePart", &M::sparePart, 15),
        Text("wellnessLog", &M::wellnessLog, 12),
        Number("boardRevision", &M::boardRevision, 0, 255),
        Text("partNumber", &M::partNumber, 15),
        Number("oem1FirstByte", &M::oem1FirstByte, 0, 255),
        Text("oem1Wwid", &M::oem1Wwid, 32),
        Text("cardName", &M::cardName, 96),
        Text("manufacturer", &M::manufacturer, 8),
        Text("model", &M::model, 12),
        Text("cardSku", &M::cardSku, 12),
        Number("dataWidth", &M::dataWidth, 0, 0xFFFF),
    };
    return t;
}

const Table<BackplaneProtocols>& BackplaneProtocolFields() {
    // 16 connector entries of 6 bytes.
    static const Table<BackplaneProtocols> t = {
        Hex("current", &BackplaneProtocols::current, 0, 96),
        Hex("nextReboot", &BackplaneProtocols::nextReboot, 0, 96),
        Hex("defaults", &BackplaneProtocols::defaults, 0, 96),
    };
    return t;
}

const Table<IdentifyFields>& IdentifyFieldTable() {
    typedef IdentifyFields I;
    static const Table<I> t = {
        Number("yetMoreFlags", &I::yetMoreFlags, 0, 0xFFFFFFFFull),
        Number("evenMoreFlags", &I::evenMoreFlags, 0, 0xFFFFFFFFull),
        Number("extraFlags", &I::extraFlags, 0, 0xFFFFFFFFull),
        Number("fixedLength", &I::fixedLength, 0, 0xFFFFFFFFull),
        Number("totalLength", &I::totalLength, 0, 0xFFFFFFFFull),
        Number("controllerFlags", &I::controllerFlags, 0, 255),
        Number("taskFlags", &I::taskFlags, 0, 0xFFFF),
        Number("raid6Support", &I::raid6Support, 0, 255),
        Hex("features", &I::features, 0, 11),
        Number("currentMode", &I::currentMode, 0, 255),
        Number("powerUpNvramFlags", &I::powerUpNvramFlags, 0, 255),
        Number("buildNumber", &I::buildNumber, 0, 0xFFFF),
        Text("tag", &I::tag, 32),
        Text("pendingFirmware", &I::pendingFirmware, 32),
        Text("familyId", &I::familyId, 32),
        Text("partNumber", &I::partNumber, 32),
        Text("compileStamp", &I::compileStamp, 24),
        Number("configuredLogicalDrives", &I::configuredLogicalDrives, 0, 255),
        Number("minStrip01", &I::minStrip01, 0, 0xFFFF),
        Number("minStripParity", &I::minStripParity, 0, 0xFFFF),
        Number("maxStripe01", &I::maxStripe01, 0, 0xFFFF),
        Number("maxStripe45", &I::maxStripe45, 0, 0xFFFF),
        Number("maxStripe6", &I::maxStripe6, 0, 0xFFFF),
        Number("pcieGeneration", &I::pcieGeneration, 0, 255),
        Number("pcieWidth", &I::pcieWidth, 0, 255),
        Number("swappedCableFlags", &I::swappedCableFlags, 0, 255),
        Number("moreSwappedCableFlags", &I::moreSwappedCableFlags, 0, 255),
        Number("yetMoreSwappedCableFlags", &I::yetMoreSwappedCableFlags, 0, 0xFFFF),
        Number("maxSafeFullStripeMB", &I::maxSafeFullStripeMB, 0, 0xFFFFFFFFull),
        Text("vendorId", &I::vendorId, 8),
        Number("extendedLogicalUnitCount", &I::extendedLogicalUnitCount, 0, 0xFFFF),
        Number("expandDisableCode", &I::expandDisableCode, 0, 255),
        Number("moreControllerFlags", &I::moreControllerFlags, 0, 255),
        Number("supportedRedundantModes", &I::supportedRedundantModes, 0, 255),
        Number("currentRedundantMode", &I::currentRedundantMode, 0, 255),
        Number("redundantStatus", &I::redundantStatus, 0, 255),
        Number("redundantFailureReason", &I::redundantFailureReason, 0, 255),
        Number("rebootReasons", &I::rebootReasons, 0, 0xFFFFFFFFull),
        Number("presentMapOffset", &I::presentMapOffset, 0, 0xFFFF),
        Number("externalMapOffset", &I::externalMapOffset, 0, 0xFFFF),
        Number("nonDiskMapOffset", &I::nonDiskMapOffset, 0, 0xFFFF),
        Number("zonedMapOffset", &I::zonedMapOffset, 0, 0xFFFF),
        Values("zonedDrives", &I::zonedDrives, 1024, Kind::Number, 0xFFFF),
        Text("ddffVersion", &I::ddffVersion, 4),
    };
    return t;
}

const Table<SsdCachingAlgorithm>& SsdCachingAlgorithmFields() {
    typedef SsdCachingAlgorithm A;
    static const Table<A> t = {
        Number("type", &A::type, 0, 255, true),
        Number("bytesPerCacheLine", &A::bytesPerCacheLine, 0, 255),
        Number("fixedHeaderSize", &A::fixedHeaderSize, 0, 0xFFFF),
        Number("dataVolumesPerCacheVolume", &A::dataVolumesPerCacheVolume, 0, 255),
        Number("cacheVolumeBits", &A::cacheVolumeBits, 0, 255),
        Number("dataVolumeBits", &A::dataVolumeBits, 0, 255),
    };
    return t;
}

const Table<CacheStatusFields>& CacheStatusFieldTable() {
    typedef CacheStatusFields C;
    static const Table<C> t = {
        Number("status", &C::status, 0, 0xFFFFFFFFull),
        Number("disableCode", &C::disableCode, 0, 0xFFFF),
        Flag("boardPresent", &C::boardPresent),
        Number("totalMemory", &C::totalMemory, 0, 0xFFFF),
        Number("readCache", &C::readCache, 0, 0xFFFF),
        Number("writeCache", &C::writeCache, 0, 0xFFFF),
        Number("shiftFactor", &C::shiftFactor, 0, 31),
        Number("readPercent", &C::readPercent, 0, 100),
        Number("writePercent", &C::writePercent, 0, 100),
        Number("batteries", &C::batteries, 0, 0xFFFF),
        Number("batteryStatus", &C::batteryStatus, 0, 0xFFFF),
        Number("failedBatteries", &C::failedBatteries, 0, 0xFFFF),
        Number("installedBatteries", &C::installedBatteries, 0, 0xFFFF),
        Number("supportFlags", &C::supportFlags, 0, 255),
        Number("configurationFlags", &C::configurationFlags, 0, 255),
        Number("backupPowerStatus", &C::backupPowerStatus, 0, 255),
        Number("backups", &C::backups, 0, 0xFFFF),
        Number("backupHardwareError", &C::backupHardwareError, 0, 0xFFFF),
        Number("backupFlags", &C::backupFlags, 0, 255),
        Number("requiredBackupPowerType", &C::requiredBackupPowerType, 0, 255),
        Number("ramValidLength", &C::ramValidLength, 0, 512),
        Number("ramUsed", &C::ramUsed, 0, 0xFFFFFFFFull),
        Number("ramAvailable", &C::ramAvailable, 0, 0xFFFFFFFFull),
        Number("nonBatteryMemory", &C::nonBatteryMemory, 0, 0xFFFF),
        Flag("disableFlag", &C::disableFlag),
        Number("maxLogicalDrives", &C::maxLogicalDrives, 0, 0xFFFF),
        Flag("legacyMap", &C::legacyMap),
        ListOf("ssdCachingAlgorithms", &C::ssdCachingAlgorithms, 4, &SsdCachingAlgorithmFields),
        Number("nvramLoadStatus", &C::nvramLoadStatus, 0, 255),
        Number("extendedMapOffset", &C::extendedMapOffset, 0, 0xFFFF),
        Values("cacheDisabledDrives", &C::cacheDisabledDrives, 1024, Kind::Number, 0xFFFF),
    };
    return t;
}

const Table<ParameterFields>& ParameterFieldTable() {
    typedef ParameterFields P;
    static const Table<P> t = {
        Number("configurationFlags", &P::configurationFlags, 0, 255),
        Number("queueDepth", &P::queueDepth, 0, 0xFFFF),
        Number("elevatorState", &P::elevatorState, 0, 255),
        Number("rebuildPriority", &P::rebuildPriority, 0, 255),
        Number("expandPriority", &P::expandPriority, 0, 255),
        Number("postPromptTimeout", &P::postPromptTimeout, 0, 255),
        Number("nvramFlags", &P::nvramFlags, 0, 255),
        Number("driveConfigurationFlags", &P::driveConfigurationFlags, 0, 255),
        Hex("primaryBootLun", &P::primaryBootLun, 0, 16),
        Hex("secondaryBootLun", &P::secondaryBootLun, 0, 16),
        Number("moreConfigFlags", &P::moreConfigFlags, 0, 0xFFFFFFFFull),
        Number("moreNvramFlags", &P::moreNvramFlags, 0, 0xFFFFFFFFull),
        Number("elevatorLatency", &P::elevatorLatency, 0, 0xFFFF),
        Number("bypassLimit", &P::bypassLimit, 0, 0xFFFFFFFFull),
        Number("dcacheErrorHandling", &P::dcacheErrorHandling, 0, 255),
        Number("icacheErrorHandling", &P::icacheErrorHandling, 0, 255),
        Number("connectorModeFlags", &P::connectorModeFlags, 0, 255),
        Number("sanitizePolicy", &P::sanitizePolicy, 0, 255),
        Hex("driveWriteCachePolicy", &P::driveWriteCachePolicy, 0, 6),
        Number("expanderSpinupMinimum", &P::expanderSpinupMinimum, 0, 0xFFFF),
        Number("scanTimeout", &P::scanTimeout, 0, 0xFFFF),
        Number("relaxedOrderingCurrent", &P::relaxedOrderingCurrent, 0, 255),
        Number("relaxedOrderingPending", &P::relaxedOrderingPending, 0, 255),
        Number("totalStructureLength", &P::totalStructureLength, 0, 512),
        Number("forcedTransferMode", &P::forcedTransferMode, 0, 255),
        Number("forcedTransferWidth", &P::forcedTransferWidth, 0, 255),
        Number("automaticDriveSlamming", &P::automaticDriveSlamming, 0, 255),
        Number("devicePathSelection", &P::devicePathSelection, 0, 255),
        Text("velmPassword", &P::velmPassword, 4),
    };
    return t;
}

const Table<PowerFields>& PowerFieldTable() {
    typedef PowerFields P;
    static const Table<P> t = {
        Number("boardPower", &P::boardPower, 0, 0xFFFFFFFFull),
        Number("operational", &P::operational, 0, 0xFFFFFFFFull),
        Number("configured", &P::configured, 0, 0xFFFFFFFFull),
        Number("warnings", &P::warnings, 0, 0xFFFFFFFFull),
        Number("thresholds", &P::thresholds, 0, 0xFFFFFFFFull),
        Number("defaultMode", &P::defaultMode, 0, 255),
    };
    return t;
}

const Table<OutOfBandFields>& OutOfBandFieldTable() {
    typedef OutOfBandFields O;
    static const Table<O> t = {
        Number("i2cAddress", &O::i2cAddress, 0, 255),
        Number("i2cConfiguration", &O::i2cConfiguration, 0, 255),
        Number("eid", &O::eid, 0, 255),
        Number("bus", &O::bus, 0, 255),
        Number("device", &O::device, 0, 255),
        Number("function", &O::function, 0, 255),
        Hex("messageInterface", &O::messageInterface, 0, 8),
    };
    return t;
}

const Table<ExpansionAbility>& ExpansionFields() {
    static const Table<ExpansionAbility> t = {
        Number("flags", &ExpansionAbility::flags, 0, 0xFFFFFFFFull),
        Number("memory", &ExpansionAbility::memory, 0, 0xFFFFFFFFull),
        Values("codes", &ExpansionAbility::codes, 1024, Kind::Number, 255),
        Number("codesOffset", &ExpansionAbility::codesOffset, 0, 0xFFFF),
        Number("totalLength", &ExpansionAbility::totalLength, 0, 0xFFFFFFFFull),
    };
    return t;
}

const Table<Expander>& ExpanderFields() {
    static const Table<Expander> t = {
        Hex("sasAddress", &Expander::sasAddress, 8, 8),
        Flag("fanout", &Expander::fanout),
        Number("wide", &Expander::wide, 1, 8),
        Number("parent", &Expander::parent, 0, 255),
        Values("drives", &Expander::drives, kMaxDrives, Kind::Number, 0xFFFF),
        Values("enclosures", &Expander::enclosures, 256, Kind::Number, 255),
    };
    return t;
}

const Table<ManagedCable>& CableFields() {
    static const Table<ManagedCable> t = {
        Number("state", &ManagedCable::state, 0, 0xFFFFFFFFull),
        Text("partNumber", &ManagedCable::partNumber, 16),
        Text("revision", &ManagedCable::revision, 2),
        Text("serial", &ManagedCable::serial, 16),
        Number("length", &ManagedCable::length, 0, 0xFFFF),
    };
    return t;
}

const Table<ControllerPort>& ControllerPortFields() {
    typedef ControllerPort P;
    static const Table<P> t = {
        Flag("external", &P::external),
        Text("name", &P::name, 2),
        Text("longName", &P::longName, 8),
        Hex("sasAddress", &P::sasAddress, 8, 8),
        Number("connection", &P::connection, 0, 255),
        Number("mode", &P::mode, 0, 255),
        Number("pendingMode", &P::pendingMode, 0, 255),
        Number("modeSupport", &P::modeSupport, 0, 255),
        Number("rateLimit", &P::rateLimit, 0, 255),
        Number("flags", &P::flags, 0, 255),
        Number("phyMap", &P::phyMap, 0, 0xFFFFFFFFFFFFFFFFull),
        ObjectOf("cable", &P::cable, &CableFields),
    };
    return t;
}

const Table<LinkErrors>& LinkErrorFields() {
    typedef LinkErrors L;
    static const Table<L> t = {
        Number("phy", &L::phy, 0, 255),
        Number("returnCode", &L::returnCode, 0, 0xFFFFFFFFull),
        Number("invalidDwords", &L::invalidDwords, 0, 0xFFFFFFFFull),
        Number("disparityErrors", &L::disparityErrors, 0, 0xFFFFFFFFull),
        Number("lossOfSync", &L::lossOfSync, 0, 0xFFFFFFFFull),
        Number("resetProblems", &L::resetProblems, 0, 0xFFFFFFFFull),
    };
    return t;
}

const Table<RecordWord>& RecordWordFields() {
    static const Table<RecordWord> t = {
        Number("at", &RecordWord::at, 0, kMaxPerformanceRecordBytes - 4, true),
        Number("value", &RecordWord::value, 0, 0xFFFFFFFFull, true),
    };
    return t;
}

const Table<PerformanceRecord>& PerformanceRecordFields() {
    typedef PerformanceRecord P;
    static const Table<P> t = {
        Number("version", &P::version, 0, 0xFFFFFFFFull, true),
        Number("length", &P::length, 0, 0xFFFFFFFFull),
        Number("volumeOffset", &P::volumeOffset, 0, 0xFFFFFFFFull),
        Number("physicalOffset", &P::physicalOffset, 0, 0xFFFFFFFFull),
        ListOf("words", &P::words, 256, &RecordWordFields),
    };
    return t;
}

const Table<DebugLogContent>& DebugLogFields() {
    typedef DebugLogContent D;
    static const Table<D> t = {
        Number("type", &D::type, 0, 255, true),
        Hex("hex", &D::hex, 0, 65536),
        Number("repeat", &D::repeat, 0, 65536),
    };
    return t;
}

const Table<Sensor>& SensorFields() {
    static const Table<Sensor> t = {
        Number("location", &Sensor::location, 0, 255),
        Number("current", &Sensor::current, 0, 0xFFFFFFFFull),
        Number("highest", &Sensor::highest, 0, 0xFFFFFFFFull),
        Number("feedsController", &Sensor::feedsController, 0, 0xFFFF),
    };
    return t;
}

const Table<HostMode>& HostModeFields() {
    static const Table<HostMode> t = {Number("code", &HostMode::code, 0, 255, true),
                                      Text("name", &HostMode::name, 16)};
    return t;
}

const Table<AclEntry>& AclFields() {
    static const Table<AclEntry> t = {Hex("first", &AclEntry::first, 8, 8), Hex("second", &AclEntry::second, 8, 8)};
    return t;
}

const Table<ExtraPhysicalLun>& ExtraLunFields() {
    static const Table<ExtraPhysicalLun> t = {
        Member("lun", Kind::Hex, &ExtraPhysicalLun::lun, 8, 8, true),
        Number("type", &ExtraPhysicalLun::type, 0, 255),
        Number("flags", &ExtraPhysicalLun::flags, 0, 255),
    };
    return t;
}

const Table<ExternalLogicalUnit>& ExternalUnitFields() {
    static const Table<ExternalLogicalUnit> t = {
        Member("lun", Kind::Hex, &ExternalLogicalUnit::lun, 8, 8, true),
        Hex("uniqueId", &ExternalLogicalUnit::uniqueId, 16, 16),
    };
    return t;
}

const Table<BoxExpander>& BoxExpanderFields() {
    static const Table<BoxExpander> t = {
        Number("index", &BoxExpander::index, 0, kMaxDeviceIndex, true),
        Text("vendor", &BoxExpander::vendor, 8),
        Text("product", &BoxExpander::product, 16),
        Text("firmware", &BoxExpander::firmware, 8),
        Text("port", &BoxExpander::port, 2),
        Number("box", &BoxExpander::box, 0, 255),
        Number("boxIndex", &BoxExpander::boxIndex, 0, 255),
        Hex("wwid", &BoxExpander::wwid, 8, 8),
        ListOf("paths", &BoxExpander::paths, 8, &PathFields),
        Number("activePath", &BoxExpander::activePath, 0, 255),
        Flag("identifyFails", &BoxExpander::identifyFails),
    };
    return t;
}

const Table<ExternalController>& ExternalControllerFields() {
    static const Table<ExternalController> t = {
        // Its LUN carries the device index in one byte, the box index in six bits.
        Number("index", &ExternalController::index, 0, 255, true),
        Number("remoteBox", &ExternalController::remoteBox, 0, 63),
        Text("vendor", &ExternalController::vendor, 8),
        Text("product", &ExternalController::product, 16),
        Text("firmware", &ExternalController::firmware, 8),
        Text("port", &ExternalController::port, 2),
        Hex("wwid", &ExternalController::wwid, 8, 8),
        ListOf("paths", &ExternalController::paths, 8, &PathFields),
        Number("activePath", &ExternalController::activePath, 0, 255),
        Hex("managementAddress", &ExternalController::managementAddress, 4, 4),
        // The page holds 157 bytes: its header, 24 for the address and 12 a name.
        Values("naa", &ExternalController::naa, 10, Kind::Hex, 8, 8),
        Flag("identifyFails", &ExternalController::identifyFails),
        Flag("inquiryFails", &ExternalController::inquiryFails),
    };
    return t;
}

const Table<NvmeNamespace>& NamespaceFields() {
    static const Table<NvmeNamespace> t = {
        Number("id", &NvmeNamespace::id, 1, 0xFFFFFFFEull, true),
        Number("blocks", &NvmeNamespace::blocks, 1, 1ull << 48, true),
        Number("blockSize", &NvmeNamespace::blockSize, 512, 32768),
    };
    return t;
}

const Table<NvmeDetails>& NvmeDetailFields() {
    static const Table<NvmeDetails> t = {
        Number("firmwareUpdates", &NvmeDetails::firmwareUpdates, 0, 255),
        Number("namespaceCount", &NvmeDetails::namespaceCount, 0, 0xFFFFFFFFull),
        Number("criticalWarning", &NvmeDetails::criticalWarning, 0, 255),
        Number("temperature", &NvmeDetails::temperature, 0, 0xFFFF),
        Number("percentageUsed", &NvmeDetails::percentageUsed, 0, 255),
        Number("powerOnHours", &NvmeDetails::powerOnHours, 0, kAny),
        Flag("healthFails", &NvmeDetails::healthFails),
        Number("commitStatus", &NvmeDetails::commitStatus, 0, 255),
    };
    return t;
}

// Entries of an answer of 24-byte entries that must fit the answer bound.
const std::uint64_t kMaxLunEntries = kMaxAnswerBytes / 24;

const Table<FirmwareFault>& FirmwareFaultFields() {
    static const Table<FirmwareFault> t = {
        Number("opcode", &FirmwareFault::opcode, 0, 255, true),
        Number("chunk", &FirmwareFault::chunk, 1, 0xFFFFFFFFull),
        Choice("answer", &FirmwareFault::answer,
               {{"checkCondition", FirmwareFaultAnswer::CheckCondition},
                {"transportError", FirmwareFaultAnswer::TransportError},
                {"unitAttention", FirmwareFaultAnswer::UnitAttention},
                {"taskSetFull", FirmwareFaultAnswer::TaskSetFull}}),
        Number("senseKey", &FirmwareFault::senseKey, 0, 15),
        Number("asc", &FirmwareFault::asc, 0, 255),
        Number("ascq", &FirmwareFault::ascq, 0, 255),
        Number("information", &FirmwareFault::information, 0, 0xFFFFFFFFull),
        Number("error", &FirmwareFault::error, 1, 4095),
        Number("times", &FirmwareFault::times, 1, 1000),
    };
    return t;
}

const Table<ControllerEvent>& ControllerEventFields() {
    typedef ControllerEvent E;
    static const Table<E> t = {
        Number("class", &E::eventClass, 0, 0xFFFF, true),
        Number("subclass", &E::subclass, 0, 0xFFFF),
        Number("detail", &E::detail, 0, 0xFFFF),
        Values("data", &E::data, 5, Kind::Number, 0xFFFFFFFFull),
        Number("year", &E::year, 0, 0xFFFF),
        Number("month", &E::month, 0, 255),
        Number("day", &E::day, 0, 255),
        Number("seconds", &E::seconds, 0, 0xFFFFFFFFull),
    };
    return t;
}

const Table<Controller>& ControllerFields() {
    static const Table<Controller> t = {
        Text("model", &Controller::model, 40),
        Text("productId", &Controller::productId, 40),
        // INQUIRY page 80h carries up to 252 characters.
        Text("serial", &Controller::serial, 252, true),
        Text("firmware", &Controller::firmware, 32),
        Number("boardId", &Controller::boardId, 0, 0xFFFFFFFFull),
        Number("slot", &Controller::slot, 0, 255),
        ObjectOf("pci", &Controller::pci, &PciFields),
        Text("driver", &Controller::driver, 32),
        Text("transport", &Controller::transport, 32),
        Choice<Controller, std::string>("kind", &Controller::kind, {{"RAID", "RAID"}, {"HBA", "HBA"}, {"NVMe", "NVMe"}}),
        Flag("unknownBoard", &Controller::unknownBoard),
        Choice<Controller, std::string>("hbaMode", &Controller::hbaMode, {{"RAID", "RAID"}, {"HBA", "HBA"}}),
        Text("status", &Controller::status, 32),
        Number("cacheSizeMiB", &Controller::cacheSizeMiB, 0, 0xFFFF),
        ObjectOf("battery", &Controller::battery, &BatteryFields),
        ObjectOf("encryption", &Controller::encryption, &EncryptionFields),
        ListOf("enclosures", &Controller::enclosures, 256, &EnclosureFields),
        ListOf("drives", &Controller::drives, kMaxDrives, &DriveFields),
        ListOf("arrays", &Controller::arrays, kMaxDrives, &ArrayFields),
        ObjectOf("expander", &Controller::expander, &ExpanderFields),
        ListOf("namespaces", &Controller::namespaces, 1024, &NamespaceFields),
        Number("unitAttentions", &Controller::unitAttentions, 0, 1000000),
        Number("notReady", &Controller::notReady, 0, 1000000),
        Flag("inquiry", &Controller::inquiry),
        // The sensor answer holds 32 records.
        ListOf("sensors", &Controller::sensors, 32, &SensorFields),
        Number("sensorCount", &Controller::sensorCount, 0, 0xFFFFFFFFull),
        ListOf("hostModes", &Controller::hostModes, 256, &HostModeFields),
        Values("hostAttributes", &Controller::hostAttributes, kMaxHostAttributes, Kind::Hex, kHostAttributeBytes,
               kHostAttributeBytes),
        Text("hostKey", &Controller::hostKey, 8),
        Flag("aclEnabled", &Controller::aclEnabled),
        // The access control list counts its entries in two bytes.
        ListOf("acl", &Controller::acl, 0xFFFF, &AclFields),
        Number("reportedListLength", &Controller::reportedListLength, 0, 0xFFFFFFFFull),
        ListOf("extraPhysicalLuns", &Controller::extraPhysicalLuns, kMaxLunEntries, &ExtraLunFields),
        ListOf("externalLogicalUnits", &Controller::externalLogicalUnits, kMaxLunEntries, &ExternalUnitFields),
        Number("reportedPhys", &Controller::reportedPhys, 0, 255),
        Text("driverVersion", &Controller::driverVersion, 63),
        Number("driverVersionWord", &Controller::driverVersionWord, 0, 0xFFFFFFFFull),
        Text("driverName", &Controller::driverName, 64),
        Text("driverLine", &Controller::driverLine, 256),
        Number("driverBuild", &Controller::driverBuild, 0, 0xFFFFFFFFull),
        Number("nativeSlot", &Controller::nativeSlot, 0, 9),
        Number("scsiHost", &Controller::scsiHost, 0, 0xFFFF),
        Number("csmiNode", &Controller::csmiNode, 0, 0xFFFF),
        Number("sepTarget", &Controller::sepTarget, 0, 0xFFFF),
        Text("adapterName", &Controller::adapterName, 64),
        Values("virtualAddress", &Controller::virtualAddress, 3, Kind::Number, 255),
        Flag("identifyFails", &Controller::identifyFails),
        ObjectOf("identify", &Controller::identify, &IdentifyFieldTable),
        ListOf("featurePages", &Controller::featurePages, 128, &FeaturePageFields),
        ObjectOf("expansion", &Controller::expansion, &ExpansionFields),
        Number("powermW", &Controller::powermW, 0, 0xFFFFFFFFull),
        Number("mnpDelay", &Controller::mnpDelay, 0, 0xFFFF),
        ObjectOf("cache", &Controller::cache, &CacheStatusFieldTable),
        ObjectOf("controllerParameters", &Controller::controllerParameters, &ParameterFieldTable),
        ObjectOf("power", &Controller::power, &PowerFieldTable),
        ObjectOf("outOfBand", &Controller::outOfBand, &OutOfBandFieldTable),
        Number("controllerTemperature", &Controller::controllerTemperature, 0, 255),
        Number("cacheTemperature", &Controller::cacheTemperature, 0, 255),
        Number("capacitorTemperature", &Controller::capacitorTemperature, 0, 255),
        Number("maxParallelScans", &Controller::maxParallelScans, 0, 255),
        Number("currentParallelScans", &Controller::currentParallelScans, 0, 255),
        Number("surfaceDelay", &Controller::surfaceDelay, 0, 0xFFFF),
        // The answer holds 8 internal and 8 external ports.
        ListOf("ports", &Controller::ports, 16, &ControllerPortFields),
        Number("internalPortCount", &Controller::internalPortCount, 0, 255),
        Number("externalPortCount", &Controller::externalPortCount, 0, 255),
        Number("subsystemLength", &Controller::subsystemLength, 0, 0xFFFFFFFFull),
        Number("ofaStatus", &Controller::ofaStatus, 0, 255),
        Number("ofaPercent", &Controller::ofaPercent, 0, 255),
        Values("failingReads", &Controller::failingReads, 256, Kind::Number, 255),
        Number("drivesPerBus", &Controller::drivesPerBus, 0, 255),
        Flag("supplementalInfo", &Controller::supplementalInfo),
        Flag("pciIdInFile", &Controller::pciIdInFile),
        Flag("boardIdInFile", &Controller::boardIdInFile),
        Flag("openable", &Controller::openable),
        ListOf("expanders", &Controller::expanders, 256, &BoxExpanderFields),
        ListOf("externalControllers", &Controller::externalControllers, 256, &ExternalControllerFields),
        Number("ofaDelaySet", &Controller::ofaDelaySet, 0, 0xFFFF),
        Number("ofaDelayRemaining", &Controller::ofaDelayRemaining, 0, 0xFFFF),
        ObjectOf("nvme", &Controller::nvme, &NvmeDetailFields),
        Values("failingWrites", &Controller::failingWrites, 256, Kind::Number, 255),
        Flag("cacheModuleFailed", &Controller::cacheModuleFailed),
        ListOf("sasExpanders", &Controller::sasExpanders, 64, &ExpanderFields),
        ObjectOf("backplaneProtocols", &Controller::backplaneProtocols, &BackplaneProtocolFields),
        ObjectOf("manufacturing", &Controller::manufacturing, &ManufacturingFieldTable),
        Hex("debugToken", &Controller::debugToken, 0, 65536),
        Number("resetBusy", &Controller::resetBusy, 0, 1000),
        Flag("resetFails", &Controller::resetFails),
        Flag("extendedDriveMaps", &Controller::extendedDriveMaps),
        Flag("requerySupported", &Controller::requerySupported),
        Flag("injectFaultRefused", &Controller::injectFaultRefused),
        Number("debugLogLength", &Controller::debugLogLength, 0, 0xFFFFFFFFull),
        ListOf("linkErrors", &Controller::linkErrors, 256, &LinkErrorFields),
        ListOf("firmwareFaults", &Controller::firmwareFaults, 64, &FirmwareFaultFields),
        Number("ofaValidateFlags", &Controller::ofaValidateFlags, 0, 0xFFFF),
        Number("ofaAbortCode", &Controller::ofaAbortCode, 1, 255),
        Number("featureTotalLength", &Controller::featureTotalLength, 0, 0xFFFF),
        ObjectOf("performanceRecord", &Controller::performanceRecord, &PerformanceRecordFields),
        ListOf("debugLogs", &Controller::debugLogs, 16, &DebugLogFields),
        ListOf("surfaceWords", &Controller::surfaceWords, 64, &RecordWordFields),
        Flag("sas", &Controller::sas),
        ListOf("busWords", &Controller::busWords, 64, &RecordWordFields),
        Text("hbaFirmwareRevision", &Controller::hbaFirmwareRevision, 16),
        Text("hbaOptionRomRevision", &Controller::hbaOptionRomRevision, 16),
        Flag("noRecoveryRom", &Controller::noRecoveryRom),
        Text("cacheModuleFirmware", &Controller::cacheModuleFirmware, 16),
        Values("stuckNvram", &Controller::stuckNvram, 256, Kind::Number, 255),
        ListOf("eraseWords", &Controller::eraseWords, 64, &RecordWordFields),
        Values("loadTests", &Controller::loadTests, 1024, Kind::Number, 255),
        Number("maintenanceFlagsOffset", &Controller::maintenanceFlagsOffset, 0, 0xFFFF),
        Number("maxPhysicalUnits", &Controller::maxPhysicalUnits, 1, 0xFFFF),
        Hex("localNvram", &Controller::localNvram, 0, 8192),
        Number("localNvramSize", &Controller::localNvramSize, 0, 8192),
        Hex("vpd80", &Controller::vpd80, 4, 255),
        Hex("vpd83", &Controller::vpd83, 4, 255),
        Values("lowLevelFailingReads", &Controller::lowLevelFailingReads, 256, Kind::Number, 255),
        Values("consoleLines", &Controller::consoleLines, 4096, Kind::Text, 80),
        Flag("consoleNeverIdle", &Controller::consoleNeverIdle),
        ListOf("events", &Controller::events, 128, &ControllerEventFields),
        Number("eventCount", &Controller::eventCount, 0, 0xFFFF),
        Number("eventStart", &Controller::eventStart, 0, 0xFFFF),
    };
    return t;
}

const Table<HostFile>& HostFileFields() {
    static const Table<HostFile> t = {
        Text("path", &HostFile::path, 4096, true),
        Bytes("contents", &HostFile::contents, kMaxAnswerBytes),
        Number("mode", &HostFile::mode, 0, 07777),
    };
    return t;
}

// Images are made in memory: at most 64 MiB each.
const Table<FirmwareFile>& FirmwareFileFields() {
    static const Table<FirmwareFile> t = {
        Text("path", &FirmwareFile::path, 4096, true),
        Choice("kind", &FirmwareFile::kind,
               {{"controller", std::string("controller")},
                {"drive", std::string("drive")},
                {"sep", std::string("sep")},
                {"backplane", std::string("backplane")},
                {"cachemodule", std::string("cachemodule")}}),
        Text("model", &FirmwareFile::model, 24),
        Text("version", &FirmwareFile::version, 16, true),
        Number("size", &FirmwareFile::size, 0, 64u << 20, true),
        Flag("corrupt", &FirmwareFile::corrupt),
    };
    return t;
}

const Table<LegacyVariable>& LegacyVariableFields() {
    static const Table<LegacyVariable> t = {
        Text("name", &LegacyVariable::name, 255, true),
        Hex("data", &LegacyVariable::data, 0, 256),
    };
    return t;
}

const Table<IplEntry>& IplEntryFields() {
    static const Table<IplEntry> t = {
        Number("deviceType", &IplEntry::deviceType, 1, 0xFFFF),
        Number("location", &IplEntry::location, 0, 255),
        Text("description", &IplEntry::description, 64),
    };
    return t;
}

const Table<LegacyFirmware>& LegacyFirmwareFields() {
    static const Table<LegacyFirmware> t = {
        Text("library", &LegacyFirmware::library, 80),
        ListOf("variables", &LegacyFirmware::variables, 16, &LegacyVariableFields),
        ListOf("ipl", &LegacyFirmware::ipl, 16, &IplEntryFields),
    };
    return t;
}

const Table<RemovableDevice>& RemovableDeviceFields() {
    static const Table<RemovableDevice> t = {
        Text("name", &RemovableDevice::name, 255, true),
        Text("node", &RemovableDevice::node, 32, true),
        Text("mountedAt", &RemovableDevice::mountedAt, 255),
    };
    return t;
}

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
    for (const Array& a : arrays) {
        json lds = json::array();
        for (const LogicalDrive& ld : a.logicalDrives) {
            json l = {{"number", ld.number}, {"raid", ld.raid}, {"blocks", ld.blocks},
                      {"stripSizeKiB", ld.stripSizeKiB}, {"status", ld.status}};
            if (ld.uniqueId) l["uniqueId"] = *ld.uniqueId;
            if (ld.cachedBy) l["cachedBy"] = ld.cachedBy;
            if (ld.unitStatus) l["unitStatus"] = ld.unitStatus;
            if (ld.notReady) l["notReady"] = ld.notReady;
            if (!ld.originalDrives.empty()) l["originalDrives"] = ld.originalDrives;
            if (ld.parityGroups != 2) l["parityGroups"] = ld.parityGroups;
            if (ld.dataOffset) l["dataOffset"] = *ld.dataOffset;
            if (ld.blocksPerDrive) l["blocksPerDrive"] = *ld.blocksPerDrive;
            if (ld.alignExponent) l["alignExponent"] = ld.alignExponent;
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
            if (ld.expandFailure) l["expandFailure"] = true;
            if (ld.mediaExchanged) l["mediaExchanged"] = true;
            const LogicalDrive pairDefaults;
            if (ld.cacheAlgorithm != pairDefaults.cacheAlgorithm) l["cacheAlgorithm"] = ld.cacheAlgorithm;
            if (ld.cacheWritePolicy != pairDefaults.cacheWritePolicy) l["cacheWritePolicy"] = ld.cacheWritePolicy;
            if (ld.cacheLineBlocks != pairDefaults.cacheLineBlocks) l["cacheLineBlocks"] = ld.cacheLineBlocks;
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
        out.push_back(o);
    }
    return out;
}

// A legacy firmware has no UEFI table beside it, and each variable once.
bool CheckLegacyFirmware(Context& cx, const Scenario& s) {
    if (!s.legacyFirmware) return true;
    for (const HostFile& f : s.hostFiles)
        if (f.path.compare(0, 18, "/sys/firmware/efi/") == 0 || f.path.compare(0, 10, "/proc/efi/") == 0)
            return cx.Fail("scenario.legacyFirmware", "a server with legacy firmware has no " + f.path);
    std::set<std::string> names;
    for (std::size_t i = 0; i < s.legacyFirmware->variables.size(); ++i)
        if (!names.insert(s.legacyFirmware->variables[i].name).second)
            return cx.Fail(At("scenario.legacyFirmware", "variables", i), "a second variable " + s.legacyFirmware->variables[i].name);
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
