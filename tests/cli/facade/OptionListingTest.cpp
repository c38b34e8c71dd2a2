// The "Available options are:" listings of capabilities in every form, and
// the smaller option printers and checks built on them.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>

#include "cli/strings/CLIStringMapper.h"
#include "cli/facade/FacadeNames.h"
#include "storage/schema/Array.h"
#include "storage/schema/ArrayController.h"
#include "tests/cli/FacadeFixtures.h"
#include "tests/storage/schema/SchemaFakes.h"

namespace {

using namespace FacadeFixtures;
using ::testing::HasSubstr;
namespace N = FacadeNames;

// Has no newline at its end, because each option line brings its own in front. A full listing is
// this head, then the lines, then one closing newline.
const std::string kHead = "\nAvailable options are:";

// Supplies hand-built capabilities for one listing function. The attribute name passed along with
// a capability picks the form of the listing, so the tests mostly vary that name and the children.
class Listings : public FacadeTest {
protected:
    // The second argument of classOf marks the capability as a range. The bounds are plain
    // attributes on it, and extra adds what a single form needs besides them, such as a step.
    CapabilityPtr range(const std::string& attribute, const std::string& minimum, const std::string& maximum,
                        const Attributes& extra = {}) {
        Attributes bounds = {{Caps::ATTR_NAME_MINIMUM_VALUE, minimum}, {Caps::ATTR_NAME_MAXIMUM_VALUE, maximum}};
        bounds.insert(bounds.end(), extra.begin(), extra.end());
        return classOf(attribute, true, bounds);
    }
    // Fills in the arguments most tests don't care about. The default is a null device, so a form
    // that needs a controller has to be given one explicitly.
    std::string listing(CapabilityPtr capability, const std::string& name, DevicePtr device = DevicePtr(),
                        const std::string& raid = "", bool driveNames = false) {
        return facade.capOptions(capability, name, device, raid, "1", driveNames);
    }
    // Listings show most values in lower case, so expected texts taken from the string mapper have
    // to be lowered too. The cast to unsigned char is needed because std::tolower is undefined for
    // negative values other than EOF.
    std::string lower(std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }
};

TEST_F(Listings, FrameForNoCapabilityAndForNoValues) {
    // A null capability replaces the whole frame, head included, with the text for no options.
    EXPECT_EQ(listing(CapabilityPtr(), "ATTR_NAME_RAID"), "\n   There are no options currently available.\n");
    // A capability without children keeps the head and shows no lines under it.
    EXPECT_EQ(listing(classOf("ATTR_NAME_RAID"), "ATTR_NAME_RAID"), kHead + "\n");
    // A range has a form only for certain attributes. For another name its bounds are not shown,
    // and the result looks like an empty capability.
    EXPECT_EQ(listing(range("ATTR_NAME_OTHER", "1", "2"), "ATTR_NAME_OTHER"), kHead + "\n");
}

TEST_F(Listings, RangeForms) {
    const std::string size = N::ATTR_NAME_VOLUME_SIZE_KB;
    // Sizes are stored in KB and shown in MB, the maximum rounded down and the minimum rounded up:
    // 3071 KB is just under 3 MB and shows as 2, and 1536 KB is 1.5 MB and shows as 2 as well. A
    // maximum of 1000 KB shows 1 rather than 0. The MBR line appears from 2147483648 KB, which is
    // exactly 2097152 MB; one KB less leaves it out. Threshold bounds count units of 16 KiB, so 1
    // to 64 becomes 16 to 1024.
    struct Case {
        CapabilityPtr capability;
        std::string lines;
    } cases[] = {
        {range(size, "1000", "1000"), "\n   Max: 1 (Units in MB)\n   Min: 1 (Units in MB)"},
        {range(size, "1536", "3071"), "\n   Max: 2 (Units in MB)\n   Min: 2 (Units in MB)"},
        {range(size, "0", "2147483647"), "\n   Max: 2097151 (Units in MB)\n   Min: 0 (Units in MB)"},
        {range(size, "0", "2147483648"),
         "\n   Max: 2097152 (Units in MB)\n   Min: 0 (Units in MB)\n   MaxMBR: Max. for MBR Partition Table (2097152 MB = 2 TB)"},
        {range(N::ATTR_NAME_CACHE_RATIO_READ_PERCENT, "10", "90", {{N::ATTR_NAME_CACHE_RATIO_INCREMENT, "5"}}),
         "\n   10% read / 90% write\n   .\n   .\n   90% read / 10% write\n\n   Values must be in increments of 5%"},
        {range(N::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE, "1", "64"),
         "\n   [16..1024] KiB\n\n   Values must be in increments of 16"},
        {range(N::ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS, "10", "60"), "\n   [10..60] seconds"},
        {range(N::ATTR_NAME_POST_PROMPT_TIMEOUT, "0", "30"), "\n   Max: 30\n   Min: 0"},
        {range(N::ATTR_NAME_CONTROLLER_I2C_ADDRESS, "8", "119"), "\n   Max: 0x77\n   Min: 0x08"},
        {range(N::ATTR_NAME_OOB_I2C_SLAVE_ADDRESS, "8", "300"), "\n   Max: 0x2C\n   Min: 0x08"},
        // Not a range: the general list of its values.
        {classOf(N::ATTR_NAME_POST_PROMPT_TIMEOUT, false, {{Caps::ATTR_NAME_MAXIMUM_VALUE, "30"}}), ""},
    };
    // The name is read back from the capability, so each row picks its form by its own attribute.
    // The row that is no range has no children either, and only the frame is left.
    for (const Case& c : cases)
        EXPECT_EQ(listing(c.capability, c.capability->getValueFor(Caps::ATTR_NAME_ATTRIBUTE_NAME)), kHead + c.lines + "\n")
            << c.lines;
}

// A size maximum beyond 64 bits saturates, and a threshold bound times 16
// is computed in 64 bits, where the plain conversions would overflow.
TEST_F(Listings, RangeBoundsBeyondIntegerLimitsSaturateOrWidenInsteadOfOverflowing) {
    // The limit applies to the value in MB, after the division by 1024. Saturating the KB value
    // first would show 18014398509481983 instead.
    EXPECT_EQ(listing(range(N::ATTR_NAME_VOLUME_SIZE_KB, "0", "1e300"), N::ATTR_NAME_VOLUME_SIZE_KB),
              kHead + "\n   Max: 18446744073709551615 (Units in MB)\n   Min: 0 (Units in MB)\n");
    // 200000000 times 16 is 3200000000, more than the 2147483647 that a signed 32-bit integer can
    // hold.
    EXPECT_EQ(listing(range(N::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE, "1", "200000000"),
                      N::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE),
              kHead + "\n   [16..3200000000] KiB\n\n   Values must be in increments of 16\n");
}

TEST_F(Listings, SurfaceForms) {
    // The lower bound of 0 is shown separately as "disabled", so the printed range begins at 1.
    CapabilityPtr delay = range(N::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "0", "30");
    // The second argument of instance marks the default value and the third the current one. Here
    // 3 is current and 5 is the default.
    add(delay, instance("3", false, true));
    add(delay, instance("5", true));
    const std::string delayLines = kHead + "\n   0 = disabled | [1..30] secs (current: 3, default: 5)\n\n";
    EXPECT_EQ(listing(delay, N::ATTR_NAME_SURFACE_ANALYSIS_DELAY), delayLines);
    // The delay form is tested before the mode; it reads the values under
    // the name passed.
    EXPECT_EQ(listing(delay, "surfacescanmode"),
              kHead + "\n   0 = disabled | [1..30] secs (current: , default: )\n\n");

    // The extended values are ten times the delay that is shown: 600 appears as idle with a delay
    // of 60. The value 1 is not a delay but stands for the high mode.
    CapabilityPtr extended = classOf(N::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED);
    add(extended, instance("600", false, true));
    add(extended, instance("1", true));
    EXPECT_EQ(listing(extended, "surfacescanmode"),
              kHead + "\n   disable\n   high (default)\n   idle (current, with surfacescandelay=60)\n");

    CapabilityPtr plain = classOf("ATTR_NAME_SURFACE_SCAN_SETTING");
    set(add(plain, instance("a", false, true)), N::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "0");
    set(add(plain, instance("b", true)), N::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "1");
    // Here the mode comes from the delay attribute set on each child, not from the child's own
    // value: 0 gives disable and 1 gives high. Idle is listed although no child stands for it.
    EXPECT_EQ(listing(plain, "surfacescanmode"), kHead + "\n   disable (current)\n   high (default)\n   idle\n");
    // No current child: idle with an empty delay, 0 when extended.
    CapabilityPtr unmarked = classOf("ATTR_NAME_SURFACE_SCAN_SETTING");
    EXPECT_EQ(listing(unmarked, "surfacescanmode"),
              kHead + "\n   disable\n   high\n   idle (current, with surfacescandelay=) (default, with surfacescandelay=)\n");
    CapabilityPtr unmarkedExtended = classOf(N::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED);
    EXPECT_THAT(listing(unmarkedExtended, "surfacescanmode"), HasSubstr("idle (current, with surfacescandelay=0)"));
}

TEST_F(Listings, BootVolumeNamesTheCurrentDrives) {
    const std::string none(32, '0');
    // The controller stores only identifiers. The listing has to find the device behind each one,
    // and here the primary leads to a logical drive and the secondary to a physical drive.
    DevicePtr board = make(Types::CONTROLLER, {{N::ATTR_NAME_CONTROLLER_NAME, "Vexa Q40"},
                                               {N::ATTR_NAME_BOOT_VOLUME_PRIMARY, "6FE57A80001"},
                                               {N::ATTR_NAME_BOOT_VOLUME_SECONDARY, "5FE57AC01"}},
                           DeviceFixtures::root());
    DevicePtr volume = make(Types::LOGICAL_DRIVE, {{N::ATTR_NAME_DRIVE_NUMBER, "2"},
                                                   {N::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, "6FE57A80001"}}, board);
    // A physical drive is matched by its long unique id, a logical drive by its volume identifier.
    DevicePtr drive = make(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_PORT, "1I"}, {N::ATTR_NAME_BOX, "1"},
                                                   {N::ATTR_NAME_BAY, "4"}, {N::ATTR_NAME_DRIVE_UNIQUE_ID_LONG, "5FE57AC01"}},
                           board);
    CapabilityPtr boot = classOf(N::ATTR_NAME_BOOT_VOLUME_PRECEDENCE);
    add(boot, instance(N::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY));
    add(boot, instance(N::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY));
    // The device passed is the volume, and the listing finds its way from there to the controller.
    // The expected name comes from ldName, so the test fixes where the name stands and not how it
    // is written.
    EXPECT_EQ(listing(boot, N::ATTR_NAME_BOOT_VOLUME_PRECEDENCE, volume),
              kHead + "\n   primary (current drive: " + CMFacade::ldName(volume, 0) +
                  ")\n   secondary (current drive: physicaldrive 1I:1:4)\n   none\n");
    set(board, N::ATTR_NAME_BOOT_VOLUME_PRIMARY, none);
    // The controller itself may be passed as well. With no current primary drive the whole bracket
    // is left out, not just the name inside it.
    EXPECT_EQ(listing(boot, N::ATTR_NAME_BOOT_VOLUME_PRECEDENCE, board),
              kHead + "\n   primary\n   secondary (current drive: physicaldrive 1I:1:4)\n   none\n");
    // The word "none" does not come from a child: it is there even when the capability has no
    // children.
    EXPECT_EQ(listing(classOf(N::ATTR_NAME_BOOT_VOLUME_PRECEDENCE), N::ATTR_NAME_BOOT_VOLUME_PRECEDENCE, board),
              kHead + "\n   none\n");
    (void)drive;
}

