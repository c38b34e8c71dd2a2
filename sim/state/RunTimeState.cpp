/*
 * Converts the state that commands change in a controller to JSON and back, and checks a
 * controller against the same size limits. One table holds a name, a writer and a reader for each
 * saved member; saving, loading and listing the names are plain walks over it. Readers get the
 * value and its path, store into the controller and return false with a message at the first bad
 * input, so a failed load can leave earlier members applied. Loading expects a controller already
 * built from its scenario, since drives, enclosures and ports are looked up and not created.
 * Binary fields travel as hexadecimal text through one pair of helpers.
 */
#include "sim/state/RunTimeState.h"

#include "sim/state/EncryptionAccessState.h"
#include "sim/state/EncryptionSetupState.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace Sim {

using nlohmann::json;

namespace {

// The longest firmware texts a scenario gives.
const std::size_t kControllerFirmware = 32;
// Shared by enclosures, drives and the version of a drive's queued update.
const std::size_t kDeviceFirmware = 8;
// A flag byte for every device index a controller can address.
const std::size_t kMaintenanceFlags = 0x4000;
// The device type of a CD-ROM, which a restoring tape presents.
const std::uint8_t kCdRomType = 0x05;

// Returns false so that a reader can report and leave in one statement. The path comes first, as
// in "encryption.enabled: must be true or false".
bool Fail(std::string& error, const std::string& where, const std::string& why) {
    error = where + ": " + why;
    return false;
}

// An object whose keys are all among `known`.
bool ObjectOf(const json& j, std::initializer_list<const char*> known, const std::string& where, std::string& error) {
    // Only the names are judged here. Whether a member is present and of the right type is left to
    // the caller, and an empty object passes.
    if (!j.is_object()) return Fail(error, where, "must be an object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; }))
            return Fail(error, where, "has no member \"" + it.key() + "\"");
    return true;
}

bool ReadText(const json& j, std::size_t longest, const std::string& where, std::string& out, std::string& error) {
    // The text is measured by reference, so one that is too long is refused before it is copied,
    // and `out` changes only on success.
    if (!j.is_string() || j.get_ref<const std::string&>().size() > longest)
        return Fail(error, where, "must be a text of at most " + std::to_string(longest) + " characters");
    out = j.get<std::string>();
    return true;
}

// Hexadecimal text of `fewest` to `most` bytes, or of none when `orNone`.
bool ReadHex(const json& j, std::size_t fewest, std::size_t most, bool orNone, const std::string& where,
             std::vector<std::uint8_t>& out, std::string& error) {
    // The message follows the limits: 8 and 8 give "8 bytes", while 1 and 96 with `orNone` give "1
    // to 96 bytes or none".
    std::string range = fewest == most ? std::to_string(most) : std::to_string(fewest) + " to " + std::to_string(most);
    std::string what = "must be pairs of hexadecimal digits holding " + range + " bytes" + (orNone ? " or none" : "");
    if (!j.is_string()) return Fail(error, where, what);
    const std::string& t = j.get_ref<const std::string&>();
    const std::size_t bytes = t.size() / 2;
    // Two digits make a byte, so an odd count fails. Empty text is decided by `orNone` alone and
    // skips the range: with limits 6 and 6 and `orNone` set, 0 and 12 digits pass and 10 fail.
    if (t.size() % 2 != 0 || (bytes == 0 && !orNone) || (bytes != 0 && (bytes < fewest || bytes > most)))
        return Fail(error, where, what);
    // Decoded aside, so a bad digit late in the text leaves `out` as it was. The first digit is
    // the high half: "a7" gives 10 * 16 + 7 = 167.
    std::vector<std::uint8_t> decoded(bytes);
    for (std::size_t i = 0; i < bytes; ++i) {
        const int high = HexDigit(t[2 * i]), low = HexDigit(t[2 * i + 1]);
        if (high < 0 || low < 0) return Fail(error, where, what);
        decoded[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    out = std::move(decoded);
    return true;
}

// Hexadecimal text of at most `most` bytes (or none), as the bytes of a text.
bool ReadHexBytes(const json& j, std::size_t most, const std::string& where, std::string& out, std::string& error) {
    // The bytes are copied into a std::string by range, so zero bytes survive and do not end the
    // text. Empty input is valid and empties `out`.
    std::vector<std::uint8_t> bytes;
    if (!ReadHex(j, 1, most, true, where, bytes, error)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// Takes a pointer so that a required member can be passed as null when it is missing and fail with
// the same message as a wrong type. For an optional member the caller tests presence first.
bool ReadByte(const json* j, const std::string& where, std::uint8_t& out, std::string& error) {
    if (j == nullptr || !j->is_number_unsigned() || j->get<std::uint64_t>() > 255)
        return Fail(error, where, "must be a number from 0 to 255");
    out = static_cast<std::uint8_t>(j->get<std::uint64_t>());
    return true;
}

// A decimal number of at most 20 digits without leading zeros, within 64 bits.
bool ReadDecimal(const std::string& key, std::uint64_t& out) {
    // Allows one spelling for each number: "0" passes, while "" and "007" do not. Two keys of an
    // object therefore cannot name the same block.
    if (key.empty() || key.size() > 20 || (key.size() > 1 && key[0] == '0')) return false;
    out = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return false;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, since unsigned arithmetic would wrap unnoticed. With `out` at
        // 1844674407370955161, digit 5 still fits and gives 18446744073709551615, the 64-bit
        // maximum; digit 6 lowers the bound to 1844674407370955160 and is refused.
        if (out > (UINT64_MAX - digit) / 10) return false;
        out = out * 10 + digit;
    }
    return true;
}

// Written blocks by LBA; blocks of zeros are not kept, but where the logical
// drive `drive` keeps them.
bool ReadBlocks(const json& j, std::size_t fewest, std::size_t most, const std::string& where,
                std::map<std::uint64_t, std::vector<std::uint8_t>>& out, std::string& error,
                const LogicalDrive* drive = nullptr) {
    if (!j.is_object()) return Fail(error, where, "must be an object");
    // Counts the keys as given, including blocks of zeros that are dropped further down.
    if (j.size() > kMaxStoredBlocks)
        return Fail(error, where, "holds more than " + std::to_string(kMaxStoredBlocks) + " blocks");
    // Filled aside and moved over at the end, so one bad key or block leaves the caller's map
    // untouched.
    std::map<std::uint64_t, std::vector<std::uint8_t>> blocks;
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::uint64_t lba = 0;
        if (!ReadDecimal(it.key(), lba)) return Fail(error, where, "\"" + it.key() + "\" is no LBA");
        std::vector<std::uint8_t> block;
        if (!ReadHex(*it, fewest, most, false, where + "." + it.key(), block, error)) return false;
        // Physical drives pass no logical drive and so lose their zero blocks here. A logical
        // drive goes along because KeepsZeros may want its block 0 retained.
        KeepBlock(blocks, lba, std::move(block), drive != nullptr && KeepsZeros(*drive, lba));
    }
    out = std::move(blocks);
    return true;
}

// LBAs become plain decimal keys, the only form ReadDecimal accepts, and an empty map still gives
// an object instead of null.
json BlocksToJson(const std::map<std::uint64_t, std::vector<std::uint8_t>>& blocks) {
    json out = json::object();
    for (const auto& b : blocks) out[std::to_string(b.first)] = HexText(b.second);
    return out;
}

// Names an enclosure in saved JSON and in messages: port "1I" and box 2 give "1I:2". Changing the
// form would make state saved earlier name enclosures that are not found.
std::string EnclosureKey(const Enclosure& e) { return e.port + ":" + std::to_string(e.box); }

// Builds and compares whole keys instead of splitting the text, so a malformed key simply finds
// nothing. The pointer leads into the controller's own list and lasts only while that list is not
// resized.
Enclosure* FindEnclosure(Controller& c, const std::string& key) {
    for (Enclosure& e : c.enclosures)
        if (EnclosureKey(e) == key) return &e;
    return nullptr;
}

// Both members are required. The flag is checked before ReadByte stores the state and is itself
// stored last, so a refusal changes neither.
bool ReadEncryption(const json& j, Controller& c, const std::string& where, std::string& error) {
    if (!ObjectOf(j, {"enabled", "state"}, where, error)) return false;
    auto enabled = j.find("enabled");
    auto state = j.find("state");
    if (enabled == j.end() || !enabled->is_boolean()) return Fail(error, where + ".enabled", "must be true or false");
    if (!ReadByte(state == j.end() ? nullptr : &*state, where + ".state", c.encryption.state, error)) return false;
    c.encryption.enabled = enabled->get<bool>();
    return true;
}

bool ReadEncryptionLogin(const json& j, Controller& c, const std::string& where, std::string& error) {
    if (!ObjectOf(j, {"cryptoDigest", "userDigest", "cryptoAttempts", "userAttempts"}, where, error)) return false;
    Encryption& e = c.encryption;
    // The loop runs over the addresses of the two members and picks the key by comparing them,
    // which keeps each name tied to its target. A digest left out keeps its present value.
    for (std::string* digest : {&e.cryptoDigest, &e.userDigest}) {
        const char* name = digest == &e.cryptoDigest ? "cryptoDigest" : "userDigest";
        auto it = j.find(name);
        if (it == j.end()) continue;
        if (!it->is_string() || it->get<std::string>().size() > 128) return Fail(error, where + "." + name, "must be a digest");
        *digest = it->get<std::string>();
    }
    // The counters are 32 bits wide but are accepted only up to 255; the test on 64 bits comes
    // before the narrowing read.
    for (std::uint32_t* count : {&e.cryptoAttempts, &e.userAttempts}) {
        const char* name = count == &e.cryptoAttempts ? "cryptoAttempts" : "userAttempts";
        auto it = j.find(name);
        if (it == j.end()) continue;
        if (!it->is_number_unsigned() || it->get<std::uint64_t>() > 255) return Fail(error, where + "." + name, "must be 0 to 255");
        *count = it->get<std::uint32_t>();
    }
    return true;
}

// The saved members of an enclosure; `write` gives null for one not to save.
struct EnclosureMember {
    const char* name;
    // Plain function pointers suffice because the lambdas in the table capture nothing.
    json (*write)(const Enclosure&);
    bool (*read)(const json&, Enclosure&, const std::string& where, std::string& error);
};

// EnclosuresToJson walks these rows and ReadEnclosures looks them up by name, so a new saved
// member needs only a row. What its writer produces must pass its own reader, or a saved state
// would not load again.
const EnclosureMember kEnclosureMembers[] = {
    {"firmware", [](const Enclosure& e) { return json(e.firmware); },
     [](const json& j, Enclosure& e, const std::string& where, std::string& error) {
         return ReadText(j, kDeviceFirmware, where, e.firmware, error);
     }},
    {"window", [](const Enclosure& e) { return json(e.window); },
     [](const json& j, Enclosure& e, const std::string& where, std::string& error) {
         return ReadByte(&j, where, e.window, error);
     }},
    {"switchConfiguration", [](const Enclosure& e) { return json(HexText(e.switchConfiguration)); },
     [](const json& j, Enclosure& e, const std::string& where, std::string& error) {
         return ReadHexBytes(j, kSwitchConfigurationBytes, where, e.switchConfiguration, error);
     }},
    {"chassisSerial", [](const Enclosure& e) { return e.chassisSerial ? json(HexText(*e.chassisSerial)) : json(); },
     [](const json& j, Enclosure& e, const std::string& where, std::string& error) {
         // Read into a plain string first, because the member is optional. Empty text gives a
         // serial that is present but empty, which differs from none: the writer turns the first
         // into "" and the second into null.
         std::string serial;
         if (!ReadHexBytes(j, kChassisSerialBytes, where, serial, error)) return false;
         e.chassisSerial = std::move(serial);
         return true;
     }},
    {"nvramConfigurationMode", [](const Enclosure& e) { return json(e.options.nvramConfigurationMode); },
     [](const json& j, Enclosure& e, const std::string& where, std::string& error) {
         return ReadByte(&j, where, e.options.nvramConfigurationMode, error);
     }},
    {"picApplication", [](const Enclosure& e) { return json(e.options.picApplication); },
     [](const json& j, Enclosure& e, const std::string& where, std::string& error) {
         return ReadByte(&j, where, e.options.picApplication, error);
     }},
};

bool ReadEnclosures(const json& j, Controller& c, const std::string& where, std::string& error) {
    if (!j.is_object()) return Fail(error, where, "must be an object");
    // A missing serial is not written, so in saved state the absence of the key means none.
    // Clearing first lets that override a serial from the scenario. The other members keep their
    // value when left out.
    for (Enclosure& e : c.enclosures) e.chassisSerial.reset();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string at = where + "." + it.key();
        Enclosure* e = FindEnclosure(c, it.key());
        if (!e) return Fail(error, at, "the controller has no enclosure " + it.key());
        if (!it->is_object()) return Fail(error, at, "must be an object");
        for (auto m = it->begin(); m != it->end(); ++m) {
            auto member = std::find_if(std::begin(kEnclosureMembers), std::end(kEnclosureMembers),
                                       [&](const EnclosureMember& known) { return m.key() == known.name; });
            if (member == std::end(kEnclosureMembers)) return Fail(error, at, "has no member \"" + m.key() + "\"");
            if (!member->read(*m, *e, at + "." + m.key(), error)) return false;
        }
    }
    return true;
}

json EnclosuresToJson(const Controller& c) {
    json out = json::object();
    for (const Enclosure& e : c.enclosures) {
        // Indexing creates a null entry that the first stored member turns into an object.
        // Firmware is a text and so never null, which means that each enclosure ends up as an
        // object, as ReadEnclosures demands.
        json& o = out[EnclosureKey(e)];
        for (const EnclosureMember& m : kEnclosureMembers) {
            json value = m.write(e);
            if (!value.is_null()) o[m.name] = std::move(value);
        }
    }
    return out;
}

bool ReadHostAttributes(const json& j, Controller& c, const std::string& where, std::string& error) {
    if (!j.is_array() || j.size() > kMaxHostAttributes)
        return Fail(error, where, "must be a list of at most " + std::to_string(kMaxHostAttributes) + " records");
    std::vector<std::string> records;
    records.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        std::vector<std::uint8_t> record;
        if (!ReadHex(j[i], kHostAttributeBytes, kHostAttributeBytes, false, where + "[" + std::to_string(i) + "]",
                     record, error))
            return false;
        // The decoded bytes serve only as a test of digits and length. The record is kept as text,
        // in the letter case it came in.
        records.push_back(j[i].get<std::string>());
    }
    c.hostAttributes = std::move(records);
    return true;
}

// A drive's erase progress, edited statistics (both sets: predictive
// count, sectors read, sectors written) and cleared reserved sector.
void StoreDriveEdits(const PhysicalDrive& d, json& o) {
    if (d.eraseReadsSeen) o["eraseReadsSeen"] = *d.eraseReadsSeen;
    if (d.statisticsEdited) {
        const DriveOptions& x = d.options;
        // The six figures carry no names, so their order is the format. It must match indexes 0 to
        // 5 in ReadDriveEdits, and a change on one side alone would swap figures silently.
        o["statistics"] = json::array({x.mnpPredictive, x.mnpSectorsRead, x.mnpSectorsWritten, x.mnpRecentPredictive,
                                       x.mnpRecentSectorsRead, x.mnpRecentSectorsWritten});
    }
    if (d.risCleared) o["risCleared"] = true;
    if (d.controllerErase) o["controllerErase"] = true;
    // Written for a tape whether on or off, so that switching it off is restored too. Other drives
    // get no key, and the reader refuses one on them.
    if (d.tape) o["quickBootRestore"] = d.quickBootRestore;
    if (d.options.carrierApplication != 0) o["carrierApplication"] = d.options.carrierApplication;
}

// Members left out leave the drive alone. Those present are applied in turn, so a failure further
// down does not undo the ones before it.
bool ReadDriveEdits(const json& j, PhysicalDrive& d, const std::string& at, std::string& error) {
    auto seen = j.find("eraseReadsSeen");
    if (seen != j.end()) {
        if (!seen->is_number_unsigned() || seen->get<std::uint64_t>() > 0xFFFFFFFFull)
            return Fail(error, at + ".eraseReadsSeen", "must be a number from 0 to 4294967295");
        d.eraseReadsSeen = static_cast<std::uint32_t>(seen->get<std::uint64_t>());
    }
    auto statistics = j.find("statistics");
    if (statistics != j.end()) {
        if (!statistics->is_array() || statistics->size() != 6)
            return Fail(error, at + ".statistics", "must be an array of 6 numbers");
        // The whole array is checked before the first assignment, so the six figures change
        // together or not at all.
        for (const json& n : *statistics)
            if (!n.is_number_unsigned()) return Fail(error, at + ".statistics", "must be an array of 6 numbers");
        DriveOptions& x = d.options;
        x.mnpPredictive = static_cast<std::uint32_t>((*statistics)[0].get<std::uint64_t>());
        x.mnpSectorsRead = (*statistics)[1].get<std::uint64_t>();
        x.mnpSectorsWritten = (*statistics)[2].get<std::uint64_t>();
        x.mnpRecentPredictive = static_cast<std::uint32_t>((*statistics)[3].get<std::uint64_t>());
        x.mnpRecentSectorsRead = (*statistics)[4].get<std::uint64_t>();
        x.mnpRecentSectorsWritten = (*statistics)[5].get<std::uint64_t>();
        // Marks the restored figures as edited, without which StoreDriveEdits would leave them out
        // of the next save.
        d.statisticsEdited = true;
    }
    auto erase = j.find("controllerErase");
    if (erase != j.end()) {
        if (!erase->is_boolean()) return Fail(error, at + ".controllerErase", "must be true or false");
        d.controllerErase = erase->get<bool>();
    }
    auto cleared = j.find("risCleared");
    if (cleared != j.end()) {
        if (!cleared->is_boolean()) return Fail(error, at + ".risCleared", "must be true or false");
        // False is accepted and does nothing; it does not bring back a sector already cleared.
        if (cleared->get<bool>()) d.ClearReservedSector();
    }
    // A tape with Quick Boot Restore on presents the CD-ROM type.
    auto restore = j.find("quickBootRestore");
    if (restore != j.end()) {
        if (!d.tape || !restore->is_boolean()) return Fail(error, at + ".quickBootRestore", "must be true or false on a tape");
        d.quickBootRestore = restore->get<bool>();
        // When the setting is off, the type is dropped only if it is the CD-ROM one, so another
        // type given to the tape survives.
        if (d.quickBootRestore) d.deviceType = kCdRomType;
        else if (d.deviceType == kCdRomType) d.deviceType.reset();
    }
    auto carrier = j.find("carrierApplication");
    if (carrier != j.end() && !ReadByte(&*carrier, at + ".carrierApplication", d.options.carrierApplication, error))
        return false;
    return true;
}

bool ReadDrives(const json& j, Controller& c, const std::string& where, std::string& error) {
    if (!j.is_object()) return Fail(error, where, "must be an object");
    // Empty media is not written, so a missing key has to mean no stored blocks. Clearing up front
    // also covers drives that the JSON does not name, whose scenario media would otherwise
    // reappear.
    for (PhysicalDrive& d : c.drives) d.media.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string at = where + "." + it.key();
        PhysicalDrive* d = c.FindDrive(it.key());
        if (!d) return Fail(error, at, "the controller has no drive " + it.key());
        if (!ObjectOf(*it, {"firmware", "media", "eraseWord", "eraseReadsSeen", "statistics", "risCleared",
                                "controllerErase", "quickBootRestore", "carrierApplication"}, at, error))
            return false;
        if (!ReadDriveEdits(*it, *d, at, error)) return false;
        auto erase = it->find("eraseWord");
        if (erase != it->end()) {
            if (!erase->is_number_unsigned() || erase->get<std::uint64_t>() > 0xFFFF)
                return Fail(error, at + ".eraseWord", "must be a number from 0 to 65535");
            d->options.eraseWord = static_cast<std::uint16_t>(erase->get<std::uint64_t>());
        }
        auto firmware = it->find("firmware");
        if (firmware != it->end() && !ReadText(*firmware, kDeviceFirmware, at + ".firmware", d->firmware, error))
            return false;
        auto media = it->find("media");
        // Media blocks have one exact size, so the same number serves as lower and upper limit. If
        // it is 512, each block must be 1024 digits long.
        const std::size_t size = d->MediaBlockBytes();
        if (media != it->end() && !ReadBlocks(*media, size, size, at + ".media", d->media, error)) return false;
    }
    return true;
}

bool ReadLogicalDrives(const json& j, Controller& c, const std::string& where, std::string& error) {
    if (!j.is_object()) return Fail(error, where, "must be an object");
    // Both fields are left out of the JSON when empty, so absence must read as none, for logical
    // drives that are not named as well. Without this, contents from the scenario would mix with
    // the saved ones.
    for (Array& a : c.arrays)
        for (LogicalDrive& ld : a.logicalDrives) {
            ld.written.clear();
            ld.configuration.clear();
        }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string at = where + "." + it.key();
        std::uint64_t number = 0;
        // The bound is tested before the cast to int. A key such as 4294967297 fits 64 bits but
        // could narrow to 1 and reach another drive.
        LogicalDrive* ld = ReadDecimal(it.key(), number) && number <= 65535 ? c.FindLogicalDrive(static_cast<int>(number))
                                                                            : nullptr;
        if (!ld) return Fail(error, at, "the controller has no logical drive " + it.key());
        if (!ObjectOf(*it, {"configuration", "blocks"}, at, error)) return false;
        auto configuration = it->find("configuration");
        if (configuration != it->end() &&
            !ReadHex(*configuration, kLogicalDriveConfigurationBytes, kLogicalDriveConfigurationBytes, true,
                     at + ".configuration", ld->configuration, error))
            return false;
        auto blocks = it->find("blocks");
        // The drive is handed along so that ReadBlocks can ask KeepsZeros about its block 0. Block
        // sizes may vary between the two limits here, unlike on a physical drive.
        if (blocks != it->end() &&
            !ReadBlocks(*blocks, kMinLogicalBlockBytes, kMaxLogicalBlockBytes, at + ".blocks", ld->written, error, ld))
            return false;
    }
    return true;
}

