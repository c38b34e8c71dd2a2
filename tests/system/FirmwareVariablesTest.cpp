#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim/host/Host.h"
#include "system/InterfaceSysModSystem.h"
#include "system/SystemVariables.h"
#include "tests/system/FirmwareFixture.h"

namespace Sys = Interface::SysMod::System;

namespace {

const char* const kGuid = "3c8a6529-7d4e-4691-985d-980d87ab48e8";
const std::string kRaidConfigFile = std::string("RaidConfig-") + kGuid;
const std::string kEfiVars = "/sys/firmware/efi/efivars/";

Sys::efi_var Variable(const char* name, unsigned char* data, std::uint32_t size) {
    Sys::efi_var v;
    v.name = name;
    EXPECT_TRUE(Sys::ParseGuid(kGuid, v.guid));
    v.dataSize = size;
    v.data = data;
    v.attributes = 0;
    return v;
}

class FirmwareVariablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.Install();
        ::setenv(Sys::RAID_CONFIG_GUID_SETTING, kGuid, 1);
    }
    void TearDown() override { ::unsetenv(Sys::RAID_CONFIG_GUID_SETTING); }
    std::string File(const std::string& name) {
        std::string bytes;
        EXPECT_TRUE(host.Contents(kEfiVars + name, bytes)) << name;
        return bytes;
    }
    Sim::Host host;
};

TEST(FirmwareVariableNames, FormatTheGuidAfterTheName) {
    Sys::efi_var v;
    v.name = "Boot0001";
    v.guid = Sys::efi_guid{0x8BE4DF61u, 0x93CA, 0x11D2, {0xAA, 0x0D, 0x00, 0xE0, 0x98, 0x03, 0x2B, 0x8C}};
    char out[4096];
    EXPECT_EQ(45, Sys::nameFromVar(&v, out, sizeof out));
    EXPECT_STREQ("Boot0001-8be4df61-93ca-11d2-aa0d-00e098032b8c", out);

    char small[20];
    EXPECT_EQ(-1, Sys::nameFromVar(&v, small, sizeof small));   // does not fit
    v.name = nullptr;
    EXPECT_EQ(-1, Sys::nameFromVar(&v, out, sizeof out));
}

TEST(FirmwareVariableNames, VendorGuidIsASettingWithTheBuiltInText) {
    ::unsetenv(Sys::RAID_CONFIG_GUID_SETTING);
    EXPECT_EQ("z85i6529-7d4u-4691-985d-980o87zo48v8", Sys::RaidConfigGuidText());
    ::setenv(Sys::RAID_CONFIG_GUID_SETTING, kGuid, 1);
    EXPECT_EQ(kGuid, Sys::RaidConfigGuidText());
    ::unsetenv(Sys::RAID_CONFIG_GUID_SETTING);

    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {kGuid, true},
        {"3C8A6529-7D4E-4691-985D-980D87AB48E8", true},
        {"z85i6529-7d4u-4691-985d-980o87zo48v8", false},
        {"3c8a6529-7d4e-4691-985d980d87ab48e8", false},
        {"3c8a6529-7d4e-4691-985d-980d87ab48e", false},
        {"", false},
    };
    for (const Case& c : cases) {
        Sys::efi_guid g{};
        EXPECT_EQ(c.valid, Sys::ParseGuid(c.text, g)) << c.text;
    }
    Sys::efi_guid g{};
    ASSERT_TRUE(Sys::ParseGuid(kGuid, g));
    EXPECT_EQ(0x3c8a6529u, g.data1);
    EXPECT_EQ(0x7d4e, g.data2);
    EXPECT_EQ(0x4691, g.data3);
    EXPECT_EQ(0x98, g.data4[0]);
    EXPECT_EQ(0xe8, g.data4[7]);
}

TEST_F(FirmwareVariablesTest, UefiIsToldByTheSystemTable) {
    EXPECT_FALSE(Sys::IsUEFISystemBIOS());
    EXPECT_FALSE(Sys::IsUEFIVarsSupported());
    host.AddFile("/proc/efi/systab", "");
    EXPECT_TRUE(Sys::IsUEFISystemBIOS());
    host.Remove("/proc/efi");
    Sim::InstallUefi(host);
    EXPECT_TRUE(Sys::IsUEFISystemBIOS());
    EXPECT_TRUE(Sys::IsUEFIVarsSupported());
    EXPECT_FALSE(Sys::IsLegacyEVSupported());
}