// The boot-volume form needs a device to find the controller; without one
// it shows empty drives instead of following an empty pointer.
TEST_F(Listings, BootVolumeWithoutADeviceShowsEmptyDrivesInsteadOfCrashing) {
    // Without a device the brackets stay and only the name in them is empty, unlike the case above
    // where a controller has no current primary drive.
    CapabilityPtr boot = classOf(N::ATTR_NAME_BOOT_VOLUME_PRECEDENCE);
    add(boot, instance(N::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY));
    add(boot, instance(N::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY));
    EXPECT_EQ(listing(boot, N::ATTR_NAME_BOOT_VOLUME_PRECEDENCE),
              kHead + "\n   primary (current drive: )\n   secondary (current drive: )\n   none\n");
}

TEST_F(Listings, CacheFlagVolatileKeyAndDiscoveryProtocol) {
    // The cache flag has a form with its own words. The general list would turn the values into
    // lower case instead.
    CapabilityPtr flag = classOf(N::ATTR_NAME_CACHE_FLAG);
    add(flag, instance(N::ATTR_VALUE_CACHE_FLAG_DISABLE));
    add(flag, instance(N::ATTR_VALUE_CACHE_FLAG_FLUSH));
    EXPECT_EQ(listing(flag, N::ATTR_NAME_CACHE_FLAG), kHead + "\n   flushenable\n   flushdisable\n");

    // The operation offers both values; the capability holds a child for
    // the second only, so the first is left out.
    CapabilityPtr offered = capRoot();
    // The same class is part of the tree the operation offers and is the capability to be listed,
    // so both sides of the form's comparison agree in the first check.
    CapabilityPtr keys = add(offered, classOf(N::ATTR_NAME_VOLATILE_KEY));
    add(keys, instance(N::ATTR_VALUE_VOLATILE_KEY_TRUE));
    add(keys, instance(N::ATTR_VALUE_VOLATILE_KEY_FALSE));
    // The form asks the device for this operation and reads the offered values from it, so the
    // board has to carry the operation even though the capability is passed directly.
    DevicePtr board = offering(Types::CONTROLLER, stub(N::OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS, offered));
    EXPECT_EQ(listing(keys, N::ATTR_NAME_VOLATILE_KEY, board), kHead + "\n   on\n   off\n");
    CapabilityPtr partial = classOf(N::ATTR_NAME_VOLATILE_KEY);
    add(partial, instance(N::ATTR_VALUE_VOLATILE_KEY_FALSE));
    EXPECT_EQ(listing(partial, N::ATTR_NAME_VOLATILE_KEY, board), kHead + "\n   off\n");

    // The controller password: true first, whatever the order of the children.
    const char* const password = N::ATTR_NAME_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED;
    CapabilityPtr skipRoot = capRoot();
    CapabilityPtr skips = add(skipRoot, classOf(password));
    add(skips, instance(N::ATTR_VALUE_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED_FALSE));
    add(skips, instance(N::ATTR_VALUE_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED_TRUE));
    DevicePtr encrypted = offering(Types::CONTROLLER, stub(N::OPERATION_WRITE_SET_ENCRYPTION_CONTROLLER_PASSWORD_SKIP, skipRoot));
    // The expected words are looked up with the same keyword function, so the test checks order
    // and layout and does not depend on the wording.
    EXPECT_EQ(listing(skips, password, encrypted),
              kHead + "\n   " + CMFacade::attrNameToKeyword(encrypted, N::ATTR_VALUE_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED_TRUE) +
                  "\n   " + CMFacade::attrNameToKeyword(encrypted, N::ATTR_VALUE_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED_FALSE) +
                  "\n");

    // This form prints the values unchanged, without lower case or keywords. With both marks on
    // one child the current mark comes first; the class lines tested further down put the default
    // first.
    CapabilityPtr protocol = classOf(N::ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL);
    add(protocol, instance("ATTR_VALUE_BP_DISCOVERY_PROTOCOL_X", true, true));
    add(protocol, instance("ATTR_VALUE_BP_DISCOVERY_PROTOCOL_Y"));
    set(add(protocol, classOf("ATTR_NAME_OTHER")), "ATTR_NAME_OTHER", "x");
    // The child with another attribute has no value under the requested name, but it is not
    // skipped: it leaves a line with only the indent.
    EXPECT_EQ(listing(protocol, N::ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL),
              kHead + "\n   ATTR_VALUE_BP_DISCOVERY_PROTOCOL_X (current value) (default value)" +
                  "\n   ATTR_VALUE_BP_DISCOVERY_PROTOCOL_Y\n   \n");
}

