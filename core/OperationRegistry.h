#ifndef VEK_CORE_OPERATIONREGISTRY_H
#define VEK_CORE_OPERATIONREGISTRY_H

// Which operations exist on which device kind: the process-wide tables of
// registered kinds, declared (kind, operation) pairs and operation creators.

#include <string>

#include "core/Device.h"
#include "foundation/Containers.h"

// Makes a new instance of one operation class on every call.
class DeviceOperationCreatorBase {
public:
    virtual ~DeviceOperationCreatorBase();
    virtual Common::shared_ptr<Core::DeviceOperation> createOperationPtr() = 0;
};

namespace Core {

// The operation list of one device kind; every schema kind implements it.
class OperationRegistry {
public:
    virtual OperationList::iterator beginRegisteredOperation() const = 0;
    virtual OperationList::iterator endRegisteredOperation() const = 0;
    virtual void RegisterOperation(Common::shared_ptr<DeviceOperation> operation) = 0;
    virtual ~OperationRegistry();
};

} // namespace Core

// Files a device kind with the address of its operation list. Returns the
// new number of kinds, or 0 when the name was filed before or the table is full.
int RegisterSchema(const std::string& type, Core::OperationList* operations);

// Declares a (kind, operation) pair and keeps its creator; with attach set
// also appends an instance to the kind's list.
void RegisterOperation(const std::string& type, Common::shared_ptr<DeviceOperationCreatorBase> creator, bool attach);

namespace Core {
namespace Registry {

// Table sizes.
const unsigned int MAX_TYPES = 30;
const unsigned int MAX_DEPENDENCIES = 1000;
const unsigned int NAME_SIZE = 100;

// The operation list filed for a kind, or null.
OperationList* operationsFor(const std::string& type);
// Whether the pair was declared.
bool isDeclared(const std::string& type, const std::string& operation);

} // namespace Registry
} // namespace Core

#endif
