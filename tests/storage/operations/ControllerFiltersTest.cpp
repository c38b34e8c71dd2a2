// The verdict setters, the controller status filters, the online firmware
// activation filter and the chaining of filters, on small trees.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "storage/operations/ControllerFilters.h"
#include "storage/schema/PublishedNames.h"
#include "storage/registration/StorageModOperationNames.h"
#include "tests/storage/SchemaTrees.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace Reason = Interface::ZELTMod::UnavailableOperationReason;
typedef std::map<std::string, std::string> Texts;

// The verdict key under which the comment texts below are stored.
const char* const COMMENT = Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT;
const char* const STATUS_COMMENT = "Controller attr ATTR_NAME_STATUS is not OK";
// These texts are compared character for character, so a change of wording in the filters has to
// be repeated here.
const char* const LOCKED_COMMENT =
    "The controller is locked due to a missing Encryption boot password - (pBootPasswordStatus->wStatus & BIT1)";
const char* const OFA_COMMENT =
    "The controller is performing Online Firmware Activation or delay <= 1 minute, config changes are disabled.";

// Copies the verdict's attributes into a map, so that one equality check covers the whole verdict:
// an extra attribute fails the comparison just as a missing one does.
Texts textsOf(const Core::FilterReturn& verdict) {
    Texts texts;
    for (auto a = verdict.beginAttribute(); a != verdict.endAttribute(); ++a)
        texts[a->first] = a->second.text();
    return texts;
}

void set(Schema::DevicePtr device, const char* name, const char* value) {
    // Null means that the attribute is left off, which lets the case tables tell an absent
    // attribute from one with an unexpected value.
    if (value != nullptr)
        device->Receive(Core::Attribute(name, Core::AttributeValue(std::string(value))));
}