// The switch forms ask the device's operation what it offers; without a
// device, or on a device without that operation, they list nothing instead
// of asking an empty operation.
TEST_F(Listings, SwitchFormsWithoutADeviceOrItsOperationListNothingInsteadOfCrashing) {
    CapabilityPtr offered = capRoot();
    CapabilityPtr keys = add(offered, classOf(N::ATTR_NAME_VOLATILE_KEY));
    add(keys, instance(N::ATTR_VALUE_VOLATILE_KEY_TRUE));
    DevicePtr board = offering(Types::CONTROLLER, stub(N::OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS, offered));
    // The capability has a child, but without a device there is no operation to ask, so only the
    // frame appears.
    EXPECT_EQ(listing(keys, N::ATTR_NAME_VOLATILE_KEY), kHead + "\n");
    const char* const password = N::ATTR_NAME_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED;
    CapabilityPtr skips = classOf(password);
    add(skips, instance(N::ATTR_VALUE_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED_TRUE));
    // This board has an operation for drive options but not the one for the password, which has
    // the same effect as having no device.
    EXPECT_EQ(listing(skips, password, board), kHead + "\n");
}

TEST_F(Listings, GeneralListWordsMarksAndShrinkTypes) {
    // The general list knows "Enabled" and "DISABLED" in either case and shortens them to the
    // command words. Another value is only put into lower case, and a child without a value under
    // this name leaves an indented empty line.
    CapabilityPtr general = classOf("ATTR_NAME_VEXA_SETTING");
    add(general, instance("Enabled", true));
    add(general, instance("DISABLED", false, true));
    add(general, instance("Other"));
    set(add(general, classOf("ATTR_NAME_NESTED")), "ATTR_NAME_NESTED", "x");
    EXPECT_EQ(listing(general, "ATTR_NAME_VEXA_SETTING"),
              kHead + "\n   enable (default value)\n   disable (current value)\n   other\n   \n");

    // A shrink type is shown as an answer with its meaning in brackets: removing parity groups is
    // "yes" and the original layout is "no". A type that is neither has no answer word, so its
    // line starts with an extra space before the bracket.
    CapabilityPtr shrink = classOf(N::ATTR_NAME_SHRINK_TYPE);
    add(shrink, instance(N::ATTR_VALUE_SHRINK_TYPE_REMOVE_PARITY_GROUPS));
    add(shrink, instance(N::ATTR_VALUE_SHRINK_TYPE_ORIGINAL, true));
    add(shrink, instance("ATTR_VALUE_SHRINK_TYPE_OTHER"));
    // Takes the meaning from the string mapper, so new wording there does not break this test.
    auto shown = [&](const char* value) {
        return lower(CLIStringMapper::getDisplayValue(N::ATTR_NAME_SHRINK_TYPE, value, ""));
    };
    EXPECT_EQ(listing(shrink, N::ATTR_NAME_SHRINK_TYPE),
              kHead + "\n   yes (" + shown(N::ATTR_VALUE_SHRINK_TYPE_REMOVE_PARITY_GROUPS) + ")\n   no (" +
                  shown(N::ATTR_VALUE_SHRINK_TYPE_ORIGINAL) + ") (default value)\n    (" +
                  shown("ATTR_VALUE_SHRINK_TYPE_OTHER") + ")\n");
}

