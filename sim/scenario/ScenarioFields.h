#ifndef VEK_SIM_SCENARIO_SCENARIOFIELDS_H
#define VEK_SIM_SCENARIO_SCENARIOFIELDS_H

// The scenario reader's field tables. Every object kind has one table of its
// fields (name, kind, limits, setter), walked by one loop: a field the table
// does not name, a value of the wrong type and a value outside its limits
// are refused with the field's path. The tables of a kind of device stand
// in the *Fields.cpp file named after its header.

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/scenario/Scenario.h"

namespace Sim {
namespace Fields {

using nlohmann::json;

// Bytes: a text that holds raw bytes by design, control characters included.
// Ascii: a text a device holds in a fixed number of bytes, so printable ASCII
// only: measured in bytes, it is as long in characters and cut between them.
enum class Kind { Text, Number, Flag, Hex, List, Object, Bytes, Ascii };

const char* KindText(Kind kind);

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
std::string ControlCharacter(const std::string& t);
// The first byte of `t` beyond ASCII, as "(0xC3) at offset 0"; empty when
// there is none. Control characters are ControlCharacter's.
std::string BeyondAscii(const std::string& t);

// A field name of an object at `path` that holds a control character is refused.
bool CheckName(Context& cx, const std::string& name, const std::string& path);

// A number, or a text such as "0xFE57" or "4096".
bool ToNumber(const json& j, std::uint64_t& out);

bool IsHex(const std::string& t);

bool TypeFits(Kind kind, const json& j);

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
    case Kind::Ascii:
    case Kind::Bytes: {
        const std::string& t = j.get_ref<const std::string&>();
        // Before its length, which counts characters only once they are ASCII.
        const std::string beyond = f.kind == Kind::Ascii ? BeyondAscii(t) : std::string();
        if (!beyond.empty()) return cx.Fail(path, "holds a byte that is not printable ASCII " + beyond);
        if (t.size() < f.low || t.size() > f.high) return cx.Fail(path, "must have" + range + " characters");
        const std::string control = f.kind != Kind::Bytes ? ControlCharacter(t) : std::string();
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
Field<T> Ascii(const char* name, M T::*m, std::uint64_t longest, bool required = false) {
    return Member(name, Kind::Ascii, m, required ? 1 : 0, longest, required);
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

const Table<LogicalDrive>& LogicalDriveFields();
const Table<SpareTakeover>& SpareTakeoverFields();
const Table<Array>& ArrayFields();
const Table<DevicePath>& PathFields();
const Table<DevicePhy>& DevicePhyFields();
const Table<DriveOptions>& DriveOptionFields();
const Table<PhysicalDrive>& DriveFields();
const Table<EnclosureVersion>& VersionFields();
const Table<EnclosureOptions>& EnclosureOptionFields();
const Table<SepNvram>& SepNvramFields();
const Table<AsicInquiry>& AsicInquiryFields();
const Table<Enclosure>& EnclosureFields();
const Table<PciId>& PciFields();
const Table<Battery>& BatteryFields();
const Table<Encryption>& EncryptionFields();
const Table<FeaturePage>& FeaturePageFields();
const Table<ManufacturingFields>& ManufacturingFieldTable();
const Table<BackplaneProtocols>& BackplaneProtocolFields();
const Table<IdentifyFields>& IdentifyFieldTable();
const Table<SsdCachingAlgorithm>& SsdCachingAlgorithmFields();
const Table<CacheStatusFields>& CacheStatusFieldTable();
const Table<ParameterFields>& ParameterFieldTable();
const Table<PowerFields>& PowerFieldTable();
const Table<OutOfBandFields>& OutOfBandFieldTable();
const Table<ExpansionAbility>& ExpansionFields();
const Table<Expander>& ExpanderFields();
const Table<ManagedCable>& CableFields();
const Table<ControllerPort>& ControllerPortFields();
const Table<LinkErrors>& LinkErrorFields();
const Table<RecordWord>& RecordWordFields();
const Table<PerformanceRecord>& PerformanceRecordFields();
const Table<DebugLogContent>& DebugLogFields();
const Table<Sensor>& SensorFields();
const Table<HostMode>& HostModeFields();
const Table<AclEntry>& AclFields();
const Table<ExtraPhysicalLun>& ExtraLunFields();
const Table<ExternalLogicalUnit>& ExternalUnitFields();
const Table<BoxExpander>& BoxExpanderFields();
const Table<ExternalController>& ExternalControllerFields();
const Table<NvmeNamespace>& NamespaceFields();
const Table<NvmeDetails>& NvmeDetailFields();
const Table<FirmwareFault>& FirmwareFaultFields();
const Table<ControllerEvent>& ControllerEventFields();
const Table<Controller>& ControllerFields();
const Table<HostFile>& HostFileFields();
const Table<FirmwareFile>& FirmwareFileFields();
const Table<IplEntry>& IplEntryFields();
const Table<LegacyFirmware>& LegacyFirmwareFields();
const Table<MediumEntry>& MediumEntryFields();
const Table<RemovableDevice>& RemovableDeviceFields();
const Table<Scenario>& ScenarioFields();

// The fields a physical drive and an enclosure share as targets behind the
// controller, one definition for both tables: where they stand, their
// inquiry vendor and firmware, device index, SAS address, countdowns,
// paths and firmware faults.
template <class T>
void AddTargetFields(Table<T>& t) {
    t.insert(t.end(), {
        Text("port", &T::port, 16, true),
        Number("box", &T::box, 0, 255, true),
        Ascii("vendor", &T::vendor, 8),
        Ascii("firmware", &T::firmware, 8),
        Number("index", &T::index, 0, kMaxDeviceIndex),
        Hex("sasAddress", &T::sasAddress, 8, 8),
        Number("notReady", &T::notReady, 0, 1000000),
        Number("writeBufferBusy", &T::writeBufferBusy, 0, 1000000),
        ListOf("paths", &T::paths, 8, &PathFields),
        Number("activePath", &T::activePath, 0, 255),
        ListOf("firmwareFaults", &T::firmwareFaults, 64, &FirmwareFaultFields),
    });
}

} // namespace Fields
} // namespace Sim

#endif