TEST_F(FirmwareVariablesTest, ReadGivesTheAttributesAndAtMostTheBufferOfData) {
    Sim::InstallUefi(host);
    host.AddFile(kEfiVars + kRaidConfigFile, FirmwareFixture("raidconfig-short.hex"));

    unsigned char data[40];
    std::memset(data, 0xEE, sizeof data);
    Sys::efi_var v = Variable("RaidConfig", data, sizeof data);
    ASSERT_EQ(Sys::EFI_VAR_SUCCESS, Sys::readEFIVar(&v));
    EXPECT_EQ(7u, v.attributes);
    EXPECT_EQ(16u, v.dataSize);
    for (unsigned int i = 0; i < 16; ++i)
        EXPECT_EQ(i + 1, data[i]);
    EXPECT_EQ(0xEE, data[16]);

    // A buffer smaller than the variable: only the buffer is filled and reported.
    unsigned char small[10];
    std::memset(small, 0xEE, sizeof small);
    Sys::efi_var s = Variable("RaidConfig", small, 6);
    ASSERT_EQ(Sys::EFI_VAR_SUCCESS, Sys::readEFIVar(&s));
    EXPECT_EQ(6u, s.dataSize);
    EXPECT_EQ(6, small[5]);
    EXPECT_EQ(0xEE, small[6]);
}

TEST_F(FirmwareVariablesTest, ReadFailures) {
    Sim::InstallUefi(host);
    unsigned char data[8];
    Sys::efi_var v = Variable("RaidConfig", data, sizeof data);
    EXPECT_EQ(Sys::EFI_VAR_NOT_FOUND, Sys::readEFIVar(&v));
    EXPECT_EQ(Sys::EFI_VAR_INVALID_PARAMETER, Sys::readEFIVar(nullptr));

    // Shorter than its attributes: an error, the buffer untouched.
    host.AddFile(kEfiVars + kRaidConfigFile, std::string("\x07\x00", 2));
    std::memset(data, 0xEE, sizeof data);
    EXPECT_EQ(Sys::EFI_VAR_INVALID_PARAMETER, Sys::readEFIVar(&v));
    EXPECT_EQ(8u, v.dataSize);
    EXPECT_EQ(0xEE, data[0]);

    // Only the attributes: no data.
    host.AddFile(kEfiVars + kRaidConfigFile, std::string("\x07\x00\x00\x00", 4));
    EXPECT_EQ(Sys::EFI_VAR_SUCCESS, Sys::readEFIVar(&v));
    EXPECT_EQ(0u, v.dataSize);
}

TEST_F(FirmwareVariablesTest, WriteReplacesAnExistingVariableOnly) {
    Sim::InstallUefi(host);
    unsigned char data[3] = {0xA1, 0xB2, 0xC3};
    Sys::efi_var v = Variable("RaidConfig", data, sizeof data);
    v.attributes = 7;
    EXPECT_EQ(Sys::EFI_VAR_INVALID_PARAMETER, Sys::writeEFIVar(&v));
    EXPECT_FALSE(host.Exists(kEfiVars + kRaidConfigFile));

    host.AddFile(kEfiVars + kRaidConfigFile, FirmwareFixture("raidconfig-short.hex"));
    ASSERT_EQ(Sys::EFI_VAR_SUCCESS, Sys::writeEFIVar(&v));
    EXPECT_EQ(std::string("\x07\x00\x00\x00\xA1\xB2\xC3", 7), File(kRaidConfigFile));

    unsigned char back[8] = {};
    Sys::efi_var r = Variable("RaidConfig", back, sizeof back);
    ASSERT_EQ(Sys::EFI_VAR_SUCCESS, Sys::readEFIVar(&r));
    EXPECT_EQ(3u, r.dataSize);
    EXPECT_EQ(0xC3, back[2]);
    EXPECT_EQ(Sys::EFI_VAR_INVALID_PARAMETER, Sys::writeEFIVar(nullptr));
}

TEST_F(FirmwareVariablesTest, DeleteRemovesTheFile) {
    Sim::InstallUefi(host);
    Sim::AddEfiVariable(host, kRaidConfigFile, 7, "x");
    Sys::efi_var v = Variable("RaidConfig", nullptr, 0);
    EXPECT_EQ(Sys::EFI_VAR_SUCCESS, Sys::deleteEFIVar(&v));
    EXPECT_FALSE(host.Exists(kEfiVars + kRaidConfigFile));
    EXPECT_EQ(Sys::EFI_VAR_ACCESS_DENIED, Sys::deleteEFIVar(&v));
}

