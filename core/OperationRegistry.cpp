/*
 * Keeps the process-wide tables that tie device kinds to operations. RegisterSchema files a kind
 * with its list, the global RegisterOperation declares a pair and keeps a creator, and
 * Device::RegisterOperation later turns a declared pair into an instance on the kind's list. Kinds
 * and pairs sit in fixed arrays filled from the front, and nothing is ever removed. A kind must be
 * filed before an instance can be attached to it.
 */
#include "core/OperationRegistry.h"

#include <cstring>

#include "core/DeviceOperation.h"
#include "foundation/BoundedCopy.h"

DeviceOperationCreatorBase::~DeviceOperationCreatorBase() {}

namespace Core {

OperationRegistry::~OperationRegistry() {}

namespace {

struct TypeEntry {
    char name[Registry::NAME_SIZE];
    // Borrowed, not owned: the list must live as long as the table is used.
    OperationList* operations;
};

struct DependencyEntry {
    char type[Registry::NAME_SIZE];
    char operation[Registry::NAME_SIZE];
};

TypeEntry s_typeRegistry[Registry::MAX_TYPES];
// Entries below this index are filled; lookups stop here, so the unused rest of the array is never
// compared.
unsigned int nextFreeType = 0;
DependencyEntry s_operationDependencies[Registry::MAX_DEPENDENCIES];
unsigned int nextFreeDependency = 0;

Common::list<Common::shared_ptr<DeviceOperationCreatorBase> >& creatorList() {
    // A function-local static is built on first use, so registrations made by static initializers
    // of other sources find a constructed list.
    static Common::list<Common::shared_ptr<DeviceOperationCreatorBase> > s_creatorBaseList;
    return s_creatorBaseList;
}

bool sameName(const char* stored, const std::string& name) { return std::strcmp(stored, name.c_str()) == 0; }

TypeEntry* findType(const std::string& type) {
    for (unsigned int i = 0; i < nextFreeType; ++i)
        if (sameName(s_typeRegistry[i].name, type))
            return &s_typeRegistry[i];
    return nullptr;
}

std::string operationName(const Common::shared_ptr<DeviceOperationCreatorBase>& creator) {
    if (!creator.get())
        return std::string();
    // The name is known only to an instance, so one is made just to be asked and is dropped on
    // return.
    Common::shared_ptr<DeviceOperation> instance = creator->createOperationPtr();
    return instance.get() ? instance->name() : std::string();
}

bool hasOperationNamed(const OperationList& list, const std::string& name) {
    for (OperationList::const_iterator i = list.begin(); i != list.end(); ++i)
        if (i->get() != nullptr && (*i)->name() == name)
            return true;
    return false;
}

} // namespace

namespace Registry {

OperationList* operationsFor(const std::string& type) {
    TypeEntry* entry = findType(type);
    return entry ? entry->operations : nullptr;
}

bool isDeclared(const std::string& type, const std::string& operation) {
    for (unsigned int i = 0; i < nextFreeDependency; ++i)
        if (sameName(s_operationDependencies[i].operation, operation) && sameName(s_operationDependencies[i].type, type))
            return true;
    return false;
}

} // namespace Registry

void Device::RegisterOperation(const std::string& type, const std::string& operation) {
    // Three conditions must hold before an instance is made: the pair is declared, the kind is
    // filed with a list, and the list has no operation of that name yet. The last one makes
    // repeated calls harmless to the list.
    if (!Registry::isDeclared(type, operation))
        return;
    OperationList* list = Registry::operationsFor(type);
    if (list == nullptr)
        return;
    if (hasOperationNamed(*list, operation))
        return;
    Common::shared_ptr<DeviceOperation> kept;
    Common::list<Common::shared_ptr<DeviceOperationCreatorBase> >& creators = creatorList();
    for (Common::list<Common::shared_ptr<DeviceOperationCreatorBase> >::iterator i = creators.begin();
         i != creators.end(); ++i) {
        // Creators are not checked for null here, because the only code that adds to the list
        // refuses empty ones.
        Common::shared_ptr<DeviceOperation> instance = (*i)->createOperationPtr();
        if (instance.get() && instance->name() == operation)
            kept = instance;
    }
    if (kept.get())
        list->push_back(kept);
}

} // namespace Core

int RegisterSchema(const std::string& type, Core::OperationList* operations) {
    using namespace Core;
    if (findType(type) != nullptr)
        return 0;
    if (nextFreeType >= Registry::MAX_TYPES)
        return 0;
    TypeEntry& entry = s_typeRegistry[nextFreeType];
    _DV_strncpy(entry.name, sizeof(entry.name), type.c_str(), type.size());
    entry.operations = operations;
    ++nextFreeType;
    // The result is the new count: the first kind gives 1, the thirtieth 30, and a thirty-first is
    // refused with 0.
    return static_cast<int>(nextFreeType);
}

void RegisterOperation(const std::string& type, Common::shared_ptr<DeviceOperationCreatorBase> creator, bool attach) {
    using namespace Core;
    if (!creator.get())
        return;
    const std::string name = operationName(creator);
    // A pair declared before ends the call here, so repeating it with attach set appends no second
    // instance.
    if (Registry::isDeclared(type, name))
        return;
    if (nextFreeDependency >= Registry::MAX_DEPENDENCIES)
        return;
    DependencyEntry& entry = s_operationDependencies[nextFreeDependency];
    _DV_strncpy(entry.type, sizeof(entry.type), type.c_str(), type.size());
    _DV_strncpy(entry.operation, sizeof(entry.operation), name.c_str(), name.size());
    ++nextFreeDependency;

    Common::list<Common::shared_ptr<DeviceOperationCreatorBase> >& creators = creatorList();
    // One creator is kept per operation name, however many kinds declare it; an operation shared
    // by three kinds takes three dependency entries but one creator.
    bool known = false;
    for (Common::list<Common::shared_ptr<DeviceOperationCreatorBase> >::iterator i = creators.begin();
         i != creators.end(); ++i)
        if (operationName(*i) == name) {
            known = true;
            break;
        }
    if (!known)
        creators.push_back(creator);

    if (attach) {
        TypeEntry* kind = findType(type);
        if (kind != nullptr && kind->operations != nullptr)
            kind->operations->push_back(creator->createOperationPtr());
    }
}
