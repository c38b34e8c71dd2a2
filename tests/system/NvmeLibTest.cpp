/*
 * Drives the Nvme_ calls against a simulated host and checks the records that reach its management
 * callback. The fixture's callback copies each record and its data, then answers with a status
 * word and firmware slots that a test picks, so answerStatus and firmwareSlots must be set before
 * a call and seen and data read after it. The other tests bend the host itself: a subclass hands
 * back zero handles, and a replaced listing callback claims more adapters than an array can hold.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sim/host/Host.h"
#include "system/NvmeLib.h"
#include "tests/system/DiscoveryScenario.h"

namespace {

// An NVMe adapter whose answers the test chooses; every record it sees is kept.
struct NvmeHost : ::testing::Test {
    // The first controller names no adapter and is listed as vmhba64, the name the callback below
    // is registered for; the second sets its own name.
    Sim::Host sim{ScenarioOf(R"({"controllers": [
        {"serial": "NV01", "productId": "VEK NVMe 1T", "firmware": "1.0", "driver": "nvme",
         "pci": {"vendor": "0x1387", "device": "0x0100", "subvendor": "0x1387", "subdevice": "0x0001"}},
        {"serial": "NV02", "productId": "VEK NVMe 2T", "firmware": "1.1", "driver": "nvme",
         "adapterName": "vmhba70"}]})")};
    // Records are kept after the completion is filled in. seen and data grow together, so the same
    // index in both belongs to one call.
    std::vector<NvmeIoctlRecord> seen;
    std::vector<std::vector<std::uint8_t>> data;
    std::uint16_t answerStatus = 0;   // completion status word to answer with
    std::uint8_t firmwareSlots = 0;   // slots 1..n hold a revision

    void SetUp() override {
        sim.Install();
        sim.RegisterMgmtCallback("nvmeMgmt-vmhba64", 17,
                                 [this](Sim::Host&, std::uint64_t, std::uint32_t n, void* const* a) {
                                     // Two parameters arrive: a[0] points to a 32-bit word that
                                     // must be 1, a[1] to the record, which the callback changes
                                     // in place.
                                     EXPECT_EQ(n, 2u);
                                     EXPECT_EQ(*static_cast<std::uint32_t*>(a[0]), 1u);
                                     NvmeIoctlRecord* r = static_cast<NvmeIoctlRecord*>(a[1]);
                                     std::uint8_t* p = reinterpret_cast<std::uint8_t*>(
                                         static_cast<std::uintptr_t>(r->address));
                                     // The copy is taken before the callback writes to the buffer,
                                     // so it holds what the caller sent. A null address still adds
                                     // an empty entry, which keeps the indices of data and seen in
                                     // step.
                                     data.emplace_back(p, p + (p ? r->length : 0));
                                     // For opcode 02h the revision of slot s + 1 starts at byte 8
                                     // + 8 * s, so firmwareSlots = 3 marks bytes 8, 16 and 24.
                                     if (r->command[0] == 0x02 && p)
                                         for (int s = 0; s < firmwareSlots; ++s) p[8 + 8 * s] = 'F';
                                     // The status word is the last two bytes of the completion
                                     // entry. Its bit 0 is the phase tag, so the status code
                                     // starts at bit 1 and the code type at bit 9.
                                     std::memcpy(r->completion + 14, &answerStatus, 2);
                                     seen.push_back(*r);
                                     // The call itself succeeds whatever answerStatus holds, so a
                                     // test sees only how the completion status is handled.
                                     return 0;
                                 });
    }

    // Reads command dword i from byte 4 * i; memcpy avoids an unaligned or aliased read of the
    // byte array.
    static std::uint32_t Dword(const NvmeIoctlRecord& r, int i) {
        std::uint32_t v;
        std::memcpy(&v, r.command + 4 * i, 4);
        return v;
    }
};

TEST_F(NvmeHost, ListsAndOpensAdaptersByExactName) {
    NvmeAdapterList list;
    std::memset(&list, 0, sizeof list);
    ASSERT_EQ(Nvme_GetAdapterList(&list), 0);
    ASSERT_EQ(list.count, 2);
    EXPECT_STREQ(list.adapters[0].name, "vmhba64");
    EXPECT_STREQ(list.adapters[1].name, "vmhba70");

    // The length counts the terminating null. With it "vmhba6" cannot match as a prefix of
    // vmhba64, nor can the longer "vmhba644".
    EXPECT_EQ(Nvme_Open(&list, "vmhba6", 7), nullptr);
    EXPECT_EQ(Nvme_Open(&list, "vmhba644", 9), nullptr);
    NvmeAdapterHandle* h = Nvme_Open(&list, "vmhba70", 8);
    ASSERT_NE(h, nullptr);
    EXPECT_STREQ(h->name, "vmhba70");
    EXPECT_NE(h->handle, 0u);
    Nvme_Close(h);

    // A length of 0 makes the whole name count.
    NvmeAdapterHandle* whole = Nvme_Open(&list, "vmhba64", 0);
    ASSERT_NE(whole, nullptr);
    EXPECT_STREQ(whole->name, "vmhba64");
    Nvme_Close(whole);

    // The entries are still in memory, but a count of 0 keeps them from being searched.
    list.count = 0;
    EXPECT_EQ(Nvme_Open(&list, "vmhba64", 8), nullptr);
}

TEST_F(NvmeHost, OpenReadsNoEntryPastTheSixtyFourTheListHolds) {
    // The list sits inside a larger buffer, so a walk past its 64 entries
    // would find the name planted there.
    struct {
        NvmeAdapterList list;
        NvmeAdapterEntry beyond;
    } memory;
    std::memset(&memory, 0, sizeof memory);
    ASSERT_EQ(Nvme_GetAdapterList(&memory.list), 0);
    std::strcpy(memory.beyond.name, "vmhba99");
    // A working signature makes the planted entry one that could be opened, so a null result means
    // it was not reached.
    std::strcpy(memory.beyond.signature, "nvmeMgmt-vmhba64");
    memory.list.count = 1000;
    EXPECT_EQ(Nvme_Open(&memory.list, "vmhba99", 8), nullptr);
    // A count that is too large is cut to the array, not refused: real entries are still found.
    NvmeAdapterHandle* h = Nvme_Open(&memory.list, "vmhba70", 8);
    ASSERT_NE(h, nullptr);
    Nvme_Close(h);
}

TEST_F(NvmeHost, FramesTheAdminCommands) {
    NvmeAdapterList list;
    ASSERT_EQ(Nvme_GetAdapterList(&list), 0);
    NvmeAdapterHandle* h = Nvme_Open(&list, "vmhba64", 8);
    ASSERT_NE(h, nullptr);
    std::uint8_t buffer[4096];

    // Namespace -1 asks for the controller: dword 1 is 0 and dword 10 is 1. A real namespace
    // number goes into dword 1 with 0 in dword 10.
    ASSERT_EQ(Nvme_Identify(h, -1, buffer), 0);
    ASSERT_EQ(Nvme_Identify(h, 1, buffer), 0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].command[0], 0x06);
    EXPECT_EQ(Dword(seen[0], 1), 0u);
    EXPECT_EQ(Dword(seen[0], 10), 1u);
    EXPECT_EQ(Dword(seen[1], 1), 1u);
    EXPECT_EQ(Dword(seen[1], 10), 0u);
    for (const NvmeIoctlRecord& r : seen) {
        EXPECT_EQ(r.namespaceByte, 0xFF);
        EXPECT_EQ(r.direction, 1);
        EXPECT_EQ(r.length, 4096u);
        EXPECT_EQ(r.timeoutUs, 2000000u);
    }

    seen.clear();
    EXPECT_EQ(Nvme_FormatNvm(h, 1, 0, 0, 0, 0, 1), 0);
    // The last argument lands at bit 9 of dword 10: 1 << 9 = 0x200. The timeout is 30 minutes,
    // against 2 seconds for identify.
    EXPECT_EQ(Dword(seen[0], 10), 0x200u);
    EXPECT_EQ(seen[0].timeoutUs, 1800000000u);

    // Firmware commit: SCT 1 SC 0Bh asks for a reset, other errors as (SCT << 8) | SC.
    answerStatus = static_cast<std::uint16_t>((1u << 9) | (0x0Bu << 1));
    EXPECT_EQ(Nvme_FWActivate(h, 2, 1), 1);
    // Slot 2 fills the low bits and action 1 starts at bit 3, giving 10.
    EXPECT_EQ(Dword(seen.back(), 10), 2u | (1u << 3));
    answerStatus = static_cast<std::uint16_t>((1u << 9) | (0x06u << 1));
    EXPECT_EQ(Nvme_FWActivate(h, 2, 1), 0x106);
    answerStatus = 0;
    EXPECT_EQ(Nvme_FWActivate(h, 2, 1), 0);

    int slot = 0;
    firmwareSlots = 3;
    EXPECT_EQ(Nvme_FWFindSlot(h, &slot), 0);
    // Slots 1 to 3 hold a revision, so the first free one is 4. With all seven taken there is none
    // and the call fails.
    EXPECT_EQ(slot, 4);
    firmwareSlots = 7;
    EXPECT_EQ(Nvme_FWFindSlot(h, &slot), -22);

    seen.clear();
    data.clear();
    std::vector<std::uint8_t> image(20000);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7);
    EXPECT_EQ(Nvme_FWDownload(h, 0, image.data(), static_cast<int>(image.size())), 0);
    ASSERT_EQ(seen.size(), 3u);
    // Dword 10 is the count of dwords less one, 8192 / 4 - 1 = 2047 and 3616 / 4 - 1 = 903; dword
    // 11 is the offset in dwords, 8192 / 4 = 2048.
    const std::uint32_t lengths[] = {8192, 8192, 3616}, cdw10[] = {2047, 2047, 903}, cdw11[] = {0, 2048, 4096};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].length, lengths[i]);
        EXPECT_EQ(Dword(seen[i], 10), cdw10[i]);
        EXPECT_EQ(Dword(seen[i], 11), cdw11[i]);
        EXPECT_TRUE(std::equal(data[i].begin(), data[i].end(), image.begin() + cdw11[i] * 4));
    }
    // An empty image succeeds without sending a command.
    EXPECT_EQ(Nvme_FWDownload(h, 0, image.data(), 0), 0);
    EXPECT_EQ(seen.size(), 3u);
    Nvme_Close(h);
}

TEST_F(NvmeHost, LoadsOnlyRegularFilesAsImages) {
    sim.AddFile("/tmp/fw.bin", "IMAGE");
    void* image = nullptr;
    int size = 0;
    ASSERT_EQ(Nvme_FWLoadImage("/tmp/fw.bin", &image, &size), 0);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(std::memcmp(image, "IMAGE", 5), 0);
    // The loaded image belongs to the caller, who releases it with free.
    std::free(image);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Nvme_FWLoadImage("/tmp", &image, &size), -1);
    EXPECT_EQ(Nvme_FWLoadImage("/tmp/missing", &image, &size), -2);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("ERROR: /tmp is not a file.\n"), std::string::npos);
    EXPECT_NE(errors.find("ERROR: Failed to open firmware image.\n"), std::string::npos);
}

// A host whose adapters open with success but hand back a management handle of 0.
class ZeroHandleHost : public Sim::Host {
public:
    explicit ZeroHandleHost(Sim::Scenario s) : Sim::Host(std::move(s)) {}
    int MgmtUserInit(vmk_MgmtApiSignature* signature, std::uint64_t cookie, vmk_MgmtUserHandle* handle) override {
        int rc = Sim::Host::MgmtUserInit(signature, cookie, handle);
        // The dash in the prefix limits this to the adapters' own channels; the listing channel
        // "nvmeMgmt" keeps its handle, so the list can still be read.
        if (rc == 0 && std::strncmp(signature->name, "nvmeMgmt-", 9) == 0)
            *handle = 0;
        return rc;
    }
};

TEST(NvmeOpen, ASuccessfulOpenWithAZeroManagementHandleReturnsThatHandle) {
    ZeroHandleHost sim(ScenarioOf(R"({"controllers": [
        {"serial": "NV01", "productId": "VEK NVMe 1T", "firmware": "1.0", "driver": "nvme",
         "pci": {"vendor": "0x1387", "device": "0x0100", "subvendor": "0x1387", "subdevice": "0x0001"}}]})"));
    sim.Install();
    NvmeAdapterList list;
    std::memset(&list, 0, sizeof list);
    ASSERT_EQ(Nvme_GetAdapterList(&list), 0);
    ASSERT_EQ(list.count, 1);
    NvmeAdapterHandle* handle =
        Nvme_Open(&list, list.adapters[0].name, static_cast<int>(std::strlen(list.adapters[0].name) + 1));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->handle, 0u);
    EXPECT_STREQ(handle->name, list.adapters[0].name);
    // Closing a handle whose management handle is 0 does nothing, so the caller's record stays its own.
    Nvme_Close(handle);
    std::free(handle);
}

} // namespace

#include "system/EsxiDiscovery.h"

namespace {

TEST_F(NvmeHost, DiscoveryReadsNoMoreAdaptersThanTheListHolds) {
    // Takes over the listing channel. It claims 1000 adapters but fills only the NVME_MAX_ADAPTERS
    // entries that the caller's array holds.
    sim.RegisterMgmtCallback("nvmeMgmt", 16, [](Sim::Host&, std::uint64_t, std::uint32_t, void* const* a) {
        std::int32_t count = 1000;
        std::memcpy(a[0], &count, 4);
        NvmeAdapterEntry* entries = static_cast<NvmeAdapterEntry*>(a[1]);
        for (int i = 0; i < NVME_MAX_ADAPTERS; ++i) {
            std::memset(&entries[i], 0, sizeof entries[i]);
            std::strcpy(entries[i].name, "vmhba64");
            std::strcpy(entries[i].signature, "nvmeMgmt-vmhba64");
        }
        return 0;
    });
    Common::list<std::string> nvme;
    // Every entry names the same adapter, and each still counts: duplicates are not merged.
    EXPECT_EQ(Interface::SysMod::Discovery::DiscoverNVMeDevices(nvme), NVME_MAX_ADAPTERS);
    EXPECT_EQ(nvme.size(), static_cast<std::size_t>(NVME_MAX_ADAPTERS));
}

} // namespace