// The full stripe is the strip size times the number of data strips, which depends on the RAID
// level and the number of drives. This test therefore needs a real schema array with a drive map,
// not a hand-built device.
TEST_F(Listings, StripeSizesWithTheirFullStripes) {
    DevicePtr board(new Schema::ArrayController("h", false, 32, 128, "X"));
    DeviceFixtures::root()->receive(board);
    // The drive maps are built for the same two numbers that the controller above was given, 32
    // and 128.
    TestKinds::Units units(32, 128);
    PhysicalDriveMap data(units);
    // Four data drives are set in the map, and this count goes into the full stripe sizes below.
    for (unsigned int i = 0; i < 4; ++i)
        data.set(i);
    PhysicalDriveMap none(units);
    LogicalDriveMap lds(units);
    DevicePtr array(new Schema::Array(0, lds, data, none, none, none, none, Schema::Array::LogicalDriveDetailsList(),
                                      Schema::Array::SPARE_TYPE_DEDICATED, false));
    board->receive(array);

    CapabilityPtr stripes = classOf(N::ATTR_NAME_STRIPE_SIZE_KB);
    add(stripes, instance("64", true));
    add(stripes, instance("128"));
    auto shown = [&](const char* value) {
        return lower(CLIStringMapper::getDisplayValue(N::ATTR_NAME_STRIPE_SIZE_KB, value, ""));
    };
    // RAID 5 on four drives: three data strips per stripe.
    EXPECT_EQ(listing(stripes, N::ATTR_NAME_STRIPE_SIZE_KB, array, N::ATTR_VALUE_RAID_5),
              kHead + "\n   " + shown("64") + " / Full Stripe Size: 192 kb (default value)\n   " + shown("128") +
                  " / 384 kb\n");
    // Without a RAID level the number of data strips is not known, so only the strip size is
    // shown.
    EXPECT_EQ(listing(stripes, N::ATTR_NAME_STRIPE_SIZE_KB, array),
              kHead + "\n   " + shown("64") + " (default value)\n   " + shown("128") + "\n");
    // A RAID level alone is not enough either: the device has to be an array, since the controller
    // has no drives of a single array to count.
    EXPECT_EQ(listing(stripes, N::ATTR_NAME_STRIPE_SIZE_KB, board, N::ATTR_VALUE_RAID_5),
              kHead + "\n   " + shown("64") + " (default value)\n   " + shown("128") + "\n");
}

