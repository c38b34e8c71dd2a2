// The simulated server with legacy firmware: the vendor library's variables
// as the system layer reads and writes them, kept by the state file for the
// next run, and the IPL table in the BIOS segment.

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim/host/Host.h"
#include "sim/state/SavedState.h"
#include "sim/state/StateFile.h"
#include "system/BootUtils.h"
#include "system/InterfaceSysModSystem.h"
#include "tests/foundation/TempDirTest.h"

namespace {

namespace Sys = Interface::SysMod::System;

class LegacyFirmwareHost : public TempDirTest {
protected:
    Sim::Scenario scenario() const {
        Sim::Scenario s;
        s.name = "legacy firmware only";
        Sim::LegacyFirmware firmware;
        firmware.variables = {{"QXHORD", "fe58010102070001"}, {"QXHIPL", "0201ffffffffffffffffffffffffffff"}};
        firmware.ipl = {{1, 0, "Diskette Drive"}, {2, 3, "Array Controller Volume"}, {0x80, 0, "Network Boot Agent"}};
        s.legacyFirmware = firmware;
        return s;
    }
    // A new process on a host over the same state file.
    std::unique_ptr<Sim::Host> boot() { return boot(scenario()); }
    std::unique_ptr<Sim::Host> boot(const Sim::Scenario& s) {
        std::unique_ptr<Sim::Host> host(new Sim::Host(s));
        host->Install();
        std::string error;
        EXPECT_TRUE(host->AttachState(dir + "/state.json", error)) << error;
        Sys::_LegacyEVInterface = Sys::LegacyEVInterface();
        Core::SysMod::BootOrder::m_valid = false;
        Core::SysMod::BootOrder::m_iplTable.clear();
        return host;
    }
    static std::string read(const char* name, int wanted) {
        unsigned char buffer[256];
        std::memset(buffer, 0xEE, sizeof buffer);
        int length = wanted;
        if (!Sys::ReadLegacyEV(name, buffer, length))
            return "refused";
        return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
    }
};

TEST_F(LegacyFirmwareHost, VariablesAreReadAtTheirLengthAndUnknownOnesRefused) {
    std::unique_ptr<Sim::Host> host = boot();
    EXPECT_FALSE(Sys::IsUEFISystemBIOS());
    EXPECT_TRUE(Sys::IsLegacyEVSupported());
    EXPECT_EQ(std::string("\xfe\x58\x01\x01\x02\x07\x00\x01", 8), read("QXHORD", 256));
    EXPECT_EQ(std::string("\x02\x01", 2) + std::string(14, '\xff'), read("QXHIPL", 16));
    EXPECT_EQ(std::string("\xfe\x58", 2), read("QXHORD", 2)) << "never more than asked for";
    EXPECT_EQ("refused", read("QXHRRAC", 1));
    unsigned char data[2] = {1, 2};
    int length = 2;
    EXPECT_FALSE(Sys::WriteLegacyEV("QXHNEW", data, length)) << "only a variable that exists is written";
}

TEST_F(LegacyFirmwareHost, AWriteIsSeenByTheNextRunAndTheOrderNamesIplEntries) {
    {
        std::unique_ptr<Sim::Host> host = boot();
        const Common::list<std::string> order = Core::SysMod::BootOrder::GetOrder();
        EXPECT_EQ((std::vector<std::string>{"ATTR_VALUE_BOOT_DEVICE_ORDER_PXE", "ATTR_VALUE_BOOT_DEVICE_ORDER_HD"}),
                  std::vector<std::string>(order.begin(), order.end()));
        unsigned char record[16] = {0xfe, 0x58, 0x01, 0x02, 0x05, 0x0a, 0x00, 0x01, 0xfe, 0x58, 0x01, 0x01, 0x02, 0x07, 0x00, 0x01};
        int length = 16;
        ASSERT_TRUE(Sys::WriteLegacyEV("QXHORD", record, length));
    }
    std::unique_ptr<Sim::Host> next = boot();
    EXPECT_EQ(std::string("\xfe\x58\x01\x02\x05\x0a\x00\x01\xfe\x58\x01\x01\x02\x07\x00\x01", 16), read("QXHORD", 256));
    Core::SysMod::BootOrder::GetOrder();
    EXPECT_EQ("Array Controller Volume", std::string(Core::SysMod::BootOrder::m_iplTable[1].description));
    EXPECT_EQ(3u, Core::SysMod::BootOrder::m_iplTable[1].location1);
}

TEST_F(LegacyFirmwareHost, AnAddedBootControllerLengthensTheStoredRecordsByOneRecord) {
    // One record and half of another: the new record takes the second place
    // and the records grow by eight bytes from the length they had.
    Sim::Scenario s = scenario();
    s.legacyFirmware->variables[0].data = "fe58010102070001aabbccdd";
    std::unique_ptr<Sim::Host> host = boot(s);
    using Core::SysMod::BootUtils;
    std::memset(BootUtils::m_records, 0, sizeof BootUtils::m_records);
    BootUtils::m_length = BootUtils::TABLE_SIZE;
    BootUtils::m_valid = false;
    BootUtils::UpdateRecords();
    ASSERT_EQ(12, BootUtils::m_length);
    EXPECT_EQ(1, BootUtils::AddControllerToBootRecords(0xFE577A02, 5, 0x0A, 0));
    EXPECT_EQ(std::string("\xfe\x58\x01\x01\x02\x07\x00\x01\xfe\x57\x7a\x02\x05\x0a\x00\x01", 16) +
                  std::string(4, '\0'),
              read("QXHORD", 256));
    EXPECT_EQ(20, BootUtils::m_length);
    BootUtils::m_valid = false;
}

TEST_F(LegacyFirmwareHost, AStateWithABadVariableIsRefused) {
    Sim::Scenario s = scenario();
    nlohmann::json state = {{"legacyFirmware", {{"QXHORD", "xyz"}}}};
    std::string error;
    EXPECT_FALSE(Sim::ApplyState(state, s, error));
    EXPECT_NE(std::string::npos, error.find("QXHORD")) << error;
    EXPECT_EQ("fe58010102070001", s.legacyFirmware->variables[0].data);
}

TEST(LegacyFirmwareScenario, ContradictionsAndOversizedVariablesAreRefused) {
    const std::string variable = R"({"name": "QXHORD", "data": "00"})";
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {R"({"hostFiles": [{"path": "/sys/firmware/efi/systab", "contents": "x"}], "legacyFirmware": {}})",
         "scenario.legacyFirmware: a server with legacy firmware has no /sys/firmware/efi/systab"},
        {R"({"legacyFirmware": {"variables": [)" + variable + ", " + variable + "]}}",
         "scenario.legacyFirmware.variables[1]: a second variable QXHORD"},
        {R"({"legacyFirmware": {"variables": [{"name": "QXHORD", "data": ")" + std::string(514, '0') + R"("}]}})",
         "must hold from 0 to 256 bytes"},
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
