#include "sim/Scenario.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace Sim {

using nlohmann::json;

namespace {

// Reads typed members of JSON objects without throwing; the first problem
// is kept as a message naming where it was found.
class Reader {
public:
    std::string error;

    bool Fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = where + ": " + what;
        return false;
    }

    bool Object(const json& j, const std::string& where) {
        return j.is_object() ? true : Fail(where, "must be an object");
    }

    bool Text(const json& o, const char* key, std::string& out, const std::string& where, bool required = false) {
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) {
            return required ? Fail(where, std::string("\"") + key + "\" is missing") : true;
        }
        if (!it->is_string()) return Fail(where, std::string("\"") + key + "\" must be a text");
        out = it->get<std::string>();
        if (required && out.empty()) return Fail(where, std::string("\"") + key + "\" must not be empty");
        return true;
    }

    // A number, or a text such as "0x103C" or "4096".
    template <class T>
    bool Number(const json& o, const char* key, T& out, const std::string& where, bool required,
                std::uint64_t lowest, std::uint64_t highest) {
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) {
            return required ? Fail(where, std::string("\"") + key + "\" is missing") : true;
        }
        std::uint64_t v = 0;
        bool ok = false;
        if (it->is_number_unsigned()) {
            v = it->get<std::uint64_t>();
            ok = true;
        } else if (it->is_number_integer()) {
            std::int64_t s = it->get<std::int64_t>();
            ok = s >= 0;
            v = static_cast<std::uint64_t>(s);
        } else if (it->is_string()) {
            const std::string& t = it->get_ref<const std::string&>();
            if (!t.empty() && t[0] != '-' && t[0] != '+' && t[0] != ' ') {
                errno = 0;
                char* end = nullptr;
                unsigned long long r = std::strtoull(t.c_str(), &end, 0);
                ok = errno == 0 && end && *end == '\0';
                v = r;
            }
        }
        if (!ok || v < lowest || v > highest) {
            return Fail(where, std::string("\"") + key + "\" must be a number from " + std::to_string(lowest) +
                                   " to " + std::to_string(highest));
        }
        out = static_cast<T>(v);
        return true;
    }

    bool TextList(const json& o, const char* key, std::vector<std::string>& out, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) return true;
        if (!it->is_array()) return Fail(where, std::string("\"") + key + "\" must be a list of texts");
        out.clear();
        for (const json& e : *it) {
            if (!e.is_string()) return Fail(where, std::string("\"") + key + "\" must be a list of texts");
            out.push_back(e.get<std::string>());
        }
        return true;
    }

    const json* List(const json& o, const char* key, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) return nullptr;
        if (!it->is_array()) {
            Fail(where, std::string("\"") + key + "\" must be a list");
            return nullptr;
        }
        return &*it;
    }
};

std::string At(const std::string& where, const char* list, std::size_t i) {
    return where + "." + list + "[" + std::to_string(i) + "]";
}

bool ReadLogicalDrive(Reader& r, const json& j, LogicalDrive& ld, const std::string& where) {
    if (!r.Object(j, where)) return false;
    ld.options = j;
    return r.Number(j, "number", ld.number, where, true, 1, 65535) &&
           r.Text(j, "raid", ld.raid, where, true) &&
           r.Number(j, "blocks", ld.blocks, where, true, 1, std::numeric_limits<std::uint64_t>::max()) &&
           r.Number(j, "stripSizeKiB", ld.stripSizeKiB, where, false, 1, 1u << 20) &&
           r.Text(j, "status", ld.status, where);
}

bool ReadArray(Reader& r, const json& j, Array& a, const std::string& where) {
    if (!r.Object(j, where)) return false;
    a.options = j;
    if (!r.Text(j, "id", a.id, where, true) || !r.TextList(j, "drives", a.drives, where) ||
        !r.TextList(j, "spares", a.spares, where))
        return false;
    a.logicalDrives.clear();
    if (const json* lds = r.List(j, "logicalDrives", where)) {
        for (std::size_t i = 0; i < lds->size(); ++i) {
            LogicalDrive ld;
            if (!ReadLogicalDrive(r, (*lds)[i], ld, At(where, "logicalDrives", i))) return false;
            a.logicalDrives.push_back(ld);
        }
    }
    return r.error.empty();
}

