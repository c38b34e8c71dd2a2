// The boot controller and the boot device order on a simulated server whose
// firmware keeps legacy variables: the vendor's library loads, but the
// records and the order are never read or written, so no controller is the
// boot controller, setting one is refused and the order keeps its start value.

#include "tests/config/CacheHostFixture.h"

#include <cstdio>
#include <vector>

#include "config/ConfigModNames.h"
#include "config/settings/ControllerSettingNames.h"
#include "config/settings/WriteSetBootController.h"
#include "config/settings/WriteSetBootDevice.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/operations/logical/ReaderNames.h"
#include "system/BootUtils.h"
#include "system/InterfaceSysModSystem.h"
#include "tests/config/FilterTrees.h"
#include "tests/system/BootState.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace Root = Interface::ConfigMod::ModRoot;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Interface::StorageMod::GlobalCapabilityMaskClass Switches;
typedef CacheHost::DevicePtr DevicePtr;

const char kFirst[] = "LG8I00BOOT01";    // slot 2
const char kSecond[] = "LG8I00BOOT02";   // slot 5
const char kFloppy[] = "ATTR_VALUE_BOOT_DEVICE_ORDER_FLOPPY";
const char kPxe[] = "ATTR_VALUE_BOOT_DEVICE_ORDER_PXE";

class BootOnHost : public CacheHost::OnHost {
protected:
    BootOnHost() : CacheHost::OnHost("legacy-firmware.json") {
        offline = Switches::m_EnableOfflineSupport;
        experimental = Switches::m_EnableExperimental;
        Switches::m_EnableOfflineSupport = true;
        Switches::m_EnableExperimental = true;
        forget();
    }
    ~BootOnHost() override {
        Switches::m_EnableOfflineSupport = offline;
        Switches::m_EnableExperimental = experimental;
        forget();
    }

    // What a new process knows: nothing of the library, records or order.
    static void forget() {
        Interface::SysMod::System::_LegacyEVInterface = Interface::SysMod::System::LegacyEVInterface();
        ResetBootState();
    }
    void again() {
        forget();
        rediscover();
    }

    DevicePtr controllerOf(const char* serial) const {
        return find(AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, AC::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, serial);
    }
    bool isBoot(const char* serial) const {
        return controllerOf(serial)->hasAttributeAndIs(AC::ATTR_NAME_IS_BOOT_CONTROLLER, AC::ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE);
    }
    // The boot flag the bootable-status reader published ("" when none).
    std::string published(const char* serial) const {
        DevicePtr c = controllerOf(serial);
        return c->hasAttribute(AC::ATTR_NAME_IS_BOOT_CONTROLLER) ? c->getValueFor(AC::ATTR_NAME_IS_BOOT_CONTROLLER) : "";
    }
    Core::OperationReturn setBoot(DevicePtr c) {
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteSetBootController());
        return c->perform(op);
    }
    std::vector<std::string> offered() {
        std::vector<std::string> names;
        Common::shared_ptr<Core::Capability> tree = Operations::WriteSetBootDevice().getCapabilityPtr(root);
        for (auto cls = tree->beginChild(); cls != tree->endChild(); ++cls)
            for (auto i = (*cls)->beginChild(); i != (*cls)->endChild(); ++i)
                names.push_back((*i)->getValueFor((*cls)->getValueFor(Interface::ZELTMod::Capability::ATTR_NAME_ATTRIBUTE_NAME)));
        return names;
    }
    Core::OperationReturn firstBoot(const std::string& name) {
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteSetBootDevice());
        op->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::DeviceOperation::NamedValue(Root::ATTR_NAME_BOOT_DEVICE_ORDER, Core::AttributeValue(name))));
        return root->perform(op);
    }

    bool offline = false;
    bool experimental = false;
};

TEST_F(BootOnHost, NoControllerIsTheBootControllerSinceTheRecordsAreNeverRead) {
    start();
    EXPECT_EQ(AC::ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE, published(kFirst));
    EXPECT_EQ(AC::ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE, published(kSecond));
}

// The filter refuses the operation wherever the records' variable cannot
// be read, which on legacy firmware is always.
TEST_F(BootOnHost, RefusedWhereTheRecordsCannotBeReached) {
    const struct {
        const char* what;
        bool offline;
        bool legacy;
        const char* reason;
        const char* flag;   // the boot flag published on the controllers
    } cases[] = {
        {"online", false, true, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_OFFLINE, AC::ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE},
        {"without the legacy library", true, false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED, ""},
        {"legacy firmware", true, true, Reason::ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_FOUND, AC::ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE},
    };
    const Sim::Scenario base = scenario;
    for (const auto& c : cases) {
        scenario = base;
        if (!c.legacy)
            scenario.legacyFirmware.reset();
        Switches::m_EnableOfflineSupport = c.offline;
        forget();
        start();
        for (const char* serial : {kFirst, kSecond}) {
            const Core::FilterReturn verdict = Operations::WriteSetBootController().pFilter()->apply(controllerOf(serial));
            EXPECT_FALSE(verdict) << c.what << " " << serial;
            EXPECT_EQ(c.reason, FilterTrees::reasonOf(verdict)) << c.what << " " << serial;
            EXPECT_EQ(c.flag, published(serial)) << c.what << " " << serial;
        }
    }
}

