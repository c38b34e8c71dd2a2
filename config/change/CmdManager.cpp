#include "config/change/CmdManager.h"

#include <ctime>

CmdManager CommandManager;

namespace {

// "Sun Dec 27 02:38:23 2026\n", the local time of recording.
std::string localStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = {0};
    if (localtime_r(&now, &local) == nullptr || std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y\n", &local) == 0)
        return std::string();
    return text;
}

} // namespace

CmdManager::CmdManager() {}

CmdManager::~CmdManager() {
    for (Stacks::iterator s = undoStacks.begin(); s != undoStacks.end(); ++s)
        drop(undoStacks, s->first);
    for (Stacks::iterator s = redoStacks.begin(); s != redoStacks.end(); ++s)
        drop(redoStacks, s->first);
}

void CmdManager::AddCommand(std::string key, ZeltapiCommand* command, int number) {
    if (command == nullptr)
        return;
    command->timeStamp = localStamp();
    command->number = number;
    undoStacks[key].push_back(command);
    drop(redoStacks, key);
}

bool CmdManager::move(Stacks& from, Stacks& to, const std::string& key, bool undo) {
    Stacks::iterator stack = from.find(key);
    if (stack == from.end() || stack->second.empty())
        return false;
    ZeltapiCommand* command = stack->second.back();
    const bool done = command != nullptr && (undo ? command->Undo() : command->Redo());
    to[key].push_back(command);
    stack->second.pop_back();
    return done;
}

bool CmdManager::Undo(std::string key) { return move(undoStacks, redoStacks, key, true); }

bool CmdManager::Redo(std::string key) { return move(redoStacks, undoStacks, key, false); }

unsigned int CmdManager::size(const Stacks& stacks, const std::string& key) {
    Stacks::const_iterator stack = stacks.find(key);
    return stack == stacks.end() ? 0u : static_cast<unsigned int>(stack->second.size());
}

unsigned int CmdManager::GetUndoSize(std::string key) const { return size(undoStacks, key); }

unsigned int CmdManager::GetRedoSize(std::string key) const { return size(redoStacks, key); }

std::string CmdManager::GetUndoComment(std::string key) const {
    Stacks::const_iterator stack = undoStacks.find(key);
    if (stack == undoStacks.end() || stack->second.empty() || stack->second.back() == nullptr)
        return std::string();
    return stack->second.back()->ToString();
}

std::vector<std::string> CmdManager::lines(const Stacks& stacks, const std::string& key) {
    std::vector<std::string> out;
    Stacks::const_iterator stack = stacks.find(key);
    if (stack == stacks.end())
        return out;
    for (Stack::const_reverse_iterator c = stack->second.rbegin(); c != stack->second.rend(); ++c)
        if (*c != nullptr)
            out.push_back("<b>" + std::to_string((*c)->number) + ":</b> \t" + (*c)->timeStamp + "\t<b>" +
                          (*c)->ToString() + "</b>");
    return out;
}

std::vector<std::string> CmdManager::GetUndoListComments(std::string key) const { return lines(undoStacks, key); }

std::vector<std::string> CmdManager::GetRedoListComments(std::string key) const { return lines(redoStacks, key); }

void CmdManager::drop(Stacks& stacks, const std::string& key) {
    Stacks::iterator stack = stacks.find(key);
    if (stack == stacks.end())
        return;
    while (!stack->second.empty()) {
        delete stack->second.back();
        stack->second.pop_back();
    }
}

void CmdManager::Reset(std::string key) {
    drop(redoStacks, key);
    drop(undoStacks, key);
}
