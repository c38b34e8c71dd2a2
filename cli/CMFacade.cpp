#include "cli/CMFacade.h"

CMFacade::CMFacade(CLIPrinter& printer) : m_printer(printer) {}

bool CMFacade::isTargetType(Common::shared_ptr<Core::Device> device, const std::string& type) {
    return device.get() && device->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, type);
}
