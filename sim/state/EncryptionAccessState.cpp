/*
 * Saves a controller's boot password digest, status and role words as one JSON object and reads
 * them back under range checks. The writer emits fixed keys; the reader walks the keys it finds
 * and stores each one into the controller's encryption as soon as it passes. The dropped flag is
 * acted on once the walk is over. A false return carries the path and reason in the error text,
 * and keys read before it stay applied.
 */
#include "sim/state/EncryptionAccessState.h"

namespace Sim {

namespace {

using nlohmann::json;

bool Fail(std::string& error, const std::string& where, const std::string& why) {
    error = where + ": " + why;
    return false;
}

bool ReadMember(const json& value, const std::string& key, Encryption& e, const std::string& at, std::string& error) {
    if (key == "bootDigest") {
        if (!value.is_string() || value.get_ref<const std::string&>().size() > 128)
            return Fail(error, at, "must be a digest");
        e.bootDigest = value.get<std::string>();
    } else if (key == "bootPasswordDropped") {
        if (!value.is_boolean())
            return Fail(error, at, "must be true or false");
        e.bootPasswordDropped = value.get<bool>();
    } else if (key == "bootPasswordStatus") {
        // The range is tested on 64 bits before narrowing, as 65536 cut to 16 bits would become 0.
        // Negative and fractional numbers are not unsigned in nlohmann::json, so they fail here
        // too.
        if (!value.is_number_unsigned() || value.get<std::uint64_t>() > 0xFFFF)
            return Fail(error, at, "must be a number from 0 to 65535");
        e.bootPasswordStatus = value.get<std::uint16_t>();
    } else if (key == "roleCapabilities") {
        if (!value.is_array() || value.size() > 3)
            return Fail(error, at, "must be a list of at most 3 words");
        // Gathered aside, so a bad third word leaves the old role words whole.
        std::vector<std::uint32_t> words;
        for (const json& w : value) {
            if (!w.is_number_unsigned() || w.get<std::uint64_t>() > 0xFFFFFFFFull)
                return Fail(error, at, "words are 0 to 4294967295");
            words.push_back(w.get<std::uint32_t>());
        }
        e.roleCapabilities = words;
    } else {
        return Fail(error, at, "is not a member");
    }
    return true;
}

} // namespace

void WriteEncryptionAccess(const Controller& c, json& j) {
    const Encryption& e = c.encryption;
    j = {{"bootDigest", e.bootDigest},
         {"bootPasswordDropped", e.bootPasswordDropped},
         {"bootPasswordStatus", e.bootPasswordStatus},
         {"roleCapabilities", e.roleCapabilities}};
}

bool ReadEncryptionAccess(const json& j, Controller& c, const std::string& where, std::string& error) {
    if (!j.is_object())
        return Fail(error, where, "must be an object");
    // Keys left out keep the controller's values.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!ReadMember(it.value(), it.key(), c.encryption, where + "." + it.key(), error))
            return false;
    // A command set or removed the boot password: the scenario's is gone.
    if (c.encryption.bootPasswordDropped)
        c.encryption.bootPassword.clear();
    return true;
}

} // namespace Sim