TEST_F(Listings, DriveNamesFromUniqueIds) {
    DevicePtr board = make(Types::CONTROLLER, {{N::ATTR_NAME_CONTROLLER_NAME, "Vexa Q40"}}, DeviceFixtures::root());
    make(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_UNIQUE_ID, "PD-A"}, {N::ATTR_NAME_PORT, "2E"}, {N::ATTR_NAME_BOX, "1"},
                                 {N::ATTR_NAME_BAY, "3"}}, board);
    CapabilityPtr drives = classOf(N::ATTR_NAME_UNIQUE_ID);
    add(drives, instance("PD-A"));
    // The last argument asks for each value to be treated as a unique id and shown as that drive's
    // location. The location goes through the lower-case step too, so 2E becomes 2e.
    EXPECT_EQ(listing(drives, N::ATTR_NAME_UNIQUE_ID, board, "", true), kHead + "\n   2e:1:3\n");
}

// Drive names need the device's controller; without a device each value
// gives an empty line instead of following an empty pointer.
TEST_F(Listings, DriveNamesWithoutADeviceGiveEmptyLinesInsteadOfCrashing) {
    CapabilityPtr drives = classOf(N::ATTR_NAME_UNIQUE_ID);
    add(drives, instance("PD-A"));
    // The value is not shown as a raw id when the drive can't be looked up; it leaves a line with
    // only the indent.
    EXPECT_EQ(listing(drives, N::ATTR_NAME_UNIQUE_ID, DevicePtr(), "", true), kHead + "\n   \n");
}

