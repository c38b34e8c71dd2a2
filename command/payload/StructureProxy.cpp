#include "command/payload/StructureProxy.h"

#include "command/payload/TypeProxyFactory.h"

StructureProxy::StructureProxy(const char* structureName, unsigned char* buffer)
    : StructureProxy(structureRegistry(), structureName, buffer) {}

StructureProxy::StructureProxy(const StructureRegistry& registry, const char* structureName,
                               unsigned char* buffer)
    : m_registry(&registry), m_structureIndex(registry.findStructure(structureName)), m_buffer(buffer) {}

bool StructureProxy::isValid() const {
    return m_structureIndex != StructureRegistry::npos;
}

unsigned int StructureProxy::getStructureSize() const {
    return isValid() ? m_registry->structureInstances[m_structureIndex].size : 0;
}

Common::list<const char*> StructureProxy::memberNameList() const {
    Common::list<const char*> names;
    if (!isValid())
        return names;
    for (unsigned int i = 0; i < m_registry->memberInstanceCount; ++i)
        if (m_registry->memberInstances[i].structureIndex == m_structureIndex)
            names.push_back(m_registry->memberInstances[i].name);
    return names;
}

const MemberInstance* StructureProxy::member(const char* memberName) const {
    return isValid() ? m_registry->findMember(m_structureIndex, memberName) : nullptr;
}

bool StructureProxy::MemberInfo(const char* memberName, std::string& typeName, unsigned int& size,
                                unsigned int& offset, bool& isStructure) const {
    const MemberInstance* m = member(memberName);
    if (m == nullptr)
        return false;
    const bool formatted = static_cast<bool>(TypeProxyFactory().find(m->type));
    isStructure = m_registry->namesStructure(m->type);
    typeName = formatted || isStructure ? std::string(m->type) : std::string("[unknown]");
    size = m->size;
    offset = m->offset;
    return true;
}

std::string StructureProxy::read(const char* memberName) const {
    std::string text;
    const MemberInstance* m = member(memberName);
    if (m == nullptr)
        return text;
    const unsigned char* data = m_buffer + m->offset;
    Common::shared_ptr<TypeProxy> proxy = TypeProxyFactory().find(m->type);
    if (proxy)
        proxy->Read(data, m->size, text);
    else
        HexTypeProxy().Read(data, m->size, text);
    return text;
}

bool StructureProxy::Write(const char* memberName, const std::string& text) {
    const MemberInstance* m = member(memberName);
    if (m == nullptr)
        return false;
    unsigned char* data = m_buffer + m->offset;
    Common::shared_ptr<TypeProxy> proxy = TypeProxyFactory().find(m->type);
    if (proxy)
        proxy->Write(data, m->size, text);
    else
        HexTypeProxy().Write(data, m->size, text);
    return true;
}
