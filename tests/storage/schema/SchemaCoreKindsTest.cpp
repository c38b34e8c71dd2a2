/*
 * Builds small device trees in memory from array controllers, arrays and logical drives, and
 * checks how these kinds name themselves, compare, update, clone and order their children. Devices
 * are handled through shared pointers and attached with receive from the root downwards, because
 * path texts and forwarded calls depend on the parents. Another group of tests fills raw sense and
 * identify buffers byte by byte and checks the support flags a controller derives from them. The
 * remaining tests feed numeric codes to static decoders, mostly at the edges of their tables,
 * where the fallback text begins.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/DeviceOperation.h"
#include "storage/schema/Array.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/ModRoot.h"
#include "tests/storage/schema/SchemaFakes.h"
#include "tests/storage/schema/SchemaTestKinds.h"

namespace {

using Schema::Array;
using Schema::ArrayController;
using Schema::DevicePtr;
using Schema::LogicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
const char* const STATUS = Interface::ZELTMod::OperationReturn::ATTR_NAME_STATUS;

// The optional arguments are the logical limit first and the physical limit second, in the order
// the constructor takes them. The forwarding test passes 64 and 256 so that a swap would show.
DevicePtr controllerOf(const std::string& id, unsigned short logical = 32, unsigned short physical = 128) {
    return DevicePtr(new ArrayController("handle", false, logical, physical, id));
}

// Turns a list of drive numbers into the map type the Array constructor expects; an empty list
// gives a map with no drive set.
PhysicalDriveMap drives(std::initializer_list<unsigned int> numbers) { return TestKinds::mapOf<PhysicalDriveMap>(numbers); }
LogicalDriveMap lds(std::initializer_list<unsigned int> numbers) { return TestKinds::mapOf<LogicalDriveMap>(numbers); }

// Lets a test vary the number, the logical drives, the data drives and the spare type. The other
// four drive maps share one empty map, so data drives are the sole physical drives an array from
// here holds.
DevicePtr arrayOf(unsigned short number, const LogicalDriveMap& l, const PhysicalDriveMap& data,
                  Array::ArraySpareType spare = Array::SPARE_TYPE_DEDICATED) {
    PhysicalDriveMap none = drives({});
    return DevicePtr(new Array(number, l, data, none, none, none, none, Array::LogicalDriveDetailsList(), spare, false));
}

// Visits controllers only.
class ControllerVisitor : public Core::DeviceOperation, public Schema::VisitorArrayController {
public:
    ControllerVisitor() : Core::DeviceOperation(TYPE_MODIFIER_NONE) {}
    // Declaring this overload hides the visit overloads of the base class, which the using
    // declaration below brings back into scope. The result carries a mark and no status set here,
    // so a test can tell that this body really ran.
    Core::OperationReturn visit(Schema::ArrayController&) override {
        Core::OperationReturn r;
        r.Receive(Core::Attribute("ATTR_NAME_MARK", Core::AttributeValue(std::string("controller"))));
        return r;
    }
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override { return "OPERATION_TEST_CONTROLLER"; }
    unsigned int eTypeImpl() const override { return TYPE_READ; }
};

// Checks the type values, the path texts and the dispatch of an operation on one tree of four
// levels.
TEST(SchemaCoreKinds, TypeValuesTextsAndDispatch) {
    DevicePtr root = Schema::ModRoot::Create();
    DevicePtr controller = controllerOf("X");
    DevicePtr array = arrayOf(3, lds({0}), drives({1}));
    // 65535 is the largest 16-bit number, so the texts below also show that it is printed unsigned
    // and in full.
    DevicePtr drive(new LogicalDrive(65535, "h"));
    // Attaching comes before the text checks because a device's text includes its controller's
    // part, which it can reach only through its parents.
    root->receive(controller);
    controller->receive(array);
    array->receive(drive);

    EXPECT_EQ("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", controller->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE));
    EXPECT_EQ("ATTR_VALUE_TYPE_ARRAY", array->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE));
    EXPECT_EQ("ATTR_VALUE_TYPE_LOGICAL_DRIVE", drive->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE));
    EXPECT_EQ("AC:X", controller->toString());
    EXPECT_EQ("AC:X,A:3", array->toString());
    // The drive hangs below array 3, yet its text goes from the controller straight to the drive
    // and leaves the array out. The unique id is the same text.
    EXPECT_EQ("AC:X,LD:65535", drive->toString());
    EXPECT_EQ("AC:X,LD:65535", drive->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID));
    EXPECT_EQ("3", array->getValueFor(Interface::StorageMod::Array::ATTR_NAME_ARRAY_NUMBER));

    Common::shared_ptr<Core::DeviceOperation> op(new ControllerVisitor());
    Core::OperationReturn onController = controller->perform(op);
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", onController.getValueFor(STATUS));
    EXPECT_EQ("controller", onController.getValueFor("ATTR_NAME_MARK"));
    // The same operation object is performed on a kind it has no visit for. The status reports
    // that, and the missing mark shows that the controller visit was not used as a fallback.
    Core::OperationReturn onDrive = drive->perform(op);
    EXPECT_EQ("ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE", onDrive.getValueFor(STATUS));
    EXPECT_FALSE(onDrive.hasAttribute("ATTR_NAME_MARK"));
}

// Equality needs the same kind as well as the same identity, and controller ids are compared with
// case, so "abc" and "ABC" are different controllers.
TEST(SchemaCoreKinds, IdentityAcrossKinds) {
    DevicePtr a = controllerOf("abc");
    DevicePtr b = controllerOf("ABC");
    DevicePtr c = controllerOf("abc");
    DevicePtr array = arrayOf(0, lds({}), drives({}));
    DevicePtr drive(new LogicalDrive(0, "h"));
    EXPECT_FALSE(*a == *b);
    EXPECT_TRUE(*a == *c);
    // Mixed kinds are compared from both sides, because the left operand decides which comparison
    // runs. The array and the drive both have number 0, so a match on the number alone would show
    // up here.
    EXPECT_FALSE(*a == *array);
    EXPECT_FALSE(*array == *a);
    EXPECT_FALSE(*drive == *array);
    EXPECT_FALSE(*array == *drive);

    // Logical drives compare drive-number texts of any device of their type.
    DevicePtr three(new LogicalDrive(3, "h"));
    // A different second constructor argument does not matter: the shared number 3 makes the two
    // equal.
    DevicePtr other(new LogicalDrive(3, "other"));
    EXPECT_TRUE(*three == *other);
    // Receiving the attribute again replaces its value. "03" and "3" are the same number but
    // different texts, and the comparison goes by text.
    other->Receive(Core::Attribute(LD::ATTR_NAME_DRIVE_NUMBER, Core::AttributeValue(std::string("03"))));
    EXPECT_FALSE(*three == *other);
    // The lookalike is a plain device with the logical drive type value and number text "3". It
    // still equals the real drive, so the comparison relies on attributes and not on the C++
    // class.
    DevicePtr lookalike = TestKinds::plain(LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "x");
    lookalike->Receive(Core::Attribute(LD::ATTR_NAME_DRIVE_NUMBER, Core::AttributeValue(std::string("3"))));
    EXPECT_TRUE(*three == *lookalike);
}

// Identical data drives make two arrays equal even when their array numbers and logical drives
// differ, and two empty sets count as identical. With differing data drives, a shared drive is
// enough if the logical drives match: {1, 2} and {2, 3} share drive 2. The same overlap fails when
// the logical drives are {0} and {1}, and matching logical drives fail when no data drive is
// shared.
TEST(SchemaCoreKinds, ArrayIdentityByDrives) {
    struct Case {
        DevicePtr a, b;
        bool equal;
    } cases[] = {
        {arrayOf(0, lds({0}), drives({1, 2})), arrayOf(5, lds({1}), drives({1, 2})), true},
        {arrayOf(0, lds({0, 1}), drives({1, 2})), arrayOf(0, lds({0, 1}), drives({2, 3})), true},
        {arrayOf(0, lds({0, 1}), drives({1, 2})), arrayOf(0, lds({0, 1}), drives({3, 4})), false},
        {arrayOf(0, lds({0}), drives({1, 2})), arrayOf(0, lds({1}), drives({2, 3})), false},
        {arrayOf(0, lds({0}), drives({})), arrayOf(1, lds({2}), drives({})), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.equal, *c.a == *c.b);
}

// Covers the spare mode attribute, the edge of the logical drive map, what UpdateWith takes over
// and the independence of a clone.
TEST(SchemaCoreKinds, ArrayMembersAndUpdate) {
    DevicePtr roaming = arrayOf(0, lds({}), drives({}), Array::SPARE_TYPE_ROAMING);
    EXPECT_EQ("ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING",
              roaming->getValueFor(Interface::StorageMod::Array::ATTR_NAME_SPARE_REBUILD_MODE));
    // A spare type outside the known values produces no attribute at all, rather than a default
    // text.
    DevicePtr odd = arrayOf(0, lds({}), drives({}), static_cast<Array::ArraySpareType>(5));
    EXPECT_FALSE(odd->hasAttribute(Interface::StorageMod::Array::ATTR_NAME_SPARE_REBUILD_MODE));

    // The reference points into the object owned by roaming, so changes made through it are seen
    // through the pointer and the other way round.
    Array& a = *dynamic_cast<Array*>(roaming.get());
    a.AddLogicalDriveNumber(31);
    // 31 is accepted and 32 is silently ignored, so the count below stays at 1.
    a.AddLogicalDriveNumber(32);
    EXPECT_TRUE(a.logicalDriveMap().isSet(31));
    EXPECT_EQ(1u, a.logicalDriveMap().count());
    a.RemoveLogicalDriveNumber(31);
    EXPECT_EQ(0u, a.logicalDriveMap().count());

    // Set beforehand so that the check after the update can show that the flag is overwritten with
    // the fresh array's value.
    a.isDeleted(true);
    DevicePtr fresh = arrayOf(7, lds({2}), drives({9}), Array::SPARE_TYPE_DEDICATED);
    // The update copies the members: number 7, data drive 9, the spare type and the deleted flag.
    // The array number attribute keeps its old text "0", so after this call member and attribute
    // disagree until the attributes are refreshed separately.
    a.UpdateWith(fresh);
    EXPECT_EQ(7, a.arrayNumber());
    EXPECT_TRUE(a.dataDriveList().isSet(9));
    EXPECT_EQ(Array::SPARE_TYPE_DEDICATED, a.spareType());
    EXPECT_FALSE(a.isDeleted());
    // Attributes are the tree's business.
    EXPECT_EQ("0", roaming->getValueFor(Interface::StorageMod::Array::ATTR_NAME_ARRAY_NUMBER));

    // The clone has its own maps: adding drive 5 to it leaves the source unchanged, while drive 2,
    // taken over by the update, is present in the copy.
    DevicePtr cloned = roaming->clone();
    dynamic_cast<Array*>(cloned.get())->AddLogicalDriveNumber(5);
    EXPECT_FALSE(a.logicalDriveMap().isSet(5));
    EXPECT_TRUE(dynamic_cast<Array*>(cloned.get())->logicalDriveMap().isSet(2));

    // 9 still has its own text, while 10 falls back to the same text as 0, so an unknown code
    // reads as mixing not allowed.
    EXPECT_EQ("ATTR_VALUE_DRIVE_TYPE_MIXING_NOT_ALLOWED", Array::driveTypeMixing(0));
    EXPECT_EQ("ATTR_VALUE_DRIVE_TYPE_MIXING_NVME_ONLY", Array::driveTypeMixing(9));
    EXPECT_EQ("ATTR_VALUE_DRIVE_TYPE_MIXING_NOT_ALLOWED", Array::driveTypeMixing(10));
}

// An update clears the attributes the controller already holds, whatever kind of device it is
// given. The support values are copied only from another controller.
TEST(SchemaCoreKinds, ControllerUpdateCopiesSupportAndDropsAttributes) {
    DevicePtr old = controllerOf("X");
    old->Receive(Core::Attribute("ATTR_NAME_SOMETHING", Core::AttributeValue(std::string("v"))));
    DevicePtr fresh = controllerOf("X");
    dynamic_cast<ArrayController*>(fresh.get())->setTransformationMemorySize(99);
    old->UpdateWith(fresh);
    EXPECT_FALSE(old->hasAttribute("ATTR_NAME_SOMETHING"));
    EXPECT_EQ(99u, dynamic_cast<ArrayController*>(old.get())->getTransformationMemorySize());

    old->Receive(Core::Attribute("ATTR_NAME_SOMETHING", Core::AttributeValue(std::string("v"))));
    // Updating from an array still drops the attribute but has no support values to offer, so the
    // memory size keeps the 99 from the earlier update.
    old->UpdateWith(arrayOf(0, lds({}), drives({})));
    EXPECT_FALSE(old->hasAttribute("ATTR_NAME_SOMETHING"));
    EXPECT_EQ(99u, dynamic_cast<ArrayController*>(old.get())->getTransformationMemorySize());
}

// A child that is not an array is placed ahead of the arrays already present, and arrays go to the
// end. Arrival port, a, b, disk, c therefore becomes port, disk, a, b, c, with the relative order
// kept inside both groups.
TEST(SchemaCoreKinds, ControllerKeepsArraysLast) {
    DevicePtr root = Schema::ModRoot::Create();
    DevicePtr controller = controllerOf("X");
    root->receive(controller);
    DevicePtr port = TestKinds::plain(Interface::StorageMod::Port::ATTR_VALUE_TYPE_PORT, "port");
    DevicePtr a = arrayOf(0, lds({}), drives({1}));
    DevicePtr b = arrayOf(1, lds({}), drives({2}));
    DevicePtr disk = TestKinds::plain(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "pd");
    DevicePtr c = arrayOf(2, lds({}), drives({3}));
    for (DevicePtr d : {port, a, b, disk, c})
        controller->receive(d);
    // Raw pointers are collected so that the check is about the very same objects, not about
    // devices that merely compare equal.
    std::vector<Core::Device*> order;
    for (Core::DeviceList::iterator i = controller->beginChild(); i != controller->endChild(); ++i)
        order.push_back(i->get());
    std::vector<Core::Device*> expected = {port.get(), disk.get(), a.get(), b.get(), c.get()};
    EXPECT_EQ(expected, order);
    EXPECT_TRUE(disk->hasParent());
    // The arrays stayed where they were: each still finds its own entry.
    for (const DevicePtr& d : {a, b, c, disk})
        EXPECT_EQ(d->getDevicePtr().get(), d.get());
}

// Walks a list of feature pages by page and subpage number, then checks the flags read from page
// 2/1. Each page has a four-byte header: page, subpage and a little-endian length that counts the
// data after the header.
TEST(SchemaCoreKinds, FeaturePageWalk) {
    Common::copy_ptr<_SENSE_FEATURE> sense;
    unsigned char* b = sense.bytes();
    // Stores the total length in bytes 2 and 3, low byte first. The total includes the four bytes
    // ahead of the first page, so the 32 bytes of pages below give 36.
    auto total = [&](unsigned int n) {
        b[2] = static_cast<unsigned char>(n);
        b[3] = static_cast<unsigned char>(n >> 8);
    };
    // Page 1/1 (4 data bytes), page 2/2 (8), page 2/1 (8).
    const unsigned char pages[] = {1, 1, 4, 0, 0, 0, 0, 0, 2, 2, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   2, 1, 8, 0, 0x68, 0x08, 0, 0, 0x08, 0x04, 0, 0};
    std::memcpy(b + 4, pages, sizeof(pages));
    total(4 + sizeof(pages));
    // Page 1/1 takes 4 + 4 bytes and page 2/2 takes 4 + 8, so page 2/1 starts 20 bytes into the
    // list. Page 2/2 comes first to show that a matching page number with another subpage is
    // stepped over.
    const unsigned char* found = ArrayController::getSenseFeaturePage(sense, 2, 1);
    EXPECT_EQ(b + 4 + 20, found);
    EXPECT_EQ(b + 4 + 8, ArrayController::getSenseFeaturePage(sense, 2, 2));
    EXPECT_EQ(b + 4, ArrayController::getSenseFeaturePage(sense, 1, 1));
    EXPECT_EQ(nullptr, ArrayController::getSenseFeaturePage(sense, 3, 1));
    // The bytes of page 1/1 are still in the buffer, so the total alone makes the search fail.
    // Below 8 there is no room for the leading four bytes plus one page header.
    for (unsigned int n = 0; n < 8; ++n) {
        total(n);
        EXPECT_EQ(nullptr, ArrayController::getSenseFeaturePage(sense, 1, 1)) << n;
    }
    // A list that claims more than the buffer stops at its end.
    std::memset(b + 4, 0, 508);
    b[4] = 9;
    b[6] = 0xFF;
    b[7] = 0xFF;
    total(0xFFFF);
    // Page 9 claims 65535 data bytes, so the next header would be at 4 + 4 + 65535 = 65543, far
    // beyond the 512-byte buffer. The walk must end there without reading it.
    EXPECT_EQ(nullptr, ArrayController::getSenseFeaturePage(sense, 2, 1));
    // A page is matched on its header before its length is used to step on, so page 9 itself is
    // found although its claimed data runs past the buffer. Callers must check the length before
    // reading the data.
    EXPECT_EQ(b + 4, ArrayController::getSenseFeaturePage(sense, 9, 0));

    // Flags from page 2/1: bFlags 68h (2 TiB, split mirror), bFlags2 08h, RAID bitmap bits 3 and 10.
    std::memcpy(b + 4, pages, sizeof(pages));
    total(4 + sizeof(pages));
    DevicePtr device = controllerOf("X");
    ArrayController& c = *dynamic_cast<ArrayController*>(device.get());
    Common::copy_ptr<_IDENTIFY_CONTROLLER> identify;
    // With true as the last argument the flags come from the sense pages; the identify buffer has
    // not been filled in. The bitmap bytes 08h 04h are read low byte first, as 0408h, which gives
    // bits 3 and 10.
    c.InitializeSupport(identify, sense, true);
    EXPECT_TRUE(c.extendedDrivemapSupport());
    EXPECT_TRUE(c.over2TBSupport());
    EXPECT_TRUE(c.splitMirrorSupport());
    EXPECT_TRUE(c.allowRAID56());
    EXPECT_TRUE(c.allowNWayMirror());
    EXPECT_TRUE(c.RAID5Supported());

    // A second controller is used so that no flag from the first one can carry over.
    DevicePtr plainDevice = controllerOf("Y");
    ArrayController& p = *dynamic_cast<ArrayController*>(plainDevice.get());
    // A total of 12 covers page 1/1 and nothing more. Page 2/1 is still in memory but no longer
    // part of the list, so its flags must not be used.
    total(4 + 8);
    p.InitializeSupport(identify, sense, true);
    // RAID 5/6 is allowed unless something denies it, so this flag stays true without the page,
    // while the other flags need positive evidence.
    EXPECT_TRUE(p.allowRAID56());
    EXPECT_FALSE(p.allowNWayMirror() || p.RAID5Supported() || p.extendedDrivemapSupport() || p.over2TBSupport() ||
                 p.splitMirrorSupport());
}

TEST(SchemaCoreKinds, AFeaturePageCutOffByThePayloadsEndGivesNoFlagsReadPastTheBuffer) {
    Common::copy_ptr<_SENSE_FEATURE> sense;
    // The offsets below are worked out for a buffer of exactly 512 bytes, so the test stops here
    // if the size differs.
    ASSERT_EQ(sense.getSize(), 512u);
    unsigned char* b = sense.bytes();
    b[2] = 0x00;
    b[3] = 0x02;   // 512 bytes of pages
    // A filler page from byte 4 to 503, then page 2/1 at 504: its flags
    // would be bytes 508 and 509, its RAID bitmap bytes 512 to 515.
    b[4] = 9;
    // 4 + 4 + 496 = 504, which places the next page header so that its eight bytes end exactly at
    // the end of the buffer.
    b[6] = 496 & 0xFF;
    b[7] = 496 >> 8;
    const unsigned char page[] = {2, 1, 4, 0, 0x68, 0x08, 0xFF, 0xFF};
    std::memcpy(b + 504, page, sizeof page);
    // Confirms first that the page is found. The missing flags below then come from its data being
    // too short, not from a failed search.
    ASSERT_EQ(b + 504, ArrayController::getSenseFeaturePage(sense, 2, 1));

    DevicePtr device = controllerOf("X");
    ArrayController& c = *dynamic_cast<ArrayController*>(device.get());
    Common::copy_ptr<_IDENTIFY_CONTROLLER> identify;
    c.InitializeSupport(identify, sense, true);
    // The two flag bytes at 508 and 509 lie inside the buffer, yet they are not used either: a
    // page too short for the bitmap gives none of these flags. allowRAID56 is left out because it
    // is true even without the page.
    EXPECT_FALSE(c.extendedDrivemapSupport() || c.over2TBSupport() || c.splitMirrorSupport() || c.allowNWayMirror() ||
                 c.RAID5Supported());
}

// Here the last argument of InitializeSupport is false, so the flags come from the identify data,
// and the sense buffer is passed without being filled.
TEST(SchemaCoreKinds, SupportFromIdentifyAndControllerMode) {
    typedef Payload::Layout::_IDENTIFY_CONTROLLER L;
    Common::copy_ptr<_IDENTIFY_CONTROLLER> identify;
    Common::copy_ptr<_SENSE_FEATURE> sense;
    // The typed view writes into the identify buffer itself, so each later set is seen by the next
    // InitializeSupport call.
    Payload::Typed<L> id = Payload::typed(identify);
    id.set(L::bMoreControllerFlags, 0xD0);
    id.setAt(L::pbFeaturesSupported, 5, 0x02);
    id.set(L::dwYetMoreControllerFlags, 0x00100000);
    id.set(L::bCurrentControllerMode, 1);
    DevicePtr device = controllerOf("X");
    ArrayController& c = *dynamic_cast<ArrayController*>(device.get());

    // The mode byte counts only if the reported structure length reaches it: at 292 a mode of 1 is
    // ignored, at 293 it turns the result false. Modes 0 and 2 leave it true.
    struct Case {
        unsigned int length;
        unsigned int mode;
        bool dravin;
    } cases[] = {{292, 1, true}, {293, 1, false}, {293, 0, true}, {293, 2, true}};
    // The same controller is initialized again for each case, and the result goes from true to
    // false and back, so a call must overwrite the earlier value.
    for (const Case& k : cases) {
        id.set(L::dwFixedStructureLength, k.length);
        id.set(L::bCurrentControllerMode, k.mode);
        c.InitializeSupport(identify, sense, false);
        EXPECT_EQ(k.dravin, c.isDravinMode()) << k.length << " " << k.mode;
    }
    EXPECT_TRUE(c.extendedDrivemapSupport() && c.over2TBSupport() && c.splitMirrorSupport());
    EXPECT_TRUE(c.allowNWayMirror() && c.allowRAID56() && c.RAID5Supported());
    // Adds bit 0 to the flag that was already set. This bit denies RAID 5/6 and takes
    // RAID5Supported away with it, even though the other bits are unchanged.
    id.set(L::dwYetMoreControllerFlags, 0x00100001);
    c.InitializeSupport(identify, sense, false);
    EXPECT_FALSE(c.allowRAID56() || c.RAID5Supported());
}

// These rules read the device's current attributes at each call. The steps build on each other,
// since a value stays until it is set again, so reordering them changes the results.
TEST(SchemaCoreKinds, ControllerAttributesRules) {
    DevicePtr device = controllerOf("X");
    ArrayController& c = *dynamic_cast<ArrayController*>(device.get());
    // Receives a text attribute on the device, replacing an earlier value of the same name.
    auto set = [&](const char* name, const char* value) { device->Receive(Core::Attribute(name, Core::AttributeValue(std::string(value)))); };

    // Without the status attribute, an update counts neither as running nor as delayed or pending.
    EXPECT_FALSE(ArrayController::IsOFARunning(device));
    EXPECT_FALSE(ArrayController::IsOFADelayedOrPending(device));
    set(AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING);
    EXPECT_TRUE(ArrayController::IsOFARunning(device));
    EXPECT_TRUE(ArrayController::IsOFADelayedOrPending(device));
    set(AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING);
    // Delaying is the state that separates the two questions: it counts as delayed but not as
    // running, whereas pending counts as both.
    EXPECT_FALSE(ArrayController::IsOFARunning(device));
    EXPECT_TRUE(ArrayController::IsOFADelayedOrPending(device));
    set(AC::ATTR_NAME_OFA_STATUS, "");
    EXPECT_TRUE(ArrayController::IsOFARunning(device));

    set(AC::ATTR_NAME_CACHE_SIZE_TOTAL, "4096");
    set(AC::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, "512");
    // The plain share would be (4096 - 512) / 4096 = 87.5 percent, so the expected 85 is not the
    // raw ratio. Allowing writes without a battery lifts the limit to 100.
    EXPECT_EQ(85.0, ArrayController::calculateMaxWritePercent(device, ArrayController::NBWC_NOT_ALLOWED));
    EXPECT_EQ(100.0, ArrayController::calculateMaxWritePercent(device, ArrayController::NBWC_ALLOWED));
    EXPECT_EQ(85.0, ArrayController::calculateMaxWritePercent(device, ArrayController::NBWC_CHECK_CONTROLLER));
    set(LD::ATTR_NAME_NO_BATTERY_WRITE_CACHE, LD::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED);
    // The check-controller choice follows the attribute just set on the device, while the
    // not-allowed choice below ignores it and stays at 85.
    EXPECT_EQ(100.0, ArrayController::calculateMaxWritePercent(device, ArrayController::NBWC_CHECK_CONTROLLER));
    EXPECT_EQ(85.0, ArrayController::calculateMaxWritePercent(device, ArrayController::NBWC_NOT_ALLOWED));
    set(AC::ATTR_NAME_CACHE_SIZE_TOTAL, "0");
    // A total of zero gives 0 rather than a division by zero.
    EXPECT_EQ(0.0, ArrayController::calculateMaxWritePercent(device, ArrayController::NBWC_NOT_ALLOWED));
    set(AC::ATTR_NAME_CACHE_SIZE_TOTAL, "100");
    set(AC::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, "200");
    // When the part to subtract is larger than the total, 100 against 200, the result is 0 and
    // neither negative nor wrapped round.
    EXPECT_EQ(0.0, ArrayController::calculateMaxWritePercent(device, ArrayController::NBWC_NOT_ALLOWED));

    set(AC::ATTR_NAME_CONTROLLER_NAME, "ATTR_VALUE_CONTROLLER_NAME_VOSK_24I");
    // The decision goes by the controller name, and the names of the family do not share one
    // prefix: MDL110 belongs to it, MDL112 does not.
    EXPECT_TRUE(ArrayController::isVoskController(device));
    set(AC::ATTR_NAME_CONTROLLER_NAME, "ATTR_VALUE_CONTROLLER_NAME_MDL110");
    EXPECT_TRUE(ArrayController::isVoskController(device));
    set(AC::ATTR_NAME_CONTROLLER_NAME, "ATTR_VALUE_CONTROLLER_NAME_MDL112");
    EXPECT_FALSE(ArrayController::isVoskController(device));
    EXPECT_FALSE(c.isYarvelController());
    set(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX);
    EXPECT_TRUE(c.isYarvelController());
    set(AC::ATTR_NAME_ALL_RAID_RPI_SUPPORTED, "ATTR_VALUE_ALL_RAID_RPI_SUPPORTED_TRUE");
    EXPECT_TRUE(c.supportsAllRAIDRPI());

    // One call sets two attributes: the general status becomes not OK and the given text becomes
    // the controller state.
    c.SetControllerStatusNotOk(AC::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_RECOGNIZED);
    EXPECT_EQ("ATTR_VALUE_STATUS_NOT_OK", device->getValueFor(AC::ATTR_NAME_STATUS));
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_RECOGNIZED", device->getValueFor(AC::ATTR_NAME_CONTROLLER_STATE));
}

// The decoders do not share one fallback: some answer with an unknown text, others with automatic
// detection or medium. The codes are picked next to the last named value or inside a gap.
TEST(SchemaCoreKinds, ControllerDecoders) {
    EXPECT_EQ("ATTR_VALUE_CACHE_STATE_DISABLE_CODE_WRONG_BOARD", ArrayController::cacheDisableCode(0));
    // 11, 15 and 16 are gaps below the highest named code checked here, 33, so a range check alone
    // would not be enough.
    for (unsigned short code : {11, 15, 16, 34, 1000})
        EXPECT_EQ("ATTR_VALUE_CACHE_STATE_DISABLE_CODE_UNKNOWN_OR_DEPRECATED", ArrayController::cacheDisableCode(code));
    EXPECT_EQ("ATTR_VALUE_CACHE_STATE_DISABLE_CODE_CABLE_TO_BACKUP_SOURCE_ERROR", ArrayController::cacheDisableCode(33));
    EXPECT_EQ("", ArrayController::redundancyFailReason(0));
    EXPECT_EQ("ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY", ArrayController::redundancyFailReason(8));
    EXPECT_EQ("ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON", ArrayController::redundancyFailReason(11));
    EXPECT_EQ("ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION", ArrayController::forcedTransferMode(2));
    EXPECT_EQ("ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_320_ENABLE", ArrayController::forcedTransferMode(10));
    EXPECT_EQ("ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION", ArrayController::forcedTransferMode(11));
    EXPECT_EQ("ATTR_VALUE_FORCED_TRANSFER_WIDTH_NARROW", ArrayController::forcedTransferWidth(1));
    EXPECT_EQ("ATTR_VALUE_FORCED_TRANSFER_WIDTH_AUTOMATIC_DETECTION", ArrayController::forcedTransferWidth(2));
    // With a first argument of 0 the second is ignored and the answer is medium. With 3 it selects
    // the level: 0 is low, 117 still medium and 118 high.
    EXPECT_EQ("ATTR_VALUE_EXPAND_PRIORITY_MEDIUM", ArrayController::expandPriority(0, 0));
    EXPECT_EQ("ATTR_VALUE_EXPAND_PRIORITY_MEDIUM", ArrayController::expandPriority(0, 200));
    EXPECT_EQ("ATTR_VALUE_EXPAND_PRIORITY_LOW", ArrayController::expandPriority(3, 0));
    EXPECT_EQ("ATTR_VALUE_EXPAND_PRIORITY_MEDIUM", ArrayController::expandPriority(3, 117));
    EXPECT_EQ("ATTR_VALUE_EXPAND_PRIORITY_HIGH", ArrayController::expandPriority(3, 118));
    // In the rapid form the last argument is not a rising scale: 64 is low, 65 high, 68 ('D') and
    // 72 ('H') medium, and 76 ('L') medium high. It has to be decoded as a code, not compared with
    // thresholds.
    EXPECT_EQ("ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH", ArrayController::rebuildPriority(true, 1, 'L'));
    EXPECT_EQ("ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM", ArrayController::rebuildPriority(true, 1, 'D'));
    EXPECT_EQ("ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM", ArrayController::rebuildPriority(true, 1, 'H'));
    EXPECT_EQ("ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH", ArrayController::rebuildPriority(true, 1, 65));
    EXPECT_EQ("ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW", ArrayController::rebuildPriority(true, 1, 64));
    // With 0 as the second argument the rapid form answers high, although the last argument is 0.
    EXPECT_EQ("ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH", ArrayController::rebuildPriority(true, 0, 0));
    EXPECT_EQ("ATTR_VALUE_REBUILD_PRIORITY_HIGH", ArrayController::rebuildPriority(false, 2, 118));
    EXPECT_EQ("ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_UNKNOWN", ArrayController::devicePathSelectionMethod(5));
    EXPECT_EQ("ATTR_VALUE_ZJM_SUPPORT_UNSUPPORTED_SMR_DRIVE", ArrayController::zjmSupport(7));
    EXPECT_EQ("ATTR_VALUE_ZJM_SUPPORT_UNKNOWN", ArrayController::zjmSupport(8));
}

TEST(SchemaCoreKinds, LogicalDriveStateAndDecoders) {
    DevicePtr device(new LogicalDrive(0, "h"));
    LogicalDrive& d = *dynamic_cast<LogicalDrive*>(device.get());
    EXPECT_EQ("0", device->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER));
    EXPECT_EQ(512, d.logicalDriveBlockSize());
    EXPECT_TRUE(LogicalDrive::IsStatusOK(&d));
    device->Receive(Core::Attribute(LD::ATTR_NAME_STATE, Core::AttributeValue(std::string("plain"))));
    // The first AddState turns the text value into a list and discards "plain". Later calls
    // append, keeping order and duplicates, so the list ends as A, B, A.
    d.AddState("A");
    d.AddState("B");
    d.AddState("A");
    // The value is kept in a local because the list pointer taken from it on the next line must
    // not outlive it.
    const Core::AttributeValue held = device->getPublicValueFor(LD::ATTR_NAME_STATE);
    const Common::list<Core::AttributeValue>* states = held.any().get<Common::list<Core::AttributeValue> >();
    ASSERT_NE(nullptr, states);
    std::vector<std::string> texts;
    for (Common::list<Core::AttributeValue>::const_iterator i = states->begin(); i != states->end(); ++i)
        texts.push_back(i->text());
    EXPECT_EQ((std::vector<std::string>{"A", "B", "A"}), texts);

    device->Receive(Core::Attribute(LD::ATTR_NAME_STATUS, Core::AttributeValue(std::string("ATTR_VALUE_STATUS_EJECTED"))));
    EXPECT_FALSE(LogicalDrive::IsStatusOK(&d));
    device->Receive(Core::Attribute(LD::ATTR_NAME_STATUS, Core::AttributeValue(std::string("ATTR_VALUE_STATUS_SED_LOCKED"))));
    // A locked drive still passes the general status check; the condition is reported through
    // hasBadSEDStatus instead, so callers that care must ask both.
    EXPECT_TRUE(LogicalDrive::IsStatusOK(&d));
    EXPECT_TRUE(d.hasBadSEDStatus());

    Common::copy_ptr<_LOGICAL_DRIVE_STATUS> status;
    // The erase bit in byte 538 stays set for all the status checks below. It decides the answer
    // while byte 0 holds no other code, and a code such as 3 in byte 0 takes precedence.
    status.bytes()[538] = 0x80;
    EXPECT_EQ("ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", LogicalDrive::volumeStatus(status));
    status.bytes()[0] = 3;
    EXPECT_EQ("ATTR_VALUE_STATUS_INTERIM_RECOVERY", LogicalDrive::volumeStatus(status));
    // 16 and 17 are gaps in the table, while 31 and 255 lie past 30, the highest named code
    // checked here.
    for (unsigned char code : {16, 17, 31, 255}) {
        status.bytes()[0] = code;
        EXPECT_EQ("ATTR_VALUE_STATUS_UNKNOWN", LogicalDrive::volumeStatus(status));
    }
    status.bytes()[0] = 30;
    EXPECT_EQ("ATTR_VALUE_STATUS_SED_QUAL_FAILED", LogicalDrive::volumeStatus(status));

    // 9 is unknown although 10 has a name, so the known modes are not one unbroken range.
    EXPECT_EQ("ATTR_VALUE_DATA_DISTRIBUTION_MODE_UNKNOWN", LogicalDrive::dataDistributionMode(9));
    EXPECT_EQ("ATTR_VALUE_DATA_DISTRIBUTION_MODE_DUAL_PARITY_GROUP_INTERLEAVE_MAPPING", LogicalDrive::dataDistributionMode(10));
    EXPECT_EQ("ATTR_VALUE_EXPAND_FAILURE_REASON_ANY", LogicalDrive::expandFailureReason(128));
    EXPECT_EQ("ATTR_VALUE_EXPAND_FAILURE_REASON_FATAL_CACHE_ERROR", LogicalDrive::expandFailureReason(133));
    // An unlisted code falls back to OK here, unlike the decoders above that answer unknown.
    EXPECT_EQ("ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK", LogicalDrive::transformationCapabilityStatus(9));
    EXPECT_EQ("ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK", LogicalDrive::transformationCapabilityStatus(0));
    EXPECT_EQ("ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_NO_RESERVED_SECTORS",
              LogicalDrive::transformationCapabilityStatus(3));
    EXPECT_EQ("ATTR_VALUE_DATA_DISTRIBUTION_MODE_OS_MAPPING", LogicalDrive::dataDistributionMode(0));
    EXPECT_EQ("ATTR_VALUE_EXPAND_FAILURE_REASON_SUCCESS", LogicalDrive::expandFailureReason(0));

    // The RAID text depends on all three inputs. Mode 2 is RAID 1 with 1 consumed and RAID 10 with
    // 3; mode 6 with distribution 2 changes in the same way between 2 and 4. For mode 3 the
    // distribution decides: 2 gives RAID 5 and 7 gives RAID 50.
    struct Case {
        unsigned char mode, distribution;
        unsigned short consumed;
        const char* raid;
    } cases[] = {{2, 0, 1, "ATTR_VALUE_RAID_1"},   {2, 0, 3, "ATTR_VALUE_RAID_10"},    {6, 2, 2, "ATTR_VALUE_RAID_1ZUR"},
                 {6, 2, 4, "ATTR_VALUE_RAID_10ZUR"}, {6, 3, 2, ""},                    {7, 2, 1, ""},
                 {3, 2, 1, "ATTR_VALUE_RAID_5"},   {3, 7, 1, "ATTR_VALUE_RAID_50"},    {5, 2, 2, "ATTR_VALUE_RAID_6"},
                 {1, 0, 1, "ATTR_VALUE_RAID_4"},   {4, 0, 1, "ATTR_VALUE_RAID_51"},    {0, 0, 0, "ATTR_VALUE_RAID_0"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.raid, LogicalDrive::faultTolerance(c.mode, c.distribution, c.consumed));
}

// Arrays and logical drives answer these device calls by passing them up to the controller above
// them. The limits differ from the helper's defaults, so the values seen must come from this
// controller.
TEST(SchemaCoreKinds, ForwardingClimbsToTheController) {
    DevicePtr root = Schema::ModRoot::Create();
    DevicePtr controller = controllerOf("X", 64, 256);
    DevicePtr array = arrayOf(0, lds({}), drives({}));
    DevicePtr drive(new LogicalDrive(1, "h"));
    root->receive(controller);
    controller->receive(array);
    array->receive(drive);
    BMICDevice& viaDrive = *dynamic_cast<BMICDevice*>(drive.get());
    BMICDevice& viaArray = *dynamic_cast<BMICDevice*>(array.get());
    BMICDevice& own = *dynamic_cast<BMICDevice*>(controller.get());
    EXPECT_EQ(256, viaDrive.maxPhysicalUnits());
    EXPECT_EQ(64, viaDrive.maxLogicalUnits());
    // The size is written through the drive and read back through the controller and the array,
    // which shows that there is one cache, held by the controller, and no copy per device.
    viaDrive.WriteSizeToCacheFor(0x50, 4096);
    EXPECT_EQ(4096u, own.readSizeFromCacheFor(0x50));
    EXPECT_EQ(4096u, viaArray.readSizeFromCacheFor(0x50));

    // This array has a parent, but that parent is the root and there is no controller on the way
    // up. The calls then give 0 instead of failing, as they do for the drive below that has no
    // parent at all.
    DevicePtr stray = arrayOf(1, lds({}), drives({5}));
    root->receive(stray);
    BMICDevice& lost = *dynamic_cast<BMICDevice*>(stray.get());
    EXPECT_EQ(0, lost.maxPhysicalUnits());
    EXPECT_EQ(0u, lost.readSizeFromCacheFor(0x50));
    DevicePtr alone(new LogicalDrive(2, "h"));
    EXPECT_EQ(0, dynamic_cast<BMICDevice*>(alone.get())->maxLogicalUnits());
}

} // namespace
