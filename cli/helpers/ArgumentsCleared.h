#ifndef VEK_CLI_HELPERS_ARGUMENTSCLEARED_H
#define VEK_CLI_HELPERS_ARGUMENTSCLEARED_H

// Arguments set on a device's operation never outlive the command: they
// are dropped before use and on every way out, so a declined or stopped
// command leaves none to join the next perform of that operation.

#include "cli/facade/CMFacade.h"

struct ArgumentsCleared {
    explicit ArgumentsCleared(CMFacade::OperationPtr op) : operation(op) {
        if (operation)
            operation->ClearArgumentList();
    }
    ~ArgumentsCleared() {
        if (operation)
            operation->ClearArgumentList();
    }
    ArgumentsCleared(const ArgumentsCleared&) = delete;
    ArgumentsCleared& operator=(const ArgumentsCleared&) = delete;

    CMFacade::OperationPtr operation;
};

#endif