// Shares one controller with one operation, whose capability tree holds a single policy class. Its
// children cover the combinations of default and current marks that the printers have to show.
class OptionPrinters : public FacadeTest {
protected:
    OptionPrinters() {
        // Hung under root, since the printers are given the tree or the operation and have to find
        // the class by its name.
        policy = add(root, classOf("ATTR_NAME_DRIVE_WRITE_CACHE_POLICY"));
        add(policy, instance("ATTR_VALUE_VEXA_ENABLE", true));
        add(policy, instance("ATTR_VALUE_VEXA_DISABLE", false, true));
        add(policy, instance("ATTR_VALUE_VEXA_BOTH", true, true));
        set(add(policy, instance("ATTR_VALUE_VEXA_ODD")), Caps::ATTR_NAME_DEFAULT_VALUE, "attr_value_default_value_true");
        operation = stub("OPERATION_WRITE_VEXA", root);
        // The controller carries a name because the refusal texts are compared with deviceName for
        // this board.
        board = offering(Types::CONTROLLER, operation, {{N::ATTR_NAME_CONTROLLER_NAME, "Vexa Q40"}}, DeviceFixtures::root());
    }
    // Initialized here, so the tree exists before the constructor body adds to it.
    CapabilityPtr root = capRoot();
    CapabilityPtr policy;
    StubPtr operation;
    DevicePtr board;
};

