#ifndef VEK_COMMAND_PAYLOAD_CATALOGUE_H
#define VEK_COMMAND_PAYLOAD_CATALOGUE_H

// The payload structure catalogue (Catalogue.def) as a flat table.

#include "command/payload/StructureRegistry.h"

namespace Payload {

// A structure entry (member is null, size the structure's size, count its
// member count) is followed by its member entries in registration order.
struct CatalogueEntry {
    const char* structure;
    const char* member;
    unsigned int offset;
    unsigned int size;
    const char* type;
    unsigned int count;
};

const CatalogueEntry* catalogue();
unsigned int catalogueLength();

// Registers every structure of the catalogue into the registry, in order:
// AddStructure, AddStructureMember for each member, SetStructureSize.
void RegisterCatalogue(StructureRegistry& registry);

// Registers the catalogue into the process-wide registry on the first call
// only; safe to call from any thread and any number of times.
void EnsureCatalogueRegistered();

} // namespace Payload

#endif
