// The boot controller and the boot device order on a simulated server whose
// firmware keeps legacy variables: the records and the order are read from
// the vendor's library, written back through it and seen by the next run.

#include "tests/config/CacheHostFixture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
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

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace Root = Interface::ConfigMod::ModRoot;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Interface::StorageMod::GlobalCapabilityMaskClass Switches;
typedef CacheHost::DevicePtr DevicePtr;

const char kFirst[] = "LG8I00BOOT01";    // slot 2, first in the boot records
const char kSecond[] = "LG8I00BOOT02";   // slot 5, without a record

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
        Core::SysMod::BootUtils::m_valid = false;
        Core::SysMod::BootUtils::m_length = Core::SysMod::BootUtils::TABLE_SIZE;
        std::fill(std::begin(Core::SysMod::BootUtils::m_records), std::end(Core::SysMod::BootUtils::m_records), 0);
        Core::SysMod::BootOrder::m_valid = false;
        Core::SysMod::BootOrder::m_length = Core::SysMod::BootOrder::TABLE_SIZE;
        std::fill(std::begin(Core::SysMod::BootOrder::m_order), std::end(Core::SysMod::BootOrder::m_order), 0);
        Core::SysMod::BootOrder::m_order[0] = 255;
        Core::SysMod::BootOrder::m_iplTable.clear();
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
    // A variable as the state file holds it.
    std::string saved(const char* name) const {
        const nlohmann::json state = nlohmann::json::parse(stateText(), nullptr, false);
        if (!state.is_object() || !state.contains("legacyFirmware"))
            return "";
        return state["legacyFirmware"].value(name, "");
    }
    std::string variable(const char* name) {
        for (const Sim::LegacyVariable& v : scenario.legacyFirmware->variables)
            if (v.name == name)
                return v.data;
        return "";
    }
    void setVariable(const char* name, const std::string& data) {
        for (Sim::LegacyVariable& v : scenario.legacyFirmware->variables)
            if (v.name == name)
                v.data = data;
    }
    // The record naming a controller: subsystem id big-endian, slot, bus, function, 1.
    std::string recordOf(const char* serial) const {
        DevicePtr c = controllerOf(serial);
        char text[17];
        std::snprintf(text, sizeof text, "%08x%02x%02x%02x01", static_cast<unsigned>(std::stoul(c->getValueFor(AC::ATTR_NAME_SUBSYSTEM_ID))),
                      static_cast<unsigned>(std::stoul(c->getValueFor(AC::ATTR_NAME_SLOT))),
                      static_cast<unsigned>(std::stoul(c->getValueFor(AC::ATTR_NAME_PCI_BUS))),
                      static_cast<unsigned>(std::stoul(c->getValueFor(AC::ATTR_NAME_PCI_FUNCTION))));
        return text;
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

TEST_F(BootOnHost, TheFirstRecordNamesTheBootController) {
    start();
    EXPECT_TRUE(isBoot(kFirst));
    EXPECT_FALSE(isBoot(kSecond));
    EXPECT_EQ(recordOf(kFirst), variable("QXHORD").substr(0, 16));
}

TEST_F(BootOnHost, AControllerWithoutARecordGetsOneAtTheFrontSeenByTheNextRun) {
    start();
    const std::string first = recordOf(kFirst);
    const std::string second = recordOf(kSecond);
    EXPECT_TRUE(Operations::WriteSetBootController().pFilter()->apply(controllerOf(kSecond)));
    ASSERT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, setBoot(controllerOf(kSecond)).getValueFor(Status::ATTR_NAME_STATUS));
    // Appended, then moved to the front; the other records follow in their order.
    EXPECT_EQ(second + variable("QXHORD"), saved("QXHORD"));
    again();
    EXPECT_TRUE(isBoot(kSecond));
    EXPECT_FALSE(isBoot(kFirst));
    // Back again: the record is found, not added twice.
    ASSERT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, setBoot(controllerOf(kFirst)).getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(first + second + variable("QXHORD").substr(16), saved("QXHORD"));
    again();
    EXPECT_TRUE(isBoot(kFirst));
}

TEST_F(BootOnHost, TheBootControllerAgainIsSuccessWithTheRecordsUnchanged) {
    start();
    const std::string before = stateText();
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, setBoot(controllerOf(kFirst)).getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(before, stateText());
}

TEST_F(BootOnHost, RefusedWhereTheRecordsCannotBeReached) {
    const struct {
        const char* what;
        bool offline;
        bool legacy;
        bool records;
        const char* reason;
    } cases[] = {
        {"online", false, true, true, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_OFFLINE},
        {"UEFI firmware", true, false, true, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED},
        {"no record variable", true, true, false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_FOUND},
    };
    const Sim::Scenario base = scenario;
    for (const auto& c : cases) {
        scenario = base;
        if (!c.legacy)
            scenario.legacyFirmware.reset();
        if (!c.records)
            scenario.legacyFirmware->variables.erase(scenario.legacyFirmware->variables.begin());
        Switches::m_EnableOfflineSupport = c.offline;
        forget();
        start();
        const Core::FilterReturn verdict = Operations::WriteSetBootController().pFilter()->apply(controllerOf(kSecond));
        EXPECT_FALSE(verdict) << c.what;
        EXPECT_EQ(c.reason, FilterTrees::reasonOf(verdict)) << c.what;
        // The boot controller is still read where the records are.
        EXPECT_EQ(c.legacy && c.records, isBoot(kFirst)) << c.what;
    }
}

// The slot is read as strtol reads it and the PCI bus and function as
// atoi-style bytes: each keeps its low 8 bits in the record it adds.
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
        const std::string before = saved("QXHORD");
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, setBoot(second).getValueFor(Status::ATTR_NAME_STATUS)) << c.slot;
        // Appended, then moved to the front.
        EXPECT_EQ(record + (before.empty() ? variable("QXHORD") : before), saved("QXHORD")) << c.slot;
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

TEST_F(BootOnHost, TheBootDeviceMovesToTheFrontOfTheOrder) {
    start();
    EXPECT_EQ((std::vector<std::string>{"ATTR_VALUE_BOOT_DEVICE_ORDER_FLOPPY", "ATTR_VALUE_BOOT_DEVICE_ORDER_CDROM",
                                         "ATTR_VALUE_BOOT_DEVICE_ORDER_HD", "ATTR_VALUE_BOOT_DEVICE_ORDER_PXE"}),
              offered());
    EXPECT_TRUE(Operations::WriteSetBootDevice().pFilter()->apply(root));
    ASSERT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, firstBoot("ATTR_VALUE_BOOT_DEVICE_ORDER_HD").getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ("02000103ffffffffffffffffffffffff", saved("QXHIPL"));
    again();
    EXPECT_EQ((std::vector<std::string>{"ATTR_VALUE_BOOT_DEVICE_ORDER_HD", "ATTR_VALUE_BOOT_DEVICE_ORDER_FLOPPY",
                                         "ATTR_VALUE_BOOT_DEVICE_ORDER_CDROM", "ATTR_VALUE_BOOT_DEVICE_ORDER_PXE"}),
              offered());
    // The first one again: stored again, unchanged.
    ASSERT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, firstBoot("ATTR_VALUE_BOOT_DEVICE_ORDER_HD").getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ("02000103ffffffffffffffffffffffff", saved("QXHIPL"));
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