bool ReadFlag(const json& j, const std::string& where, bool& out, std::string& error) {
    if (!j.is_boolean()) return Fail(error, where, "must be true or false");
    out = j.get<bool>();
    return true;
}

// Paused devices are named by SAS address: 16 hexadecimal digits each.
bool ReadBackground(const json& j, Controller& c, const std::string& where, std::string& error) {
    if (!ObjectOf(j, {"paused", "hotplugHeld", "devices"}, where, error)) return false;
    // Starts from defaults and not from the controller's present pause, so a member left out
    // returns to its default. The controller is changed only once the whole object has passed.
    BackgroundPause next;
    auto paused = j.find("paused");
    if (paused != j.end() && !ReadFlag(*paused, where + ".paused", next.paused, error)) return false;
    auto held = j.find("hotplugHeld");
    if (held != j.end() && !ReadFlag(*held, where + ".hotplugHeld", next.hotplugHeld, error)) return false;
    auto devices = j.find("devices");
    if (devices != j.end()) {
        if (!devices->is_array() || devices->size() > kMaxDrives)
            return Fail(error, where + ".devices", "must be a list of at most " + std::to_string(kMaxDrives) + " addresses");
        for (std::size_t i = 0; i < devices->size(); ++i) {
            const json& d = (*devices)[i];
            std::vector<std::uint8_t> address;
            if (!ReadHex(d, 8, 8, false, where + ".devices[" + std::to_string(i) + "]", address, error)) return false;
            // Decoding and encoding again gives each address one spelling in lower case, "C5"
            // becoming "c5", so that equal addresses are equal as text.
            next.devices.push_back(HexText(address));
        }
    }
    c.background = std::move(next);
    return true;
}