bool ReadArrays(Reader& r, const json& j, std::vector<Array>& arrays, const std::string& where) {
    arrays.clear();
    if (const json* list = r.List(j, "arrays", where)) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            Array a;
            if (!ReadArray(r, (*list)[i], a, At(where, "arrays", i))) return false;
            arrays.push_back(a);
        }
    }
    return r.error.empty();
}

bool ReadDrive(Reader& r, const json& j, PhysicalDrive& d, const std::string& where) {
    if (!r.Object(j, where)) return false;
    d.options = j;
    std::string kind = "HDD";
    if (!r.Text(j, "port", d.port, where, true) || !r.Number(j, "box", d.box, where, true, 0, 255) ||
        !r.Number(j, "bay", d.bay, where, true, 1, 65535) || !r.Text(j, "kind", kind, where))
        return false;
    if (kind == "HDD") d.kind = DriveKind::HDD;
    else if (kind == "SSD") d.kind = DriveKind::SSD;
    else if (kind == "NVMe") d.kind = DriveKind::NVMe;
    else return r.Fail(where, "\"kind\" must be HDD, SSD or NVMe");
    d.interface = d.kind == DriveKind::NVMe ? "NVMe" : "SAS";
    if (!r.Text(j, "interface", d.interface, where) ||
        !r.Number(j, "blocks", d.blocks, where, true, 1, std::numeric_limits<std::uint64_t>::max()) ||
        !r.Number(j, "blockSize", d.blockSize, where, false, 512, 65536) || !r.Text(j, "model", d.model, where) ||
        !r.Text(j, "serial", d.serial, where) || !r.Text(j, "firmware", d.firmware, where) ||
        !r.Text(j, "state", d.state, where))
        return false;
    if (d.blockSize % 512 != 0) return r.Fail(where, "\"blockSize\" must be a multiple of 512");
    return true;
}

bool ReadEnclosure(Reader& r, const json& j, Enclosure& e, const std::string& where) {
    if (!r.Object(j, where)) return false;
    e.options = j;
    return r.Text(j, "port", e.port, where, true) && r.Number(j, "box", e.box, where, true, 0, 255) &&
           r.Number(j, "bays", e.bays, where, false, 0, 65535) && r.Text(j, "vendor", e.vendor, where) &&
           r.Text(j, "model", e.model, where) && r.Text(j, "serial", e.serial, where) &&
           r.Text(j, "firmware", e.firmware, where);
}

bool ReadController(Reader& r, const json& j, Controller& c, const std::string& where) {
    if (!r.Object(j, where)) return false;
    c.options = j;
    if (!r.Text(j, "model", c.model, where) || !r.Text(j, "serial", c.serial, where, true) ||
        !r.Text(j, "firmware", c.firmware, where) || !r.Number(j, "slot", c.slot, where, false, 0, 255) ||
        !r.Text(j, "driver", c.driver, where) || !r.Text(j, "transport", c.transport, where) ||
        !r.Number(j, "unitAttentions", c.unitAttentions, where, false, 0, 1000000) ||
        !r.Number(j, "notReady", c.notReady, where, false, 0, 1000000))
        return false;
    auto pci = j.find("pci");
    if (pci != j.end()) {
        std::string w = where + ".pci";
        if (!r.Object(*pci, w) || !r.Number(*pci, "vendor", c.pci.vendor, w, false, 0, 0xFFFF) ||
            !r.Number(*pci, "device", c.pci.device, w, false, 0, 0xFFFF) ||
            !r.Number(*pci, "subvendor", c.pci.subvendor, w, false, 0, 0xFFFF) ||
            !r.Number(*pci, "subdevice", c.pci.subdevice, w, false, 0, 0xFFFF) ||
            !r.Text(*pci, "address", c.pci.address, w))
            return false;
    }
    if (const json* list = r.List(j, "enclosures", where)) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            Enclosure e;
            if (!ReadEnclosure(r, (*list)[i], e, At(where, "enclosures", i))) return false;
            c.enclosures.push_back(e);
        }
    }
    if (const json* list = r.List(j, "drives", where)) {
        std::set<std::string> seen;
        for (std::size_t i = 0; i < list->size(); ++i) {
            PhysicalDrive d;
            std::string w = At(where, "drives", i);
            if (!ReadDrive(r, (*list)[i], d, w)) return false;
            if (!seen.insert(d.Location()).second) return r.Fail(w, "a second drive at " + d.Location());
            c.drives.push_back(d);
        }
    }
    if (!r.error.empty() || !ReadArrays(r, j, c.arrays, where)) return false;
    std::string problem;
    if (!CheckConfiguration(c, problem)) return r.Fail(where, problem);
    return true;
}