// A controller with a logical drive and a physical drive below it, and a
// drive with no controller above it.
struct Devices {
    // Declared first because the devices below are created through it, and members are initialized
    // in declaration order.
    SchemaTrees::Tree tree;
    Schema::DevicePtr controller = tree.controller();
    Schema::DevicePtr array = tree.add(Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, "A", controller);
    // The logical drive hangs below the array, so a filter has to climb two levels to reach the
    // controller. The physical drive is only one level down.
    Schema::DevicePtr logical =
        tree.add(Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD:1", array);
    Schema::DevicePtr physical =
        tree.add(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "PD:1", controller);
    Schema::DevicePtr stray =
        tree.add(Interface::StorageMod::NonDravinPhysicalDrive::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE, "ND:1");
};

TEST(FilterReturnSetters, ReasonCommentAndOrder) {
    Core::FilterReturn verdict;
    verdict.Comment("first comment");
    EXPECT_TRUE(verdict) << "a comment alone does not refuse";
    EXPECT_EQ("first comment", textsOf(verdict)[COMMENT]);

    // Assigning a text sets the reason and turns the verdict into a refusal. The second assignment
    // replaces the first, and the comment written earlier survives both.
    verdict = "ATTR_VALUE_UNAVAILABLE_REASON_ONE";
    verdict = "ATTR_VALUE_UNAVAILABLE_REASON_TWO";
    EXPECT_FALSE(verdict);
    EXPECT_EQ((Texts{{Reason::ATTR_NAME_UNAVAILABLE_REASON, "ATTR_VALUE_UNAVAILABLE_REASON_TWO"},
                     {COMMENT, "first comment"}}),
              textsOf(verdict));

    // The reverse also holds: a new comment replaces the old one without lifting the refusal.
    verdict.Comment("second comment");
    EXPECT_FALSE(verdict);
    EXPECT_EQ("second comment", textsOf(verdict)[COMMENT]);

    // A null reason still refuses. The attribute is present with an empty value, so callers that
    // look it up find something.
    Core::FilterReturn nullReason;
    // The cast makes the assignment take a const char*, the same form as the reason texts above.
    nullReason = static_cast<const char*>(nullptr);
    EXPECT_FALSE(nullReason);
    ASSERT_TRUE(nullReason.hasAttribute(Reason::ATTR_NAME_UNAVAILABLE_REASON));
    EXPECT_TRUE(nullReason.beginAttribute()->second.empty());

    Core::FilterReturn nullComment;
    // A null comment is stored as an empty value and, like any other comment, does not refuse.
    nullComment.Comment(nullptr);
    EXPECT_TRUE(nullComment);
    ASSERT_TRUE(nullComment.hasAttribute(COMMENT));
    EXPECT_TRUE(nullComment.beginAttribute()->second.empty());
}

// Four statuses, three lock states and three devices give 36 combinations, and both filters are
// asked in each one. The expected verdicts are worked out from the two attribute values alone, so
// they must be the same at every depth of the tree.
TEST(ControllerStatusFilters, StatusTimesLockoutOnEveryDeviceBelowTheController) {
    // Only the exact OK text passes. A missing status and the lower-case ok are refused just like
    // NOT_OK.
    const char* const cases[] = {nullptr, AC::ATTR_VALUE_STATUS_OK, "ATTR_VALUE_STATUS_ok", "ATTR_VALUE_STATUS_NOT_OK"};
    const char* const locks[] = {nullptr, AC::ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE,
                                 "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_FALSE"};
    const Texts statusRefusal = {
        {Reason::ATTR_NAME_UNAVAILABLE_REASON,
         Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK},
        {COMMENT, STATUS_COMMENT}};
    const Texts lockRefusal = {{Reason::ATTR_NAME_UNAVAILABLE_REASON, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED"},
                               {COMMENT, LOCKED_COMMENT}};
    for (const char* status : cases)
        for (const char* locked : locks) {
            Devices d;
            set(d.controller, AC::ATTR_NAME_STATUS, status);
            set(d.controller, AC::ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED, locked);
            // Converting to std::string compares the characters; comparing two const char pointers
            // would compare addresses.
            const bool ok = status != nullptr && std::string(status) == AC::ATTR_VALUE_STATUS_OK;
            const bool isLocked = locked != nullptr && std::string(locked) == AC::ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE;
            for (Schema::DevicePtr device : {d.controller, d.logical, d.physical}) {
                SCOPED_TRACE(std::string(status ? status : "(none)") + " / " + (locked ? locked : "(none)") + " on " +
                             device->toString());
                // This filter leaves out the lock check, so a locked controller with an OK status
                // is still available to it.
                const Core::FilterReturn light = FilterControllerStatusNoEncryptionLockoutCheck().apply(device);
                const Core::FilterReturn full = FilterControllerStatus().apply(device);
                EXPECT_EQ(ok, static_cast<bool>(light));
                EXPECT_EQ(ok ? Texts() : statusRefusal, textsOf(light));
                EXPECT_EQ(ok && !isLocked, static_cast<bool>(full));
                // The status is tested first: a controller that is both locked and not OK gives
                // the status refusal, with no trace of the lock.
                EXPECT_EQ(!ok ? statusRefusal : isLocked ? lockRefusal : Texts(), textsOf(full));
            }
        }
    // The controller in this tree is OK, yet the stray drive is refused. The status must come from
    // a controller at or above the device, not from one elsewhere in the tree.
    Devices d;
    set(d.controller, AC::ATTR_NAME_STATUS, AC::ATTR_VALUE_STATUS_OK);
    EXPECT_EQ(statusRefusal, textsOf(FilterControllerStatusNoEncryptionLockoutCheck().apply(d.stray)))
        << "no controller at or above refuses";
    EXPECT_EQ(statusRefusal, textsOf(FilterControllerStatus().apply(d.stray)));
}

TEST(FilterOFAStatus, EveryStatusUnderBothFlags) {
    // One row holds the expected availability of a status for flag 0 and for flag 1.
    struct Case {
        const char* status;
        bool availablePending0;
        bool availablePending1;
    };
    // INITIATE_PENDING is the only row where the flag matters: available with 0, refused with 1. A
    // missing status is available, but an unrecognized text is not, as the last row shows with its
    // different letter case.
    const Case cases[] = {
        {nullptr, true, true},
        {AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING, true, true},
        {AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_FAILED, true, true},
        {AC::ATTR_VALUE_OFA_STATUS_NOT_ENABLED, true, true},
        {AC::ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING, true, true},
        {AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_ABORTED, true, true},
        {AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING, true, false},
        {AC::ATTR_VALUE_OFA_STATUS_FLUSHING, false, false},
        {AC::ATTR_VALUE_OFA_STATUS_PAUSING_BKGND, false, false},
        {AC::ATTR_VALUE_OFA_STATUS_FINAL_CHECK, false, false},
        {AC::ATTR_VALUE_OFA_STATUS_HOST_CALMING, false, false},
        {AC::ATTR_VALUE_OFA_STATUS_METADATA_PREP, false, false},
        {AC::ATTR_VALUE_OFA_STATUS_RESETTING, false, false},
        {AC::ATTR_VALUE_OFA_STATUS_UNKNOWN, false, false},
        {"ATTR_VALUE_OFA_STATUS_Not_Running", false, false},
    };
    const Texts refusal = {{Reason::ATTR_NAME_UNAVAILABLE_REASON, "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE"},
                           {COMMENT, OFA_COMMENT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status ? c.status : "(none)");
        Devices d;
        set(d.controller, AC::ATTR_NAME_OFA_STATUS, c.status);
        // Indexed by the flag, so the flag 0 expectation has to come first.
        const bool expected[] = {c.availablePending0, c.availablePending1};
        for (unsigned int flag = 0; flag < 2; ++flag)
            for (Schema::DevicePtr device : {d.controller, d.logical}) {
                // The logical drive has no activation status of its own here, so its verdict has
                // to come from the controller above it.
                const Core::FilterReturn verdict = FilterOFAStatus(flag).apply(device);
                EXPECT_EQ(expected[flag], static_cast<bool>(verdict)) << "flag " << flag;
                EXPECT_EQ(expected[flag] ? Texts() : refusal, textsOf(verdict));
            }
    }
    Devices d;
    set(d.controller, AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_FLUSHING);
    // This is the opposite of the status filters, which refuse a device that has no controller
    // above it.
    EXPECT_TRUE(FilterOFAStatus(1).apply(d.stray)) << "no controller: available";
    EXPECT_TRUE(textsOf(FilterOFAStatus(1).apply(d.stray)).empty());
}

// Fixed verdicts, counting how often they are asked.
class Fixed : public Core::Filter {
public:
    // A null reason makes a filter that passes; any other text makes one that refuses with that
    // reason.
    explicit Fixed(const char* reason) : m_reason(reason) {}
    // Mutable because applyImpl is const and still has to count its calls.
    mutable int asked = 0;

protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device>) const override {
        ++asked;
        Core::FilterReturn verdict;
        // Advice is written whether the filter passes or refuses, so a passing filter leaves
        // something behind that a later refusal has to replace.
        verdict.Advice("advice of a fixed filter");
        if (m_reason != nullptr)
            verdict = m_reason;
        return verdict;
    }

private:
    // Only the pointer is kept, so the text must outlive the filter. The string literals used here
    // do.
    const char* m_reason;
};

TEST(ChainFilters, FirstRefusalWinsAndIsAdoptedWhole) {
    Devices d;
    Fixed pass(nullptr), first("ATTR_VALUE_UNAVAILABLE_REASON_FIRST"), second("ATTR_VALUE_UNAVAILABLE_REASON_SECOND");
    // The filters are asked in list order: pass lets the device through, first refuses, and second
    // is never reached.
    const Core::FilterReturn both = chainFilters({&pass, &first, &second}, d.controller);
    EXPECT_FALSE(both);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_FIRST", textsOf(both)[Reason::ATTR_NAME_UNAVAILABLE_REASON]);
    EXPECT_EQ(1, pass.asked);
    EXPECT_EQ(0, second.asked) << "nothing is asked after a refusal";

    // An empty list has nothing that could refuse, so the result is available.
    EXPECT_TRUE(chainFilters({}, d.controller));
    // The same filter may be listed more than once.
    EXPECT_TRUE(chainFilters({&pass, &pass}, d.controller));

    // A refused activation verdict replaces what the using filter wrote before.
    set(d.controller, AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_FLUSHING);
    // Flushing is refused under both flags, so the choice of 0 does not affect the result.
    FilterOFAStatus activation(0);
    const Core::FilterReturn adopted = chainFilters({&pass, &activation}, d.logical);
    // The whole map is compared, so the verdict must hold the activation filter's reason and
    // comment and nothing left over from pass.
    EXPECT_EQ((Texts{{Reason::ATTR_NAME_UNAVAILABLE_REASON, "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE"}, {COMMENT, OFA_COMMENT}}),
              textsOf(adopted));
}

} // namespace
