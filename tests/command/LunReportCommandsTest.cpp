#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "command/LunReportCommands.h"
#include "sim/emulator/ScsiTarget.h"
#include "tests/command/ScsiSimFixture.h"
#include "tests/common/LowMemoryChild.h"

using namespace ScsiTest;

namespace {
class LunReportCommands : public ScsiSim {
public:
    // Answers REPORT LOGICAL LUNS with a header and list of its own.
    void LogicalReport(std::vector<std::uint8_t> reply) {
        sim.Controllers().RegisterScsi(0xC2, [reply](Sim::Request& r, Sim::Answer& a) {
            Sim::Reply(r, a, reply, static_cast<std::uint32_t>(Sim::CdbField(r.command, 6, 4)));
        });
    }

    HOST_MODE_ATTRIBUTE Attribute(unsigned char mode, const char* name, bool flag) {
        HOST_MODE_ATTRIBUTE a;
        std::memset(&a, 0, sizeof a);
        a.mode = mode;
        std::memcpy(a.hostIdentifier, "\x50\x01\x02\x03\x04\x05\x06\x07", 8);
        // The field is not terminated: a name of its full length fills it.
        std::memcpy(a.hostName, name, std::min(std::strlen(name), sizeof a.hostName));
        a.flag = flag;
        return a;
    }
};

template <class C>
std::size_t Count(C& c) {
    std::size_t n = 0;
    for (typename C::iterator i = c.begin(); i != c.end(); ++i) ++n;
    return n;
}
} // namespace

TEST_F(LunReportCommands, ReportsInTwoReads) {
    ReportLogicalLunsEx logicalLuns;
    ASSERT_TRUE(logicalLuns(controller));
    ASSERT_EQ(Sent(), 2u);
    EXPECT_EQ(At(0).cdb, Bytes({0xC2, 0x01, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0}));
    EXPECT_EQ(At(1).cdb, Bytes({0xC2, 0x01, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0}));
    ASSERT_EQ(Count(logicalLuns), 1u);
    EXPECT_EQ((*logicalLuns.begin())[3], 0x40);

    sim.Controllers().ClearHistory();
    ReportPhysicalLunsType2 physical;
    ASSERT_TRUE(physical(controller));
    EXPECT_EQ(At(0).cdb, Bytes({0xC3, 0x02, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0}));
    EXPECT_EQ(Count(physical), 4u);   // three drives and the enclosure processor
}

