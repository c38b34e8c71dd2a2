#ifndef VEK_COMMAND_PAYLOAD_STRUCTUREPROXY_H
#define VEK_COMMAND_PAYLOAD_STRUCTUREPROXY_H

// A view of one raw controller payload as a registered structure: lists its
// members, describes them and reads or writes one member as text through the
// formatter of its type (hexadecimal bytes when its type has none).
//
// The buffer must hold the structure's registered size: no operation checks
// it.  A name that matches no registered structure gives an invalid view:
// size 0, no members.

#include "command/payload/StructureRegistry.h"

#include "foundation/List.h"

#include <string>

class StructureProxy {
public:
    // The buffer holds the structure's registered size, or is null when the
    // view serves only for getStructureSize and memberNameList.
    StructureProxy(const char* structureName, unsigned char* buffer);
    StructureProxy(const StructureRegistry& registry, const char* structureName, unsigned char* buffer);
    ~StructureProxy() {}

    bool isValid() const;
    unsigned int getStructureSize() const;
    // Member names in registration order; they point into the registry.
    Common::list<const char*> memberNameList() const;
    // Outputs untouched (and false) when the structure has no such member.
    bool MemberInfo(const char* memberName, std::string& typeName, unsigned int& size, unsigned int& offset,
                    bool& isStructure) const;
    // "" for a member the structure lacks.
    std::string read(const char* memberName) const;
    // False (nothing written) for a member the structure lacks.
    bool Write(const char* memberName, const std::string& text);

private:
    const MemberInstance* member(const char* memberName) const;

    const StructureRegistry* m_registry;
    unsigned int m_structureIndex;
    unsigned char* m_buffer;
};

#endif
