#ifndef VEK_CLI_LANGUAGE_CIMPLICITTARGET_H
#define VEK_CLI_LANGUAGE_CIMPLICITTARGET_H

// The remembered target of the interactive console: answers the lines that
// set, clear and show it and the two settings lines, and puts it in front
// of every line that names no controller.

#include <string>

#include "cli/console/CLIPrinter.h"
#include "cli/language/TargetFilter.h"

class CImplicitTarget {
public:
    explicit CImplicitTarget(CLIPrinter& printer);
    virtual ~CImplicitTarget();

    // The line to parse; empty when a console-only line was answered.
    std::string processCmdLn(std::string line, bool view, bool exitOnError);
    void setTargetString(const std::string& target);
    std::string getTarget() const;
    // Takes and releases the locks of what the filter selected.
    void unlockTarget();
    bool setTarget(const std::string& line);
    bool clearTarget(const std::string& line);
    bool showTarget(const std::string& line);
    bool showView(const std::string& line, bool view);
    bool showExitOnError(const std::string& line, bool exitOnError);
    bool isTargetMissing(const std::string& line);

private:
    TargetFilter m_filter;
    CLIPrinter m_printer;
    std::string m_target;
};

#endif