TEST_F(LunReportCommands, ListLengthsAndFormats) {
    struct Case {
        const char* name;
        bool extended;
        std::vector<std::uint8_t> reply;
        bool succeeds;
        std::size_t sent, entries;
    } cases[] = {
        {"basic, two entries", false, Bytes({0, 0, 0, 16, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2}),
         true, 2, 2},
        {"header of another format", false, Bytes({0, 0, 0, 16, 1, 0, 0, 0}), false, 1, 0},
        {"extended, two entries", true, [] {
             std::vector<std::uint8_t> v = Bytes({0, 0, 0, 48, 1, 0, 0, 0});
             v.resize(8 + 48, 7);
             return v;
         }(), true, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.Controllers().ClearHistory();
        LogicalReport(c.reply);
        if (c.extended) {
            ReportLogicalLunsEx r;
            EXPECT_EQ(r(controller), c.succeeds);
            EXPECT_EQ(Count(r), c.entries);
        } else {
            ReportLogicalLuns r;
            EXPECT_EQ(r(controller), c.succeeds);
            EXPECT_EQ(Count(r), c.entries);
        }
        EXPECT_EQ(Sent(), c.sent);
    }
}

TEST_F(LunReportCommands, ListsTakeEveryAnnouncedEntryWithinTheirZeroedBuffer) {
    // More announced than arrives: the entries that did not arrive are zero.
    LogicalReport(Bytes({0, 0, 0, 80, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2}));
    ConcreteSCSIDevice generic(CissSim::ScsiGenericHandle(sim, "KEY-SC1"));
    const struct {
        const char* name;
        ConcreteSCSIDevice* device;
    } roads[] = {{"CISS driver", &controller}, {"SCSI generic", &generic}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        ReportLogicalLuns r;
        ASSERT_TRUE(r(*road.device));
        ASSERT_EQ(Count(r), 10u);
        ReportLogicalLuns::iterator entry = r.begin();
        EXPECT_EQ((*entry)[7], 1);
        ++entry;
        EXPECT_EQ((*entry)[0], 2);
        EXPECT_EQ((*entry)[2], 0);
    }

    // A list longer than 16 MiB is asked for whole.
    sim.Controllers().ClearHistory();
    sim.Controllers().RegisterScsi(0xC2, [](Sim::Request& r, Sim::Answer& a) {
        if (Sim::CdbField(r.command, 6, 4) != 8) {
            Sim::InvalidField(a);
            return;
        }
        Sim::Reply(r, a, Bytes({0x01, 0, 0, 0x08, 0, 0, 0, 0}), 8);
    });
    ReportLogicalLuns big;
    EXPECT_FALSE(big(controller));
    EXPECT_EQ(Count(big), 0u);
    ASSERT_EQ(Sent(), 2u);
    EXPECT_EQ(At(1).cdb, Bytes({0xC2, 0, 0, 0, 0, 0, 0x01, 0, 0, 0x10, 0, 0}));
}

// Lists that arrive whole but whose entries, one list element each, the
// child cannot hold: sixteen million of 8 bytes, eleven million of 24.
TEST_F(LunReportCommands, EntriesTheHostCannotHoldFailTheReportInsteadOfACrash) {
    SKIP_WITHOUT_ADDRESS_SPACE_CAP();
    const struct {
        std::uint8_t opcode, format;
        std::uint32_t listLength;
    } cases[] = {{0xC2, 0, 128u << 20}, {0xC3, 2, 256u << 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.opcode));
        const std::vector<std::uint8_t> header = {static_cast<std::uint8_t>(c.listLength >> 24),
                                                  static_cast<std::uint8_t>(c.listLength >> 16), 0, 0, c.format, 0, 0, 0};
        sim.Controllers().RegisterScsi(c.opcode, [header](Sim::Request& r, Sim::Answer& a) {
            Sim::Reply(r, a, header, static_cast<std::uint32_t>(Sim::CdbField(r.command, 6, 4)));
        });
        sim.Controllers().ClearHistory();
        LowMemoryChild::ExpectHolds([&] {
            bool reported;
            if (c.opcode == 0xC2) {
                ReportLogicalLuns r;
                reported = r(controller);
            } else {
                ReportPhysicalLunsType2 r;
                reported = r(controller);
            }
            return !reported && Sent() == 2;
        });
    }
}

TEST_F(LunReportCommands, HostModesAndAttributes) {
    Common::map<unsigned char, std::string> modes;
    modes[99] = "stale";
    std::uint32_t value = 1;
    ReportHostModes reportModes(&modes, &value);
    ASSERT_TRUE(reportModes(controller));
    EXPECT_EQ(Last().cdb, Bytes({0x86, 0x18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0x1C, 0, 0}));
    ASSERT_EQ(modes.size(), 3u);
    EXPECT_EQ(modes[11], "VMware");
    EXPECT_EQ(value, 0u);

    Common::list<HOST_MODE_ATTRIBUTE> attributes;
    attributes.push_back(Attribute(2, "alpha", true));
    attributes.push_back(Attribute(11, "beta", false));
    attributes.push_back(Attribute(0, "a name of sixteen", false));
    MaintainHostAttributes maintain(&attributes, "HOSTGROUP1", 0x01020304);
    ASSERT_TRUE(maintain(controller));
    EXPECT_EQ(Last().dataLength, 148u);
    EXPECT_EQ(Last().cdb, Bytes({0x87, 0x19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 148, 0, 0}));
    EXPECT_EQ(Model().hostAttributeName, "HOSTGROU");

    Common::list<HOST_MODE_ATTRIBUTE> back;
    ReportHostAttributes report(&back, &value);
    ASSERT_TRUE(report(controller));
    EXPECT_EQ(Last().cdb, Bytes({0x86, 0x19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x13, 0xE0, 0, 0}));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back.front().mode, 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back.front().hostName)), "alpha");
    EXPECT_FALSE(back.front().flag);
}

