#ifndef VEK_CONFIG_CHANGE_ZELTAPICOMMAND_H
#define VEK_CONFIG_CHANGE_ZELTAPICOMMAND_H

// An operation that can be undone and redone. The undo stacks stamp it with
// a number and the local time when they record it; the work of undoing and
// redoing belongs to each operation.

#include <string>

class ZeltapiCommand {
public:
    ZeltapiCommand();
    ZeltapiCommand(const ZeltapiCommand& other);
    ZeltapiCommand& operator=(const ZeltapiCommand& other);
    virtual ~ZeltapiCommand();

    virtual bool Undo() = 0;
    virtual bool Redo() = 0;
    virtual std::string ToString() = 0;

    int number;
    std::string timeStamp;
};

#endif
