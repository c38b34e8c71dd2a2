#include "core/DebugXmlDump.h"

#include <cstring>

#include "core/DeviceAssociation.h"
#include "core/SecretAttributes.h"
#include "core/ZELTMod.h"
#include "foundation/AtomicFile.h"
#include "foundation/Paths.h"

namespace DeviceNames = Interface::ZELTMod::Device;

VisitorDebugXML::VisitorDebugXML(Common::shared_ptr<Common::OutputStream> stream) : m_stream(stream) {}

VisitorDebugXML::~VisitorDebugXML() {}

std::string VisitorDebugXML::escape(const std::string& text) {
    std::string out;
    for (std::string::size_type i = 0; i < text.size() && text[i] != '\0'; ++i) {
        switch (text[i]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += text[i]; break;
        }
    }
    return out;
}

void VisitorDebugXML::write(const std::string& text) {
    if (m_stream) m_stream->Accept(text.data(), static_cast<unsigned int>(text.size()));
}

Core::OperationReturn VisitorDebugXML::visit(Core::Device& device) {
    write("<" + device.getValueFor(DeviceNames::ATTR_NAME_TYPE) + ">\n");

    for (Core::AttributeSource::const_iterator it = device.beginAttribute(); it != device.endAttribute(); ++it)
        write("<Attribute " + escape(it->first) + "=\"" +
              escape(Core::loggableValue(it->first, it->second.text())) + "\" />\n");

    Common::shared_ptr<Core::Device> self = device.getDevicePtr();
    for (Core::OperationList::iterator it = device.beginOperation(); it != device.endOperation(); ++it) {
        if (!*it) continue;
        write("<Operation Name=\"" + escape((*it)->name()) + "\">");
        Common::shared_ptr<Core::Capability> caps = (*it)->getCapabilityPtr(self);
        if (caps && caps->size() > 0) visit(*caps);
        write("</Operation>\n");
    }

    for (Core::ReasonList::iterator it = device.beginUnavailableOperationReason();
         it != device.endUnavailableOperationReason(); ++it) {
        std::string line = "<UnavailableOperation ";
        if (*it)
            for (Core::AttributeSource::const_iterator a = (*it)->beginAttribute(); a != (*it)->endAttribute(); ++a)
                line += " " + escape(a->first) + "=\"" + escape(a->second.text()) + "\"";
        write(line + "/>\n");
    }

    for (Core::AssociationList::iterator it = device.beginAssociation(); it != device.endAssociation(); ++it) {
        if (!*it) continue;
        write("<Association name=\"" + escape((*it)->name()) + "\">");
        for (Core::DeviceList::iterator d = (*it)->beginDevice(); d != (*it)->endDevice(); ++d) {
            std::string id = *d ? (*d)->getValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID) : std::string();
            write(std::string("<device ") + DeviceNames::ATTR_NAME_UNIQUE_ID + "=\"" + escape(id) + "\" />\n");
        }
        write("</Association>\n");
    }

    for (Core::DeviceList::iterator it = device.beginChild(); it != device.endChild(); ++it)
        if (*it) visit(**it);

    write("</" + device.getValueFor(DeviceNames::ATTR_NAME_TYPE) + ">\n");
    return Core::OperationReturn();
}

void VisitorDebugXML::visit(const Core::Capability& capability) {
    std::string line = "<" + capability.type();
    for (Core::AttributeSource::const_iterator it = capability.beginAttribute(); it != capability.endAttribute();
         ++it)
        line += " " + escape(it->first) + "=\"" + escape(it->second.text()) + "\"";
    write(line + ">\n");
    for (Core::Capability::ChildIterator it = capability.beginChild(); it != capability.endChild(); ++it)
        if (*it) visit(static_cast<const Core::Capability&>(**it));
    write("</" + capability.type() + ">\n");
}

void VisitorDebugXML::WriteProcessTree() {
    if (!Interface::ZELTMod::debugXMLFileEnabled()) return;
    Core::DeviceFactory factory;
    Common::shared_ptr<Core::Device> root = factory.pRoot();
    if (!root) return;
    const std::string name = Common::moduleName() + ".xml";
    // The dump lands whole or not at all.
    Common::shared_ptr<Common::AtomicFile> file(new Common::AtomicFile(name));
    if (!file->isOpen()) return;
    VisitorDebugXML visitor(file);
    visitor.visit(*root);
    file->Commit();
}
