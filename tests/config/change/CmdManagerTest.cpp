// The undo and redo stacks, with commands that record what was run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/change/CmdManager.h"

namespace {

// Shared by the commands of a test: what ran, in order, and how many commands have been destroyed.
// It has to be declared before the manager, since commands the manager still holds write to it
// when they are destroyed.
struct Log {
    std::vector<std::string> calls;
    int destroyed = 0;
};

class Recorded : public ZeltapiCommand {
public:
    // With result false the command still logs its call but reports failure, so a test can tell
    // that it ran from whether it succeeded.
    Recorded(Log& log, const std::string& name, bool result = true) : m_log(log), m_name(name), m_result(result) {}
    ~Recorded() override { ++m_log.destroyed; }
    bool Undo() override {
        m_log.calls.push_back("undo " + m_name);
        return m_result;
    }
    bool Redo() override {
        m_log.calls.push_back("redo " + m_name);
        return m_result;
    }
    std::string ToString() override { return m_name; }

private:
    Log& m_log;
    std::string m_name;
    bool m_result;
};

TEST(CmdManager, NothingRecordedNothingToUndoOrRedo) {
    CmdManager manager;
    EXPECT_FALSE(manager.Undo("C1"));
    EXPECT_FALSE(manager.Redo("C1"));
    EXPECT_EQ(0u, manager.GetUndoSize("C1"));
    EXPECT_EQ(0u, manager.GetRedoSize("C1"));
    EXPECT_EQ("", manager.GetUndoComment("C1"));
    EXPECT_TRUE(manager.GetUndoListComments("C1").empty());
    EXPECT_EQ("", manager.ToString());
}

// Commands are handed over as raw pointers and the manager deletes them. The inner block ends the
// manager's life so that the count of 2 can be checked afterwards: A and B once each, although B
// went to redo and back.
TEST(CmdManager, UndoMovesTheNewestToRedoAndBack) {
    Log log;
    {
        CmdManager manager;
        manager.AddCommand("C1", new Recorded(log, "A"), 1);
        manager.AddCommand("C1", new Recorded(log, "B"), -1);
        EXPECT_EQ(2u, manager.GetUndoSize("C1"));
        EXPECT_EQ("B", manager.GetUndoComment("C1"));
        const std::vector<std::string> lines = manager.GetUndoListComments("C1");
        ASSERT_EQ(2u, lines.size());
        EXPECT_EQ(0u, lines[0].find("<b>-1:</b> \t"));
        EXPECT_NE(std::string::npos, lines[0].find("\n\t<b>B</b>"));
        // The literal leaves out the newline checked above, so the 25 characters are the varying
        // text between the two tabs with that newline included, the length of a ctime text.
        EXPECT_EQ(25u + std::string("<b>-1:</b> \t\t<b>B</b>").size(), lines[0].size());
        EXPECT_TRUE(manager.Undo("C1"));
        EXPECT_EQ(1u, manager.GetUndoSize("C1"));
        EXPECT_EQ(1u, manager.GetRedoSize("C1"));
        EXPECT_TRUE(manager.Redo("C1"));
        EXPECT_EQ(2u, manager.GetUndoSize("C1"));
        EXPECT_EQ(0u, manager.GetRedoSize("C1"));
        EXPECT_EQ(std::vector<std::string>({"undo B", "redo B"}), log.calls);
    }
    EXPECT_EQ(2, log.destroyed);
}

TEST(CmdManager, AFailedUndoStillMovesAndANewRecordDropsTheKeysRedos) {
    Log log;
    CmdManager manager;
    manager.AddCommand("C1", new Recorded(log, "A", false), 0);
    manager.AddCommand("C2", new Recorded(log, "X"), 0);
    EXPECT_FALSE(manager.Undo("C1"));
    EXPECT_EQ(1u, manager.GetRedoSize("C1"));
    EXPECT_TRUE(manager.Undo("C2"));
    // Recording B under C1 destroys the undone A, hence one destroyed, while X stays in the redo
    // stack of C2 until the Reset below makes it two.
    manager.AddCommand("C1", new Recorded(log, "B"), 0);
    EXPECT_EQ(0u, manager.GetRedoSize("C1"));
    EXPECT_EQ(1, log.destroyed);
    EXPECT_EQ(1u, manager.GetRedoSize("C2"));
    manager.Reset("C2");
    EXPECT_EQ(0u, manager.GetRedoSize("C2"));
    EXPECT_EQ(2, log.destroyed);
}

} // namespace
