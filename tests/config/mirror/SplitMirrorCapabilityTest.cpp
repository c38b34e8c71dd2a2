// Capability trees and the rollback filter of the split-mirror operations
// on hand-built trees: what is offered without asking the controller.

#include "config/mirror/FilterMirrorBackupAndRollbackSupported.h"
#include "config/mirror/MirrorNames.h"
#include "config/mirror/WriteCreateSplitMirrorBackup.h"
#include "config/mirror/WriteJoinArray.h"
#include "config/mirror/WriteManageSplitMirrorBackup.h"
#include "config/erase/WriteSplitArray.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "tests/config/FilterTrees.h"

namespace {

using namespace FilterTrees;
namespace AR = Interface::StorageMod::Array;
namespace AC = Interface::StorageMod::ArrayController;
namespace CA = Interface::ConfigMod::Array;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Caps = Interface::ZELTMod::Capability;
// The handle getCapabilityPtr returns for an operation's offer; the helpers below read the refusal
// reason and the offered values from it.
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;
typedef Interface::StorageMod::GlobalCapabilityMaskClass Switches;

// The refusal reason sits on the top node of the capability itself, so no child has to be walked
// to find it.
std::string reasonOn(const CapabilityPtr& capability) {
    return capability->getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON);
}

// The instances of the capability's only class, defaults starred.
std::string actionsOf(const CapabilityPtr& capability) {
    std::string out;
    // Walks classes, then their instances, and joins the values with one blank; the blank is left
    // out while the result is still empty. A single default instance X gives "X*", and a class
    // without instances adds nothing.
    for (auto c = capability->beginChild(); c != capability->endChild(); ++c)
        for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i)
            out += (out.empty() ? "" : " ") + (*i)->getValueFor(CA::ATTR_NAME_SPLIT_MIRROR_ACTION) +
                   ((*i)->hasAttribute(Caps::ATTR_NAME_DEFAULT_VALUE) ? "*" : "");
    return out;
}

// The array has two drives but no logical drive, and both operations give the same reason for it.
TEST(SplitMirrorCapability, AnArrayWithoutLogicalDrivesIsNotSavedAndNothingIsAsked) {
    Tree tree;
    Schema::DevicePtr array = tree.array(0, {0, 1});
    Operations::WriteSplitArray split;
    Operations::WriteCreateSplitMirrorBackup backup;
    EXPECT_EQ(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED, reasonOn(split.getCapabilityPtr(array)));
    EXPECT_EQ(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED, reasonOn(backup.getCapabilityPtr(array)));
    // A refused split carries its reason alone, with no class of choices below it.
    EXPECT_EQ(0u, split.getCapabilityPtr(array)->size());
    // No other array: nothing to join with.
    EXPECT_EQ(0u, Operations::WriteJoinArray().getCapabilityPtr(array)->size());
}

TEST(SplitMirrorCapability, ActionsByArrayType) {
    const struct {
        const char* type;
        const char* actions;
    } cases[] = {
        {AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN, "ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP*"},
        // A primary without its backup, and a plain array: the class alone.
        {AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY, ""},
        {AR::ATTR_VALUE_ARRAY_TYPE_DATA, ""},
    };
    // A fresh tree for each row keeps the array type of one row from reaching the next.
    for (const auto& c : cases) {
        Tree tree;
        Schema::DevicePtr array = tree.array(0, {0});
        apply(array, {{AR::ATTR_NAME_ARRAY_TYPE, c.type}});
        const CapabilityPtr capability = Operations::WriteManageSplitMirrorBackup().getCapabilityPtr(array);
        // The class count is checked on its own because actionsOf gives "" both for an empty class
        // and for no class.
        EXPECT_EQ(1u, capability->size()) << c.type;
        EXPECT_EQ(c.actions, actionsOf(capability)) << c.type;
    }
}

// The first two rows keep split-mirror support TRUE, so their refusal can come from rollback
// alone; the third turns the two round and gets the other reason.
TEST(SplitMirrorCapability, RollbackSupportThenSplitMirrorSupportDecide) {
    // The switch is static and shared with the other tests of the process, so its value is kept
    // here and put back in the last line. A fatal ASSERT in between would return early and leave
    // it false.
    const bool splitJoin = Switches::m_EnableVEKScriptingSplitJoin;
    Switches::m_EnableVEKScriptingSplitJoin = false;
    const struct {
        const char* rollback;
        const char* split;
        const char* reason;
    } cases[] = {
        {nullptr, AC::ATTR_VALUE_SPLIT_MIRROR_SUPPORTED_TRUE, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ROLLBACK_NOT_SUPPORTED},
        {"ATTR_VALUE_IS_ROLLBACK_SUPPORTED_FALSE", AC::ATTR_VALUE_SPLIT_MIRROR_SUPPORTED_TRUE,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ROLLBACK_NOT_SUPPORTED},
        {AC::ATTR_VALUE_IS_ROLLBACK_SUPPORTED_TRUE, "ATTR_VALUE_SPLIT_MIRROR_SUPPORTED_FALSE",
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPLIT_MIRROR_NOT_SUPPORTED},
    };
    for (const auto& c : cases) {
        Tree tree;
        Schema::DevicePtr array = tree.array(0, {0});
        apply(tree.controller, {{AC::ATTR_NAME_SPLIT_MIRROR_SUPPORTED, c.split}});
        // A null rollback leaves the attribute off the controller, which must give the same reason
        // as an explicit FALSE.
        if (c.rollback != nullptr)
            apply(tree.controller, {{AC::ATTR_NAME_IS_ROLLBACK_SUPPORTED, c.rollback}});
        expectVerdict(FilterMirrorBackupAndRollbackSupported().apply(array), {c.reason, "", ""}, c.split);
    }
    Switches::m_EnableVEKScriptingSplitJoin = splitJoin;
}

} // namespace
