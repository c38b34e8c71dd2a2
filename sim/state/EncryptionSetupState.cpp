/*
 * Saves the encryption settings of a controller and its logical drives as one JSON object and
 * restores them. Small tables tie each plain JSON key to a member of the encryption record, and
 * the writer and reader loop over the same tables, so both directions agree on names. Drives and
 * unlocked locations have code of their own, because they must match what the controller already
 * holds. Values are stored as they are read, so a refusal can leave earlier keys applied. Clearing
 * of the clear-text passwords waits until the keys have been read.
 */
#include "sim/state/EncryptionSetupState.h"

namespace Sim {

namespace {

using nlohmann::json;

// Each row pairs a key with a pointer to the member and the longest text accepted for it. A text
// member added here is saved, restored and length-checked with no other change.
const struct {
    const char* name;
    std::string Encryption::*member;
    std::size_t longest;
} kTexts[] = {
    {"localKeyDigest", &Encryption::localKeyDigest, 128}, {"remoteKeyDigest", &Encryption::remoteKeyDigest, 128},
    {"serverDigest", &Encryption::serverDigest, 128},     {"answerDigest", &Encryption::answerDigest, 128},
    {"recoveryQuestion", &Encryption::recoveryQuestion, 512},
};

// The pointer type fixes the width at 32 bits, so a member of another width belongs in another
// table with its own limit.
const struct {
    const char* name;
    std::uint32_t Encryption::*member;
} kWords[] = {{"mode", &Encryption::mode}, {"kekCacheFlags", &Encryption::kekCacheFlags},
              {"masterKeyRekeys", &Encryption::masterKeyRekeys}};

const struct {
    const char* name;
    std::uint16_t Encryption::*member;
} kShorts[] = {{"kekRetryAttempts", &Encryption::kekRetryAttempts}, {"kekRetryInterval", &Encryption::kekRetryInterval}};

const struct {
    const char* name;
    bool Encryption::*member;
} kFlags[] = {{"recoverySet", &Encryption::recoverySet},
              {"firmwareLocked", &Encryption::firmwareLocked},
              {"scenarioPasswordsDropped", &Encryption::scenarioPasswordsDropped}};

bool Fail(std::string& error, const std::string& where, const std::string& why) {
    error = where + ": " + why;
    return false;
}

// `out` is written only on success. Callers pass a limit no wider than the type they narrow to,
// 255 for a byte or 3 for the volatile keys, so the later cast loses nothing.
bool ReadNumber(const json& j, const std::string& where, std::uint64_t most, std::uint64_t& out, std::string& error) {
    if (!j.is_number_unsigned() || j.get<std::uint64_t>() > most)
        return Fail(error, where, "must be a number from 0 to " + std::to_string(most));
    out = j.get<std::uint64_t>();
    return true;
}

// The flags are required for each drive named; the other members may be left out and then keep the
// drive's value.
bool ReadDrives(const json& j, Controller& c, const std::string& where, std::string& error) {
    if (!j.is_object())
        return Fail(error, where, "must be an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string at = where + "." + it.key();
        LogicalDrive* ld = nullptr;
        // std::stoi throws on a key that starts with no number or overflows int. The empty catch
        // leaves `ld` null, so such a key gets the same message as a number no drive has.
        try {
            ld = c.FindLogicalDrive(std::stoi(it.key()));
        } catch (...) {
        }
        if (ld == nullptr)
            return Fail(error, at, "names no logical drive of the scenario");
        const json& o = it.value();
        std::uint64_t flags = 0;
        // ReadNumber has already named the flags path if it failed, and that closer message is
        // kept. The general one is written only while `error` is empty, so callers must pass it in
        // empty. The contains test comes first because a const json must not be indexed with a
        // missing key.
        if (!o.is_object() || !o.contains("flags") || !ReadNumber(o["flags"], at + ".flags", 255, flags, error))
            return error.empty() ? Fail(error, at, "must be an object with flags") : false;
        ld->encryptionFlags = static_cast<std::uint8_t>(flags);
        if (o.contains("awaitedKey")) {
            if (!o["awaitedKey"].is_string() || o["awaitedKey"].get_ref<const std::string&>().size() > 32)
                return Fail(error, at + ".awaitedKey", "must be a text of at most 32 characters");
            ld->awaitedKey = o["awaitedKey"].get<std::string>();
        }
        std::uint64_t n = 0;
        if (o.contains("volatileKeys") && !ReadNumber(o["volatileKeys"], at + ".volatileKeys", 3, n, error))
            return false;
        // `n` is shared with the rekeys below and says nothing about an absent key, so the drive's
        // own value is taken then. With volatileKeys 3 and no rekeys, `n` is still 3 but the rekey
        // count stays as it was.
        ld->volatileKeys = static_cast<std::uint8_t>(o.contains("volatileKeys") ? n : ld->volatileKeys);
        if (o.contains("rekeys") && !ReadNumber(o["rekeys"], at + ".rekeys", 0xFFFFFFFFull, n, error))
            return false;
        ld->rekeys = static_cast<std::uint32_t>(o.contains("rekeys") ? n : ld->rekeys);
    }
    return true;
}

} // namespace

void WriteEncryptionSetup(const Controller& c, json& j) {
    const Encryption& e = c.encryption;
    j = json::object();
    for (const auto& t : kTexts)
        j[t.name] = e.*t.member;
    for (const auto& w : kWords)
        j[w.name] = e.*w.member;
    for (const auto& s : kShorts)
        j[s.name] = e.*s.member;
    for (const auto& f : kFlags)
        j[f.name] = e.*f.member;
    json drives = json::object();
    // Entries are keyed by drive number in decimal text, the form ReadDrives looks up, so the
    // grouping into arrays is not saved.
    for (const Array& array : c.arrays)
        for (const LogicalDrive& ld : array.logicalDrives)
            drives[std::to_string(ld.number)] = {{"flags", ld.encryptionFlags}, {"awaitedKey", ld.awaitedKey},
                                                 {"volatileKeys", ld.volatileKeys}, {"rekeys", ld.rekeys}};
    j["drives"] = drives;
    j["unlockedDrives"] = e.unlockedDrives;
}

bool ReadEncryptionSetup(const json& j, Controller& c, const std::string& where, std::string& error) {
    if (!j.is_object())
        return Fail(error, where, "must be an object");
    Encryption& e = c.encryption;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string at = where + "." + it.key();
        // Set by whichever branch or table below takes the key; a key that none takes is refused
        // at the end of the pass.
        bool known = it.key() == "drives";
        if (known && !ReadDrives(it.value(), c, at, error))
            return false;
        if (it.key() == "unlockedDrives") {
            known = true;
            if (!it->is_array() || it->size() > c.drives.size())
                return Fail(error, at, "must be a list of drive locations");
            // The saved list replaces the present one instead of adding to it.
            e.unlockedDrives.clear();
            for (const json& location : *it) {
                if (!location.is_string() || c.FindDrive(location.get<std::string>()) == nullptr)
                    return Fail(error, at, "names no drive of the scenario");
                e.unlockedDrives.push_back(location.get<std::string>());
            }
        }
        for (const auto& t : kTexts) {
            if (it.key() != t.name)
                continue;
            known = true;
            if (!it->is_string() || it->get_ref<const std::string&>().size() > t.longest)
                return Fail(error, at, "must be a text of at most " + std::to_string(t.longest) + " characters");
            e.*t.member = it->get<std::string>();
        }
        std::uint64_t n = 0;
        for (const auto& w : kWords) {
            if (it.key() != w.name)
                continue;
            known = true;
            if (!ReadNumber(*it, at, 0xFFFFFFFFull, n, error))
                return false;
            e.*w.member = static_cast<std::uint32_t>(n);
        }
        for (const auto& s : kShorts) {
            if (it.key() != s.name)
                continue;
            known = true;
            if (!ReadNumber(*it, at, 0xFFFF, n, error))
                return false;
            e.*s.member = static_cast<std::uint16_t>(n);
        }
        for (const auto& f : kFlags) {
            if (it.key() != f.name)
                continue;
            known = true;
            if (!it->is_boolean())
                return Fail(error, at, "must be true or false");
            e.*f.member = it->get<bool>();
        }
        if (!known)
            return Fail(error, where, "has no member \"" + it.key() + "\"");
    }
    // A factory return forgot the scenario's passwords for good.
    if (e.scenarioPasswordsDropped) {
        // Placed after the loop, so the flag works wherever its key stood, and also when the
        // controller already had it set and the JSON leaves it out.
        e.cryptoPassword.clear();
        e.userPassword.clear();
    }
    return true;
}

} // namespace Sim