TEST_F(FirmwareVariablesTest, LegacyCallsServeOnlyTheRaidConfigurationOnUefi) {
    Sim::AddEfiVariable(host, kRaidConfigFile, 7, std::string("\x2A\x01\x02", 3) + std::string(37, '\0'));
    unsigned char buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    int length = 1;

    // Not a UEFI system: nothing is read, even with the variable present.
    EXPECT_FALSE(Sys::ReadLegacyEV("QXHRRAC", buffer, length));
    EXPECT_EQ(0xEE, buffer[0]);

    Sim::InstallUefi(host);
    Sim::AddEfiVariable(host, kRaidConfigFile, 7, std::string("\x2A\x01\x02", 3) + std::string(37, '\0'));
    for (const char* other : {"QXHORD", "QXHIPL", "qxhrrac", ""}) {
        length = 1;
        EXPECT_FALSE(Sys::ReadLegacyEV(other, buffer, length)) << other;
        EXPECT_FALSE(Sys::WriteLegacyEV(other, buffer, length)) << other;
        EXPECT_EQ(0xEE, buffer[0]) << other;
        EXPECT_EQ(1, length);
    }
    EXPECT_FALSE(host.Exists(kEfiVars + "QXHORD"));

    length = 1;
    ASSERT_TRUE(Sys::ReadLegacyEV("QXHRRAC", buffer, length));
    EXPECT_EQ(0x2A, buffer[0]);
    EXPECT_EQ(0xEE, buffer[1]);
    EXPECT_EQ(1, length);

    // A length above the variable's 40 bytes copies 40.
    unsigned char large[64];
    std::memset(large, 0xEE, sizeof large);
    length = 64;
    ASSERT_TRUE(Sys::ReadLegacyEV("QXHRRAC", large, length));
    EXPECT_EQ(40, length);
    EXPECT_EQ(0x02, large[2]);
    EXPECT_EQ(0, large[39]);
    EXPECT_EQ(0xEE, large[40]);

    unsigned char value = 0x07;
    length = 1;
    ASSERT_TRUE(Sys::WriteLegacyEV("QXHRRAC", &value, length));
    EXPECT_EQ(std::string("\x07\x00\x00\x00\x07", 5) + std::string(39, '\0'), File(kRaidConfigFile));
}

TEST_F(FirmwareVariablesTest, LegacyCallsFailWhenTheVariableIsUnreachable) {
    Sim::InstallUefi(host);
    unsigned char value = 1;
    int length = 1;
    // The variable does not exist: not created.
    EXPECT_FALSE(Sys::ReadLegacyEV("QXHRRAC", &value, length));
    EXPECT_FALSE(Sys::WriteLegacyEV("QXHRRAC", &value, length));
    EXPECT_FALSE(host.Exists(kEfiVars + kRaidConfigFile));

    // The built-in vendor GUID text is not a GUID until it is set.
    Sim::AddEfiVariable(host, kRaidConfigFile, 7, std::string(40, '\0'));
    ::unsetenv(Sys::RAID_CONFIG_GUID_SETTING);
    EXPECT_FALSE(Sys::ReadLegacyEV("QXHRRAC", &value, length));
    EXPECT_FALSE(Sys::WriteLegacyEV("QXHRRAC", &value, length));
    EXPECT_EQ(1, value);
}

// --- Legacy firmware variables through the vendor library ------------------------

// A simulated host with the vendor's library installed: variables by name,
// answered as the library does (the requested length comes back unchanged
// unless the library was told to give the stored length).
class VendorLibraryHost : public Sim::Host {
public:
    std::string link = "libqrasmintrfc.so.3.0";
    bool present = true;
    bool exactLengths = false;
    bool failSecondRead = false;
    int loads = 0;
    int opens = 0, closes = 0, reads = 0;
    std::vector<int> flags;
    std::map<std::string, std::string> variables;

