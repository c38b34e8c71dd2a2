#ifndef VEK_STORAGE_REGISTRATION_DEVICEOPERATIONREGISTRY_H
#define VEK_STORAGE_REGISTRATION_DEVICEOPERATIONREGISTRY_H

// The operation list of one device kind, mixed into the kind's class, and
// the creator that makes instances of one operation class.

#include "core/DeviceOperation.h"
#include "core/OperationRegistry.h"
#include "foundation/Containers.h"

// One process-wide list per kind T; devices of T hold nothing of their own.
template <class T>
class DeviceOperationRegistry : public Core::OperationRegistry {
public:
    Core::OperationList::iterator beginRegisteredOperation() const override { return sm_operations.begin(); }
    Core::OperationList::iterator endRegisteredOperation() const override { return sm_operations.end(); }
    // Appends at the end; duplicates are kept.
    void RegisterOperation(Common::shared_ptr<Core::DeviceOperation> operation) override {
        sm_operations.push_back(operation);
    }
    ~DeviceOperationRegistry() override {}

    static Core::OperationList sm_operations;
};

template <class T>
Core::OperationList DeviceOperationRegistry<T>::sm_operations;

// Makes a fresh instance of Op on every call.
template <class Op>
class DeviceOperationCreator : public DeviceOperationCreatorBase {
public:
    Common::shared_ptr<Core::DeviceOperation> createOperationPtr() override {
        return Common::shared_ptr<Core::DeviceOperation>(new Op());
    }
};

#endif
