#ifndef VEK_CLI_CMFACADE_H
#define VEK_CLI_CMFACADE_H

// The console's facade over the device model: translations between the
// console's keywords and values and the model's attribute names and values,
// and the tests the commands make on devices.

#include <string>

#include "cli/CLIPrinter.h"
#include "core/Device.h"

class CMFacade {
public:
    explicit CMFacade(CLIPrinter& printer);

    // The device's type attribute equals the value exactly.
    static bool isTargetType(Common::shared_ptr<Core::Device> device, const std::string& type);

    // The console word of an attribute-name or attribute-value text, or the
    // text itself when it has none. Keys match exactly (case, length). The
    // device serves only the SSD acceleration keyword, whose word follows
    // the brand of the device's controller; it may be empty.
    static std::string attrNameToKeyword(Common::shared_ptr<Core::Device> device, const std::string& name);

private:
    CLIPrinter m_printer;
};

#endif
