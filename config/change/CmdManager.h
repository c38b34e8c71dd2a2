#ifndef VEK_CONFIG_CHANGE_CMDMANAGER_H
#define VEK_CONFIG_CHANGE_CMDMANAGER_H

// Per controller key (its unique id), a stack of commands that can be
// undone and a stack of undone commands that can be redone. The manager owns
// the commands it holds. No lock: callers run on the command worker.

#include <map>
#include <string>
#include <vector>

#include "config/change/ZeltapiCommand.h"

class CmdManager {
public:
    CmdManager();
    ~CmdManager();
    CmdManager(const CmdManager&) = delete;
    CmdManager& operator=(const CmdManager&) = delete;

    // Stamps the command, records it under the key and drops the key's redos.
    void AddCommand(std::string key, ZeltapiCommand* command, int number);
    bool Undo(std::string key);
    bool Redo(std::string key);
    unsigned int GetUndoSize(std::string key) const;
    unsigned int GetRedoSize(std::string key) const;
    std::string GetUndoComment(std::string key) const;
    std::vector<std::string> GetUndoListComments(std::string key) const;
    std::vector<std::string> GetRedoListComments(std::string key) const;
    void Reset(std::string key);
    std::string ToString() const { return std::string(); }
    void printStackDebug(std::string) const {}

private:
    typedef std::vector<ZeltapiCommand*> Stack;   // newest last
    typedef std::map<std::string, Stack> Stacks;

    // Runs the top command of `from` and moves it to `to`; false when none.
    static bool move(Stacks& from, Stacks& to, const std::string& key, bool undo);
    static void drop(Stacks& stacks, const std::string& key);
    static std::vector<std::string> lines(const Stacks& stacks, const std::string& key);
    static unsigned int size(const Stacks& stacks, const std::string& key);

    Stacks undoStacks;
    Stacks redoStacks;
};

extern CmdManager CommandManager;

#endif
