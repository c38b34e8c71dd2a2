// Stopping an erase and returning an erased drive to use on the simulated
// host: which of the two is offered by the erase's state, the request that
// carries only the drive's stop entry wherever the answer puts its array,
// and each outcome seen by the next run.

#include <gtest/gtest.h>

#include <functional>

#include "command/payload/Structures.h"
#include "config/erase/EraseNames.h"
#include "config/erase/WriteEnableErasedDrive.h"
#include "config/erase/WriteEraseDrive.h"
#include "config/erase/WriteStopDriveErase.h"
#include "core/Filter.h"
#include "storage/schema/Finders.h"
#include "storage/schema/PhysicalDrive.h"
#include "tests/config/EraseFixture.h"

namespace {

using namespace EraseTest;
namespace AR = Interface::StorageMod::Array;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace ZReason = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_ERASE_STATE E;

const char* const kComment = "ATTR_NAME_UNAVAILABLE_REASON_COMMENT";

class EraseLifecycle : public OnHost {
protected:
    static std::string reasonOf(const Core::FilterReturn& verdict) {
        return verdict ? std::string("available") : verdict.getValueFor(ZReason::ATTR_NAME_UNAVAILABLE_REASON);
    }
};

TEST_F(EraseLifecycle, TheErasesStateDecidesWhetherStopOrReEnableIsOffered) {
    const struct {
        const char* status;    // none when null
        const char* pattern;
        bool sanitizeRunning;
        const char* stop;
        const char* enable;
        const char* stopComment;
    } cases[] = {
        {nullptr, nullptr, false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_RUNNING,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_RUNNING, ""},
        {PD::ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE, PD::ATTR_VALUE_ERASE_PATTERN_2, false, "available",
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_YET_COMPLETED, ""},
        {PD::ATTR_VALUE_ERASE_STATUS_ERASING, PD::ATTR_VALUE_ERASE_PATTERN_4, false, "available",
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_YET_COMPLETED, ""},
        {PD::ATTR_VALUE_ERASE_STATUS_COMPLETED, PD::ATTR_VALUE_ERASE_PATTERN_2, false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_COMPLETED, "available", ""},
        {PD::ATTR_VALUE_ERASE_STATUS_ERASING, PD::ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE, false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_CANNOT_BE_STOPPED,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_YET_COMPLETED,
         "Sanitize erase is running on a sanitize-supported controller."},
        {PD::ATTR_VALUE_ERASE_STATUS_ERASING, PD::ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN, false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_CANNOT_BE_STOPPED,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_YET_COMPLETED,
         "Sanitize erase is running on a sanitize-supported controller."},
        {PD::ATTR_VALUE_ERASE_STATUS_ERASING, nullptr, true, Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_CANNOT_BE_STOPPED,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_YET_COMPLETED,
         "Sanitize erase is running on a non sanitize-supported controller."},
    };
    for (const auto& c : cases) {
        rediscover();
        DevicePtr d = drive("EHD003");
        ASSERT_TRUE(d.get());
        if (c.status != nullptr)
            set(d, PD::ATTR_NAME_ERASE_STATUS, c.status);
        if (c.pattern != nullptr)
            set(d, PD::ATTR_NAME_ERASE_PATTERN, c.pattern);
        if (c.sanitizeRunning)
            set(d, PD::ATTR_NAME_SANITIZE_ERASE_RUNNING, PD::ATTR_VALUE_SANITIZE_ERASE_RUNNING_TRUE);
        const Core::FilterReturn stop = Operations::WriteStopDriveErase().pFilter()->apply(d);
        const Core::FilterReturn enable = Operations::WriteEnableErasedDrive().pFilter()->apply(d);
        const std::string label = std::string(c.status ? c.status : "no erase") + " " + (c.pattern ? c.pattern : "");
        EXPECT_EQ(reasonOf(stop), c.stop) << label;
        EXPECT_EQ(stop.getValueFor(kComment), c.stopComment) << label;
        EXPECT_EQ(reasonOf(enable), c.enable) << label;
    }
}

TEST_F(EraseLifecycle, DrivesOfASplitMirrorBackupArrayAreRefusedByBoth) {
    DevicePtr d = drive("EHD001");
    set(d, PD::ATTR_NAME_ERASE_STATUS, PD::ATTR_VALUE_ERASE_STATUS_COMPLETED);
    set(arrayFinderUp(d).get() ? arrayFinderUp(d) : find(AR::ATTR_VALUE_TYPE_ARRAY, AR::ATTR_NAME_ARRAY_NUMBER, "0"),
        AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP);
    for (const Core::FilterReturn& verdict : {Operations::WriteStopDriveErase().pFilter()->apply(d),
                                              Operations::WriteEnableErasedDrive().pFilter()->apply(d)}) {
        EXPECT_EQ(reasonOf(verdict), Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE);
        EXPECT_EQ(verdict.getValueFor(kComment), "");
    }
}

TEST_F(EraseLifecycle, StoppingARunningEraseSendsOnlyItsStopEntryAndTheNextRunSeesItAborted) {
    DevicePtr d = drive("EHD007");
    ASSERT_EQ(d->getValueFor(PD::ATTR_NAME_ERASE_STATUS), PD::ATTR_VALUE_ERASE_STATUS_ERASING);
    ASSERT_TRUE(Operations::WriteStopDriveErase().pFilter()->apply(d));
    const unsigned short number = dynamic_cast<Schema::PhysicalDrive&>(*d).physicalDriveNumber();
    ASSERT_TRUE(perform(d, Common::shared_ptr<Operations::WriteStopDriveErase>(new Operations::WriteStopDriveErase())));
    const std::vector<Sent> e4 = writes(0xE4);
    ASSERT_EQ(e4.size(), 1u);
    const Payload::Typed<E> t(e4[0].payload.data(), e4[0].payload.size());
    const std::size_t at = t.value(E::wOffsetToPhysicalDriveEraseState);
    for (std::size_t n = 0; n < t.value(E::wMaximumPhysicalDevicesSupported); ++n)
        EXPECT_EQ(e4[0].payload[at + 2 * n] | e4[0].payload[at + 2 * n + 1] << 8, n == number ? 2 : 0) << n;

    rediscover();
    EXPECT_EQ(drive("EHD007")->getValueFor(PD::ATTR_NAME_ERASE_STATUS), PD::ATTR_VALUE_ERASE_STATUS_ABORTED);
    EXPECT_TRUE(Operations::WriteEraseDrive().pFilter()->apply(drive("EHD007")).getValueFor(kComment).find("erase status") ==
                std::string::npos)
        << "an aborted drive may be erased again";
}

// The physical-drive array where the erase progress answer puts it, its
// offset set by the scenario's words after the tree was read: an offset of
// 0, or a view reaching past the 1024 bytes, sends no stop request; any
// other, inside the 22-byte header too, carries the stop entry there, and
// what the controller makes of it decides the outcome (this one takes no
// array below byte 8).
TEST_F(EraseLifecycle, AnEntryArrayInsideTheHeaderIsTakenAndOnlyOffsetZeroOrAViewPastThePayloadSendsNothing) {
    const struct {
        std::uint32_t offset;
        bool sent;
        bool stopped;   // the controller took the request
    } cases[] = {
        {0, false, false}, {1, true, false}, {21, true, true}, {32, true, true}, {768, true, true}, {769, false, false},
    };
    const auto change = [this](const std::function<void(Sim::Controller&)>& edit) {
        std::string error;
        ASSERT_TRUE(sim.ChangeController(0, [&](Sim::Controller& c) {
            edit(c);
            return Sim::Touched::Contents;
        }, error)) << error;
    };
    for (const auto& c : cases) {
        // EHD007 erasing again, read from the table as the controller keeps it.
        change([](Sim::Controller& k) {
            k.eraseWords.clear();
            k.drives.at(6).options.eraseWord = 0x0022;
        });
        rediscover();
        DevicePtr d = drive("EHD007");
        ASSERT_EQ(d->getValueFor(PD::ATTR_NAME_ERASE_STATUS), PD::ATTR_VALUE_ERASE_STATUS_ERASING) << c.offset;
        const unsigned short number = dynamic_cast<Schema::PhysicalDrive&>(*d).physicalDriveNumber();
        change([&](Sim::Controller& k) { k.eraseWords = {{0, c.offset}}; });
        const Core::OperationReturn result =
            perform(d, Common::shared_ptr<Operations::WriteStopDriveErase>(new Operations::WriteStopDriveErase()));
        EXPECT_EQ(static_cast<bool>(result), c.stopped) << c.offset;
        const std::vector<Sent> e4 = writes(0xE4);
        ASSERT_EQ(e4.size(), c.sent ? 1u : 0u) << c.offset;
        if (c.sent) {
            const Payload::Typed<E> t(e4[0].payload.data(), e4[0].payload.size());
            for (std::size_t n = 0; n < t.value(E::wMaximumPhysicalDevicesSupported); ++n) {
                const std::size_t at = c.offset + 2 * n;
                EXPECT_EQ(e4[0].payload[at] | e4[0].payload[at + 1] << 8, n == number ? 2 : 0) << c.offset << " " << n;
            }
        }

        change([](Sim::Controller& k) { k.eraseWords.clear(); });
        rediscover();
        EXPECT_EQ(drive("EHD007")->getValueFor(PD::ATTR_NAME_ERASE_STATUS),
                  c.stopped ? PD::ATTR_VALUE_ERASE_STATUS_ABORTED : PD::ATTR_VALUE_ERASE_STATUS_ERASING)
            << c.offset;
    }
}

// Without the erase state the stop request would go out with every entry of
// every drive zeroed: it is not sent, and the stop reports the failure.
TEST_F(EraseLifecycle, AFailedEraseStateReadSendsNoStopRequestAndIsNotReportedAsSuccess) {
    DevicePtr d = drive("EHD007");
    ASSERT_TRUE(d.get());
    SimulatedHost::intercept(sim, false, 0xE5, [](Sim::Request&, Sim::Answer& a, const Sim::Handler&) {
        a.commandStatus = Sim::kCommandTargetStatus;
        a.scsiStatus = Sim::kStatusCheckCondition;
        a.sense = Sim::FixedSense(0x05, 0x24, 0x00);
    });
    const Core::OperationReturn result =
        perform(d, Common::shared_ptr<Operations::WriteStopDriveErase>(new Operations::WriteStopDriveErase()));
    EXPECT_FALSE(static_cast<bool>(result));
    EXPECT_TRUE(writes(0xE4).empty());
}

TEST_F(EraseLifecycle, ASlowEraseRunsOnUntilStoppedAndACompletedOneIsReEnabled) {
    Common::shared_ptr<Operations::WriteEraseDrive> erase(new Operations::WriteEraseDrive());
    argue(*erase, PD::ATTR_NAME_ERASE_PATTERN, PD::ATTR_VALUE_ERASE_PATTERN_2);
    ASSERT_TRUE(perform(drive("EHD005"), erase));
    erase.reset(new Operations::WriteEraseDrive());
    argue(*erase, PD::ATTR_NAME_ERASE_PATTERN, PD::ATTR_VALUE_ERASE_PATTERN_4);
    ASSERT_TRUE(perform(drive("EHD003"), erase));

    rediscover();
    EXPECT_EQ(drive("EHD005")->getValueFor(PD::ATTR_NAME_ERASE_STATUS), PD::ATTR_VALUE_ERASE_STATUS_ERASING)
        << "a thousand progress reads to go";
    ASSERT_EQ(drive("EHD003")->getValueFor(PD::ATTR_NAME_ERASE_STATUS), PD::ATTR_VALUE_ERASE_STATUS_COMPLETED);
    ASSERT_TRUE(Operations::WriteEnableErasedDrive().pFilter()->apply(drive("EHD003")));
    ASSERT_TRUE(perform(drive("EHD003"),
                        Common::shared_ptr<Operations::WriteEnableErasedDrive>(new Operations::WriteEnableErasedDrive())));
    ASSERT_TRUE(perform(drive("EHD005"), Common::shared_ptr<Operations::WriteStopDriveErase>(new Operations::WriteStopDriveErase())));

    rediscover();
    EXPECT_FALSE(drive("EHD003")->hasAttribute(PD::ATTR_NAME_ERASE_STATUS)) << "back in use";
    EXPECT_EQ(drive("EHD003")->getValueFor(PD::ATTR_NAME_STATUS), PD::ATTR_VALUE_STATUS_OK);
    EXPECT_EQ(drive("EHD005")->getValueFor(PD::ATTR_NAME_ERASE_STATUS), PD::ATTR_VALUE_ERASE_STATUS_ABORTED);
}

} // namespace
