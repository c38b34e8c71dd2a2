#ifndef VEK_CONFIG_CHANGE_UNDOREDOSTEP_H
#define VEK_CONFIG_CHANGE_UNDOREDOSTEP_H

// One step of the global undo and redo manager on a controller, keyed by
// its unique id: offered while the stack it takes from holds an entry.

#include "config/change/CmdManager.h"
#include "core/Device.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"

namespace Operations {

struct UndoRedoStep {
    const char* operationName;
    const char* emptyReason;
    unsigned int (CmdManager::*size)(std::string) const;
    bool (CmdManager::*run)(std::string);
};

extern const UndoRedoStep kUndoStep;
extern const UndoRedoStep kRedoStep;

// The controller's key: its unique id text, empty when absent.
std::string undoKey(const Core::Device& controller);
Core::FilterReturn stepVerdict(const UndoRedoStep& step, const Core::Device& controller);
// Success, or "ATTR_VALUE_STATUS_FAILED" alone when the step failed.
Core::OperationReturn runStep(const UndoRedoStep& step, const Core::Device& controller);

class UndoRedoFilter : public Core::Filter {
public:
    explicit UndoRedoFilter(const UndoRedoStep& step) : m_step(step) {}

protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        return stepVerdict(m_step, *device);
    }

private:
    const UndoRedoStep& m_step;
};

} // namespace Operations

#endif
