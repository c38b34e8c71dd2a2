// When the drive erase is offered: the tests in their order, each deciding
// the reason and comment, the port-mode rows, and the pattern values the
// capability offers.

#include <gtest/gtest.h>

#include <functional>

#include "config/erase/EraseNames.h"
#include "config/erase/WriteEraseDrive.h"
#include "core/Filter.h"
#include "storage/schema/Finders.h"
#include "tests/config/EraseFixture.h"
#include "tests/storage/SanitizeSwitches.h"

namespace {

using namespace EraseTest;
namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace CPD = Interface::ConfigMod::PhysicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace ZReason = Interface::ZELTMod::UnavailableOperationReason;
namespace Cap = Interface::ZELTMod::Capability;

const char* const kComment = "ATTR_NAME_UNAVAILABLE_REASON_COMMENT";

// Each verdict starts from a newly discovered tree, so the cases do not depend on one another's
// attribute changes. The filter is asked about the drive, while many of its conditions are
// attributes of the controller or the port.
class EraseFilter : public OnHost {
protected:
    // A fresh tree with controller erase on, then the case's changes.
    Core::FilterReturn verdict(const std::function<void(DevicePtr controller, DevicePtr drive)>& change,
                               const char* serial = "EHD003") {
        // Discovery comes before the devices are looked up, so the change works on the same tree
        // that the filter then reads. It also drops the attributes set by the previous case.
        rediscover();
        DevicePtr c = controller();
        set(c, AC::ATTR_NAME_DRIVE_ERASE_SUPPORTED, AC::ATTR_VALUE_DRIVE_ERASE_SUPPORTED_TRUE);
        DevicePtr d = drive(serial);
        // The change runs after controller erase has been switched on, so a case can switch it off
        // again.
        change(c, d);
        return Operations::WriteEraseDrive().pFilter()->apply(d);
    }
    // An accepted drive has no reason, so the word "available" stands in for it and a table needs
    // only one expected string for either outcome.
    static std::string reason(const Core::FilterReturn& v) {
        return v ? std::string("available") : v.getValueFor(ZReason::ATTR_NAME_UNAVAILABLE_REASON);
    }
    // This is the second way for a controller to offer sanitize, used in place of
    // CONTROLLER_SANITIZE_SUPPORTED. It needs both the global flags and the firmware family of the
    // controller.
    static void directAccess(DevicePtr c) {
        typedef Interface::StorageMod::GlobalCapabilityMaskClass Mask;
        // These are static members and not attributes of the tree, so the setting is not tied to
        // the controller passed in.
        Mask::m_SanitizeSupport = Mask::m_DirectAccessSanitizeSupport = true;
        set(c, AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX);
    }

