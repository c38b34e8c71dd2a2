// The drive erase on the simulated host: the request codes, the payload
// that carries only the drive's entry, the erase seen by the next run, the
// refusals that change nothing, and the entry bounds of the erase state.

#include <gtest/gtest.h>

#include <cstring>

#include "command/payload/Structures.h"
#include "config/erase/EraseNames.h"
#include "config/erase/EraseStateRequest.h"
#include "config/erase/WriteEraseDrive.h"
#include "config/erase/WriteStopDriveErase.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/PhysicalDrive.h"
#include "tests/config/EraseFixture.h"

namespace {

using namespace EraseTest;
namespace CPD = Interface::ConfigMod::PhysicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_ERASE_STATE E;

TEST(EraseCode, PatternsAndCompletionModesGiveTheirCodesAndUnknownPatternsEraseAsPattern2) {
    const char* const restricted = CPD::ATTR_VALUE_ERASE_SANITIZE_COMPLETION_MODE_RESTRICTED;
    const char* const unrestricted = CPD::ATTR_VALUE_ERASE_SANITIZE_COMPLETION_MODE_UNRESTRICTED;
    const struct {
        const char* pattern;
        const char* mode;
        unsigned short code;
        bool sanitize;
    } cases[] = {
        {PD::ATTR_VALUE_ERASE_PATTERN_1, restricted, 0x0000, false},
        {PD::ATTR_VALUE_ERASE_PATTERN_2, unrestricted, 0x0020, false},   // a mode never touches a pattern
        {PD::ATTR_VALUE_ERASE_PATTERN_3, restricted, 0x0040, false},
        {PD::ATTR_VALUE_ERASE_PATTERN_4, restricted, 0x0060, false},
        {PD::ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE, restricted, 0x0080, true},
        {PD::ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE, restricted, 0x0088, true},
        {PD::ATTR_VALUE_ERASE_PATTERN_OVERWRITE, restricted, 0x0090, true},
        {PD::ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE, unrestricted, 0x00A0, true},
        {PD::ATTR_VALUE_ERASE_PATTERN_OVERWRITE, unrestricted, 0x00B0, true},
        {PD::ATTR_VALUE_ERASE_PATTERN_UNMAP, restricted, 0x0020, false},
        {PD::ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN, restricted, 0x0020, false},
    };
    for (const auto& c : cases) {
        unsigned short code = 0xFFFF;
        bool sanitize = !c.sanitize;
        Operations::WriteEraseDrive::eraseCode(c.pattern, c.mode, code, sanitize);
        EXPECT_EQ(code, c.code) << c.pattern << " " << c.mode;
        EXPECT_EQ(sanitize, c.sanitize) << c.pattern;
    }
    for (const char* other : {"ATTR_VALUE_ERASE_PATTERN_5", "attr_value_erase_pattern_2", ""}) {
        unsigned short code = 0x1234;
        bool sanitize = true;
        Operations::WriteEraseDrive::eraseCode(other, unrestricted, code, sanitize);
        EXPECT_EQ(code, 0x0020) << other;
        EXPECT_FALSE(sanitize) << other;
    }
}

// An erase-state payload with the arrays where the controller puts them.
Common::copy_ptr<PayloadStructure::_ERASE_STATE> eraseState(unsigned int fixed, unsigned int physicalAt,
                                                            unsigned int physical, unsigned int logicalAt,
                                                            unsigned int logical) {
    Common::copy_ptr<PayloadStructure::_ERASE_STATE> p;
    std::memset(p.bytes(), 0xEE, p.getSize());
    Payload::Typed<E> t = Payload::typed(p);
    t.set(E::dwFixedStructureLength, fixed);
    t.set(E::wOffsetToPhysicalDriveEraseState, physicalAt);
    t.set(E::wMaximumPhysicalDevicesSupported, physical);
    t.set(E::wOffsetToLogicalDriveEraseState, logicalAt);
    t.set(E::wMaximumLogicalDevicesSupported, logical);
    return p;
}

unsigned int word(const Common::copy_ptr<PayloadStructure::_ERASE_STATE>& p, unsigned int at) {
    return p.bytes()[at] | p.bytes()[at + 1] << 8;
}

TEST(EraseStateEntries, OnlyTheDrivesEntryIsSetAndEntriesOutsideTheirArrayAreRefused) {
    for (const auto layout : {Operations::EraseStateEntries::kHeaderFields, Operations::EraseStateEntries::kFixedLengthViews}) {
        Operations::EraseStateEntries entries(eraseState(32, 32, 100, 896, 64), layout);
        ASSERT_TRUE(entries.place(false, 5, 0x0021));
        const auto& p = entries.payload();
        for (unsigned int n = 0; n < 100; ++n)
            EXPECT_EQ(word(p, 32 + 2 * n), n == 5 ? 0x0021u : 0u) << n;
        for (unsigned int n = 0; n < 64; ++n)
            EXPECT_EQ(word(p, 896 + 2 * n), 0u) << n;
        EXPECT_EQ(Payload::typed(p).value(E::dwFixedStructureLength), 32u) << "the header stays";
    }

    // The erase places its entry by the header's offsets and counts alone;
    // the stop sees the arrays through the fixed length, none at offset 0.
    const struct {
        const char* what;
        unsigned int fixed, physicalAt, physical, logicalAt, logical;
        bool logicalEntry;
        unsigned short n;
        bool erasePlaces, stopPlaces;
    } cases[] = {
        {"a zero-filled payload after a failed read", 0, 0, 0, 0, 0, false, 0, false, false},
        {"a drive at the entry count", 32, 32, 100, 896, 64, false, 100, false, false},
        {"an array past the payload", 32, 32, 500, 896, 64, false, 3, false, false},
        {"a logical drive past its array", 32, 32, 100, 896, 64, true, 64, false, false},
        {"an array over the header", 32, 4, 100, 896, 64, false, 3, true, true},
        {"an array at offset 0", 32, 0, 100, 896, 64, false, 3, true, false},
        {"no logical array at a fixed length of 4", 4, 32, 100, 896, 64, true, 0, true, false},
        {"no physical array at a fixed length of 0", 0, 32, 100, 896, 64, false, 7, true, false},
    };
    for (const auto& c : cases) {
        for (const bool erase : {true, false}) {
            Operations::EraseStateEntries e(eraseState(c.fixed, c.physicalAt, c.physical, c.logicalAt, c.logical),
                                            erase ? Operations::EraseStateEntries::kHeaderFields
                                                  : Operations::EraseStateEntries::kFixedLengthViews);
            const std::string what = std::string(c.what) + (erase ? " (erase)" : " (stop)");
            const std::vector<unsigned char> before(e.payload().bytes(), e.payload().bytes() + e.payload().getSize());
            const bool places = erase ? c.erasePlaces : c.stopPlaces;
            EXPECT_EQ(places, e.place(c.logicalEntry, c.n, 0x0002)) << what;
            if (!places) {
                EXPECT_TRUE(std::equal(before.begin(), before.end(), e.payload().bytes())) << what << ": unchanged";
                continue;
            }
            const unsigned int at = c.logicalEntry ? c.logicalAt : c.physicalAt;
            EXPECT_EQ(word(e.payload(), at + 2u * c.n), 0x0002u) << what;
            for (unsigned int n = 0; n < c.logical; ++n) {
                if (!c.logicalEntry || n != c.n) {
                    EXPECT_EQ(word(e.payload(), c.logicalAt + 2 * n), 0u) << what << " logical " << n;
                }
            }
            for (unsigned int n = 0; n < c.physical; ++n) {
                if (c.logicalEntry || n != c.n) {
                    EXPECT_EQ(word(e.payload(), c.physicalAt + 2 * n), 0u) << what << " physical " << n;
                }
            }
        }
    }
}

class EraseDrive : public OnHost {
protected:
    Core::OperationReturn erase(DevicePtr device, const char* pattern, const char* mode = nullptr) {
        Common::shared_ptr<Operations::WriteEraseDrive> op(new Operations::WriteEraseDrive());
        if (pattern != nullptr)
            argue(*op, PD::ATTR_NAME_ERASE_PATTERN, pattern);
        if (mode != nullptr)
            argue(*op, CPD::ATTR_NAME_ERASE_SANITIZE_COMPLETION_MODE, mode);
        return perform(device, op);
    }
};

TEST_F(EraseDrive, TheRequestCarriesOnlyTheDrivesEntryAndTheNextRunSeesTheErase) {
    DevicePtr d = drive("EHD003");
    ASSERT_TRUE(d.get());
    const unsigned short number = dynamic_cast<Schema::PhysicalDrive&>(*d).physicalDriveNumber();
    const Core::OperationReturn result = erase(d, PD::ATTR_VALUE_ERASE_PATTERN_3);
    ASSERT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
    const std::vector<Sent> e4 = writes(0xE4);
    ASSERT_EQ(e4.size(), 1u);
    const Payload::Typed<E> t(e4[0].payload.data(), e4[0].payload.size());
    const std::size_t at = t.value(E::wOffsetToPhysicalDriveEraseState);
    for (std::size_t n = 0; n < t.value(E::wMaximumPhysicalDevicesSupported); ++n)
        EXPECT_EQ(e4[0].payload[at + 2 * n] | e4[0].payload[at + 2 * n + 1] << 8, n == number ? 0x0041 : 0) << n;
    EXPECT_EQ(modelDrive(3).options.eraseWord, 0x0041) << "queued with its pattern";

    rediscover();
    EXPECT_EQ(drive("EHD003")->getValueFor(PD::ATTR_NAME_ERASE_STATUS), PD::ATTR_VALUE_ERASE_STATUS_COMPLETED)
        << "done after the one progress read the scenario leaves it";
    EXPECT_NE(stateText().find("\"eraseWord\""), std::string::npos);
}

// The erase does not examine its erase-state read: a read that reports a
// failure, or whose fixed length is 0, still sends the drive's entry at the
// offset its header gives.
TEST_F(EraseDrive, TheEraseStateReadIsNotExaminedAndItsHeaderPlacesTheEntry) {
    bool fail = false;
    SimulatedHost::intercept(sim, false, 0xE5, [&fail](Sim::Request& r, Sim::Answer& a, const Sim::Handler& handler) {
        handler(r, a);
        if (fail) {
            a.commandStatus = Sim::kCommandTargetStatus;
            a.scsiStatus = Sim::kStatusCheckCondition;
            a.sense = Sim::FixedSense(0x05, 0x24, 0x00);
        } else if (r.command.data != nullptr && r.command.dataLength >= E::dwFixedStructureLength.offset + 4) {
            std::memset(r.command.data + E::dwFixedStructureLength.offset, 0, 4);
        }
    });
    const struct {
        const char* what;
        bool fail;
        const char* serial;
        int bay;
    } cases[] = {{"a failed read", true, "EHD003", 3}, {"a fixed length of 0", false, "EHD005", 5}};
    for (const auto& c : cases) {
        fail = c.fail;
        sent.clear();
        DevicePtr d = drive(c.serial);
        ASSERT_TRUE(d.get()) << c.what;
        const unsigned short number = dynamic_cast<Schema::PhysicalDrive&>(*d).physicalDriveNumber();
        const Core::OperationReturn result = erase(d, PD::ATTR_VALUE_ERASE_PATTERN_3);
        EXPECT_TRUE(result) << c.what << ": " << result.getValueFor(Status::ATTR_NAME_STATUS);
        const std::vector<Sent> e4 = writes(0xE4);
        ASSERT_EQ(e4.size(), 1u) << c.what;
        const Payload::Typed<E> t(e4[0].payload.data(), e4[0].payload.size());
        const std::size_t at = t.value(E::wOffsetToPhysicalDriveEraseState) + 2u * number;
        EXPECT_EQ(e4[0].payload[at] | e4[0].payload[at + 1] << 8, 0x0041) << c.what;
        EXPECT_EQ(modelDrive(c.bay).options.eraseWord, 0x0041) << c.what;
    }
}

TEST_F(EraseDrive, AnUnknownPatternIsRequestedAsPattern2) {
    DevicePtr d = drive("EHD003");
    ASSERT_TRUE(d.get());
    const unsigned short number = dynamic_cast<Schema::PhysicalDrive&>(*d).physicalDriveNumber();
    const Core::OperationReturn result = erase(d, "ATTR_VALUE_ERASE_PATTERN_ZERO");
    ASSERT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
    const std::vector<Sent> e4 = writes(0xE4);
    ASSERT_EQ(e4.size(), 1u);
    const Payload::Typed<E> t(e4[0].payload.data(), e4[0].payload.size());
    const std::size_t at = t.value(E::wOffsetToPhysicalDriveEraseState) + 2 * number;
    EXPECT_EQ(e4[0].payload[at] | e4[0].payload[at + 1] << 8, 0x0021);
}

TEST_F(EraseDrive, AMissingPatternSendsNothing) {
    DevicePtr d = drive("EHD003");
    Core::OperationReturn missing = erase(d, nullptr);
    EXPECT_EQ(missing.getValueFor(Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    EXPECT_EQ(missing.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME), "ATTR_NAME_ERASE_PATTERN");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(modelDrive(3).options.eraseWord, 0);
}

TEST_F(EraseDrive, TheControllerRefusesDataAndSpareDrivesAndNothingChanges) {
    const std::string before = stateText();
    for (const char* serial : {"EHD001", "EHD006"}) {
        const Core::OperationReturn result = erase(drive(serial), PD::ATTR_VALUE_ERASE_PATTERN_2);
        EXPECT_FALSE(result) << serial;
        EXPECT_EQ(result.getValueFor(Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_FAILURE) << serial;
        ASSERT_EQ(writes(0xE4).size(), 1u) << serial;
        EXPECT_FALSE(writes(0xE4)[0].good) << serial;
        sent.clear();
    }
    EXPECT_EQ(modelDrive(1).options.eraseWord, 0);
    EXPECT_EQ(modelDrive(6).options.eraseWord, 0);
    EXPECT_EQ(stateText(), before);
}

TEST_F(EraseDrive, ASanitizeThatReachesNoPathIsNotSupportedAndSendsNothing) {
    DevicePtr d = drive("EHD003");
    ASSERT_FALSE(controller()->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED));
    const Core::OperationReturn result =
        erase(d, PD::ATTR_VALUE_ERASE_PATTERN_OVERWRITE, CPD::ATTR_VALUE_ERASE_SANITIZE_COMPLETION_MODE_UNRESTRICTED);
    EXPECT_EQ(result.getValueFor(Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_NOT_SUPPORTED);
    EXPECT_TRUE(writes(0xE4).empty());
    EXPECT_EQ(modelDrive(3).options.eraseWord, 0);
}

TEST_F(EraseDrive, ThroughASanitizingControllerOverwriteUnrestrictedIsEntryB1) {
    DevicePtr d = drive("EHD003");
    set(controller(), AC::ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED, AC::ATTR_VALUE_CONTROLLER_SANITIZE_SUPPORTED_TRUE);
    const unsigned short number = dynamic_cast<Schema::PhysicalDrive&>(*d).physicalDriveNumber();
    ASSERT_TRUE(erase(d, PD::ATTR_VALUE_ERASE_PATTERN_OVERWRITE, CPD::ATTR_VALUE_ERASE_SANITIZE_COMPLETION_MODE_UNRESTRICTED));
    const std::vector<Sent> e4 = writes(0xE4);
    ASSERT_EQ(e4.size(), 1u);
    const Payload::Typed<E> t(e4[0].payload.data(), e4[0].payload.size());
    const std::size_t at = t.value(E::wOffsetToPhysicalDriveEraseState) + 2u * number;
    EXPECT_EQ(e4[0].payload[at] | e4[0].payload[at + 1] << 8, 0x00B1);
}

} // namespace

namespace {

using namespace EraseTest;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG Config;
typedef Payload::Layout::_ERASE_STATE E;

// Never attached to logical drives, the erase and its stop still serve
// them: the drive hidden from boot and its spares emptied before the
// logical entry is requested, the mark taken back by the stop.
// The transformation tests of this program have an OnHost suite of their own.
using EraseOnHost = OnHost;

TEST_F(EraseOnHost, ALogicalDrivesEraseHidesItFromBootAndItsStopTakesTheMarkBack) {
    DevicePtr ld = Schema::findFirstDown(root, Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                         Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    ASSERT_TRUE(ld.get());
    const unsigned short number = dynamic_cast<Schema::LogicalDrive&>(*ld).logicalDriveNumber();
    Common::shared_ptr<Operations::WriteEraseDrive> op(new Operations::WriteEraseDrive());
    argue(*op, PD::ATTR_NAME_ERASE_PATTERN, PD::ATTR_VALUE_ERASE_PATTERN_2);
    const Core::OperationReturn result = perform(ld, op);
    ASSERT_TRUE(result) << result.getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_STATUS);
    const std::vector<Sent> set = writes(0x51);
    ASSERT_EQ(set.size(), 1u);
    const Payload::Typed<Config> config(set[0].payload.data(), set[0].payload.size());
    EXPECT_EQ(config.value(Config::bBIOSDisableFlag) & 0x02u, 0x02u);
    EXPECT_EQ(config.value(Config::dwSpareAssignmentMap), 0u);
    for (std::size_t i = 0; i < Config::pbBigSpareAssignmentMap.size; ++i)
        EXPECT_EQ(set[0].payload[Config::pbBigSpareAssignmentMap.offset + i], 0) << "the spare of the array is dropped";
    const std::vector<Sent> e4 = writes(0xE4);
    ASSERT_EQ(e4.size(), 1u);
    const Payload::Typed<E> t(e4[0].payload.data(), e4[0].payload.size());
    const std::size_t physical = t.value(E::wOffsetToPhysicalDriveEraseState);
    for (std::size_t n = 0; n < t.value(E::wMaximumPhysicalDevicesSupported); ++n)
        ASSERT_EQ(e4[0].payload[physical + 2 * n] | e4[0].payload[physical + 2 * n + 1] << 8, 0) << n;
    const std::size_t logical = t.value(E::wOffsetToLogicalDriveEraseState);
    for (std::size_t n = 0; n < t.value(E::wMaximumLogicalDevicesSupported); ++n)
        EXPECT_EQ(e4[0].payload[logical + 2 * n] | e4[0].payload[logical + 2 * n + 1] << 8, n == number ? 0x8021 : 0) << n;

    sent.clear();
    ASSERT_TRUE(perform(ld, Common::shared_ptr<Operations::WriteStopDriveErase>(new Operations::WriteStopDriveErase())));
    const std::vector<Sent> back = writes(0x51);
    ASSERT_EQ(back.size(), 1u) << "the mark was set, so it is taken back";
    EXPECT_EQ(Payload::Typed<Config>(back[0].payload.data(), back[0].payload.size()).value(Config::bBIOSDisableFlag) & 0x02u, 0u);
}

} // namespace