// The modes and rate limits of the ports, in scenario order, and the
// backplane protocols in use and set for the next reboot.
bool ReadPortSettings(const json& j, Controller& c, const std::string& where, std::string& error) {
    if (!ObjectOf(j, {"ports", "protocols", "nextReboot"}, where, error)) return false;
    auto ports = j.find("ports");
    if (ports != j.end()) {
        // Ports are matched by position and carry no name, so a list of another length could not
        // be paired with the controller's.
        if (!ports->is_array() || ports->size() != c.ports.size())
            return Fail(error, where + ".ports", "must list the " + std::to_string(c.ports.size()) + " ports");
        for (std::size_t i = 0; i < c.ports.size(); ++i) {
            const json& entry = (*ports)[i];
            const std::string at = where + ".ports[" + std::to_string(i) + "]";
            if (!ObjectOf(entry, {"mode", "pendingMode", "rateLimit"}, at, error)) return false;
            ControllerPort& port = c.ports[i];
            auto mode = entry.find("mode");
            if (mode != entry.end() && !ReadByte(&*mode, at + ".mode", port.mode, error)) return false;
            auto limit = entry.find("rateLimit");
            if (limit != entry.end() && !ReadByte(&*limit, at + ".rateLimit", port.rateLimit, error)) return false;
            auto pending = entry.find("pendingMode");
            // A missing or null pendingMode means none, so the old one is cleared first. This
            // differs from mode and rateLimit, which keep their value when left out.
            port.pendingMode.reset();
            if (pending != entry.end() && !pending->is_null()) {
                std::uint8_t value = 0;
                if (!ReadByte(&*pending, at + ".pendingMode", value, error)) return false;
                port.pendingMode = value;
            }
        }
    }
    const std::pair<const char*, std::string*> protocols[] = {{"protocols", &c.backplaneProtocols.current},
                                                               {"nextReboot", &c.backplaneProtocols.nextReboot}};
    for (const auto& p : protocols) {
        auto it = j.find(p.first);
        if (it == j.end()) continue;
        // Decoded only to check digits and length; the controller keeps the text itself. Empty
        // text passes and replaces the present setting, while a missing key leaves it.
        std::vector<std::uint8_t> bytes;
        // 16 connector entries of 6 bytes.
        if (!ReadHex(*it, 1, 96, true, where + "." + p.first, bytes, error)) return false;
        *p.second = it->get<std::string>();
    }
    return true;
}

