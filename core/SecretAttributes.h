#ifndef VEK_CORE_SECRETATTRIBUTES_H
#define VEK_CORE_SECRETATTRIBUTES_H

// The one set of names whose values are secrets (passwords, keys, recovery
// questions and answers): attribute names and the console's parameter
// keywords. Logs, dumps and echoed command lines show such values masked.

#include <string>

namespace Core {

// The text logged in place of a secret value.
inline constexpr const char* SECRET_VALUE_MASK = "********";

bool isSecretAttributeName(const std::string& name);
// Adds a name to the set; modules that carry secrets add theirs at start-up.
void AddSecretAttributeName(const std::string& name);
// The value's text, or the mask when the name is a secret's.
std::string loggableValue(const std::string& name, const std::string& text);

// A command word name=value whose name, in any case, is a secret's.
bool isSecretParameter(const std::string& word);
// The word with the value of a secret parameter masked.
std::string loggableParameter(const std::string& word);
// A command line with the value of every secret parameter masked, a
// double-quoted value (blanks included) as a whole.
std::string loggableCommandLine(const std::string& line);
// The line holds a word name=value of a secret, as loggableCommandLine masks it.
bool holdsSecretParameter(const std::string& line);

// Registers the value of a secret argument given whole (a process argument
// or a parameter-file line "password=..."): quoting and the ";" and blank
// splitting of the command text may cut it into pieces that reach the
// parser as words of their own, so each piece is a secret too. Typed words
// and typed texts quoted back in messages that hold a piece show the mask.
void AddSecretArgument(const std::string& argument);
// Registers a piece that continues a secret's value (a parameter-file line
// cut at its length and read on as a line of its own): it is the secret's
// too, whatever key it seems to start with, so each of its words is masked.
void AddSecretContinuation(const std::string& piece);
// Names the command about to run (one command of the command text, as it
// was split): from then on only the pieces of the secret arguments it holds
// are masked. Before any command is named, every registered piece is.
void ScopeSecretArguments(const std::string& command);
// The text with every piece of the running command (a whole word, in any
// case) masked; for text the user typed.
std::string withoutSecretPieces(const std::string& text);
// Drops the registered pieces and the named command (harnesses that read
// many parameter files).
void ForgetSecretArguments();

} // namespace Core

#endif
