/*
 * Checks how a board's PCI ids and location are found in a simulated /proc/bus/pci. A test writes
 * the devices list and the configuration files it points to, puts the wanted board id in field 1,
 * and then reads the device id from field 0 and the location from field 15.
 */
#include <gtest/gtest.h>

#include <string>

#include "sim/host/Host.h"
#include "system/EsxiDiscovery.h"
#include "tests/system/LogCapture.h"

namespace D = Interface::SysMod::Discovery;

namespace {

// 64 bytes of configuration space with the subsystem ids at 2Ch and 2Eh.
std::string Config(unsigned subvendor, unsigned subdevice, unsigned cis = 0) {
    // Words are stored low byte first: subvendor 0xe758 becomes 58h at byte 44 and E7h at byte 45.
    std::string c(64, '\0');
    c[40] = static_cast<char>(cis & 0xFF);
    c[41] = static_cast<char>((cis >> 8) & 0xFF);
    c[44] = static_cast<char>(subvendor & 0xFF);
    c[45] = static_cast<char>(subvendor >> 8);
    c[46] = static_cast<char>(subdevice & 0xFF);
    c[47] = static_cast<char>(subdevice >> 8);
    return c;
}

struct PciHost : ::testing::Test {
    Sim::Host sim;
    std::string fields[28];
    void SetUp() override { sim.Install(); }
};

TEST_F(PciHost, IdentifiesTheFunctionCarryingTheBoardId) {
    sim.AddFile("/proc/bus/pci/devices",
                "00000b\te2\t1234abcd\t0\tqrdv\n");
    // The second column packs device and function: e2h >> 3 = 1ch and e2h & 7 = 2, so the file for
    // bus 0b is 1c.2.
    sim.AddFile("/proc/bus/pci/0b/1c.2", Config(0xe758, 0x0101));
    fields[1] = "e7580101";
    SysTest::LogCapture log(0x2000);
    D::GetPCIIDFromOperatingSystem(fields, false);
    EXPECT_EQ(fields[0], "1234ABCD");
    EXPECT_TRUE(log.Has("Found PCI ID --> 1234ABCD"));
    EXPECT_EQ(fields[15], "");

    D::GetPCIBDFFromOperatingSystem(fields);
    // Six digits of bus come first, then two of device and two of function.
    EXPECT_EQ(fields[15], "00000b1c02");
}

TEST_F(PciHost, OnlyLinesNamingADriverAreCandidatesAndTheFirstMatchWins) {
    sim.AddFile("/proc/bus/pci/devices",
                "000001\t00\t11112222\t0\tother\n"      // carries the board id, names no driver
                "0000zz\tqrdv\n"                        // a driver but no values to scan
                "000003\t08\t33334444\t0\tqrdv bad qrdv\n"
                "000004\t00\t55556666\t0\tqkvraid\n"
                "000005\t00\t77778888\t0\tqrddv\n");
    sim.AddFile("/proc/bus/pci/01/00.0", Config(0xe758, 0x0101));
    // This line names a driver, but its subdevice is 0102, so the search goes on to bus 04. Bus 05
    // would match too and comes too late.
    sim.AddFile("/proc/bus/pci/03/01.0", Config(0xe758, 0x0102));
    sim.AddFile("/proc/bus/pci/04/00.0", Config(0xe758, 0x0101));
    sim.AddFile("/proc/bus/pci/05/00.0", Config(0xe758, 0x0101));
    fields[1] = "e7580101";
    D::GetPCIIDFromOperatingSystem(fields, false);
    EXPECT_EQ(fields[0], "55556666");

    // An empty board id matches the first candidate whose configuration opens.
    std::string empty[28];
    D::GetPCIIDFromOperatingSystem(empty, false);
    EXPECT_EQ(empty[0], "33334444");
}

TEST_F(PciHost, BoardIdsThatCannotMatchLeaveTheFieldsAlone) {
    sim.AddFile("/proc/bus/pci/devices", "000001\t00\t11112222\t0\tqrdv\n");
    sim.AddFile("/proc/bus/pci/01/00.0", Config(0x1f0a, 0x0600, 0xffff));
    const char* ids[] = {"1f0a0600", "E7580101", "99990000"};
    for (const char* id : ids) {
        std::string f[28];
        f[0] = "unchanged";
        f[1] = id;
        D::GetPCIIDFromOperatingSystem(f, false);
        EXPECT_EQ(f[0], "unchanged") << id;
        D::GetPCIBDFFromOperatingSystem(f);
        // The two calls differ when nothing matches: the id lookup leaves field 0 as it was, while
        // the location lookup writes ten zeros.
        EXPECT_EQ(f[15], "0000000000") << id;
    }
    // Every "f" is removed from the configuration text before the search.
    std::string f[28];
    // The ids 1f0a and 0600 read "10a0600" once the f is gone, which is why the full "1f0a0600"
    // above finds nothing.
    f[1] = "10a0600";
    D::GetPCIIDFromOperatingSystem(f, false);
    EXPECT_EQ(f[0], "11112222");
}

TEST_F(PciHost, MissingListOrConfigurationFindsNothing) {
    fields[1] = "e7580101";
    SysTest::LogCapture log(0x2000);
    D::GetPCIBDFFromOperatingSystem(fields);
    EXPECT_EQ(fields[15], "0000000000");
    EXPECT_TRUE(log.Has("Error: PCI Device ID was not found in /proc for e7580101. The device won't be enumerated"));
    // The line is now a candidate, but no configuration file exists for it.
    sim.AddFile("/proc/bus/pci/devices", "000001\t00\t11112222\t0\tqrdv\n");
    D::GetPCIIDFromOperatingSystem(fields, false);
    EXPECT_EQ(fields[0], "");
}

TEST(SwapIDBytes, ExchangesTheHalvesOfEightCharacters) {
    EXPECT_EQ(D::swapIDBytes("1234ABCD"), "ABCD1234");
    EXPECT_EQ(D::swapIDBytes("12345678"), "56781234");
    // Only a text of exactly eight characters is changed; seven, nine or none come back as given.
    EXPECT_EQ(D::swapIDBytes("1234567"), "1234567");
    EXPECT_EQ(D::swapIDBytes("123456789"), "123456789");
    EXPECT_EQ(D::swapIDBytes(""), "");
}

} // namespace