// `write` receives the slot under the member's name and may leave it null, in which case `read`
// must accept null. `where` is the path that `read` puts in front of its messages.
struct Member {
    const char* name;
    void (*write)(const Controller&, json&);
    bool (*read)(const json&, Controller&, const std::string& where, std::string& error);
};

// Saving, loading and the list of names walk this table, so one row is enough to add a member.
// Reading follows the order of the rows, not that of the JSON. A renamed row no longer finds
// values saved under the old name, and the controller then silently keeps its own.
const Member kMembers[] = {
    {"firmware", [](const Controller& c, json& j) { j = c.firmware; },
     [](const json& j, Controller& c, const std::string& where, std::string& error) {
         return ReadText(j, kControllerFirmware, where, c.firmware, error);
     }},
    {"encryption", [](const Controller& c, json& j) { j = {{"enabled", c.encryption.enabled}, {"state", c.encryption.state}}; },
     ReadEncryption},
    {"parameters", [](const Controller& c, json& j) { j = HexText(c.parameters); },
     [](const json& j, Controller& c, const std::string& where, std::string& error) {
         // The block is either complete or empty: empty text passes and empties the vector, and a
         // length in between is refused. CheckPayload holds the controller to the same rule.
         return ReadHex(j, kControllerParameterBytes, kControllerParameterBytes, true, where, c.parameters, error);
     }},
    {"cacheStatus", [](const Controller& c, json& j) { j = HexText(c.cacheStatus); },
     [](const json& j, Controller& c, const std::string& where, std::string& error) {
         return ReadHex(j, kCacheStatusBytes, kCacheStatusBytes, true, where, c.cacheStatus, error);
     }},
    {"hostAttributes", [](const Controller& c, json& j) { j = c.hostAttributes; }, ReadHostAttributes},
    {"hostAttributeName", [](const Controller& c, json& j) { j = HexText(c.hostAttributeName); },
     [](const json& j, Controller& c, const std::string& where, std::string& error) {
         return ReadHexBytes(j, kHostAttributeNameBytes, where, c.hostAttributeName, error);
     }},
    {"enclosures", [](const Controller& c, json& j) { j = EnclosuresToJson(c); }, ReadEnclosures},
    {"drives",
     [](const Controller& c, json& j) {
         // Starts as an object so that a controller without drives still saves {}; a slot left
         // null would be refused by ReadDrives.
         j = json::object();
         for (const PhysicalDrive& d : c.drives) {
             // Firmware is stored without a condition, so each drive gets an entry even when
             // nothing else about it is worth saving.
             json& o = j[d.Location()];
             o["firmware"] = d.firmware;
             if (!d.media.empty()) o["media"] = BlocksToJson(d.media);
             if (d.options.eraseWord != 0) o["eraseWord"] = d.options.eraseWord;
             StoreDriveEdits(d, o);
         }
     },
     ReadDrives},
    {"logicalDrives",
     [](const Controller& c, json& j) {
         j = json::object();
         for (const Array& a : c.arrays)
             for (const LogicalDrive& ld : a.logicalDrives) {
                 // The test comes before the indexing below, which by itself would create a null
                 // entry that ReadLogicalDrives refuses.
                 if (ld.written.empty() && ld.configuration.empty()) continue;
                 json& o = j[std::to_string(ld.number)];
                 if (!ld.configuration.empty()) o["configuration"] = HexText(ld.configuration);
                 if (!ld.written.empty()) o["blocks"] = BlocksToJson(ld.written);
             }
     },
     ReadLogicalDrives},
    {"cacheModuleRecovered", [](const Controller& c, json& j) { j = c.cacheModuleRecovered; },
     [](const json& j, Controller& c, const std::string& where, std::string& error) {
         return ReadFlag(j, where, c.cacheModuleRecovered, error);
     }},
    {"background",
     [](const Controller& c, json& j) {
         j = {{"paused", c.background.paused}, {"hotplugHeld", c.background.hotplugHeld}, {"devices", c.background.devices}};
     },
     ReadBackground},
    // Never the scenario's passwords: only digests of those a command set.
    {"encryptionLogin",
     [](const Controller& c, json& j) {
         const Encryption& e = c.encryption;
         j = {{"cryptoDigest", e.cryptoDigest}, {"userDigest", e.userDigest},
              {"cryptoAttempts", e.cryptoAttempts}, {"userAttempts", e.userAttempts}};
     },
     ReadEncryptionLogin},
    // The identification LEDs: the duration last set and a flag byte per
    // device index. The simulated clock starts afresh with each run, so a
    // kept blink counts its duration from the start of the next one.
    {"maintenance",
     [](const Controller& c, json& j) {
         j = {{"duration", c.maintenance.duration}, {"flags", HexText(c.maintenance.flags)}};
     },
     [](const json& j, Controller& c, const std::string& where, std::string& error) {
         if (!ObjectOf(j, {"duration", "flags"}, where, error)) return false;
         // Both members are required and are gathered aside, so bad flags cannot leave a new
         // duration beside the old flags.
         Maintenance m;
         auto duration = j.find("duration");
         if (duration == j.end() || !duration->is_number_unsigned() || duration->get<std::uint64_t>() > 0xFFFFFFFFull)
             return Fail(error, where + ".duration", "must be a number from 0 to 4294967295");
         m.duration = static_cast<std::uint32_t>(duration->get<std::uint64_t>());
         auto flags = j.find("flags");
         if (flags == j.end() || !ReadHex(*flags, 1, kMaintenanceFlags, true, where + ".flags", m.flags, error))
             return false;
         c.maintenance = m;
         return true;
     }},
    {"resets", [](const Controller& c, json& j) { j = c.resets; },
     [](const json& j, Controller& c, const std::string& where, std::string& error) {
         if (!j.is_array() || j.size() > Controller::kMaxResets)
             return Fail(error, where, "must be a list of at most " + std::to_string(Controller::kMaxResets) + " kinds");
         std::vector<std::uint8_t> kinds;
         for (const json& kind : j) {
             // The kind is compared on 64 bits before it is cut to a byte, where 257 would pass as
             // 1.
             if (!kind.is_number_unsigned() || kind.get<std::uint64_t>() < 1 || kind.get<std::uint64_t>() > 3)
                 return Fail(error, where, "holds a reset kind other than 1, 2 or 3");
             kinds.push_back(static_cast<std::uint8_t>(kind.get<std::uint64_t>()));
         }
         c.resets = kinds;
         return true;
     }},
    // The delays kept beside the parameter block (60h, 62h).
    {"delays",
     [](const Controller& c, json& j) {
         j = {{"surface", c.surfaceDelay}, {"mnp", c.mnpDelay}, {"parallelScans", c.currentParallelScans}};
     },
     [](const json& j, Controller& c, const std::string& where, std::string& error) {
         if (!ObjectOf(j, {"surface", "mnp", "parallelScans"}, where, error)) return false;
         // Pairing each key with the address of its word gives both delays one range check. A key
         // left out keeps the present delay.
         const std::pair<const char*, std::uint16_t*> words[] = {{"surface", &c.surfaceDelay}, {"mnp", &c.mnpDelay}};
         for (const auto& w : words) {
             auto it = j.find(w.first);
             if (it == j.end()) continue;
             if (!it->is_number_unsigned() || it->get<std::uint64_t>() > 0xFFFF)
                 return Fail(error, where + "." + w.first, "must be a number from 0 to 65535");
             *w.second = static_cast<std::uint16_t>(it->get<std::uint64_t>());
         }
         auto scans = j.find("parallelScans");
         // An absent member counts as success and keeps the present value. `&*scans` turns the
         // iterator into the pointer that ReadByte takes.
         return scans == j.end() || ReadByte(&*scans, where + ".parallelScans", c.currentParallelScans, error);
     }},
    // The out-of-band records set (80h) and an injected lockup.
    {"outOfBandSettings",
     [](const Controller& c, json& j) {
         j = {{"i2c", HexText(c.i2cRecord)}, {"mctp", HexText(c.mctpRecord)},
              {"messageInterface", HexText(c.messageInterfaceRecord)}, {"lockedUp", c.lockedUp}};
     },
     [](const json& j, Controller& c, const std::string& where, std::string& error) {
         if (!ObjectOf(j, {"i2c", "mctp", "messageInterface", "lockedUp"}, where, error)) return false;
         const std::pair<const char*, std::vector<std::uint8_t>*> records[] = {
             {"i2c", &c.i2cRecord}, {"mctp", &c.mctpRecord}, {"messageInterface", &c.messageInterfaceRecord}};
         // A record may be missing, empty or exactly kOutOfBandRecordBytes long. Missing keeps the
         // controller's record, and empty text clears it.
         for (const auto& r : records) {
             auto it = j.find(r.first);
             if (it != j.end() && !ReadHex(*it, kOutOfBandRecordBytes, kOutOfBandRecordBytes, true, where + "." + r.first, *r.second, error))
                 return false;
         }
         auto locked = j.find("lockedUp");
         if (locked == j.end()) return true;
         if (!locked->is_boolean()) return Fail(error, where + ".lockedUp", "must be true or false");
         c.lockedUp = locked->get<bool>();
         return true;
     }},
    // The power modes and the survival switch the power writes (EEh) keep.
    {"power",
     [](const Controller& c, json& j) {
         // Without power modes the slot stays the null it was created as. The reader below accepts
         // null for that reason, so such a controller can load its own saved state.
         if (c.power) j = {{"configured", c.power->configured}, {"operational", c.power->operational}, {"thresholds", c.power->thresholds}};
     },
     [](const json& j, Controller& c, const std::string& where, std::string& error) {
         if (j.is_null()) return true;   // a controller without power modes
         if (!ObjectOf(j, {"configured", "operational", "thresholds"}, where, error)) return false;
         // Must stand before the table below, which takes addresses through `c.power` and so needs
         // it to exist.
         if (!c.power) return Fail(error, where, "the controller has no power modes");
         const std::pair<const char*, std::uint32_t*> words[] = {
             {"configured", &c.power->configured}, {"operational", &c.power->operational}, {"thresholds", &c.power->thresholds}};
         for (const auto& w : words) {
             auto it = j.find(w.first);
             if (it == j.end()) continue;
             if (!it->is_number_unsigned() || it->get<std::uint64_t>() > 0xFFFFFFFFull)
                 return Fail(error, where + "." + w.first, "must be a number from 0 to 4294967295");
             *w.second = static_cast<std::uint32_t>(it->get<std::uint64_t>());
         }
         return true;
     }},
    {"performanceMonitoring", [](const Controller& c, json& j) { j = c.performanceMonitoring; },
     [](const json& j, Controller& c, const std::string& where, std::string& error) {
         return ReadFlag(j, where, c.performanceMonitoring, error);
     }},
    // The port modes and rate limits the parameter block and a reboot set,
    // and the backplane protocols the discovery protocol command keeps.
    {"portSettings",
     [](const Controller& c, json& j) {
         // The array follows the order of the controller's ports, since ReadPortSettings matches
         // by position. An absent pending mode becomes null and is read back as none.
         json ports = json::array();
         for (const ControllerPort& p : c.ports)
             ports.push_back({{"mode", p.mode}, {"pendingMode", p.pendingMode ? json(*p.pendingMode) : json()},
                              {"rateLimit", p.rateLimit}});
         j = {{"ports", ports}, {"protocols", c.backplaneProtocols.current}, {"nextReboot", c.backplaneProtocols.nextReboot}};
     },
     ReadPortSettings},
    // Only digests of the names and answers the commands set.
    {"encryptionSetup", WriteEncryptionSetup, ReadEncryptionSetup},
    {"clearedDebugLogs", [](const Controller& c, json& j) { if (!c.clearedDebugLogs.empty()) j = c.clearedDebugLogs; },
     [](const json& j, Controller& c, const std::string& where, std::string& error) {
         // An empty list is not written and its slot stays null, so null means that there is
         // nothing to restore and the controller's list is left as it is.
         if (j.is_null()) return true;
         if (!j.is_array() || j.size() > 256) return Fail(error, where, "must be a list of at most 256 log types");
         std::vector<std::uint8_t> types;
         for (const json& t : j) {
             if (!t.is_number_unsigned() || t.get<std::uint64_t>() > 255) return Fail(error, where, "log types are 0 to 255");
             types.push_back(static_cast<std::uint8_t>(t.get<std::uint64_t>()));
         }
         c.clearedDebugLogs = types;
         return true;
     }},
    {"activeRomImage", [](const Controller& c, json& j) { j = c.activeRomImage; },
     [](const json& j, Controller& c, const std::string& where, std::string& error) {
         // The byte could hold more, but only two values are accepted, so the range is tested
         // before the cast.
         if (!j.is_number_unsigned() || j.get<std::uint64_t>() > 1) return Fail(error, where, "must be 0 or 1");
         c.activeRomImage = static_cast<std::uint8_t>(j.get<std::uint64_t>());
         return true;
     }},
    {"cacheModuleFirmware", [](const Controller& c, json& j) { j = c.cacheModuleFirmware; },
     [](const json& j, Controller& c, const std::string& where, std::string& error) {
         return ReadText(j, 16, where, c.cacheModuleFirmware, error);
     }},
    // I2C id (decimal text) to its 256 bytes.
    {"backplaneNvram",
     [](const Controller& c, json& j) {
         j = json::object();
         for (const auto& n : c.backplaneNvram) j[std::to_string(n.first)] = HexText(n.second);
     },
     [](const json& j, Controller& c, const std::string& where, std::string& error) {
         if (!j.is_object() || j.size() > 256) return Fail(error, where, "must be an object of at most 256 ids");
         std::map<std::uint8_t, std::vector<std::uint8_t>> images;
         for (auto it = j.begin(); it != j.end(); ++it) {
             const std::string& key = it.key();
             // The order of these tests matters: with only digits and at most three of them,
             // std::stoul sees "999" at worst and cannot throw. The test against 255 then makes
             // the cast to a byte exact.
             if (key.empty() || key.size() > 3 || key.find_first_not_of("0123456789") != std::string::npos ||
                 std::stoul(key) > 255)
                 return Fail(error, where, "ids are 0 to 255");
             std::vector<std::uint8_t> bytes;
             if (!ReadHex(*it, 256, 256, false, where + "." + key, bytes, error)) return false;
             // Leading zeros are allowed in this key, so "7" and "007" name the same id and the
             // one visited later replaces the other.
             images[static_cast<std::uint8_t>(std::stoul(key))] = bytes;
         }
         c.backplaneNvram = images;
         return true;
     }},
    // An NVMe device's committed slot versions: at most 7 slots.
    {"nvmeSlots", [](const Controller& c, json& j) { j = c.nvme.slots; },
     [](const json& j, Controller& c, const std::string& where, std::string& error) {
         if (!j.is_array() || j.size() > 7) return Fail(error, where, "must be a list of at most 7 versions");
         // Sized up front so that each text can be read straight into its place. The position in
         // the list is the slot, and the controller's slots change only when the versions have
         // passed.
         std::vector<std::string> slots(j.size());
         for (std::size_t i = 0; i < j.size(); ++i)
             if (!ReadText(j[i], kControllerFirmware, where, slots[i], error)) return false;
         c.nvme.slots = slots;
         return true;
     }},
    // Digests only: the boot password, its status word and the role words.
    {"encryptionAccess", WriteEncryptionAccess, ReadEncryptionAccess},
    // Drive location to its queued update: the 156 status bytes and the version.
    {"deferredUpdates",
     [](const Controller& c, json& j) {
         j = json::object();
         for (const auto& u : c.deferredUpdates)
             j[u.first] = {{"blocks", HexText(u.second.blocks)}, {"firmware", u.second.firmware}};
     },
     [](const json& j, Controller& c, const std::string& where, std::string& error) {
         if (!j.is_object() || j.size() > kMaxDrives) return Fail(error, where, "must be an object of drive locations");
         // Replaces the controller's whole set on success, so a drive that the JSON does not name
         // ends up without a queued update.
         std::map<std::string, DeferredDriveUpdate> updates;
         for (auto it = j.begin(); it != j.end(); ++it) {
             const std::string at = where + "." + it.key();
             if (!c.FindDrive(it.key())) return Fail(error, at, "the controller has no drive " + it.key());
             if (!ObjectOf(*it, {"blocks", "firmware"}, at, error)) return false;
             // The entry is created in the local map, so an update that fails below never reaches
             // the controller.
             DeferredDriveUpdate& u = updates[it.key()];
             auto blocks = it->find("blocks");
             auto firmware = it->find("firmware");
             if (blocks == it->end() || firmware == it->end()) return Fail(error, at, "needs blocks and firmware");
             if (!ReadHex(*blocks, kDeferredUpdateBytes, kDeferredUpdateBytes, false, at + ".blocks", u.blocks, error) ||
                 !ReadText(*firmware, kDeviceFirmware, at + ".firmware", u.firmware, error))
                 return false;
         }
         c.deferredUpdates = updates;
         return true;
     }},
};

