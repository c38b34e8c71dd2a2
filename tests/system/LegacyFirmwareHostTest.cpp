// The simulated server with legacy firmware: the vendor library loads, so
// legacy variables count as available, yet the boot records and boot order
// are never read or written; the boot order is its start value over the
// IPL table in the BIOS segment.

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "sim/host/Host.h"
#include "system/BootUtils.h"
#include "system/InterfaceSysModSystem.h"
#include "tests/foundation/TempDirTest.h"
#include "tests/system/BootState.h"

namespace {

namespace Sys = Interface::SysMod::System;
using Core::SysMod::BootOrder;
using Core::SysMod::BootUtils;

const char kFloppy[] = "ATTR_VALUE_BOOT_DEVICE_ORDER_FLOPPY";
const char kPxe[] = "ATTR_VALUE_BOOT_DEVICE_ORDER_PXE";

class LegacyFirmwareHost : public TempDirTest {
protected:
    void TearDown() override {
        forget();
        TempDirTest::TearDown();
    }
    static Sim::Scenario scenario() {
        Sim::Scenario s;
        s.name = "legacy firmware only";
        Sim::LegacyFirmware firmware;
        firmware.ipl = {{1, 0, "Diskette Drive"}, {2, 3, "Array Controller Volume"}, {0x80, 0, "Network Boot Agent"}};
        s.legacyFirmware = firmware;
        return s;
    }
    // What a new process knows: nothing of the library, records or order.
    static void forget() {
        Sys::_LegacyEVInterface = Sys::LegacyEVInterface();
        ResetBootState();
    }
    // A new process on a host over the same state file (the host of the
    // run before goes first).
    std::unique_ptr<Sim::Host> boot(std::unique_ptr<Sim::Host> before = nullptr) {
        before.reset();
        std::unique_ptr<Sim::Host> host(new Sim::Host(scenario()));
        host->Install();
        std::string error;
        EXPECT_TRUE(host->AttachState(dir + "/state.json", error)) << error;
        forget();
        return host;
    }
    static std::vector<std::string> order() {
        const Common::list<std::string> names = BootOrder::GetOrder();
        return std::vector<std::string>(names.begin(), names.end());
    }
};

TEST_F(LegacyFirmwareHost, TheLibraryLoadsButNoVariableIsReadOrWrittenThroughIt) {
    std::unique_ptr<Sim::Host> host = boot();
    EXPECT_FALSE(Sys::IsUEFISystemBIOS());
    EXPECT_TRUE(Sys::IsLegacyEVSupported());
    const std::string before = read(dir + "/state.json");
    for (const char* name : {"QXHORD", "QXHIPL", "QXHRRAC"}) {
        unsigned char buffer[256];
        std::memset(buffer, 0xEE, sizeof buffer);
        int length = 16;
        EXPECT_FALSE(Sys::ReadLegacyEV(name, buffer, length)) << name;
        EXPECT_EQ(16, length) << name;
        EXPECT_EQ(std::string(sizeof buffer, '\xEE'), std::string(reinterpret_cast<char*>(buffer), sizeof buffer)) << name;
        EXPECT_FALSE(Sys::WriteLegacyEV(name, buffer, length)) << name;
        EXPECT_EQ(16, length) << name;
    }
    // The records stay empty at full length; a record added is not kept,
    // so the next run has no boot controller.
    EXPECT_FALSE(BootUtils::IsBootController(0, 0xFE577A02));
    EXPECT_EQ(BootUtils::TABLE_SIZE, BootUtils::m_length);
    EXPECT_EQ(0, BootUtils::AddControllerToBootRecords(0xFE577A02, 5, 0x0A, 0));
    EXPECT_EQ(before, read(dir + "/state.json"));
    host = boot(std::move(host));
    EXPECT_FALSE(BootUtils::IsBootController(5, 0xFE577A02));
    EXPECT_EQ(-1, BootUtils::GetIndexInBootRecord(5, 0xFE577A02));
}

TEST_F(LegacyFirmwareHost, TheBootOrderIsItsStartValueOverTheFirmwaresIplTable) {
    std::unique_ptr<Sim::Host> host = boot();
    // The first byte (255) is skipped; the fifteen zeros name IPL entry 0.
    EXPECT_EQ(std::vector<std::string>(15, kFloppy), order());
    EXPECT_EQ("Array Controller Volume", std::string(BootOrder::m_iplTable[1].description));
    EXPECT_EQ(3u, BootOrder::m_iplTable[1].location1);
    EXPECT_EQ(3u, BootOrder::m_iplTable.count());
    // The byte 255 in front stands for the last entry; the order found
    // cannot be stored, and the next run has the start value again.
    std::string pxe = kPxe;
    EXPECT_FALSE(BootOrder::SetFirstBootDevice(pxe));
    std::string floppy = kFloppy;
    EXPECT_FALSE(BootOrder::SetFirstBootDevice(floppy));
    host = boot(std::move(host));
    EXPECT_EQ(std::vector<std::string>(15, kFloppy), order());
    EXPECT_EQ(255, BootOrder::m_order[0]);
}

TEST(LegacyFirmwareScenario, ContradictionsAndVariablesAreRefused) {
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {R"({"hostFiles": [{"path": "/sys/firmware/efi/systab", "contents": "x"}], "legacyFirmware": {}})",
         "scenario.legacyFirmware: a server with legacy firmware has no /sys/firmware/efi/systab"},
        // The library serves no variable: the firmware holds none.
        {R"({"legacyFirmware": {"variables": [{"name": "QXHORD", "data": "00"}]}})", "is not a field here"},
        {R"({"legacyFirmware": {"ipl": [{"deviceType": 0}]}})", "deviceType: must be a number from 1 to 65535"},
    };
    for (const auto& c : cases) {
        Sim::Scenario s;
        std::string error;
        EXPECT_FALSE(Sim::Scenario::Parse(c.text, s, error)) << c.text;
        EXPECT_NE(std::string::npos, error.find(c.message)) << error;
    }
}

} // namespace
