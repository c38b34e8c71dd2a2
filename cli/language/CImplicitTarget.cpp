/*
 * Keeps a target for an interactive session and puts it in front of commands that name none.
 * processCmdLn offers each line to the commands handled here, which set, clear or show the target
 * or show two session flags, and returns an empty string when one of them answered. Other lines
 * come back ready to run, with m_target added where needed. m_target also tells unlockTarget
 * whether there is anything to release, so it must be called before that string is changed.
 */
#include "cli/language/CImplicitTarget.h"

#include "cli/language/CLIHelpers.h"
#include "cli/console/CommandLibrary.h"

namespace {

// A line shorter than the prefix compares unequal, so no length test is needed.
bool startsWith(const std::string& line, const std::string& prefix) { return line.compare(0, prefix.size(), prefix) == 0; }

// The trailing space is part of the match, and what follows it is the target: "set target
// controller slot=0" leaves "controller slot=0".
const std::string kSetTarget = "set target ";

} // namespace

CImplicitTarget::CImplicitTarget(CLIPrinter& printer) : m_filter(printer), m_printer(printer) {}

CImplicitTarget::~CImplicitTarget() { unlockTarget(); }

std::string CImplicitTarget::processCmdLn(std::string line, bool view, bool exitOnError) {
    // Each test runs once, in this order, on the unchanged line.
    const bool answered[] = {setTarget(line), clearTarget(line), showTarget(line), showView(line, view),
                             showExitOnError(line, exitOnError)};
    for (bool done : answered)
        if (done)
            return "";
    // With the target "controller slot=0", the line "show" becomes "controller slot=0 show", while
    // a line that starts with "controller" is returned as typed.
    return isTargetMissing(line) ? m_target + " " + line : line;
}

void CImplicitTarget::setTargetString(const std::string& target) { m_target = target; }

std::string CImplicitTarget::getTarget() const { return m_target; }

void CImplicitTarget::unlockTarget() {
    if (m_target.empty())
        return;
    m_filter.LockSelectedControllers();
    m_filter.UnlockSelectedControllers();
}

// Returns true only when the new target was taken; in every other case m_target keeps its value.
bool CImplicitTarget::setTarget(const std::string& line) {
    if (!startsWith(line, kSetTarget))
        return false;
    if (!VEKSCL_PRIVATE::_gEnableCommandLineHistory) {
        m_printer.print_ln("   The \"set target\" command has no effect when run non-interactively.\n");
        return false;
    }
    unlockTarget();
    const std::string target = line.substr(kSetTarget.size());
    TargetFilter::Selection none;
    m_filter.input(target, none.begin(), none.end(), false, true, "");
    TargetFilter::Selection selected;
    m_filter.output(&selected);
    const std::vector<std::string> words = CLI_HELPERS::cli_split(target, false, ' ');
    // The text must both select something through the filter and pass validation of its words
    // before it replaces the old target.
    if (!selected.empty() && m_filter.validateTarget(words.begin(), words.end())) {
        m_printer.print_ln("\n   \"" + target + "\"\n");
        m_target = target;
        return true;
    }
    if (!m_target.empty())
        m_printer.print_ln("   The target was not changed. Current target: \"" + m_target + "\"\n");
    return false;
}

bool CImplicitTarget::clearTarget(const std::string& line) {
    if (!startsWith(line, "clear target"))
        return false;
    // Has to come before the clear, because unlockTarget does nothing once m_target is empty.
    unlockTarget();
    m_target.clear();
    m_printer.print_ln("\n   Target Cleared.\n");
    return true;
}

bool CImplicitTarget::showTarget(const std::string& line) {
    // The last word must be "target" itself, so "show target" matches but "show targets" and "show
    // target detail" do not.
    if (!startsWith(line, "show target") || line.substr(line.rfind(' ') + 1) != "target")
        return false;
    m_printer.print_ln(m_target.empty() ? "\n   Target not set.\n" : "\n   " + m_target + "\n");
    return true;
}

bool CImplicitTarget::showView(const std::string& line, bool view) {
    if (!startsWith(line, "show view"))
        return false;
    m_printer.print_ln("");
    m_printer.print_ln(std::string("   view=") + (view ? "physical" : "logical"));
    m_printer.print_ln("");
    return true;
}

// The flag is the caller's and is only printed here; both the long and the short spelling are
// matched as prefixes.
bool CImplicitTarget::showExitOnError(const std::string& line, bool exitOnError) {
    if (!startsWith(line, "show exitonerror") && !startsWith(line, "show eoe"))
        return false;
    m_printer.print_ln("");
    m_printer.print_ln(std::string("   exitonerror=") + (exitOnError ? "enabled" : "disabled"));
    m_printer.print_ln("");
    return true;
}

// The empty test comes first because front() on an empty list is undefined. Beyond that, only a
// first word of exactly "controller" can count as a target.
bool CImplicitTarget::isTargetMissing(const std::string& line) {
    const std::vector<std::string> words = CLI_HELPERS::cli_split(line, false, ' ');
    return words.empty() || CLI_HELPERS::isCommand(words.front()) || words.front() != "controller";
}