// Stored blocks: at most kMaxStoredBlocks, of `fewest` to `most` bytes, inside `capacity` blocks.
bool CheckBlocks(const std::map<std::uint64_t, std::vector<std::uint8_t>>& blocks, std::size_t fewest,
                 std::size_t most, std::uint64_t capacity, const std::string& what, std::string& error) {
    // ReadBlocks already limits count and size for blocks that come from JSON, but it is given no
    // capacity. Here the maps themselves are tested, however they were filled.
    if (blocks.size() > kMaxStoredBlocks)
        return Fail(error, what, "more than " + std::to_string(kMaxStoredBlocks) + " blocks are stored");
    for (const auto& b : blocks) {
        // LBAs count from 0, so a drive of 100 blocks ends at LBA 99 and LBA 100 is refused.
        if (b.first >= capacity)
            return Fail(error, what, "LBA " + std::to_string(b.first) + " is beyond its " + std::to_string(capacity) +
                                         " blocks");
        if (b.second.size() < fewest || b.second.size() > most)
            return Fail(error, what, "the block at LBA " + std::to_string(b.first) + " holds " +
                                         std::to_string(b.second.size()) + " bytes");
    }
    return true;
}

bool CheckPayload(const std::vector<std::uint8_t>& payload, std::size_t size, const std::string& what,
                  std::string& error) {
    // Empty stands for a payload that is not held and passes. Anything else must have the exact
    // size, because a partial block is not allowed.
    if (payload.empty() || payload.size() == size) return true;
    return Fail(error, what, "holds " + std::to_string(payload.size()) + " bytes, not " + std::to_string(size));
}

