// Undo and redo of a controller's recorded configuration changes: offered
// while the stack they take from holds an entry, the newest moved first,
// failures that still move the entry, and the stacks of each controller
// kept apart. Nothing in the program records entries, so they are pushed
// here directly.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/change/CmdManager.h"
#include "config/change/WriteRedo.h"
#include "config/change/WriteUndo.h"
#include "core/Filter.h"
#include "tests/config/EraseFixture.h"

namespace {

using namespace EraseTest;
namespace ZReason = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

// Logs what it was asked to do; answers as told.
class Recorded : public ZeltapiCommand {
public:
    Recorded(std::vector<std::string>& log, const std::string& name, bool succeeds)
        : m_log(log), m_name(name), m_succeeds(succeeds) {}
    bool Undo() override {
        m_log.push_back("undo " + m_name);
        return m_succeeds;
    }
    bool Redo() override {
        m_log.push_back("redo " + m_name);
        return m_succeeds;
    }
    std::string ToString() override { return m_name; }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_succeeds;
};

class UndoRedo : public OnHost {
protected:
    void SetUp() override {
        OnHost::SetUp();
        key = controller()->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID);
        ASSERT_FALSE(key.empty());
    }
    void TearDown() override {
        for (const std::string& k : {key, std::string(), std::string("another controller")})
            CommandManager.Reset(k);
        OnHost::TearDown();
    }
    void push(const std::string& k, const std::string& name, bool succeeds = true) {
        CommandManager.AddCommand(k, new Recorded(log, name, succeeds), 0);
    }
    template <class Op>
    std::string verdict() {
        const Core::FilterReturn v = Op().pFilter()->apply(controller());
        return v ? std::string("available") : v.getValueFor(ZReason::ATTR_NAME_UNAVAILABLE_REASON);
    }
    template <class Op>
    std::string run() {
        return perform(controller(), Common::shared_ptr<Op>(new Op())).getValueFor(Status::ATTR_NAME_STATUS);
    }

    std::string key;
    std::vector<std::string> log;
};

TEST_F(UndoRedo, EmptyStacksAreRefusedAndPerformedAnywayFail) {
    EXPECT_EQ(verdict<Operations::WriteUndo>(), "ATTR_VALUE_UNAVAILABLE_REASON_NO_UNDOS");
    EXPECT_EQ(verdict<Operations::WriteRedo>(), "ATTR_VALUE_UNAVAILABLE_REASON_NO_REDOS");
    EXPECT_EQ(run<Operations::WriteUndo>(), "ATTR_VALUE_STATUS_FAILED");
    EXPECT_EQ(run<Operations::WriteRedo>(), "ATTR_VALUE_STATUS_FAILED");
    EXPECT_EQ(Operations::WriteUndo().name(), "OPERATION_WRITE_UNDO");
    EXPECT_EQ(Operations::WriteRedo().name(), "OPERATION_WRITE_REDO");
    Common::shared_ptr<Core::Capability> none = Operations::WriteUndo().getCapabilityPtr(controller());
    EXPECT_TRUE(none->beginChild() == none->endChild());
}

TEST_F(UndoRedo, TheNewestIsUndoneFirstAndRedoneInTurnWhileOtherStacksStayAsTheyAre) {
    push(key, "first");
    push(key, "second");
    push("another controller", "elsewhere");
    EXPECT_EQ(verdict<Operations::WriteUndo>(), "available");
    EXPECT_EQ(run<Operations::WriteUndo>(), Status::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(run<Operations::WriteUndo>(), Status::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(verdict<Operations::WriteUndo>(), "ATTR_VALUE_UNAVAILABLE_REASON_NO_UNDOS");
    EXPECT_EQ(CommandManager.GetRedoSize(key), 2u);
    EXPECT_EQ(run<Operations::WriteRedo>(), Status::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(run<Operations::WriteRedo>(), Status::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(run<Operations::WriteRedo>(), "ATTR_VALUE_STATUS_FAILED") << "a third finds the stack empty";
    EXPECT_EQ(log, (std::vector<std::string>{"undo second", "undo first", "redo first", "redo second"}));
    EXPECT_EQ(CommandManager.GetUndoSize(key), 2u) << "back on the undo stack";
    EXPECT_EQ(CommandManager.GetUndoSize("another controller"), 1u);
    EXPECT_EQ(CommandManager.GetRedoSize("another controller"), 0u);
}

TEST_F(UndoRedo, AFailedStepStillMovesItsEntry) {
    push(key, "stubborn", false);
    const Core::OperationReturn undo =
        perform(controller(), Common::shared_ptr<Operations::WriteUndo>(new Operations::WriteUndo()));
    EXPECT_EQ(undo.getValueFor(Status::ATTR_NAME_STATUS), "ATTR_VALUE_STATUS_FAILED");
    EXPECT_EQ(undo.getValueFor("ATTR_NAME_FAILURE_REASON"), "") << "no reason given";
    EXPECT_EQ(CommandManager.GetUndoSize(key), 0u);
    EXPECT_EQ(verdict<Operations::WriteRedo>(), "available");
}

TEST_F(UndoRedo, AControllerWithoutUniqueIdUsesTheEmptyKey) {
    controller()->Clear(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID);
    EXPECT_EQ(verdict<Operations::WriteUndo>(), "ATTR_VALUE_UNAVAILABLE_REASON_NO_UNDOS");
    push("", "unnamed");
    EXPECT_EQ(verdict<Operations::WriteUndo>(), "available");
    EXPECT_EQ(run<Operations::WriteUndo>(), Status::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(log, (std::vector<std::string>{"undo unnamed"}));
}

} // namespace