TEST_F(OptionPrinters, ClassLinesWithMarks) {
    // With both marks the default comes first. The last value has its default flag written in
    // lower case and gets no mark, so the flag is compared with its case.
    EXPECT_EQ(facade.CapClassInstanceOptionsWithDefaults(board, root, "ATTR_NAME_DRIVE_WRITE_CACHE_POLICY", true),
              "   ATTR_VALUE_VEXA_ENABLE (default value)\n   ATTR_VALUE_VEXA_DISABLE (current value)\n"
              "   ATTR_VALUE_VEXA_BOTH (default value) (current value)\n   ATTR_VALUE_VEXA_ODD\n");
    // The last argument controls only the mark for the current value; the default mark stays.
    EXPECT_EQ(facade.CapClassInstanceOptionsWithDefaults(board, root, "ATTR_NAME_DRIVE_WRITE_CACHE_POLICY", false),
              "   ATTR_VALUE_VEXA_ENABLE (default value)\n   ATTR_VALUE_VEXA_DISABLE\n"
              "   ATTR_VALUE_VEXA_BOTH (default value)\n   ATTR_VALUE_VEXA_ODD\n");
    // A missing class and a null tree both give an empty text, without the message for no options
    // that capOptionsEx returns.
    EXPECT_EQ(facade.CapClassInstanceOptionsWithDefaults(board, root, "ATTR_NAME_ABSENT", true), "");
    EXPECT_EQ(facade.CapClassInstanceOptionsWithDefaults(board, CapabilityPtr(), "ATTR_NAME_ABSENT", true), "");
}

TEST_F(OptionPrinters, AllowedDrivesInDriveOrder) {
    // The drives are created as 3, 1, 2, so neither the tree nor the capability below has them in
    // the order expected at the end.
    for (const char* bay : {"3", "1", "2"})
        make(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_UNIQUE_ID, std::string("PD") + bay}, {N::ATTR_NAME_PORT, "1I"},
                                     {N::ATTR_NAME_BOX, "1"}, {N::ATTR_NAME_BAY, bay}}, board);
    CapabilityPtr drives = classOf(N::ATTR_NAME_UNIQUE_ID);
    // PD9 belongs to no drive of this controller and is dropped without a message. PD1 occurs a
    // second time under the next child and is still listed once.
    for (const char* id : {"PD3", "PD1", "PD9", "PD2"})
        add(drives, instance(id));
    set(add(drives, instance("again")), N::ATTR_NAME_UNIQUE_ID, "PD1");
    // The lines follow the drives' locations, here bays 1, 2 and 3, not the order of the allowed
    // values.
    EXPECT_EQ(facade.pdCapOptions(board, drives),
              "   physicaldrive 1I:1:1\n   physicaldrive 1I:1:2\n   physicaldrive 1I:1:3\n");
}