// Sets an upper limit only, for fields whose length may vary; CheckPayload is the one for fixed
// sizes.
bool CheckBytes(const std::string& bytes, std::size_t most, const std::string& what, std::string& error) {
    if (bytes.size() <= most) return true;
    return Fail(error, what, "holds " + std::to_string(bytes.size()) + " bytes, more than " + std::to_string(most));
}

bool CheckHostAttributes(const Controller& c, std::string& error) {
    if (c.hostAttributes.size() > kMaxHostAttributes)
        return Fail(error, "the host attributes", "more than " + std::to_string(kMaxHostAttributes) + " records");
    // Records are kept as text with two digits to a byte, hence the doubled size. Only the length
    // is tested here; that the characters are hexadecimal is tested when ReadHostAttributes reads
    // them.
    for (const std::string& record : c.hostAttributes)
        if (record.size() != 2 * kHostAttributeBytes)
            return Fail(error, "the host attributes", "a record of " + std::to_string(record.size()) + " digits");
    return CheckBytes(c.hostAttributeName, kHostAttributeNameBytes, "the host attribute name", error);
}

} // namespace

std::string HexText(const std::uint8_t* bytes, std::size_t length) {
    static const char* digits = "0123456789abcdef";
    // Sized at once and filled by position, high half first: 167 is 10 * 16 + 7 and gives "a7". A
    // length of 0 gives empty text without touching `bytes`, so the pointer of an empty vector may
    // be null.
    std::string out(2 * length, '0');
    for (std::size_t i = 0; i < length; ++i) {
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 15];
    }
    return out;
}

