// Encryption passwords: asked for when the command line gave none, and
// checked against the rules before a command sends a new one.

#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"

namespace {

const char* const kMismatch = "Passwords do not match. Please try again.";
const char* const kRules =
    "Passwords for all roles are 8 to 16 character fields and must contain a combination of alphanumeric "
    "characters including at least:\n\tone upper-case  character,\n\tone lower-case character,\n\tone numeric "
    "character,\n\tand one non-alphanumeric character (such as \"#\" or \"$\").\n";
const unsigned int kTries = 3;

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isOther(char c) { return !isUpper(c) && !isLower(c) && !isDigit(c); }

// The character rules, tested in this order.
struct Rule {
    bool (*matches)(char);
    const char* message;
};
const Rule kCharacterRules[] = {
    {isUpper, "The password must include at least one upper-case character."},
    {isLower, "The password must include at least one lower-case character."},
    {isDigit, "The password must include at least one numeric character."},
    {isOther, "The password must include at least one non-alphanumeric character (such as # or $)."},
};

bool holds(const std::string& text, bool (*matches)(char)) {
    for (char c : text)
        if (matches(c))
            return true;
    return false;
}

} // namespace

std::string StorageCLI::askPassword(const std::string& prompt) {
    std::string text = prompt;
    return CLI_HELPERS::getUserPassword(text);
}

bool StorageCLI::isValidPassword(std::string& password, bool newPassword, bool rules) {
    if (password.empty() && !newPassword) {
        password = askPassword("Enter Password: ");
    } else if (password.empty()) {
        for (unsigned int attempt = 1;; ++attempt) {
            password = askPassword("Enter New Password: ");
            std::string again = askPassword("Re-enter New Password: ");
            const bool same = again == password;
            for (char& c : again)
                c = 0;
            if (same)
                break;
            m_printer.print_ln(kMismatch);
            m_printer.flush();
            if (attempt == kTries) {
                CError::logError(m_printer, kMismatch, "", 1);
                return false;
            }
        }
    }
    if (!rules)
        return true;
    if (password.size() < 8 || password.size() > 16) {
        CError::logError(m_printer, kRules, "", 1);
        return false;
    }
    for (const Rule& rule : kCharacterRules)
        if (!holds(password, rule.matches)) {
            CError::logError(m_printer, rule.message, "", 1);
            return false;
        }
    if (m_facade.hasNonAsciiChars(password)) {
        CError::logError(m_printer, std::string("Invalid parameters. password ") + " must only contain ASCII characters.",
                         "", 1);
        return false;
    }
    return true;
}