    // GoogleTest builds a new fixture object for each test, so this member is constructed before
    // the test body and destroyed after it.
    SanitizeSwitches switches;
};

// A row changes only what its case needs, on top of a tree with controller erase on. Rows that
// differ in one attribute show what decides: with controller erase off and controller sanitize on,
// the drive is refused until it supports sanitize itself, and then it is available.
TEST_F(EraseFilter, EachTestInTurnDecidesTheReasonAndComment) {
    typedef std::function<void(DevicePtr, DevicePtr)> Change;
    // This is for rows where the drive as discovered is already the case, such as the data drive
    // EHD001 or the spare EHD006.
    const Change nothing = [](DevicePtr, DevicePtr) {};
    const struct {
        const char* what;
        const char* serial;
        Change change;
        const char* reason;
        // The comment is an empty string in the rows where the drive is available.
        const char* comment;
    } cases[] = {
        {"an unassigned drive", "EHD003", nothing, "available", ""},
        {"a controller whose status is not OK", "EHD003",
         [](DevicePtr c, DevicePtr) { set(c, AC::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_SUPPORTED, "Drive erase/sanitize is not supported on this device."},
        {"neither erase nor sanitize", "EHD003",
         [](DevicePtr c, DevicePtr) { set(c, AC::ATTR_NAME_DRIVE_ERASE_SUPPORTED, "ATTR_VALUE_DRIVE_ERASE_SUPPORTED_FALSE"); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_SANITIZE_AND_ERASE_NOT_AVAILABLE,
         "The physical drive sanitize and erase is not available"},
        {"a data drive", "EHD001", nothing, Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_IS_CONFIGURED,
         "The physical drive is configured"},
        {"a spare drive", "EHD006", nothing, Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_IS_CONFIGURED_AS_SPARE,
         "The physical drive is configured as spare"},
        {"a sanitizing controller without erase, the drive without sanitize", "EHD003",
         [](DevicePtr c, DevicePtr) {
             set(c, AC::ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED, AC::ATTR_VALUE_CONTROLLER_SANITIZE_SUPPORTED_TRUE);
             set(c, AC::ATTR_NAME_DRIVE_ERASE_SUPPORTED, "ATTR_VALUE_DRIVE_ERASE_SUPPORTED_FALSE");
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_SUPPORTED, "Drive erase/sanitize is not supported on this controller"},
        {"a sanitizing controller without erase and a sanitizing drive", "EHD003",
         [](DevicePtr c, DevicePtr d) {
             set(c, AC::ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED, AC::ATTR_VALUE_CONTROLLER_SANITIZE_SUPPORTED_TRUE);
             set(c, AC::ATTR_NAME_DRIVE_ERASE_SUPPORTED, "ATTR_VALUE_DRIVE_ERASE_SUPPORTED_FALSE");
             set(d, PD::ATTR_NAME_SANITIZE_ERASE_SUPPORTED, PD::ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_TRUE);
         },
         "available", ""},
        {"an erase running", "EHD003",
         [](DevicePtr, DevicePtr d) { set(d, PD::ATTR_NAME_ERASE_STATUS, PD::ATTR_VALUE_ERASE_STATUS_ERASING); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_PHYSICAL_DRIVE_NOT_ERASEABLE_FROM_STATUS,
         "The physical drive erase status is bad - ATTR_NAME_ERASE_STATUS != ATTR_VALUE_ERASE_STATUS_ABORTED or "
         "ATTR_VALUE_ERASE_STATUS_FAILED"},
        {"an erase that failed", "EHD003",
         [](DevicePtr, DevicePtr d) { set(d, PD::ATTR_NAME_ERASE_STATUS, PD::ATTR_VALUE_ERASE_STATUS_FAILED); }, "available", ""},
        {"a sanitize freeze without controller erase", "EHD003",
         [](DevicePtr c, DevicePtr d) {
             // Sanitize comes from direct access here and controller erase is switched off, so
             // only sanitize could make the drive erasable. The next row keeps controller erase,
             // and there the freeze does not matter.
             directAccess(c);
             set(c, AC::ATTR_NAME_DRIVE_ERASE_SUPPORTED, "ATTR_VALUE_DRIVE_ERASE_SUPPORTED_FALSE");
             set(d, PD::ATTR_NAME_SANITIZE_LOCK, PD::ATTR_VALUE_SANITIZE_LOCK_FREEZE);
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_SUPPORTED, "Drive erase/sanitize is not supported on this controller"},
        {"a sanitize freeze with controller erase", "EHD003",
         [](DevicePtr, DevicePtr d) { set(d, PD::ATTR_NAME_SANITIZE_LOCK, PD::ATTR_VALUE_SANITIZE_LOCK_FREEZE); }, "available", ""},
        {"a failed drive", "EHD003", [](DevicePtr, DevicePtr d) { set(d, PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_FAILED); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_PHYSICAL_DRIVE_NOT_ERASEABLE_FROM_STATUS,
         "The physical drive status is bad - ATTR_NAME_STATUS != OK or PREDICTIVE_FAILURE or REBUILDING"},
        {"a rebuilding drive", "EHD003",
         [](DevicePtr, DevicePtr d) { set(d, PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_REBUILDING); }, "available", ""},
        {"an encrypted drive", "EHD003",
         [](DevicePtr, DevicePtr d) {
             set(d, PD::ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE, PD::ATTR_VALUE_ENCRYPTION_ENCRYPTED_DRIVE_TRUE);
         },
         ZReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE,
         "The encrypted physical drive is not erasable - ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE = TRUE"},
    };
    for (const auto& c : cases) {
        const Core::FilterReturn v = verdict(c.change, c.serial);
        EXPECT_EQ(reason(v), c.reason) << c.what;
        // Two rows can share a reason and differ only in this text: DRIVE_ERASE_NOT_SUPPORTED is
        // said of "this device" when the controller status is bad and of "this controller" when
        // erase is missing.
        EXPECT_EQ(v.getValueFor(kComment), c.comment) << c.what;
        // None of these refusals carries advice, unlike the refusal of a sector clear for lacking
        // support.
        EXPECT_EQ(v.getValueFor("ATTR_NAME_FIX_ADVICE"), "") << c.what;
    }
    // This uses the tree of the last row. That row changed only the drive, so the controller still
    // has erase switched on and is refused for its type alone.
    EXPECT_EQ(reason(Operations::WriteEraseDrive().pFilter()->apply(controller())),
              Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_SUPPORTED)
        << "a controller is no physical drive";
}

// For each port mode the filter is asked three times: with erase and sanitize both off for that
// mode, with sanitize allowed but missing on the drive, and with erase allowed. General controller
// erase is on throughout, so the refusals show that the setting for the port's mode takes
// precedence.
TEST_F(EraseFilter, APortsModeAsksTheControllerForEraseAndSanitizeThere) {
    const struct {
        // The mode is set on the port. It selects which pair of controller attributes counts, and
        // the DRAVIN mode goes with the pair ending in ON_RAID.
        const char* mode;
        // This and the next field are names of controller attributes. Their values are built from
        // the names by the helper below.
        const char* eraseOn;
        const char* sanitizeOn;
        // This is the reason when the controller allows neither operation on such a port.
        const char* neither;
        const char* neitherComment;
        // This is the reason when the port would allow sanitize and the drive does not support it,
        // so the refusal names both the port and the drive.
        const char* noDriveSanitize;
        const char* noDriveSanitizeComment;
    } rows[] = {
        {PD::ATTR_VALUE_PORT_MODE_DRAVIN, AC::ATTR_NAME_DRIVE_ERASE_ON_RAID, AC::ATTR_NAME_SANITIZE_ON_RAID,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_AND_SANITIZE_NOT_SUPPORTED_ON_RAID_PORTS,
         "Drive erase and sanitize are not supported on a port in RAID mode.",
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_SUPPORTED_ON_RAID_PORTS_AND_SANITIZE_NOT_SUPPORTED_ON_PHYISCAL_DRIVE,
         "Drive erase is not supported on a port in RAID mode. Sanitize is not supported on this physical drive."},
        {PD::ATTR_VALUE_PORT_MODE_HBA, AC::ATTR_NAME_DRIVE_ERASE_ON_HBA, AC::ATTR_NAME_SANITIZE_ON_HBA,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_AND_SANITIZE_NOT_SUPPORTED_ON_HBA_PORTS,
         "Drive erase and sanitize are not supported on a port in HBA mode.",
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_SUPPORTED_ON_HBA_PORTS_AND_SANITIZE_NOT_SUPPORTED_ON_PHYISCAL_DRIVE,
         "Drive erase is not supported on a port in HBA mode. Sanitize is not supported on this physical drive."},
        {PD::ATTR_VALUE_PORT_MODE_MIXED, AC::ATTR_NAME_DRIVE_ERASE_ON_MIXED, AC::ATTR_NAME_SANITIZE_ON_MIXED,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_AND_SANITIZE_NOT_SUPPORTED_ON_MIXED_PORTS,
         "Drive erase and sanitize are not supported on a port in Mixed mode.",
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_SUPPORTED_ON_MIXED_PORTS_AND_SANITIZE_NOT_SUPPORTED_ON_PHYISCAL_DRIVE,
         "Drive erase is not supported on a port in Mixed mode. Sanitize is not supported on this physical drive."},
    };
    // The ten characters of "ATTR_NAME_" are cut off and replaced by the value prefix:
    // ATTR_NAME_DRIVE_ERASE_ON_RAID with "_FALSE" becomes ATTR_VALUE_DRIVE_ERASE_ON_RAID_FALSE.
    // The names in the table must therefore start with that prefix.
    const auto value = [](const char* name, const char* suffix) {
        return "ATTR_VALUE_" + std::string(name).substr(10) + suffix;
    };
    for (const auto& r : rows) {
        // The helper prepares the port and the controller inside a change passed to verdict(), so
        // it works on the new tree. The last argument chooses how the controller offers sanitize:
        // by its own attribute or by direct access.
        const auto onPort = [&](DevicePtr c, DevicePtr d, const char* erase, const char* sanitize, bool sanitizingController) {
            DevicePtr port = portFinder(d);
            // A failed ASSERT returns only from this lambda. The test goes on, and verdict() still
            // asks the filter.
            ASSERT_TRUE(port.get()) << r.mode;
            set(port, PD::ATTR_NAME_PORT_MODE, r.mode);
            set(c, r.eraseOn, value(r.eraseOn, erase));
            set(c, r.sanitizeOn, value(r.sanitizeOn, sanitize));
            if (sanitizingController)
                set(c, AC::ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED, AC::ATTR_VALUE_CONTROLLER_SANITIZE_SUPPORTED_TRUE);
            else
                directAccess(c);
        };
        // Sanitize is offered by direct access but switched off for the port's mode, as is erase,
        // so nothing remains.
        Core::FilterReturn v = verdict([&](DevicePtr c, DevicePtr d) { onPort(c, d, "_FALSE", "_FALSE", false); });
        EXPECT_EQ(reason(v), r.neither) << r.mode;
        EXPECT_EQ(v.getValueFor(kComment), r.neitherComment) << r.mode;
        // Sanitize is now allowed on the port and offered by the controller. EHD003 has no
        // sanitize support set, so the reason moves from the port alone to port and drive.
        v = verdict([&](DevicePtr c, DevicePtr d) { onPort(c, d, "_FALSE", "_TRUE", true); });
        EXPECT_EQ(reason(v), r.noDriveSanitize) << r.mode;
        EXPECT_EQ(v.getValueFor(kComment), r.noDriveSanitizeComment) << r.mode;
        // Erase allowed for the mode is enough on its own, even with sanitize switched off there.
        v = verdict([&](DevicePtr c, DevicePtr d) { onPort(c, d, "_TRUE", "_FALSE", false); });
        EXPECT_EQ(reason(v), "available") << r.mode << ": erase allowed there";
    }
}

// The steps share one tree and their changes add up, so their order matters: erase alone, then
// sanitize as well, then the freeze, and last erase switched off while the freeze stays.
TEST_F(EraseFilter, TheCapabilityOffersTheDrivesSanitizeMethodsThenPatterns4To2) {
    // Each instance of the pattern class by its value, in order, with "*"
    // for the default and "+mode" for a completion-mode class below it.
    const auto offered = [](Common::shared_ptr<Core::Capability> tree, const std::vector<std::string>& values) {
        std::vector<std::string> out;
        for (auto c = tree->beginChild(); c != tree->endChild(); ++c) {
            // The position restarts for each class, so the expected values are matched from the
            // beginning of every class.
            std::size_t n = 0;
            for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i, ++n) {
                // An instance is named only if it stands at the expected position; otherwise it
                // shows as "?". If a sanitize method came first while only the patterns were
                // expected, pattern 4 would be compared with "ATTR_VALUE_ERASE_PATTERN_3" and show
                // as "?" too. The bounds test comes first, so surplus instances do not read past
                // the list.
                const bool named = n < values.size() && (*c)->findInstanceAttribute(values[n]) == *i;
                out.push_back((named ? values[n] : std::string("?")) +
                              ((*i)->hasAttribute(Cap::ATTR_NAME_DEFAULT_VALUE) ? "*" : "") +
                              ((*i)->beginChild() != (*i)->endChild() ? "+mode" : ""));
            }
        }
        return out;
    };
    // The order runs from 4 down to 2 and is part of what is tested.
    const std::vector<std::string> patterns = {"ATTR_VALUE_ERASE_PATTERN_4", "ATTR_VALUE_ERASE_PATTERN_3",
                                               "ATTR_VALUE_ERASE_PATTERN_2"};
    const std::vector<std::string> all = {"ATTR_VALUE_ERASE_PATTERN_OVERWRITE", "ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE",
                                          "ATTR_VALUE_ERASE_PATTERN_4", "ATTR_VALUE_ERASE_PATTERN_3",
                                          "ATTR_VALUE_ERASE_PATTERN_2"};
    DevicePtr c = controller();
    DevicePtr d = drive("EHD003");
    set(c, AC::ATTR_NAME_DRIVE_ERASE_SUPPORTED, AC::ATTR_VALUE_DRIVE_ERASE_SUPPORTED_TRUE);
    // With erase alone the three patterns are offered, pattern 4 is the default, and none has a
    // completion mode.
    EXPECT_EQ(offered(Operations::WriteEraseDrive().getCapabilityPtr(d), patterns),
              (std::vector<std::string>{"ATTR_VALUE_ERASE_PATTERN_4*", "ATTR_VALUE_ERASE_PATTERN_3", "ATTR_VALUE_ERASE_PATTERN_2"}));
    set(c, AC::ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED, AC::ATTR_VALUE_CONTROLLER_SANITIZE_SUPPORTED_TRUE);
    set(d, PD::ATTR_NAME_SANITIZE_ERASE_SUPPORTED, PD::ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_TRUE);
    set(d, PD::ATTR_NAME_SANITIZE_METHOD_OVERWRITE_SUPPORTED, "ATTR_VALUE_SANITIZE_METHOD_OVERWRITE_SUPPORTED_TRUE");
    set(d, PD::ATTR_NAME_SANITIZE_METHOD_CRYPTO_SCRAMBLE_SUPPORTED,
        "ATTR_VALUE_SANITIZE_METHOD_CRYPTO_SCRAMBLE_SUPPORTED_TRUE");
    // The drive's sanitize methods go before the patterns and each has a completion mode below it.
    // The default stays on pattern 4, although it is no longer the first value.
    EXPECT_EQ(offered(Operations::WriteEraseDrive().getCapabilityPtr(d), all),
              (std::vector<std::string>{"ATTR_VALUE_ERASE_PATTERN_OVERWRITE+mode", "ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE+mode",
                                        "ATTR_VALUE_ERASE_PATTERN_4*", "ATTR_VALUE_ERASE_PATTERN_3", "ATTR_VALUE_ERASE_PATTERN_2"}));
    set(d, PD::ATTR_NAME_SANITIZE_LOCK, PD::ATTR_VALUE_SANITIZE_LOCK_FREEZE);
    // The support attributes of both methods are still set, so the freeze alone removes them, and
    // the list is the same as in the first step.
    EXPECT_EQ(offered(Operations::WriteEraseDrive().getCapabilityPtr(d), patterns),
              (std::vector<std::string>{"ATTR_VALUE_ERASE_PATTERN_4*", "ATTR_VALUE_ERASE_PATTERN_3", "ATTR_VALUE_ERASE_PATTERN_2"})) << "no sanitize value while frozen";
    set(c, AC::ATTR_NAME_DRIVE_ERASE_SUPPORTED, "ATTR_VALUE_DRIVE_ERASE_SUPPORTED_FALSE");
    // Both sources of values are now closed: the freeze keeps out the sanitize methods, and the
    // missing controller erase keeps out the patterns.
    EXPECT_EQ(offered(Operations::WriteEraseDrive().getCapabilityPtr(d), patterns).size(), 0u)
        << "the pattern class stays, with no value";
}

} // namespace
