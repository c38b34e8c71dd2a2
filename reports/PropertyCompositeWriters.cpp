#include "reports/PropertyComposite.h"

// The report forms written from the tree.

namespace VEKSDL_PRIVATE {

void PropertyComposite::getTextContent(Common::OutputStream&, VEKSDL::EDiagOutputType, bool, unsigned int) const {}

void PropertyComposite::getMetaPropertyContent(Common::OutputStream&, unsigned int) const {}

void PropertyComposite::getMetaStructureContent(Common::OutputStream&, int, unsigned int, const std::string&) const {}

void PropertyComposite::getDeviceContent(Common::OutputStream&, int, unsigned int) const {}

void PropertyComposite::getOpenListContent(Common::OutputStream&, const std::string&) const {}

} // namespace VEKSDL_PRIVATE