TEST_F(OptionPrinters, CheckWithMessage) {
    // A class the operation does not have gives the same text as a null capability in the listings
    // above.
    EXPECT_EQ(facade.capOptionsEx(board, operation, "ATTR_NAME_ABSENT"), "\n   There are no options currently available.\n");
    // An allowed value returns true and prints nothing. The last argument matters only for the
    // message of a refusal.
    EXPECT_TRUE(facade.hasCapOptionAndShowMessage(board, operation, "ATTR_NAME_DRIVE_WRITE_CACHE_POLICY",
                                                  "ATTR_VALUE_VEXA_ENABLE", "x"));
    EXPECT_EQ(printed(), "");
    const std::string options = facade.capOptionsEx(board, operation, "ATTR_NAME_DRIVE_WRITE_CACHE_POLICY");
    // A question mark prints the options and returns false but leaves the error code at 0, so a
    // caller has to look at the code to tell a request for help from a refusal.
    EXPECT_FALSE(facade.hasCapOptionAndShowMessage(board, operation, "ATTR_NAME_DRIVE_WRITE_CACHE_POLICY", "?", "?"));
    EXPECT_EQ(printed(), options + "\n");
    EXPECT_EQ(CError::m_nErrorCode, 0);
    // The value is checked in its attribute form, while the message shows the last argument, the
    // text meant for the user.
    EXPECT_FALSE(facade.hasCapOptionAndShowMessage(board, operation, "ATTR_NAME_DRIVE_WRITE_CACHE_POLICY",
                                                   "ATTR_VALUE_VEXA_NONE", "none"));
    EXPECT_THAT(printed(), HasSubstr("Error: Invalid parameters. none\n"));
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

TEST_F(OptionPrinters, CheckWithinAnInstance) {
    CapabilityPtr protocol = classOf(N::ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL);
    // The target count hangs under one value of the protocol, so its allowed values hold only for
    // that protocol. The check first has to find this instance and then looks for the count inside
    // it.
    CapabilityPtr direct = add(protocol, instance("ATTR_VALUE_BP_DIRECT"));
    CapabilityPtr count = add(direct, classOf("ATTR_NAME_TARGET_COUNT"));
    add(count, instance("4"));
    // The expected text comes from the inner class directly, which shows that the check lists the
    // options of the count and not those of the protocol.
    const std::string options = facade.capOptions(count, "ATTR_NAME_TARGET_COUNT", DevicePtr(), "", "", false);
    const char* P = N::ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL;
    // The last argument chooses what success looks like: "OK" when true, an empty text when false.
    EXPECT_EQ(facade.showCapOptionForInstanceString(protocol, P, "ATTR_VALUE_BP_DIRECT", "ATTR_NAME_TARGET_COUNT", "4", true), "OK");
    EXPECT_EQ(facade.showCapOptionForInstanceString(protocol, P, "ATTR_VALUE_BP_DIRECT", "ATTR_NAME_TARGET_COUNT", "4", false), "");
    EXPECT_EQ(facade.showCapOptionForInstanceString(protocol, P, "ATTR_VALUE_BP_DIRECT", "ATTR_NAME_TARGET_COUNT", "?", false), options);
    EXPECT_EQ(facade.showCapOptionForInstanceString(protocol, P, "ATTR_VALUE_BP_DIRECT", "ATTR_NAME_TARGET_COUNT", "9", false),
              "Invalid parameters. " + options);
    // A protocol value that isn't there gives an empty text, just as an accepted value does
    // without the "OK". A caller who must tell the two apart has to ask for the "OK".
    EXPECT_EQ(facade.showCapOptionForInstanceString(protocol, P, "ATTR_VALUE_BP_OTHER", "ATTR_NAME_TARGET_COUNT", "?", false), "");
    // The form that returns a string never printed in the calls above; only the other form writes
    // to the console.
    EXPECT_EQ(printed(), "");
    // A missing instance and a null capability return false without output, so here too false is
    // not accompanied by a message.
    EXPECT_FALSE(facade.showCapOptionForInstance(protocol, P, "ATTR_VALUE_BP_OTHER", "ATTR_NAME_TARGET_COUNT", "4"));
    EXPECT_FALSE(facade.showCapOptionForInstance(CapabilityPtr(), P, "ATTR_VALUE_BP_DIRECT", "ATTR_NAME_TARGET_COUNT", "4"));
    EXPECT_EQ(printed(), "");
    EXPECT_TRUE(facade.showCapOptionForInstance(protocol, P, "ATTR_VALUE_BP_DIRECT", "ATTR_NAME_TARGET_COUNT", "4"));
    // The question mark again prints the options and leaves the error code at 0. The comparison
    // with the whole output also shows that the accepted value before it printed nothing.
    EXPECT_FALSE(facade.showCapOptionForInstance(protocol, P, "ATTR_VALUE_BP_DIRECT", "ATTR_NAME_TARGET_COUNT", "?"));
    EXPECT_EQ(printed(), options + "\n");
    EXPECT_EQ(CError::m_nErrorCode, 0);
    // The value 9 is not among the counts of this protocol, so this is a real refusal with a
    // message and error code 1.
    EXPECT_FALSE(facade.showCapOptionForInstance(protocol, P, "ATTR_VALUE_BP_DIRECT", "ATTR_NAME_TARGET_COUNT", "9"));
    EXPECT_THAT(printed(), HasSubstr("Error: Invalid parameters. \n"));
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

TEST_F(OptionPrinters, RefusalText) {
    // The attribute is shown as the keyword a user types, here "drivetype", so the message matches
    // the command line.
    EXPECT_EQ(CMFacade::capError(board, N::ATTR_NAME_INTERFACE, "foo"),
              "\"drivetype=foo\" is not a valid option for " + CMFacade::deviceName(board, 0));
    // An attribute without a keyword falls back to its own name, so the message still tells which
    // setting was refused.
    EXPECT_EQ(CMFacade::capError(board, "ATTR_NAME_VEXA_UNKNOWN", "1"),
              "\"ATTR_NAME_VEXA_UNKNOWN=1\" is not a valid option for " + CMFacade::deviceName(board, 0));
}

} // namespace
