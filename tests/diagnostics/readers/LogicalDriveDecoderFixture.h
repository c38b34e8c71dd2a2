#ifndef VEK_TESTS_DIAGNOSTICS_READERS_LOGICALDRIVEDECODERFIXTURE_H
#define VEK_TESTS_DIAGNOSTICS_READERS_LOGICALDRIVEDECODERFIXTURE_H

// Hand-built logical-drive payloads run through the generic structure
// decoder and one hand decode; each member's children summed up as
// "value meaning status @drive" (the parts a node has).

#include <cstdint>
#include <string>
#include <vector>

#include "command/BMICDevice.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/readers/LogicalDriveDecoders.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "foundation/Pair.h"
#include "tests/storage/UnitLimits.h"
#include "tests/diagnostics/DiagnosticTreePrinter.h"

namespace DiagnosticReads {

template <class P>
P payloadOf(unsigned int size) {
    return P::Raw(size);
}

inline void put(unsigned char* at, unsigned int offset, std::uint64_t value, unsigned int width) {
    for (unsigned int i = 0; i < width; ++i, value >>= 8)
        at[offset + i] = static_cast<unsigned char>(value & 0xFF);
}

// The structure node the generic decoder fills from the payload.
inline Operations::DiagnosticNode structureOf(Operations::ReadDeviceDiagnosticInfo& reader, const char* name,
                                              const unsigned char* bytes, unsigned int size) {
    Operations::DiagnosticNode node = DiagnosticTree::Structure(name);
    reader.ProcessStructure(name, bytes, size, node, Common::shared_ptr<Core::Device>());
    return node;
}

inline std::string textOf(const Operations::DiagnosticMap& map, const char* key) {
    Operations::DiagnosticMap::const_iterator i = map.find(key);
    return i == map.end() ? std::string() : i->second.text();
}

// "value meaning status @drive" of one child node (without the value for
// a member node, whose value is the generic decoder's).
inline std::string summary(const Core::AttributeComposite& node, bool withValue = true) {
    namespace Tree = Interface::DiagnosticMod::AttributeComposite;
    typedef Common::pair<std::string, Core::AttributeValue> Meaning;
    const Operations::DiagnosticMap map = Operations::diagnosticMapOf(node);
    std::string out = withValue ? textOf(map, Tree::ATTR_NAME_VALUE) : std::string();
    Operations::DiagnosticMap::const_iterator meta = map.find(Tree::ATTR_NAME_META_VALUE);
    if (meta != map.end())
        if (const Meaning* m = meta->second.any().get<Meaning>()) {
            const Operations::DiagnosticMap* partner = m->second.any().get<Operations::DiagnosticMap>();
            out += " " + (partner ? "partner@" + partner->begin()->second.text() : m->second.text());
        }
    const std::string status = textOf(map, Tree::ATTR_NAME_STATUS);
    if (!status.empty())
        out += " " + status.substr(std::string("ATTR_VALUE_STATUS_").size());
    Operations::DiagnosticMap::const_iterator association = map.find(Tree::ATTR_NAME_ASSOCIATION);
    if (association != map.end())
        if (const Operations::DiagnosticMap* a = association->second.any().get<Operations::DiagnosticMap>())
            out += " @" + a->begin()->second.text();
    return out;
}

// The summaries of a member's children (the first member of that name).
inline std::vector<std::string> children(Operations::DiagnosticNode structure, const char* member) {
    std::vector<std::string> out;
    Operations::DiagnosticNode node = Operations::ReadDeviceDiagnosticInfo::findComposite(structure, member);
    for (Core::AttributeComposite::ChildList::const_iterator c = node->beginChild(); c != node->endChild(); ++c)
        out.push_back(summary(**c));
    return out;
}

// The member's own meta value, status and association summed up the same way.
inline std::string own(Operations::DiagnosticNode structure, const char* member) {
    const std::string out = summary(*Operations::ReadDeviceDiagnosticInfo::findComposite(structure, member), false);
    return out.empty() ? out : out.substr(1);
}

// "TYPE SIZE OFFSET" of a member built by hand; "" when there is none.
inline std::string extended(Operations::DiagnosticNode structure, const char* member) {
    namespace Tree = Interface::DiagnosticMod::AttributeComposite;
    const Operations::DiagnosticMap map =
        Operations::diagnosticMapOf(*Operations::ReadDeviceDiagnosticInfo::findComposite(structure, member));
    if (textOf(map, Tree::ATTR_NAME_NAME).empty())
        return std::string();
    return textOf(map, Tree::ATTR_NAME_TYPE) + " " + textOf(map, Tree::ATTR_NAME_SIZE) + " " +
           textOf(map, Tree::ATTR_NAME_OFFSET);
}

} // namespace DiagnosticReads

#endif
