#ifndef VEK_COMMAND_PAYLOAD_STRUCTUREREGISTRY_H
#define VEK_COMMAND_PAYLOAD_STRUCTUREREGISTRY_H

// The run-time dictionary of controller payload structures: for every
// registered structure its name and size, for every member its owning
// structure, name, offset, size and type name.  Fixed tables, filled once at
// start-up and never shrunk.

struct StructureInstance {
    char name[64];
    unsigned int size;
};

struct MemberInstance {
    unsigned int structureIndex;
    char name[64];
    unsigned int offset;
    unsigned int size;
    char type[64];
};

// One set of tables.  The process-wide set is structureRegistry(); tests
// build their own.  Zero-initialised storage is an empty registry.
struct StructureRegistry {
    static constexpr unsigned int maxStructures = 256;
    static constexpr unsigned int maxMembers = 2560;
    static constexpr unsigned int npos = 0xFFFFFFFFu;

    StructureInstance structureInstances[maxStructures];
    unsigned int structureInstanceCount;
    MemberInstance memberInstances[maxMembers];
    unsigned int memberInstanceCount;
    // Counts the changes made through the calls below, so that what is
    // worked out from the tables can be kept until they change.
    unsigned int generation;

    // Calls on a full table are ignored.
    void AddStructure(const char* name);
    void AddStructureMember(const char* structureName, const char* memberName, const unsigned int& offset,
                            const unsigned int& size, const char* type);
    void SetStructureSize(const char* structureName, const unsigned int& size);

    // Index of the first structure of that name, npos when none.
    unsigned int findStructure(const char* name) const;
    // First member of that name in the structure, null when none.
    const MemberInstance* findMember(unsigned int structureIndex, const char* memberName) const;
    // True when the type name, without a trailing " []", names a structure.
    bool namesStructure(const char* typeName) const;
};

// The process-wide registry (static storage).
StructureRegistry& structureRegistry();

// Registration into the process-wide registry.
void AddStructure(const char* name);
void AddStructureMember(const char* structureName, const char* memberName, const unsigned int& offset,
                        const unsigned int& size, const char* type);
void SetStructureSize(const char* structureName, const unsigned int& size);

#endif