    bool VendorLibraryLoad(const std::string& path, std::string& target) override {
        ++loads;
        EXPECT_EQ("/usr/lib/libqrasmintrfc.so", path);
        target = link;
        return present;
    }
    int VendorOpenRequest(const char* path, int mode) override {
        EXPECT_STREQ("/dev/qvxhealth/crom", path);
        EXPECT_EQ(2, mode);
        ++opens;
        return 77;
    }
    int VendorIoctlRequest(int fd, int command, void* request, int f) override {
        EXPECT_EQ(77, fd);
        flags.push_back(f);
        auto* r = static_cast<Sys::LegacyEVInterface::_EV_IOCTL_STRUCT*>(request);
        EXPECT_EQ(0, r->reserved[0] | r->reserved[1] | r->reserved[2] | r->reserved[3]);
        auto it = variables.find(r->name);
        if (it == variables.end())
            return 5;
        if (command == 1) {
            if (++reads == 2 && failSecondRead)
                return 5;
            std::size_t n = std::min<std::size_t>(it->second.size(), r->length);
            std::memcpy(r->data, it->second.data(), n);
            if (exactLengths)
                r->length = static_cast<unsigned int>(it->second.size());
            return 0;
        }
        if (command == 2) {
            it->second.assign(reinterpret_cast<const char*>(r->data), r->length);
            return 0;
        }
        return 22;
    }
    int VendorCloseRequest(int fd) override {
        EXPECT_EQ(77, fd);
        ++closes;
        return 0;
    }
};

class LegacyVariablesTest : public ::testing::Test {
protected:
    void SetUp() override { host.Install(); }
    VendorLibraryHost host;
};

TEST(LegacyVariablesUnavailable, WithoutTheVendorLibrary) {
    Sim::Host host;
    host.Install();
    EXPECT_FALSE(Sys::IsLegacyEVSupported());
    Sys::LegacyEVInterface legacy;
    EXPECT_FALSE(legacy.isSupported());
    unsigned char buffer[4] = {0xEE};
    int length = 4;
    EXPECT_FALSE(legacy.ReadEV("QXHORD", buffer, length));
    EXPECT_FALSE(legacy.WriteEV("QXHORD", buffer, length));
    EXPECT_EQ(0xEE, buffer[0]);
    EXPECT_EQ(4, length);
}

// The library only tells that legacy variables exist: the system's variable
// calls never open it, even for variables it holds.
TEST_F(LegacyVariablesTest, TheSystemCallsReadAndWriteNothingThroughTheLibrary) {
    host.variables = {{"QXHORD", std::string("\xFE\x58\x01\x01\x02\x07\x00\x01", 8)},
                      {"QXHIPL", std::string(16, '\x01')},
                      {"QXHRRAC", std::string("\x01", 1)}};
    const std::map<std::string, std::string> stored = host.variables;
    Sys::_LegacyEVInterface = Sys::LegacyEVInterface();   // not yet loaded, as in a new process
    ASSERT_FALSE(Sys::IsUEFISystemBIOS());
    ASSERT_TRUE(Sys::IsLegacyEVSupported());
    for (const auto& v : stored) {
        unsigned char buffer[16];
        std::memset(buffer, 0xEE, sizeof buffer);
        int length = 8;
        EXPECT_FALSE(Sys::ReadLegacyEV(v.first, buffer, length)) << v.first;
        EXPECT_EQ(8, length) << v.first;
        EXPECT_EQ(std::string(sizeof buffer, '\xEE'), std::string(reinterpret_cast<char*>(buffer), sizeof buffer)) << v.first;
        EXPECT_FALSE(Sys::WriteLegacyEV(v.first, buffer, length)) << v.first;
        EXPECT_EQ(8, length) << v.first;
    }
    EXPECT_EQ(0, host.opens);
    EXPECT_EQ(stored, host.variables);
    Sys::_LegacyEVInterface = Sys::LegacyEVInterface();
}

TEST_F(LegacyVariablesTest, LibraryVersionComesFromItsLinkName) {
    struct Case {
        const char* link;
        bool supported;
        int major;
        int minor;
    } cases[] = {
        {"libqrasmintrfc.so.3.1", true, 3, 1},
        {"libqrasmintrfc.so.2.7", true, 2, 7},
        {"libqrasmintrfc.so", false, 3, 0},
        {"/opt/lib/libqrasmintrfc.so.3.1", false, 3, 0},
    };
    for (const Case& c : cases) {
        host.link = c.link;
        host.loads = 0;
        Sys::LegacyEVInterface legacy;
        EXPECT_EQ(c.supported, legacy.isSupported()) << c.link;
        EXPECT_EQ(c.supported, legacy.isSupported()) << c.link;   // the answer stays
        EXPECT_EQ(1, host.loads) << c.link;
        EXPECT_EQ(c.major, legacy.majorVersion()) << c.link;
        EXPECT_EQ(c.minor, legacy.minorVersion()) << c.link;
    }
}

