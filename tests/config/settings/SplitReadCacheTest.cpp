// The split read cache setting in the server firmware's variable: where it
// is offered, the stored byte each size writes, and the refusals that leave
// the variable as it was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "config/settings/PowerSettingNames.h"
#include "config/settings/WriteSetSplitReadCache.h"
#include "core/Filter.h"
#include "sim/roads/Firmware.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "system/InterfaceSysModSystem.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace Caps = Interface::ZELTMod::Capability;
namespace Reason = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace Sys = Interface::SysMod::System;
// The switch used from this class is static, so a change lasts beyond the test unless it is put
// back.
typedef Interface::StorageMod::GlobalCapabilityMaskClass Switches;
using DiscoverySim::DevicePtr;

const char* const kHost = R"({"controllers": [
  {"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 5, "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "drives": [{"port": "2I", "box": 0, "bay": 1, "blocks": 2000000, "model": "M", "serial": "D0"}]}]})";

// SetUp hands this GUID to the code through the environment, and it also ends the variable's file
// name, so both must stay the same text.
const char* const kGuid = "5e1d0a27-3b6c-4f18-9a2e-7c4b1d8e6f30";
// Linux lists an EFI variable as a file named after the variable, a hyphen and its GUID.
const std::string kVariable = std::string("/sys/firmware/efi/efivars/RaidConfig-") + kGuid;

// Starts each test offline, with a controller that reports a split cache but with no UEFI
// variable; tests that need one call Variable().
class SplitReadCache : public DiscoverySim::Test {
protected:
    SplitReadCache() : DiscoverySim::Test(kHost) {}

    void SetUp() override {
        DiscoverySim::Test::SetUp();
        ::setenv(Sys::RAID_CONFIG_GUID_SETTING, kGuid, 1);
        // The old value is saved before anything in this function can fail, because gtest runs
        // TearDown even after a fatal failure here and would otherwise restore a wrong value.
        offline = Switches::m_EnableOfflineSupport;
        Switches::m_EnableOfflineSupport = true;
        DiscoverControllers();
        controller = FirstController();
        ASSERT_TRUE(controller.get());
        // The attribute is put on the discovered device directly; without it the filter answers
        // that the setting is not applicable.
        controller->Receive(Core::Attribute(AC::ATTR_NAME_HAS_SPLITCACHE, Core::AttributeValue(std::string(AC::ATTR_VALUE_HAS_SPLITCACHE_TRUE))));
    }
    void TearDown() override {
        Switches::m_EnableOfflineSupport = offline;
        ::unsetenv(Sys::RAID_CONFIG_GUID_SETTING);
        DiscoverySim::Test::TearDown();
    }

    // A UEFI host whose variable holds `first` and then 39 bytes 0x5A.
    void Variable(unsigned char first) {
        Sim::InstallUefi(sim);
        // The simulator takes the bare file name, so the directory part up to the last slash is
        // cut off. The 7 is the attribute word, which the file shows as four bytes ahead of the 40
        // data bytes.
        Sim::AddEfiVariable(sim, kVariable.substr(kVariable.rfind('/') + 1), 7,
                            std::string(1, static_cast<char>(first)) + std::string(39, '\x5A'));
    }
    std::string Stored() {
        std::string bytes;
        // EXPECT is used because gtest's fatal ASSERT cannot appear in a function that returns a
        // value.
        EXPECT_TRUE(sim.Contents(kVariable, bytes));
        return bytes;
    }

    // Builds a new operation per call; a null size leaves the argument out altogether, which is
    // reported differently from a size that is not accepted.
    Core::OperationReturn Set(const char* size) {
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteSetSplitReadCache());
        if (size != nullptr)
            op->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET,
                Core::DeviceOperation::NamedValue(CAC::ATTR_NAME_QXHRAC, Core::AttributeValue(std::string(size)))));
        return controller->perform(op);
    }

    bool offline = false;
    DevicePtr controller;
};

TEST_F(SplitReadCache, EachSizeWritesItsByte) {
    // Starting from 1 makes both writes visible, as the byte goes from 1 to 2 and then to 0.
    Variable(1);
    EXPECT_TRUE(Set(CAC::ATTR_VALUE_QXHRAC_128MB));
    // Bytes 0 to 3 of the file are the attributes, so index 4 is the first data byte.
    EXPECT_EQ(2, Stored()[4]);
    EXPECT_TRUE(Set(CAC::ATTR_VALUE_QXHRAC_DISABLED));
    EXPECT_EQ(0, Stored()[4]);
    EXPECT_EQ(7, Stored()[0]);   // the attributes stay
}

