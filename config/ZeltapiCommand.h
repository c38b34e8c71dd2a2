#ifndef VEK_CONFIG_ZELTAPICOMMAND_H
#define VEK_CONFIG_ZELTAPICOMMAND_H

// The base of operations that can be undone and redone, and listed by what
// they did.

#include <string>

class ZeltapiCommand {
public:
    virtual ~ZeltapiCommand();

    virtual bool Undo() = 0;
    virtual bool Redo() = 0;
    virtual std::string ToString() = 0;
};

#endif
