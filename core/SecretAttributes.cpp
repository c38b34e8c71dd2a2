#include "core/SecretAttributes.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "foundation/Containers.h"
#include "foundation/Conversion.h"

namespace Core {

namespace {

// Every name whose value is a secret: the console's parameter keywords and
// the attribute names the operations carry them in.
const char* const kSecretAttributeNames[] = {
    "password",
    "spassword",
    "curpassword",
    "ctrlpassword",
    "masterkey",
    "answer",
    "question",
    "ATTR_NAME_CURRENT_PASSWORD",
    "ATTR_NAME_NEW_PASSWORD",
    "ATTR_NAME_KEK_NAME",
    "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD",
    "ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION",
    "ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER",
    nullptr};

Common::list<std::string>& secretNames() {
    static Common::list<std::string>* names = [] {
        Common::list<std::string>* l = new Common::list<std::string>();
        for (const char* const* n = kSecretAttributeNames; *n != nullptr; ++n)
            l->push_back(*n);
        return l;
    }();
    return *names;
}

} // namespace

bool isSecretAttributeName(const std::string& name) {
    Common::list<std::string>& names = secretNames();
    for (Common::list<std::string>::const_iterator i = names.begin(); i != names.end(); ++i)
        if (*i == name)
            return true;
    return false;
}

void AddSecretAttributeName(const std::string& name) {
    if (!name.empty() && !isSecretAttributeName(name))
        secretNames().push_back(name);
}

std::string loggableValue(const std::string& name, const std::string& text) {
    return isSecretAttributeName(name) ? std::string(SECRET_VALUE_MASK) : text;
}

// The key as the command parser reads it: its double quotes vanish.
bool isSecretParameter(const std::string& word) {
    std::string key = word.substr(0, word.find('='));
    key.erase(std::remove(key.begin(), key.end(), '"'), key.end());
    return isSecretAttributeName(Common::LowerCase(key));
}

namespace {

// What cuts a secret argument's value into words: the command separator,
// blanks and "=" (a piece "b=c" is read as a parameter b); quotes vanish.
bool cutsPieces(char c) { return c == ';' || c == ' ' || c == '='; }

std::vector<std::string> pieces(const std::string& text) {
    std::vector<std::string> found(1);
    for (char c : text) {
        if (cutsPieces(c)) {
            if (!found.back().empty())
                found.emplace_back();
        } else if (c != '"') {
            found.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    if (found.back().empty())
        found.pop_back();
    return found;
}

// A registered secret argument: its word as the command text holds it
// (key="value") and the pieces it may reach the parser as.
struct SecretArgument {
    std::string word;
    std::vector<std::string> pieces;
};

std::vector<SecretArgument>& secretArguments() {
    static std::vector<SecretArgument>* registered = new std::vector<SecretArgument>();
    return *registered;
}

// The command running, when one was named: only the arguments it holds count.
struct SecretScope {
    bool named = false;
    std::string command;
};

SecretScope& secretScope() {
    static SecretScope* scope = new SecretScope();
    return *scope;
}

// The pieces of the secret arguments the running command holds.
std::vector<std::string> secretPieces() {
    const SecretScope& scope = secretScope();
    std::vector<std::string> active;
    for (const SecretArgument& argument : secretArguments())
        if (!scope.named || scope.command.find(argument.word) != std::string::npos)
            active.insert(active.end(), argument.pieces.begin(), argument.pieces.end());
    return active;
}

bool holdsSecretPiece(const std::string& word) {
    const std::vector<std::string> registered = secretPieces();
    for (const std::string& piece : pieces(word))
        if (std::find(registered.begin(), registered.end(), piece) != registered.end())
            return true;
    return false;
}

bool isWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

} // namespace

namespace {

void addPiece(std::vector<std::string>& into, const std::string& piece) {
    if (!piece.empty() && std::find(into.begin(), into.end(), piece) == into.end())
        into.push_back(piece);
}

// The words the command text's splitting makes of an argument once it is
// quoted as key="value": ";" ends a command, a blank outside double quotes
// ends a word; quotes vanish.
std::vector<std::string> cutWords(const std::string& quoted) {
    std::vector<std::string> words(1);
    bool inQuotes = false;
    for (char c : quoted) {
        if (c == ';' || (c == ' ' && !inQuotes)) {
            inQuotes = inQuotes && c != ';';
            words.emplace_back();
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else {
            words.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return words;
}

} // namespace

namespace {

// Registers the word as the command text holds it (key="value") with the
// pieces it may reach the parser as. A secret key masks its own first word,
// so only that word's value is a piece of its own; a piece that continues a
// secret has every word a piece, its key included.
void registerSecret(const std::string& argument, bool keyMasksFirstWord) {
    const std::string::size_type equals = argument.find('=');
    SecretArgument secret;
    secret.word = equals == std::string::npos
                      ? argument
                      : argument.substr(0, equals + 1) + "\"" + argument.substr(equals + 1) + "\"";
    const std::vector<std::string> words = cutWords(secret.word);
    std::size_t first = 0;
    if (keyMasksFirstWord) {
        // Quotes around the key vanish from the words, so its "=" is found anew.
        const std::string::size_type keyEnd = words.front().find('=');
        if (keyEnd != std::string::npos)
            addPiece(secret.pieces, words.front().substr(keyEnd + 1));
        first = 1;
    }
    for (std::size_t i = first; i < words.size(); ++i) {
        addPiece(secret.pieces, words[i]);
        for (const std::string& part : pieces(words[i]))
            addPiece(secret.pieces, part);
    }
    secretArguments().push_back(secret);
}

} // namespace

void AddSecretArgument(const std::string& argument) {
    if (argument.find('=') == std::string::npos || !isSecretParameter(argument))
        return;
    registerSecret(argument, true);
}

void AddSecretContinuation(const std::string& piece) {
    if (!piece.empty())
        registerSecret(piece, false);
}

void ScopeSecretArguments(const std::string& command) {
    secretScope().named = true;
    secretScope().command = command;
}

void ForgetSecretArguments() {
    secretArguments().clear();
    secretScope() = SecretScope();
}

std::string withoutSecretPieces(const std::string& text) {
    const std::vector<std::string> registered = secretPieces();
    if (registered.empty())
        return text;
    const std::string lowered = Common::LowerCase(text);
    std::string result;
    for (std::string::size_type at = 0; at < text.size();) {
        std::string::size_type longest = 0;
        if (at == 0 || !isWordCharacter(text[at - 1]))
            for (const std::string& piece : registered) {
                const std::string::size_type end = at + piece.size();
                if (piece.size() > longest && lowered.compare(at, piece.size(), piece) == 0 &&
                    (end == text.size() || !isWordCharacter(text[end])))
                    longest = piece.size();
            }
        if (longest) {
            result += SECRET_VALUE_MASK;
            at += longest;
        } else {
            result += text[at++];
        }
    }
    return result;
}

std::string loggableParameter(const std::string& word) {
    const std::string::size_type equals = word.find('=');
    if (equals != std::string::npos && isSecretParameter(word))
        return word.substr(0, equals + 1) + SECRET_VALUE_MASK;
    return holdsSecretPiece(word) ? std::string(SECRET_VALUE_MASK) : word;
}

namespace {

// Words end at blanks outside double quotes, so a quoted secret with blanks
// in it is one word; every blank ends a word, empty ones included.
std::vector<std::string> commandWords(const std::string& line) {
    std::vector<std::string> words(1);
    bool quoted = false;
    for (char c : line) {
        if (c == ' ' && !quoted) {
            words.emplace_back();
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        words.back() += c;
    }
    return words;
}

} // namespace

std::string loggableCommandLine(const std::string& line) {
    std::string result;
    const std::vector<std::string> words = commandWords(line);
    for (std::size_t i = 0; i < words.size(); ++i)
        result += (i ? " " : "") + loggableParameter(words[i]);
    return result;
}

bool holdsSecretParameter(const std::string& line) {
    for (const std::string& word : commandWords(line))
        if (word.find('=') != std::string::npos && isSecretParameter(word))
            return true;
    return false;
}

} // namespace Core