TEST_F(SplitReadCache, RefusedSizesLeaveTheVariable) {
    Variable(1);
    const std::string before = Stored();
    // The 256 MB value has a name of its own but is still refused, as is a known size in the wrong
    // case.
    const struct {
        const char* size;
        const char* status;
    } cases[] = {{CAC::ATTR_VALUE_QXHRAC_256MB, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
                 {"ATTR_VALUE_QXHRAC_128mb", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
                 {nullptr, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING}};
    for (const auto& c : cases) {
        const Core::OperationReturn result = Set(c.size);
        EXPECT_EQ(c.status, result.getValueFor(Status::ATTR_NAME_STATUS)) << (c.size ? c.size : "(missing)");
    }
    // The whole content is compared, so a refused size may change neither the setting nor the
    // bytes around it.
    EXPECT_EQ(before, Stored());
}

TEST_F(SplitReadCache, WithoutVariablesAWriteThatKeepsNothingIsNotReportedAsSuccess) {
    // The size is a valid one and Variable() was not called, so the request gets past the argument
    // check and fails for want of a place to store it.
    const Core::OperationReturn result = Set(CAC::ATTR_VALUE_QXHRAC_64MB);
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, result.getValueFor(Status::ATTR_NAME_STATUS));
}

// The steps remove one obstacle at a time: no UEFI, then UEFI without the variable, then
// everything in place. After that a condition is withdrawn to see which reason takes over.
TEST_F(SplitReadCache, OfferedOfflineOnControllersWithASplitCacheAndAVariable) {
    Common::shared_ptr<Core::Filter> filter = Operations::WriteSetSplitReadCache().pFilter();
    namespace CReason = Interface::ConfigMod::UnavailableOperationReason;
    EXPECT_EQ(CReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED,
              filter->apply(controller).getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON));
    Sim::InstallUefi(sim);
    EXPECT_EQ(CReason::ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_FOUND,
              filter->apply(controller).getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON));
    Variable(1);
    EXPECT_TRUE(filter->apply(controller));
    // The variable is still there, so only the offline switch can explain this refusal. TearDown
    // puts the switch back.
    Switches::m_EnableOfflineSupport = false;
    EXPECT_EQ(CReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_OFFLINE,
              filter->apply(controller).getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON));
    // The split cache is looked at before the offline switch.
    controller->Clear(AC::ATTR_NAME_HAS_SPLITCACHE);
    EXPECT_EQ(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE,
              filter->apply(controller).getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON));
}

// With no variable the setting reads as disabled, while a stored 3 matches none of the offered
// sizes and leaves no choice current.
TEST_F(SplitReadCache, TheStoredByteIsCurrentAndSixtyFourTheDefault) {
    Operations::WriteSetSplitReadCache op;
    const char* const sizes[] = {CAC::ATTR_VALUE_QXHRAC_DISABLED, CAC::ATTR_VALUE_QXHRAC_64MB, CAC::ATTR_VALUE_QXHRAC_128MB};
    const struct {
        int stored;   // -1: no variable
        int current;  // index into sizes, -1: none
    } cases[] = {{-1, 0}, {1, 1}, {2, 2}, {3, -1}};
    // The case without a variable has to come first, since nothing removes the variable once a
    // later case has added it.
    for (const auto& c : cases) {
        if (c.stored >= 0)
            Variable(static_cast<unsigned char>(c.stored));
        Common::shared_ptr<Core::Capability> cls = op.getCapabilityPtr(controller)->findChildCapabilityClass(CAC::ATTR_NAME_QXHRAC, false);
        ASSERT_TRUE(cls.get());
        ASSERT_EQ(3u, cls->size());
        for (int i = 0; i < 3; ++i) {
            Common::shared_ptr<Core::Capability> instance = cls->findInstanceAttribute(sizes[i]);
            ASSERT_TRUE(instance.get()) << sizes[i];
            // The 64 MB choice at index 1 is the default whatever is stored.
            EXPECT_EQ(i == 1, instance->hasAttribute(Caps::ATTR_NAME_DEFAULT_VALUE)) << c.stored << " " << sizes[i];
            // A current index of -1 equals no i, so the flag is then expected on none of the
            // three.
            EXPECT_EQ(i == c.current, instance->hasAttribute(Caps::ATTR_NAME_CURRENT_VALUE)) << c.stored << " " << sizes[i];
        }
    }
}

} // namespace
