#include "reports/library/DeviceErrorReport.h"

#include "core/ZELTMod.h"
#include "foundation/Map.h"
#include "reports/presenter/CKDXPresenter.h"

namespace VEKSDL_PRIVATE {

int errorSeverityCode(const std::string& severity) {
    if (severity == KDX_STATUS_CRITICAL)
        return VEKSDL::ERROR_SEVERITY_CRITICAL;
    if (severity == KDX_STATUS_WARNING)
        return VEKSDL::ERROR_SEVERITY_WARNING;
    return VEKSDL::ERROR_SEVERITY_INFO;
}

void _GetDeviceErrorReport(Common::shared_ptr<Core::Device> device, Common::vector<VEKSDL::ErrorReportDevice>& report) {
    Common::map<std::string, std::string> messages;
    CKDXPresenter::displayStatus(device, messages);
    if (!messages.empty()) {
        const std::string id = device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID);
        for (Common::map<std::string, std::string>::const_iterator m = messages.begin(); m != messages.end(); ++m)
            report.push_back(VEKSDL::ErrorReportDevice{id, errorSeverityCode(m->second), m->first});
    }
    for (Core::DeviceList::iterator child = device->beginChild(); child != device->endChild(); ++child)
        _GetDeviceErrorReport(*child, report);
}

} // namespace VEKSDL_PRIVATE