std::string HexText(const std::vector<std::uint8_t>& bytes) { return HexText(bytes.data(), bytes.size()); }

std::string HexText(const std::string& bytes) {
    // The cast to unsigned bytes is needed because char may be signed. Byte A7h would then be -89,
    // and its shift would give a negative index into the digits.
    return HexText(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Accepts both letter cases, although HexText writes lower case. Any other character gives -1,
// which callers must test before they combine two halves.
int HexDigit(char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

void KeepBlock(std::map<std::uint64_t, std::vector<std::uint8_t>>& blocks, std::uint64_t lba,
               std::vector<std::uint8_t> bytes, bool zerosKept) {
    // A block of zeros is represented by having no entry, so writing zeros over a stored block
    // removes it and frees its place under kMaxStoredBlocks. An empty `bytes` counts as zeros too,
    // since std::all_of is true for an empty range. With `zerosKept` the block is stored whatever
    // it holds.
    if (!zerosKept && std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; })) blocks.erase(lba);
    else blocks[lba] = std::move(bytes);
}

// With a boot signature, zeros written to LBA 0 must stay distinct from a block never written, so
// they are stored. At LBA 1, or without a signature, they are dropped as usual.
bool KeepsZeros(const LogicalDrive& drive, std::uint64_t lba) { return lba == 0 && drive.bootSignature.has_value(); }

const std::vector<std::string>& RunTimeMemberNames() {
    // Built from the table on the first call and kept until the program ends, so the returned
    // reference stays valid. C++ runs the initialiser of a local static once, even when threads
    // call at the same time.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Member& m : kMembers) n.push_back(m.name);
        return n;
    }();
    return names;
}