// Performed past the filter, the record is built in memory only: nothing
// reaches the firmware, and the next run has no boot controller.
TEST_F(BootOnHost, ASetPerformedPastTheFilterIsNotKeptForTheNextRun) {
    start();
    const std::string before = stateText();
    setBoot(controllerOf(kSecond));
    EXPECT_EQ(before, stateText());
    again();
    EXPECT_FALSE(isBoot(kSecond));
    EXPECT_FALSE(isBoot(kFirst));
    const unsigned id = static_cast<unsigned>(std::stoul(controllerOf(kSecond)->getValueFor(AC::ATTR_NAME_SUBSYSTEM_ID)));
    EXPECT_EQ(-1, Core::SysMod::BootUtils::GetIndexInBootRecord(5, id));
}

// The slot is read as strtol reads it and the PCI bus and function as
// atoi-style bytes: each keeps its low 8 bits in the record it adds (the
// empty table of full length takes it as record 0).
TEST_F(BootOnHost, LocationNumbersWrapIntoAByteInTheAddedRecord) {
    const struct {
        const char* slot;
        const char* bus;        // nullptr: the controller's own
        const char* function;   // nullptr: the controller's own
        unsigned slotByte, busByte, functionByte;   // ~0u: the controller's own
    } cases[] = {
        {"257", nullptr, nullptr, 1, ~0u, ~0u},
        {"-1", nullptr, nullptr, 255, ~0u, ~0u},
        {"3", "300", nullptr, 3, 44, ~0u},
        {"4", nullptr, "256", 4, ~0u, 0},
        {"6", "0x10", nullptr, 6, 0, ~0u},
    };
    start();
    for (const auto& c : cases) {
        again();
        DevicePtr second = controllerOf(kSecond);
        const auto byte = [&](const char* name, unsigned given) {
            return given != ~0u ? given : static_cast<unsigned>(std::stoul(second->getValueFor(name)));
        };
        char record[17];
        std::snprintf(record, sizeof record, "%08x%02x%02x%02x01",
                      static_cast<unsigned>(std::stoul(second->getValueFor(AC::ATTR_NAME_SUBSYSTEM_ID))), c.slotByte,
                      byte(AC::ATTR_NAME_PCI_BUS, c.busByte), byte(AC::ATTR_NAME_PCI_FUNCTION, c.functionByte));
        const std::pair<const char*, const char*> given[] = {
            {AC::ATTR_NAME_SLOT, c.slot}, {AC::ATTR_NAME_PCI_BUS, c.bus}, {AC::ATTR_NAME_PCI_FUNCTION, c.function}};
        for (const auto& g : given)
            if (g.second != nullptr)
                second->Receive(Core::Attribute(g.first, Core::AttributeValue(std::string(g.second))));
        setBoot(second);
        char built[17];
        const unsigned char* r = Core::SysMod::BootUtils::m_records;
        std::snprintf(built, sizeof built, "%02x%02x%02x%02x%02x%02x%02x%02x", r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]);
        EXPECT_STREQ(record, built) << c.slot;
    }
}

// Without a PCI function the record cannot be built.
TEST_F(BootOnHost, AControllerWithoutARecordOrPciFunctionIsNotApplicable) {
    start();
    const std::string before = stateText();
    DevicePtr second = controllerOf(kSecond);
    second->Clear(AC::ATTR_NAME_PCI_FUNCTION);
    EXPECT_EQ(Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE,
              setBoot(second).getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(before, stateText());
}

// The order is never read, so it is the start value: a first byte of 255
// (skipped) and fifteen zeros naming IPL entry 0, offered once since an
// instance replaces one of the same value; a first boot device found in it
// cannot be stored.
TEST_F(BootOnHost, TheBootDeviceOrderIsItsStartValueAndCannotBeStored) {
    start();
    EXPECT_EQ(std::vector<std::string>{kFloppy}, offered());
    EXPECT_TRUE(Operations::WriteSetBootDevice().pFilter()->apply(root));
    const std::string before = stateText();
    // 255 stands for the last entry when a name is looked for.
    for (const char* name : {kFloppy, kPxe}) {
        again();
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, firstBoot(name).getValueFor(Status::ATTR_NAME_STATUS)) << name;
    }
    EXPECT_EQ(before, stateText());
    again();
    EXPECT_EQ(std::vector<std::string>{kFloppy}, offered());
}

TEST_F(BootOnHost, ABootDeviceNotInTheOrderFailsWithTheOrderUnchanged) {
    start();
    const std::string before = stateText();
    for (const char* name : {"attr_value_boot_device_order_hd", "ATTR_VALUE_BOOT_DEVICE_ORDER_USB", ""}) {
        again();
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, firstBoot(name).getValueFor(Status::ATTR_NAME_STATUS)) << name;
    }
    Common::shared_ptr<Core::DeviceOperation> bare(new Operations::WriteSetBootDevice());
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, root->perform(bare).getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(before, stateText());
    Switches::m_EnableExperimental = false;
    const Core::FilterReturn verdict = Operations::WriteSetBootDevice().pFilter()->apply(root);
    EXPECT_EQ(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED, FilterTrees::reasonOf(verdict));
}

} // namespace
