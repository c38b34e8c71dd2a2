/*
 * Exercises the simulated host through the interfaces a program uses: files, descriptors, ioctls,
 * the clock and management calls. Once a test calls Install, host() and clock() lead to its
 * Sim::Host, and the nodes, memory and callbacks added to that object are what the calls find. An
 * SG_IO request on a device node becomes a Sim::Command for the controller the node is bound to;
 * the answer returns through the caller's header and buffers, and the command stays in the
 * history. The last tests call the host object directly to change its model.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <linux/bsg.h>
#include <scsi/sg.h>
#include <sys/mman.h>
#include <unistd.h>

#include "sim/host/Host.h"

using Core::SysMod::Host::host;

namespace {

// One controller with a single drive, 1I:1:1, and no arrays. The function returns a value, so it
// checks with EXPECT; gtest's ASSERT macros need a void function.
Sim::Scenario OneController() {
    Sim::Scenario s;
    std::string error;
    bool ok = Sim::Scenario::Parse(R"({"controllers": [{"serial": "S1", "productId": "VEK RAID 8i",
        "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 1000}]}]})", s, error);
    EXPECT_TRUE(ok) << error;
    return s;
}

TEST(SimHost, InstallsItselfAndItsClockForItsLifetime) {
    // The seam in place beforehand is remembered, because the end of the inner scope has to bring
    // back that very object.
    Core::SysMod::Host::Seam* before = &host();
    {
        Sim::Host sim;
        sim.Install();
        EXPECT_EQ(&host(), &sim);
        EXPECT_EQ(&Common::Host::clock(), &sim.SimClock());
    }
    EXPECT_EQ(&host(), before);
    EXPECT_EQ(&Common::Host::clock(), &Common::Host::SystemClock());
}

TEST(SimHost, FilesFollowSymlinksWhereStatDoes) {
    Sim::Host sim;
    sim.Install();
    sim.AddFile("/sys/devices/pci0000:00/0000:00:01.0/0000:03:00.0/vendor", "0xFE57\n");
    // A relative target counts from the link's own directory: three steps up from
    // /sys/bus/pci/devices is /sys, which leads to the device directory added above.
    sim.AddSymlink("/sys/bus/pci/devices/0000:03:00.0", "../../../devices/pci0000:00/0000:00:01.0/0000:03:00.0");
    // A link to itself can never be resolved; Stat below must give up with ELOOP instead of going
    // round for ever.
    sim.AddSymlink("/tmp/loop", "/tmp/loop");

    std::string text;
    ASSERT_TRUE(host().ReadFile("/sys/bus/pci/devices/0000:03:00.0/vendor", text));
    EXPECT_EQ(text, "0xFE57\n");

    Core::SysMod::Host::FileStatus st;
    // Only the vendor file was added, so its parent directories come into being with it.
    ASSERT_EQ(host().Stat("/sys/bus/pci/devices/0000:03:00.0", st), 0);
    EXPECT_EQ(st.kind, Sim::FileKind::Directory);
    ASSERT_EQ(host().LStat("/sys/bus/pci/devices/0000:03:00.0", st), 0);
    EXPECT_EQ(st.kind, Sim::FileKind::Symlink);

    std::string target, real;
    ASSERT_TRUE(host().ReadLink("/sys/bus/pci/devices/0000:03:00.0", target));
    EXPECT_EQ(target, "../../../devices/pci0000:00/0000:00:01.0/0000:03:00.0");
    // The link in the middle of the path is followed, but the last part is a plain file, hence
    // EINVAL and not ENOENT.
    EXPECT_FALSE(host().ReadLink("/sys/bus/pci/devices/0000:03:00.0/vendor", target));
    EXPECT_EQ(errno, EINVAL);
    ASSERT_TRUE(host().RealPath("/sys/bus/pci/devices/0000:03:00.0/./vendor", real));
    EXPECT_EQ(real, "/sys/devices/pci0000:00/0000:00:01.0/0000:03:00.0/vendor");

    EXPECT_EQ(host().Stat("/tmp/loop", st), -1);
    EXPECT_EQ(errno, ELOOP);
    // vendor exists but is no directory, so looking below it gives ENOTDIR.
    EXPECT_EQ(host().Stat("/sys/bus/pci/devices/0000:03:00.0/vendor/x", st), -1);
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_FALSE(host().ReadFile("/proc/missing", text));
    EXPECT_EQ(errno, ENOENT);

    std::vector<std::string> names;
    ASSERT_TRUE(host().ListDirectory("/sys/bus/pci/devices/0000:03:00.0", names));
    EXPECT_EQ(names, std::vector<std::string>{"vendor"});
}

TEST(SimHost, WritesCreateAppendAndUnlinkFiles) {
    Sim::Host sim;
    sim.Install();
    std::string written;
    sim.AddFile("/sys/class/scsi_host/host0/scan", "");
    // The hook receives the text written to this path. It captures a local by reference, so that
    // local must outlive the writes.
    sim.SetWriteHook("/sys/class/scsi_host/host0/scan", [&](Sim::Host&, const std::string& s) { written = s; });
    EXPECT_TRUE(host().WriteFile("/sys/class/scsi_host/host0/scan", "- - -", false));
    EXPECT_EQ(written, "- - -");

    EXPECT_TRUE(host().WriteFile("/tmp/a", "one", false));
    // The last argument selects appending; with false the text is written without it.
    EXPECT_TRUE(host().WriteFile("/tmp/a", "two", true));
    std::string text;
    ASSERT_TRUE(host().ReadFile("/tmp/a", text));
    EXPECT_EQ(text, "onetwo");
    // The parent directory does not exist, and writing a file does not create it.
    EXPECT_FALSE(host().WriteFile("/nodir/a", "x", false));
    EXPECT_EQ(host().Unlink("/tmp/a"), 0);
    EXPECT_EQ(host().Access("/tmp/a", F_OK), -1);
    EXPECT_EQ(host().Unlink("/tmp"), -1);
    EXPECT_EQ(errno, EISDIR);
}

TEST(SimHost, DescriptorsReadSeekWriteAndMapNodes) {
    Sim::Host sim;
    sim.Install();
    sim.AddMemory(0xF0000, std::string("$IPL\x01\x02", 6));
    int fd = host().Open("/dev/mem", O_RDONLY);
    ASSERT_GE(fd, 0);
    // Offsets in /dev/mem are physical addresses, the same numbers that AddMemory takes.
    EXPECT_EQ(host().Seek(fd, 0xF0000, SEEK_SET), 0xF0000);
    char buf[4];
    EXPECT_EQ(host().Read(fd, buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "$IPL");
    // The descriptor was opened read-only, which a write reports as EBADF.
    EXPECT_EQ(host().Write(fd, "x", 1), -1);
    EXPECT_EQ(errno, EBADF);

    // The mapping covers 64 KiB although the fixture holds six bytes, so the remainder has to be
    // readable too.
    void* p = host().Map(0x10000, PROT_READ, MAP_SHARED, fd, 0xF0000);
    ASSERT_NE(p, MAP_FAILED);
    EXPECT_EQ(std::memcmp(p, "$IPL\x01\x02\0\0", 8), 0);   // beyond the fixture: zeros
    EXPECT_EQ(host().Unmap(p, 0x10000), 0);
    // A mapping can be released once; the host no longer knows the address the second time.
    EXPECT_EQ(host().Unmap(p, 0x10000), -1);
    EXPECT_EQ(host().Close(fd), 0);
    EXPECT_EQ(host().Close(fd), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(host().Read(fd, buf, 1), -1);

    fd = host().Open("/tmp/new", O_RDWR | O_CREAT);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(host().Write(fd, "hello", 5), 5);
    // The write left the position at 5. Going back to 1 leaves four bytes to read, "ello".
    EXPECT_EQ(host().Seek(fd, 1, SEEK_SET), 1);
    EXPECT_EQ(host().Read(fd, buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "ello");
    host().Close(fd);
    // Closing the descriptor did not remove the file, so exclusive creation finds it and fails.
    EXPECT_EQ(host().Open("/tmp/new", O_RDWR | O_CREAT | O_EXCL), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(host().Open("/tmp/none", O_RDONLY), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST(SimHost, IoctlsNeedADeviceAndAKnownRequest) {
    Sim::Host sim(OneController());
    sim.Install();
    sim.AddFile("/tmp/plain", "");
    int fd = host().Open("/tmp/plain", O_RDONLY);
    // The null header does not matter here: a plain file is refused with ENOTTY whatever the
    // request carries.
    EXPECT_EQ(host().Ioctl(fd, SG_IO, nullptr), -1);
    EXPECT_EQ(errno, ENOTTY);
    host().Close(fd);
    // The first value of the binding is the index of the controller that commands sent to this
    // node go to.
    sim.AddCharDevice("/dev/sg0", 21, 0, Sim::DeviceBinding{0, {}, "sg"});
    fd = host().Open("/dev/sg0", O_RDWR);
    EXPECT_EQ(host().Ioctl(fd, 0x12345678, nullptr), -1);
    EXPECT_EQ(errno, ENOTTY);
    // A descriptor that was never opened gives EBADF, as distinct from the ENOTTY of an open one.
    EXPECT_EQ(host().Ioctl(fd + 100, SG_IO, nullptr), -1);
    EXPECT_EQ(errno, EBADF);
    host().Close(fd);
}

// Fixed-format sense data: response code 0x70, sense key 5 (illegal request) in the low half of
// byte 2, and additional code 0x20 with qualifier 0 (invalid command operation code) in bytes 12
// and 13.
void ExpectInvalidCommandSense(const unsigned char* sense) {
    EXPECT_EQ(sense[0], 0x70);
    EXPECT_EQ(sense[2] & 0x0F, 0x05);
    EXPECT_EQ(sense[12], 0x20);
    EXPECT_EQ(sense[13], 0x00);
}

// No handler is registered here, so the command comes back as a CHECK CONDITION. The ioctl itself
// still returns 0; the failure is found in the header's status, residual and sense fields.
TEST(SimHost, SgIoVersion3ReachesTheControllerAndBringsItsAnswerBack) {
    Sim::Host sim(OneController());
    sim.Install();
    sim.AddCharDevice("/dev/sg0", 21, 0, Sim::DeviceBinding{0, {}, "sg"});
    int fd = host().Open("/dev/sg0", O_RDWR);
    ASSERT_GE(fd, 0);

    // Identify controller as a controller read frame.
    unsigned char cdb[10] = {0x26, 0, 0, 0, 0, 0, 0xFE, 0x02, 0x00, 0};
    unsigned char data[512] = {};
    unsigned char sense[32] = {};
    sg_io_hdr_t h;
    std::memset(&h, 0, sizeof h);
    h.interface_id = 'S';
    h.dxfer_direction = SG_DXFER_FROM_DEV;
    h.cmd_len = sizeof cdb;
    h.mx_sb_len = sizeof sense;
    h.dxfer_len = sizeof data;
    h.dxferp = data;
    h.cmdp = cdb;
    h.sbp = sense;
    // An uncommon timeout, so that finding it in the history below shows it was carried over from
    // the header.
    h.timeout = 60001;
    ASSERT_EQ(host().Ioctl(fd, SG_IO, &h), 0);
    EXPECT_EQ(h.status, 0x02);
    EXPECT_EQ(h.masked_status, 0x01);   // CHECK CONDITION, shifted
    // At least 14 bytes, or else bytes 12 and 13, which the sense check reads, would not have been
    // written.
    EXPECT_GE(h.sb_len_wr, 14);
    // None of the 512 bytes asked for arrived, so the residual is the full length.
    EXPECT_EQ(h.resid, 512);
    EXPECT_EQ(h.info & SG_INFO_OK_MASK, SG_INFO_CHECK);
    ExpectInvalidCommandSense(sense);

    // A command that fails is recorded like any other.
    ASSERT_EQ(sim.Controllers().History().size(), 1u);
    const Sim::Command& c = sim.Controllers().History()[0];
    EXPECT_EQ(c.controller, 0);
    EXPECT_EQ(c.direction, Sim::Direction::In);
    EXPECT_EQ(c.dataLength, 512u);
    EXPECT_EQ(c.timeoutMs, 60001u);
    EXPECT_EQ(c.cdb, std::vector<std::uint8_t>(cdb, cdb + 10));

    // A version-3 header with a bad guard is refused.
    h.interface_id = 'X';
    EXPECT_EQ(host().Ioctl(fd, SG_IO, &h), -1);
    EXPECT_EQ(errno, EINVAL);
    host().Close(fd);
}

TEST(SimHost, SgIoVersion4OnABsgNodeBringsTheAnswerBack) {
    Sim::Host sim(OneController());
    sim.Install();
    sim.AddCharDevice("/dev/bsg/0:0:0:0", 254, 0, Sim::DeviceBinding{0, {}, "bsg"});
    int fd = host().Open("/dev/bsg/0:0:0:0", O_RDWR);
    ASSERT_GE(fd, 0);

    unsigned char cdb[6] = {0x12, 0, 0, 0, 96, 0};   // INQUIRY
    unsigned char data[96] = {};
    unsigned char sense[96] = {};
    sg_io_v4 h;
    // Clearing the header matters beyond tidiness: zero in protocol and subprotocol is what
    // selects SCSI commands, and the lengths and pointers left at zero mean no data out.
    std::memset(&h, 0, sizeof h);
    h.guard = 'Q';
    h.request_len = sizeof cdb;
    // Version 4 carries its pointers as 64-bit integers, hence the casts here and below.
    h.request = reinterpret_cast<std::uintptr_t>(cdb);
    h.max_response_len = sizeof sense;
    // Sense data arrives in the response buffer, and response_len tells how much of it was
    // written: 18 bytes, the usual size of fixed-format sense.
    h.response = reinterpret_cast<std::uintptr_t>(sense);
    h.din_xfer_len = sizeof data;
    h.din_xferp = reinterpret_cast<std::uintptr_t>(data);
    h.timeout = 30000;
    ASSERT_EQ(host().Ioctl(fd, SG_IO, &h), 0);
    EXPECT_EQ(h.device_status, 0x02u);
    EXPECT_EQ(h.transport_status, Sim::kCommandTargetStatus);
    EXPECT_EQ(h.response_len, 18u);
    EXPECT_EQ(h.din_resid, 96);
    ExpectInvalidCommandSense(sense);

    // The version-3 header is not accepted on a block SCSI generic node.
    sg_io_hdr_t v3;
    std::memset(&v3, 0, sizeof v3);
    // Both header forms begin with a 32-bit marker, so the node finds 'S' where it needs 'Q'.
    v3.interface_id = 'S';
    EXPECT_EQ(host().Ioctl(fd, SG_IO, &v3), -1);
    EXPECT_EQ(errno, EINVAL);
    host().Close(fd);
}

TEST(SimHost, DataTravelsBothWaysInBothHeaderForms) {
    Sim::Host sim(OneController());
    sim.Install();
    sim.AddCharDevice("/dev/sg0", 21, 0, Sim::DeviceBinding{0, {}, "sg"});
    sim.AddCharDevice("/dev/bsg/0:0:0:0", 254, 0, Sim::DeviceBinding{0, {}, "bsg"});
    std::vector<std::uint8_t> received;
    sim.Controllers().RegisterScsi(0x3B, [&](Sim::Request& r, Sim::Answer& a) {   // WRITE BUFFER
        // The handler sees the caller's data out through the command's data pointer; it is copied
        // because the test looks at it after the ioctl.
        received.assign(r.command.data, r.command.data + r.command.dataLength);
        Sim::Good(a, r.command.dataLength);
    });
    sim.Controllers().RegisterScsi(0x3C, [](Sim::Request& r, Sim::Answer& a) {    // READ BUFFER: 3 bytes
        // The second bound keeps a buffer shorter than three bytes from being overrun.
        for (std::uint32_t i = 0; i < 3 && i < r.command.dataLength; ++i) r.command.data[i] = static_cast<std::uint8_t>(0xA0 + i);
        // The byte count given to Good determines the residual: a request for 8 bytes leaves 5,
        // one for 4 leaves 1.
        Sim::Good(a, 3);
    });
    unsigned char write[10] = {0x3B}, read[10] = {0x3C};
    unsigned char out[4] = {1, 2, 3, 4};

    int sg = host().Open("/dev/sg0", O_RDWR);
    sg_io_hdr_t h;
    std::memset(&h, 0, sizeof h);
    h.interface_id = 'S';
    h.dxfer_direction = SG_DXFER_TO_DEV;
    h.cmd_len = 10;
    h.cmdp = write;
    h.dxfer_len = sizeof out;
    h.dxferp = out;
    ASSERT_EQ(host().Ioctl(sg, SG_IO, &h), 0);
    EXPECT_EQ(h.status, 0);
    EXPECT_EQ(h.resid, 0);
    EXPECT_EQ(h.info & SG_INFO_OK_MASK, SG_INFO_OK);
    EXPECT_EQ(received, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    unsigned char in[8] = {};
    // The header is used again. Only direction, command and buffer change, as the command length
    // of 10 suits both.
    h.dxfer_direction = SG_DXFER_FROM_DEV;
    h.cmdp = read;
    h.dxfer_len = sizeof in;
    h.dxferp = in;
    ASSERT_EQ(host().Ioctl(sg, SG_IO, &h), 0);
    EXPECT_EQ(h.resid, 5);
    EXPECT_EQ(in[2], 0xA2);
    host().Close(sg);

    // Version 4, both directions over two buffers: the data out reaches the
    // controller and its answer lands in the data-in buffer.
    int bsg = host().Open("/dev/bsg/0:0:0:0", O_RDWR);
    sg_io_v4 v;
    std::memset(&v, 0, sizeof v);
    v.guard = 'Q';
    v.request_len = 10;
    v.request = reinterpret_cast<std::uintptr_t>(write);
    v.dout_xfer_len = sizeof out;
    v.dout_xferp = reinterpret_cast<std::uintptr_t>(out);
    unsigned char in2[4] = {};
    v.din_xfer_len = sizeof in2;
    v.din_xferp = reinterpret_cast<std::uintptr_t>(in2);
    // Emptied so that the bytes left by the version 3 write cannot satisfy the check below.
    received.clear();
    ASSERT_EQ(host().Ioctl(bsg, SG_IO, &v), 0);
    EXPECT_EQ(v.device_status, 0u);
    EXPECT_EQ(received, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    // The handler for 0x3B puts nothing into the data itself. The bytes 1 to 4 come back because
    // one data area serves both directions.
    EXPECT_EQ(std::vector<unsigned char>(in2, in2 + 4), (std::vector<unsigned char>{1, 2, 3, 4}));
    EXPECT_EQ(sim.Controllers().History().back().direction, Sim::Direction::InOut);

    v.request = reinterpret_cast<std::uintptr_t>(read);
    // With no data out left, the same header becomes a plain read into in2.
    v.dout_xfer_len = 0;
    v.dout_xferp = 0;
    ASSERT_EQ(host().Ioctl(bsg, SG_IO, &v), 0);
    EXPECT_EQ(v.din_resid, 1);
    EXPECT_EQ(in2[0], 0xA0);
    // A good answer brings no sense data.
    EXPECT_EQ(v.response_len, 0u);
    host().Close(bsg);
}

TEST(SimHost, ANodeOfNoControllerFailsTheTransport) {
    Sim::Host sim(OneController());
    sim.Install();
    // The binding names controller 7, while the scenario has only controller 0.
    sim.AddCharDevice("/dev/sg9", 21, 9, Sim::DeviceBinding{7, {}, "sg"});
    int fd = host().Open("/dev/sg9", O_RDWR);
    unsigned char cdb[6] = {0x00, 0, 0, 0, 0, 0};
    sg_io_hdr_t h;
    std::memset(&h, 0, sizeof h);
    h.interface_id = 'S';
    h.dxfer_direction = SG_DXFER_NONE;
    h.cmd_len = 6;
    h.cmdp = cdb;
    // Here the ioctl itself fails, unlike a CHECK CONDITION, because there is no controller to
    // answer.
    EXPECT_EQ(host().Ioctl(fd, SG_IO, &h), -1);
    EXPECT_EQ(errno, ENODEV);
    host().Close(fd);
}

TEST(SimHost, ManagementCallsReachARegisteredDriverCallback) {
    Sim::Host sim;
    sim.Install();
    std::uint32_t seenIndex = 0;
    // A callback is found by driver name and number together. Its arguments arrive as pointers to
    // the caller's variables, so it reads the index through args[0] and returns its result through
    // args[1].
    sim.RegisterMgmtCallback("nqrdv.api", 19, [&](Sim::Host&, std::uint64_t instance, std::uint32_t argc,
                                                   void* const* args) {
        EXPECT_EQ(instance, 0u);
        EXPECT_EQ(argc, 2u);
        seenIndex = *static_cast<std::uint32_t*>(args[0]);
        *static_cast<std::uint32_t*>(args[1]) = 0;
        return 0;
    });

    vmk_MgmtApiSignature sig;
    std::memset(&sig, 0, sizeof sig);
    sig.version = 0x01000000;
    std::strcpy(sig.name, "nqrdv.api");
    vmk_MgmtUserHandle handle = 0;
    ASSERT_EQ(vmk_MgmtUserInit(&sig, 0, &handle), 0);
    EXPECT_NE(handle, 0u);
    // The result starts at 99 so that the 0 stored by the callback can be told apart.
    std::uint32_t index = 3, result = 99;
    EXPECT_EQ(vmk_MgmtUserCallbackInvokeInt(handle, 0, 19, 2, &index, &result), 0);
    EXPECT_EQ(seenIndex, 3u);
    EXPECT_EQ(result, 0u);
    EXPECT_NE(vmk_MgmtUserCallbackInvokeInt(handle, 0, 20, 0), 0);   // no such callback
    EXPECT_EQ(vmk_MgmtUserDestroy(handle), 0);
    // The same call worked before; destroying the handle is what makes it fail.
    EXPECT_NE(vmk_MgmtUserCallbackInvokeInt(handle, 0, 19, 2, &index, &result), 0);

    std::strcpy(sig.name, "korpqi.api");   // a driver this host does not have
    EXPECT_NE(vmk_MgmtUserInit(&sig, 0, &handle), 0);
    // The variable still held the old handle, so the failed init must have written the 0.
    EXPECT_EQ(handle, 0u);
}

TEST(SimHost, SleepsReturnAtOnceAndMoveTheClock) {
    Sim::Host sim;
    sim.Install();
    Common::Host::Clock& clock = Common::Host::clock();
    std::time_t start = clock.Now();
    std::uint64_t mono = clock.MonotonicMilliseconds();
    clock.SleepMilliseconds(2000);
    clock.SleepMilliseconds(500);
    EXPECT_EQ(sim.SimClock().Sleeps(), (std::vector<std::uint32_t>{2000, 500}));
    EXPECT_EQ(clock.MonotonicMilliseconds() - mono, 2500u);
    // Of the 2500 ms slept, the wall clock shows the two whole seconds.
    EXPECT_EQ(clock.Now() - start, 2);
    std::tm tm{};
    ASSERT_TRUE(clock.LocalTime(start, tm));   // 2026-01-01 00:00:00 UTC
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 0 stand for January 2026.
    EXPECT_EQ(tm.tm_year, 126);
    EXPECT_EQ(tm.tm_mon, 0);
    EXPECT_EQ(tm.tm_mday, 1);
    EXPECT_EQ(tm.tm_hour, 0);
}

TEST(SimHost, ATestsOwnNodesSurviveARebuildButWrittenFilesDoNot) {
    Sim::Host sim(OneController());
    sim.AddCharDevice("/dev/sg0", 21, 0, Sim::DeviceBinding{0, {}, "sg"});
    sim.AddFile("/proc/driver/x", "one");
    sim.WriteFile("/tmp/scratch", "x", false);
    std::string error;
    // Returning true asks for the change to be made, and the host's files are then rebuilt. What
    // came through the Add calls is put back, while a file made by WriteFile is lost.
    ASSERT_TRUE(sim.ChangeModel([](Sim::Scenario& s) { s.controllers[0].drives[0].state = "Failed"; return true; },
                                error)) << error;
    EXPECT_EQ(sim.Model().controllers[0].drives[0].state, "Failed");
    Core::SysMod::Host::FileStatus st;
    ASSERT_EQ(sim.Stat("/dev/sg0", st), 0);
    EXPECT_EQ(st.kind, Sim::FileKind::CharDevice);
    std::string text;
    EXPECT_TRUE(sim.ReadFile("/proc/driver/x", text));
    EXPECT_FALSE(sim.Exists("/tmp/scratch"));
}

TEST(SimHost, WithoutAStateFileOnlyACheckedChangeReachesTheModel) {
    struct Case {
        const char* what;
        std::function<bool(Sim::Scenario&)> change;
        bool succeeds;
        const char* state;   // of the drive afterwards
    };
    // A callback that returns false withdraws its change, and ChangeModel still counts that as
    // success. One that returns true has its result checked first, and a failed check gives false
    // with an error.
    const Case cases[] = {
        {"declined", [](Sim::Scenario& s) { s.controllers[0].drives[0].state = "Failed"; return false; }, true, "OK"},
        {"breaks the configuration",
         [](Sim::Scenario& s) {
             s.controllers[0].drives[0].state = "Failed";
             Sim::Array a;
             a.id = "A";
             // No such drive exists in the scenario, so the array fails the check and the error
             // names this drive.
             a.drives = {"9I:9:9"};
             s.controllers[0].arrays.push_back(a);
             return true;
         },
         false, "OK"},
        {"made", [](Sim::Scenario& s) { s.controllers[0].drives[0].state = "Failed"; return true; }, true, "Failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim::Host sim(OneController());
        std::string error;
        EXPECT_EQ(sim.ChangeModel(c.change, error), c.succeeds) << error;
        if (!c.succeeds) {
            EXPECT_NE(error.find("9I:9:9"), std::string::npos) << error;
        }
        // Every callback sets "Failed", so "OK" here shows that a declined or refused change
        // leaves nothing behind, not even the part that was valid by itself.
        EXPECT_EQ(sim.Model().controllers[0].drives[0].state, c.state);
        EXPECT_TRUE(sim.Model().controllers[0].arrays.empty());
    }
}

TEST(SimHost, TheVendorLibraryIsAbsent) {
    Sim::Host sim;
    std::string link;
    // Loading reports failure by its return value, and opening a request gives -1 instead of a
    // descriptor.
    EXPECT_FALSE(sim.VendorLibraryLoad("/opt/lib/libqrasmintrfc.so", link));
    EXPECT_EQ(sim.VendorOpenRequest("/dev/x", 0), -1);
}

} // namespace