void RunTimeToJson(const Controller& c, json& out) {
    // Indexing creates the key as null before the writer runs. A writer that leaves its slot alone
    // thus saves null, as the power row does for a controller without power modes.
    for (const Member& m : kMembers) m.write(c, out[m.name]);
}

bool RunTimeFromJson(const json& j, Controller& c, std::string& error) {
    // The table is walked and not the JSON, so a missing member keeps the controller's value and a
    // key outside the table is not looked at here. The first refusal ends the walk, with the rows
    // before it already applied; the row's name begins the path in its message.
    for (const Member& m : kMembers) {
        auto it = j.find(m.name);
        if (it != j.end() && !m.read(*it, c, m.name, error)) return false;
    }
    return true;
}

// Tests the controller itself and stops at the first breach, with the part at fault named in
// `error`. Capacities come from the drives, so their sizes must be set before this is called.
bool CheckRunTime(const Controller& c, std::string& error) {
    if (!CheckPayload(c.parameters, kControllerParameterBytes, "the parameter block", error) ||
        !CheckPayload(c.cacheStatus, kCacheStatusBytes, "the cache configuration status", error) ||
        !CheckHostAttributes(c, error))
        return false;
    for (const Enclosure& e : c.enclosures) {
        const std::string name = "enclosure " + EnclosureKey(e);
        // A missing serial is tested as empty text, which passes because the check has only an
        // upper limit.
        if (!CheckBytes(e.chassisSerial.value_or(""), kChassisSerialBytes, name + " chassis serial", error) ||
            !CheckBytes(e.switchConfiguration, kSwitchConfigurationBytes, name + " switch configuration", error))
            return false;
    }
    // Physical media must match the drive's block size exactly, so one value is passed for both
    // limits. Logical blocks further down may lie between a least and a greatest size.
    for (const PhysicalDrive& d : c.drives)
        if (!CheckBlocks(d.media, d.MediaBlockBytes(), d.MediaBlockBytes(), d.blocks, "drive " + d.Location() + " media",
                         error))
            return false;
    for (const Array& a : c.arrays)
        for (const LogicalDrive& ld : a.logicalDrives) {
            const std::string name = "logical drive " + std::to_string(ld.number);
            if (!CheckPayload(ld.configuration, kLogicalDriveConfigurationBytes, name + " configuration", error) ||
                !CheckBlocks(ld.written, kMinLogicalBlockBytes, kMaxLogicalBlockBytes, ld.blocks, name + " blocks",
                             error))
                return false;
        }
    return true;
}

} // namespace Sim
