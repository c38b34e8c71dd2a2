#include "command/payload/StructureRegistry.h"

#include "foundation/BoundedCopy.h"

#include <cstring>
#include <string>

namespace {

const std::size_t nameCapacity = 64;

// Clears the 64-character field and copies at most 63 characters into it.
void storeName(char* field, const char* text) {
    std::memset(field, 0, nameCapacity);
    std::size_t length = std::strlen(text);
    if (length > nameCapacity - 1)
        length = nameCapacity - 1;
    _DV_strncpy(field, nameCapacity, text, length);
}

bool sameName(const char* stored, const char* given) {
    return std::strncmp(stored, given, nameCapacity) == 0;
}

StructureRegistry theRegistry;

} // namespace

void StructureRegistry::AddStructure(const char* name) {
    if (name == nullptr || structureInstanceCount >= maxStructures)
        return;
    StructureInstance& entry = structureInstances[structureInstanceCount];
    storeName(entry.name, name);
    entry.size = 0;
    ++structureInstanceCount;
    ++generation;
}

void StructureRegistry::AddStructureMember(const char* structureName, const char* memberName,
                                           const unsigned int& offset, const unsigned int& size,
                                           const char* type) {
    if (memberName == nullptr || type == nullptr || memberInstanceCount >= maxMembers)
        return;
    const unsigned int index = findStructure(structureName);
    if (index == npos)
        return;
    const char* storedType = std::strncmp(type, "DV_", 3) == 0 ? type + 3 : type;
    MemberInstance& entry = memberInstances[memberInstanceCount];
    entry.structureIndex = index;
    storeName(entry.name, memberName);
    entry.offset = offset;
    entry.size = size;
    storeName(entry.type, storedType);
    ++memberInstanceCount;
    ++generation;
}

void StructureRegistry::SetStructureSize(const char* structureName, const unsigned int& size) {
    const unsigned int index = findStructure(structureName);
    if (index != npos) {
        structureInstances[index].size = size;
        ++generation;
    }
}

unsigned int StructureRegistry::findStructure(const char* name) const {
    if (name == nullptr)
        return npos;
    for (unsigned int i = 0; i < structureInstanceCount; ++i)
        if (sameName(structureInstances[i].name, name))
            return i;
    return npos;
}

const MemberInstance* StructureRegistry::findMember(unsigned int structureIndex, const char* memberName) const {
    if (memberName == nullptr)
        return nullptr;
    for (unsigned int i = 0; i < memberInstanceCount; ++i)
        if (memberInstances[i].structureIndex == structureIndex && sameName(memberInstances[i].name, memberName))
            return &memberInstances[i];
    return nullptr;
}

bool StructureRegistry::namesStructure(const char* typeName) const {
    if (typeName == nullptr)
        return false;
    std::string base(typeName);
    if (base.find(" []") != std::string::npos)
        base.erase(base.size() - 3);
    return findStructure(base.c_str()) != npos;
}

StructureRegistry& structureRegistry() {
    return theRegistry;
}

void AddStructure(const char* name) {
    theRegistry.AddStructure(name);
}

void AddStructureMember(const char* structureName, const char* memberName, const unsigned int& offset,
                        const unsigned int& size, const char* type) {
    theRegistry.AddStructureMember(structureName, memberName, offset, size, type);
}

void SetStructureSize(const char* structureName, const unsigned int& size) {
    theRegistry.SetStructureSize(structureName, size);
}
