// The help command with an implicit target: the target's controller decides
// whether a free search shows the topics' extra examples. The controllers
// stand below the browsing layer's root on the simulated host.

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "cli/commands/StorageCLI.h"
#include "cli/console/CError.h"
#include "cli/facade/FacadeNames.h"
#include "cli/help/CSmartHelp.h"
#include "cli/helpers/StorageUTILS.h"
#include "storage/discovery/DiscoveryNames.h"
#include "tests/browsing/BrowsingTree.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace N = FacadeNames;
using BrowsingTree::DevicePtr;

class HelpImplicitTarget : public ::testing::Test {
protected:
    void SetUp() override {
        BrowsingTree::process();
        CError::m_nErrorCode = 0;
        root = VEKSAL_PRIVATE::SALGlobals.m_deviceManager.root();
        const std::string tag = std::to_string(::getpid());
        mixed = controller("AC:help-mixed-" + tag, "43", N::ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE);
        rigid = controller("AC:help-rigid-" + tag, "44", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_FALSE");
        drive = TestKinds::plain(N::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD:help-mixed-" + tag);
        dynamic_cast<TestKinds::Plain&>(*drive).Set(N::ATTR_NAME_DRIVE_NUMBER, "0");
        mixed->receive(drive);
    }
    void TearDown() override {
        mixed->clear(drive);
        root->clear(mixed);
        root->clear(rigid);
        CError::m_nErrorCode = 0;
    }
    DevicePtr controller(const std::string& id, const char* slot, const char* mixedMode) {
        DevicePtr made = TestKinds::plain(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, id);
        TestKinds::Plain& plain = dynamic_cast<TestKinds::Plain&>(*made);
        plain.Set(AC::ATTR_NAME_SLOT, slot);
        plain.Set(N::ATTR_NAME_CONTROLLER_NAME, "VEK RAID 8i");
        plain.Set(N::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED, mixedMode);
        root->receive(made);
        return made;
    }
    // What the help line prints with the implicit target set.
    std::string help(const std::string& target, const std::string& line) {
        Common::OutputStreamToBuffer out;
        CLIPrinter printer(&out);
        StorageUTILS utils(printer, false);
        StorageCLI engine(printer, &utils);
        engine.setImpliedTarget(target);
        bool report = false;
        engine.ExecuteCommandLine(line, report);
        EXPECT_EQ(engine.getImpliedTarget(), target) << line;
        return *out.buffer();
    }
    static std::string freeSearch(const std::string& words, bool extraExamples) {
        const CSmartHelp search(words, "");
        return "\n" + search.getDescriptionSection() + "\n" + search.getExampleSection(extraExamples) + "\n";
    }

    DevicePtr root, mixed, rigid, drive;
};

} // namespace

TEST_F(HelpImplicitTarget, FreeSearchShowsExtraExamplesOnlyBelowAMixedModeController) {
    const std::string withExtras = freeSearch("bootvolume", true);
    const std::string plain = freeSearch("bootvolume", false);
    ASSERT_NE(withExtras, plain);
    ASSERT_NE(withExtras.find("controller slot=1 pd 1e:1:1 modify bootvolume=primary"), std::string::npos);
    const struct {
        const char* target;
        bool extras;
    } cases[] = {
        {"controller slot=43", true},
        // A device below the controller: its controller's flag counts.
        {"controller slot=43 logicaldrive 1", true},
        {"controller slot=44", false},
        // A target that selects nothing is no implicit target.
        {"controller slot=45", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(help(c.target, "help bootvolume"), c.extras ? withExtras : plain) << c.target;
}

TEST_F(HelpImplicitTarget, ShortcutSearchNeverShowsExtraExamples) {
    const std::string shortcut = help("controller slot=43", "help modify");
    EXPECT_EQ(shortcut, help("", "help modify"));
    EXPECT_NE(shortcut.find("bootvolume=primary"), std::string::npos);
    EXPECT_EQ(shortcut.find("pd 1e:1:1 modify bootvolume"), std::string::npos);
}