std::size_t MinimumDrives(const std::string& raid) {
    static const std::pair<const char*, std::size_t> table[] = {
        {"0", 1}, {"1", 2}, {"10", 4}, {"1+0", 4}, {"1ADM", 3}, {"10ADM", 6}, {"1TRIPLE", 3},
        {"10TRIPLE", 6}, {"5", 3}, {"50", 6}, {"6", 4}, {"60", 8},
    };
    for (const auto& e : table)
        if (raid == e.first) return e.second;
    return 0;
}

} // namespace

const char* KindName(DriveKind kind) {
    switch (kind) {
    case DriveKind::HDD: return "HDD";
    case DriveKind::SSD: return "SSD";
    case DriveKind::NVMe: return "NVMe";
    }
    return "HDD";
}

std::string PhysicalDrive::Location() const {
    return port + ":" + std::to_string(box) + ":" + std::to_string(bay);
}

const PhysicalDrive* Controller::FindDrive(const std::string& location) const {
    for (const PhysicalDrive& d : drives)
        if (d.Location() == location) return &d;
    return nullptr;
}

PhysicalDrive* Controller::FindDrive(const std::string& location) {
    for (PhysicalDrive& d : drives)
        if (d.Location() == location) return &d;
    return nullptr;
}

const LogicalDrive* Controller::FindLogicalDrive(int number) const {
    for (const Array& a : arrays)
        for (const LogicalDrive& ld : a.logicalDrives)
            if (ld.number == number) return &ld;
    return nullptr;
}

Controller* Scenario::FindController(const std::string& serial) {
    for (Controller& c : controllers)
        if (c.serial == serial) return &c;
    return nullptr;
}

bool CheckConfiguration(const Controller& c, std::string& error) {
    std::set<std::string> used, ids;
    std::set<int> numbers;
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
        for (const std::vector<std::string>* list : {&a.drives, &a.spares}) {
            for (const std::string& loc : *list) {
                if (!c.FindDrive(loc)) {
                    error = where + " names drive " + loc + ", which the controller does not have";
                    return false;
                }
                // A spare may serve several arrays; a data drive belongs to one.
                if (list == &a.drives && !used.insert(loc).second) {
                    error = where + " uses drive " + loc + ", which another array uses";
                    return false;
                }
            }
        }
        for (const LogicalDrive& ld : a.logicalDrives) {
            std::size_t need = MinimumDrives(ld.raid);
            if (need == 0) {
                error = "logical drive " + std::to_string(ld.number) + " has an unknown RAID level \"" + ld.raid + "\"";
                return false;
            }
            if (a.drives.size() < need) {
                error = "logical drive " + std::to_string(ld.number) + " (RAID " + ld.raid + ") needs at least " +
                        std::to_string(need) + " drives";
                return false;
            }
            if (!numbers.insert(ld.number).second) {
                error = "a second logical drive " + std::to_string(ld.number);
                return false;
            }
        }
    }
    for (const Array& a : c.arrays)
        for (const std::string& s : a.spares)
            if (used.count(s)) {
                error = "drive " + s + " is a data drive and a spare";
                return false;
            }
    return true;
}

