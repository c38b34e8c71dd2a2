#ifndef VEK_CLI_CMFACADE_H
#define VEK_CLI_CMFACADE_H

// The keyword facade between command words and the device model. Only the
// device-type test is here so far; the translations come with the commands.

#include <string>

#include "cli/CLIPrinter.h"
#include "core/Device.h"

class CMFacade {
public:
    explicit CMFacade(CLIPrinter& printer);

    // The device's type attribute equals the value exactly.
    static bool isTargetType(Common::shared_ptr<Core::Device> device, const std::string& type);

private:
    CLIPrinter m_printer;
};

#endif
