#ifndef VEK_CLI_TARGETFILTER_H
#define VEK_CLI_TARGETFILTER_H

// Target selection of one command line. Only what the engine's entry needs
// is here so far: the read-only switch and the console's rescan.

#include "cli/CLIPrinter.h"

class TargetFilter {
public:
    explicit TargetFilter(CLIPrinter& printer);

    void SetReadOnlyMode(bool readOnly);
    // The browsing layer's console rescan; the flag is not used.
    void Rescan(bool unused);

private:
    CLIPrinter m_printer;
    bool m_readOnly;
};

// The implied ("current") target of the interactive console.
class CImplicitTarget {
public:
    explicit CImplicitTarget(CLIPrinter& printer);

    void setTargetString(const std::string& target);
    std::string getTarget() const;

private:
    CLIPrinter m_printer;
    std::string m_target;
};

#endif
