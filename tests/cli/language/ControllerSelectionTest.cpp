// Controller selection by forms the simulated host's discovery roads never
// produce: a controller located by cabinet, bay and chassis, and a named slot
// held by a controller that failed discovery. The devices stand below the
// browsing layer's root on the simulated host.

#include <gtest/gtest.h>

#include <string>
#include <fcntl.h>
#include <unistd.h>

#include "cli/console/CError.h"
#include "common/ControllerSupport.h"
#include "cli/facade/FacadeNames.h"
#include "cli/language/TargetFilter.h"
#include "cli/language/TargetNames.h"
#include "storage/discovery/DiscoveryNames.h"
#include "tests/browsing/BrowsingTree.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace FC = Interface::StorageMod::FailedArrayController;
using BrowsingTree::DevicePtr;

class ControllerSelection : public ::testing::Test {
protected:
    void SetUp() override {
        BrowsingTree::process();
        CError::m_nErrorCode = 0;
        root = SALGlobals().root();
        const std::string tag = std::to_string(::getpid());
        located = TestKinds::plain(AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "AC:located-" + tag);
        for (const auto& a : {std::make_pair(AC::ATTR_NAME_IO_CABINET, "4"), std::make_pair(AC::ATTR_NAME_IO_BAY, "5"),
                              std::make_pair(AC::ATTR_NAME_IO_CHASSIS, "6"), std::make_pair(AC::ATTR_NAME_SLOT, "41")})
            dynamic_cast<TestKinds::Plain&>(*located).Set(a.first, a.second);
        failed = TestKinds::plain(FC::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER, "FC:failed-" + tag);
        dynamic_cast<TestKinds::Plain&>(*failed).Set(AC::ATTR_NAME_SLOT, "42");
        root->receive(located);
        root->receive(failed);
    }
    void TearDown() override {
        root->clear(located);
        root->clear(failed);
        CError::m_nErrorCode = 0;
    }
    static VEKSAL_PRIVATE::_SALDeviceManager& SALGlobals() { return VEKSAL_PRIVATE::SALGlobals.m_deviceManager; }

    // Selects by the command text's target; the selection and what was printed.
    std::string select(const std::string& commandText, TargetFilter::Selection& selected) {
        Common::OutputStreamToBuffer out;
        CLIPrinter printer(&out);
        TargetFilter filter(printer);
        TargetFilter::Selection none;
        filter.input(commandText, none.begin(), none.end(), false, false, "show");
        filter.output(&selected);
        return *out.buffer();
    }

    DevicePtr root, located, failed;
};

} // namespace

TEST_F(ControllerSelection, IoLocationSelectsTheControllerOfAllThreeValues) {
    TargetFilter::Selection selected;
    EXPECT_EQ(select("controller iocabinet=4 iobay=5 iochassis=6 show", selected), "");
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].first.get(), located.get());
    EXPECT_EQ(CError::errorCode(), 0);

    // One value off: nothing matches, and the word names the controller.
    selected.clear();
    EXPECT_EQ(select("controller iocabinet=4 iobay=5 iochassis=7 show", selected),
              "\nError: The controller identified by \"iocabinet=4\" was not detected.\n\n");
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(CError::errorCode(), 1);
}

TEST_F(ControllerSelection, SlotOfAFailedControllerIsReportedAsFailed) {
    TargetFilter::Selection selected;
    EXPECT_EQ(select("controller slot=42 show", selected),
              "\nError: The controller identified by \"slot=42\" is in a failed state and no\n"
              "       further information can be obtained.\n\n");
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(CError::errorCode(), 1);
    // A slot nobody holds is merely not detected.
    CError::m_nErrorCode = 0;
    EXPECT_EQ(select("controller slot=43 show", selected),
              "\nError: The controller identified by \"slot=43\" was not detected.\n\n");
}

// The serial number fallback finds a stored serial number that carries
// trailing blanks; the stored text is not upper-cased, so one stored in lower
// case is never matched by the upper-cased typed value.
TEST_F(ControllerSelection, SerialNumberFallbackTrimsButKeepsTheStoredCase) {
    const std::string tag = std::to_string(::getpid());
    const DevicePtr trailing = TestKinds::plain(AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "AC:trailing-" + tag);
    dynamic_cast<TestKinds::Plain&>(*trailing).Set(FacadeNames::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "VKTRAIL01   ");
    const DevicePtr lower = TestKinds::plain(AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "AC:lower-" + tag);
    dynamic_cast<TestKinds::Plain&>(*lower).Set(FacadeNames::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "vklower01");
    root->receive(trailing);
    root->receive(lower);

    TargetFilter::Selection selected;
    EXPECT_EQ(select("controller serialnumber=vktrail01 show", selected), "");
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].first.get(), trailing.get());

    selected.clear();
    EXPECT_EQ(select("controller serialnumber=vklower01 show", selected),
              "\nError: The controller identified by \"serialnumber=vklower01\" was not detected.\n\n");
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(CError::errorCode(), 1);

    root->clear(trailing);
    root->clear(lower);
}

// A configuration command by serial number meets another instance's lock
// once: a controller the lock test refused is not locked again by the
// fallback, while one the fallback alone finds is locked like any other.
TEST_F(ControllerSelection, SerialNumberFallbackLocksOnlyWhatNoLockTestRefused) {
    const std::string tag = "vektest-" + std::to_string(::getpid()) + "-";
    const struct {
        const char* serial;
        const char* typed;
        bool lockTestSeesIt;
    } cases[] = {{"VKEXACT01", "vkexact01", true}, {"VKTRAIL02   ", "vktrail02", false}};
    for (const auto& c : cases) {
        const std::string id = tag + c.typed;
        const DevicePtr controller = TestKinds::plain(AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, id);
        TestKinds::Plain& attributes = dynamic_cast<TestKinds::Plain&>(*controller);
        attributes.Set(FacadeNames::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, c.serial);
        attributes.Set(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(id));
        root->receive(controller);
        const std::string lock = VEKCOMMON::ControllerLockPrefix() + id;
        const int held = ::open(lock.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW, 0600);
        ASSERT_GE(held, 0) << lock;

        CError::m_nErrorCode = 0;
        Common::OutputStreamToBuffer out;
        CLIPrinter printer(&out);
        {
            TargetFilter filter(printer);
            TargetFilter::Selection none;
            filter.input(std::string("controller serialnumber=") + c.typed + " create", none.begin(), none.end(), false,
                         true, "create");
            filter.LockSelectedControllers();
        }
        EXPECT_EQ(*out.buffer(), c.lockTestSeesIt ? "\nError: \"Unknown Controller\" is locked by another instance of a "
                                                    "configuration\n       utility.\n\n"
                                                  : "\nError: Unknown Controller is locked by another instance of VEK or "
                                                    "VEKCLI.\n\n")
            << c.serial;
        EXPECT_EQ(CError::errorCode(), 1) << c.serial;

        ::close(held);
        ::unlink(lock.c_str());
        root->clear(controller);
    }
}