TEST_F(LegacyVariablesTest, ReadFindsTheLengthByReadingTwice) {
    host.variables["QXHORD"] = std::string("\x0E\x11\xFF\xFF\x01\x02\x03\x04\x05\x06", 10);
    Sys::LegacyEVInterface legacy;
    ASSERT_TRUE(legacy.isSupported());
    unsigned char buffer[256];
    int length = 0;
    ASSERT_TRUE(legacy.ReadEV("QXHORD", buffer, length));
    EXPECT_EQ(10, length);
    EXPECT_EQ(0, std::memcmp(buffer, host.variables["QXHORD"].data(), 10));
    EXPECT_EQ(2, host.reads);
    EXPECT_EQ(1, host.opens);
    EXPECT_EQ(1, host.closes);
    EXPECT_EQ((std::vector<int>{0x208, 0x208}), host.flags);

    // A library that gives the stored length is read once.
    host.exactLengths = true;
    host.reads = 0;
    length = 0;
    ASSERT_TRUE(legacy.ReadEV("QXHORD", buffer, length));
    EXPECT_EQ(10, length);
    EXPECT_EQ(1, host.reads);
}

TEST_F(LegacyVariablesTest, ReadNeverCopiesMoreThanWasAskedFor) {
    host.variables["QXHIPL"] = std::string("\x02\x03\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12);
    host.exactLengths = true;
    Sys::LegacyEVInterface legacy;
    unsigned char buffer[8];
    std::memset(buffer, 0xEE, sizeof buffer);
    int length = 4;
    ASSERT_TRUE(legacy.ReadEV("QXHIPL", buffer, length));
    EXPECT_EQ(4, length);
    EXPECT_EQ(0x01, buffer[2]);
    EXPECT_EQ(0xEE, buffer[4]);

    // When the second read fails, the length asked for stays.
    host.exactLengths = false;
    host.failSecondRead = true;
    host.reads = 0;
    length = 6;
    ASSERT_TRUE(legacy.ReadEV("QXHIPL", buffer, length));
    EXPECT_EQ(6, length);

    length = 4;
    EXPECT_FALSE(legacy.ReadEV("MISSING", buffer, length));
    EXPECT_EQ(host.opens, host.closes);
}

TEST_F(LegacyVariablesTest, WriteTakesBytesOrHexadecimalText) {
    host.variables["QXHRRAC"] = std::string("\x01", 1);
    Sys::LegacyEVInterface legacy;
    ASSERT_TRUE(legacy.isSupported());

    unsigned char raw[3] = {0x09, 0x08, 0x07};
    int length = 3;
    ASSERT_TRUE(legacy.WriteEV("QXHRRAC", raw, length));
    EXPECT_EQ(std::string("\x09\x08\x07", 3), host.variables["QXHRRAC"]);

    std::string text = "0x0a1b2";
    length = static_cast<int>(text.size());
    ASSERT_TRUE(legacy.WriteEV("QXHRRAC", reinterpret_cast<unsigned char*>(&text[0]), length));
    EXPECT_EQ(std::string("\x0a\x1b\x02", 3), host.variables["QXHRRAC"]);

    // A variable that cannot be read is not written.
    length = 3;
    EXPECT_FALSE(legacy.WriteEV("QXHNEW", raw, length));
    EXPECT_EQ(0u, host.variables.count("QXHNEW"));
    EXPECT_EQ(host.opens, host.closes);
}

TEST_F(LegacyVariablesTest, OlderLibrariesTakeNoFlags) {
    host.link = "libqrasmintrfc.so.2.0";
    host.exactLengths = true;
    host.variables["QXHORD"] = "abc";
    Sys::LegacyEVInterface legacy;
    ASSERT_TRUE(legacy.isSupported());
    unsigned char buffer[256];
    int length = 0;
    ASSERT_TRUE(legacy.ReadEV("QXHORD", buffer, length));
    EXPECT_EQ(3, length);
    EXPECT_EQ((std::vector<int>{0}), host.flags);
}

} // namespace
