#ifndef VEK_CORE_DEBUG_XML_DUMP_H
#define VEK_CORE_DEBUG_XML_DUMP_H

// Debug dump of a device tree as XML: attributes, offered operations with
// their capability trees, unavailable-operation reasons, associations and,
// nested inside, the children.

#include <string>

#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "foundation/OutputStream.h"

class VisitorDebugXML : public Core::VisitorDevice {
public:
    explicit VisitorDebugXML(Common::shared_ptr<Common::OutputStream> stream);
    ~VisitorDebugXML() override;

    // Writes the device element with everything below it.
    Core::OperationReturn visit(Core::Device& device) override;
    // Writes the capability element of the node and its subtree.
    void visit(const Core::Capability& capability);

    // Rewrites "<module name>.xml" in the working directory with the whole
    // process-wide tree, when the debug-XML switch is on.
    static void WriteProcessTree();

    // Text made safe inside an XML attribute value, up to its first NUL.
    static std::string escape(const std::string& text);

private:
    void write(const std::string& text);

    Common::shared_ptr<Common::OutputStream> m_stream;
};

#endif