TEST_F(LunReportCommands, HostAttributeReportsKeep127AndAWrittenPageIsSizedForEveryElementWith127Records) {
    Model().hostAttributes.assign(200, std::string(80, '1'));
    Common::list<HOST_MODE_ATTRIBUTE> attributes;
    std::uint32_t value = 0;
    ReportHostAttributes report(&attributes, &value);
    ASSERT_TRUE(report(controller));
    EXPECT_EQ(attributes.size(), 127u);

    // A written list of 200: the page and the CDB count all 200 elements,
    // and only the first 127 records are filled.
    Common::list<HOST_MODE_ATTRIBUTE> big;
    for (int i = 0; i < 200; ++i) big.push_back(Attribute(1, "h", false));
    MaintainHostAttributes maintain(&big, "", 0);
    ASSERT_TRUE(maintain(controller));
    EXPECT_EQ(Last().dataLength, 28u + 40u * 200u);
    EXPECT_EQ(Last().cdb, Bytes({0x87, 0x19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1F, 0x5C, 0, 0}));
    ASSERT_EQ(Model().hostAttributes.size(), 200u);
    EXPECT_EQ(Model().hostAttributes[126].substr(0, 2), "01");
    EXPECT_EQ(Model().hostAttributes[127], std::string(80, '0'));
    EXPECT_EQ(Model().hostAttributes[199], std::string(80, '0'));
}

TEST_F(LunReportCommands, AccessListAndKeys) {
    Model().hostKey = "K3Y";
    Model().aclEnabled = true;
    Model().acl = {{"5FE57A0304050607", "5fe57a9a0b0c0d0e"}};
    bool enabled = false;
    Common::list<SSP1_ACLENTRY> entries;
    SSP1ReportACL withoutKey(&enabled, &entries);
    EXPECT_FALSE(withoutKey(controller));
    EXPECT_TRUE(entries.empty());

    SSP1ReportACL acl(&enabled, &entries);
    acl.SSPKeyIs("K3Y");
    ASSERT_TRUE(acl(controller));
    EXPECT_EQ(Last().cdb, Bytes({0x86, 0x00, 'K', '3', 'Y', 0, 0, 0, 0, 0, 0, 0, 0x0A, 0x08, 0, 0}));
    EXPECT_TRUE(enabled);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().firstIdentifier[7], 0x07);
    EXPECT_EQ(entries.front().secondIdentifier[7], 0x0E);
}

TEST_F(LunReportCommands, HostPagesAreReadWithinTheirZeroedBuffers) {
    // Each page announces more entries than arrive; `size` bytes arrive and
    // the rest of the page reads as zero.
    struct Case {
        const char* name;
        std::uint8_t page;
        std::vector<std::uint8_t> head;
        std::uint32_t size;
        std::size_t entries;
    } cases[] = {
        {"access list counting 65535", 0x00, Bytes({0, 0xFF, 0xFF}), 2568, 64},
        {"access list cut after two entries", 0x00, Bytes({0, 0xFF, 0xFF}), 40 * 2 + 8, 64},
        {"host modes of length FFFFFFFFh", 0x18, Bytes({0xFF, 0xFF, 0xFF, 0xFF}), 2588, 129},
        {"host modes of a length below 4", 0x18, Bytes({0, 0, 0, 3}), 2588, 0},
        {"host modes cut after three entries", 0x18, Bytes({0xFF, 0xFF, 0xFF, 0xFF}), 8 + 3 * 20, 3},
        {"host attributes cut after two records", 0x19, Bytes({0xFF, 0xFF, 0xFF, 0xFF}), 8 + 2 * 40 + 39, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> page(c.size, 0);
        std::copy(c.head.begin(), c.head.end(), page.begin());
        // Host mode codes that differ, so that every entry is a map element.
        for (std::uint32_t i = 0; c.page == 0x18 && 8 + 20 * i < c.size; ++i)
            page[8 + 20 * i] = static_cast<std::uint8_t>(i);
        sim.Controllers().RegisterScsi(0x86, [page](Sim::Request& r, Sim::Answer& a) {
            Sim::Reply(r, a, page, static_cast<std::uint32_t>(page.size()));
        });
        std::size_t got = 0;
        if (c.page == 0x00) {
            bool enabled = false;
            Common::list<SSP1_ACLENTRY> entries;
            SSP1ReportACL acl(&enabled, &entries);
            ASSERT_TRUE(acl(controller));
            got = entries.size();
        } else if (c.page == 0x18) {
            Common::map<unsigned char, std::string> modes;
            std::uint32_t value = 0;
            ReportHostModes report(&modes, &value);
            ASSERT_TRUE(report(controller));
            got = modes.size();
        } else {
            Common::list<HOST_MODE_ATTRIBUTE> attributes;
            std::uint32_t value = 0;
            ReportHostAttributes report(&attributes, &value);
            ASSERT_TRUE(report(controller));
            got = attributes.size();
        }
        EXPECT_EQ(got, c.entries);
    }
}