bool Scenario::FromJson(const json& j, Scenario& out, std::string& error) {
    Reader r;
    Scenario s;
    if (!r.Object(j, "scenario")) {
        error = r.error;
        return false;
    }
    s.options = j;
    bool ok = r.Text(j, "name", s.name, "scenario") &&
              r.Number(j, "clockStart", s.clockStart, "scenario", false, 0, 253402300799ull);
    if (ok) {
        if (const json* list = r.List(j, "controllers", "scenario")) {
            std::set<std::string> serials;
            for (std::size_t i = 0; ok && i < list->size(); ++i) {
                Controller c;
                std::string w = At("scenario", "controllers", i);
                ok = ReadController(r, (*list)[i], c, w);
                if (ok && !serials.insert(c.serial).second) ok = r.Fail(w, "a second controller with serial " + c.serial);
                if (ok) s.controllers.push_back(c);
            }
        }
        ok = ok && r.error.empty();
    }
    if (!ok) {
        error = r.error;
        return false;
    }
    std::uint64_t hash = 14695981039346656037ull;   // FNV-1a 64
    for (unsigned char byte : j.dump()) hash = (hash ^ byte) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    s.digest = hex;
    out = s;
    return true;
}

bool Scenario::Parse(const std::string& text, Scenario& out, std::string& error) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "scenario: not valid JSON";
        return false;
    }
    return FromJson(j, out, error);
}

bool Scenario::Load(const std::string& path, Scenario& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "scenario file " + path + " cannot be read";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string problem;
    if (!Parse(ss.str(), out, problem)) {
        error = "scenario file " + path + ": " + problem;
        return false;
    }
    return true;
}

json ConfigurationToJson(const Controller& c) {
    json arrays = json::array();
    for (const Array& a : c.arrays) {
        json lds = json::array();
        for (const LogicalDrive& ld : a.logicalDrives) {
            json l = ld.options.is_object() ? ld.options : json::object();
            l["number"] = ld.number;
            l["raid"] = ld.raid;
            l["blocks"] = ld.blocks;
            l["stripSizeKiB"] = ld.stripSizeKiB;
            l["status"] = ld.status;
            lds.push_back(l);
        }
        json o = a.options.is_object() ? a.options : json::object();
        o["id"] = a.id;
        o["drives"] = a.drives;
        o["spares"] = a.spares;
        o["logicalDrives"] = lds;
        arrays.push_back(o);
    }
    json states = json::object();
    for (const PhysicalDrive& d : c.drives) states[d.Location()] = d.state;
    return json{{"arrays", arrays}, {"driveStates", states}};
}

bool ConfigurationFromJson(const json& j, Controller& c, std::string& error) {
    Reader r;
    std::string where = "controller " + c.serial;
    if (!r.Object(j, where)) {
        error = r.error;
        return false;
    }
    Controller next = c;
    if (!ReadArrays(r, j, next.arrays, where)) {
        error = r.error;
        return false;
    }
    auto states = j.find("driveStates");
    if (states != j.end()) {
        if (!states->is_object()) {
            error = where + ": \"driveStates\" must be an object";
            return false;
        }
        for (auto it = states->begin(); it != states->end(); ++it) {
            PhysicalDrive* d = next.FindDrive(it.key());
            if (!d || !it->is_string()) {
                error = where + ": drive state of " + it.key() + " does not fit the scenario";
                return false;
            }
            d->state = it->get<std::string>();
        }
    }
    std::string problem;
    if (!CheckConfiguration(next, problem)) {
        error = where + ": " + problem;
        return false;
    }
    c = next;
    return true;
}

bool ApplyState(const json& state, Scenario& scenario, std::string& error) {
    if (!state.is_object()) {
        error = "the state is not an object";
        return false;
    }
    auto list = state.find("controllers");
    if (list == state.end()) return true;
    if (!list->is_object()) {
        error = "\"controllers\" of the state is not an object";
        return false;
    }
    Scenario next = scenario;
    for (auto it = list->begin(); it != list->end(); ++it) {
        Controller* c = next.FindController(it.key());
        if (!c) continue;   // a controller the scenario no longer has
        if (!ConfigurationFromJson(*it, *c, error)) return false;
    }
    scenario = next;
    return true;
}

void StoreState(const Scenario& scenario, json& state) {
    if (!state.is_object()) state = json::object();
    json& list = state["controllers"];
    if (!list.is_object()) list = json::object();
    for (const Controller& c : scenario.controllers) list[c.serial] = ConfigurationToJson(c);
}

} // namespace Sim
