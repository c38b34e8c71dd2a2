/*
 * Checks what is written into a logical drive configuration record beside its layout: the version
 * number, the data offset, and the signature and time stamp taken from the clock. The version
 * tests fill a record through typed field views, let LogicalDrive stamp it and read the major
 * version back, which rises with the features that the record uses or the controller reports. The
 * offset tests show a 32-bit field and an extended one, with a controller attribute deciding which
 * is read. The clock test swaps the process clock for a fixed one.
 */
#include <gtest/gtest.h>

#include "foundation/host/Clock.h"
#include "sim/host/Clock.h"
#include "storage/schema/DriveMap.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/ModRoot.h"
#include "tests/storage/schema/SchemaFakes.h"

namespace {

using Schema::DevicePtr;
using Schema::LogicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG L;
typedef Payload::Layout::_DRIVE_PARAM_TABLE T;

// Holds a root and one controller that starts without feature attributes. Attributes given to the
// controller stay for the rest of the test, so the order of steps matters.
class Stamping : public ::testing::Test {
protected:
    void SetUp() override {
        root = Schema::ModRoot::Create();
        controller = DevicePtr(new Schema::ArrayController("h", false, 32, 128, "X"));
        root->receive(controller);
    }
    unsigned int versionOf(Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> config) {
        LogicalDrive::Stamp(controller, units, config);
        return static_cast<unsigned int>(Payload::typed(config).value(L::bVEKScratchPadConfigModMajorVer));
    }
    void setTrue(const char* name) {
        // Turns a name constant into its value constant: the nine characters of ATTR_NAME become
        // ATTR_VALUE and _TRUE is appended, so ATTR_NAME_X gives ATTR_VALUE_X_TRUE. It works only
        // for constants that follow this pattern.
        controller->Receive(Core::Attribute(name, Core::AttributeValue(std::string(name).replace(0, 9, "ATTR_VALUE") + "_TRUE")));
    }
    void geometry(Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config, unsigned int sectors, unsigned int cylinders,
                  unsigned long long big) {
        Payload::Typed<L> f = Payload::typed(config);
        Payload::Typed<T> t = f.at(L::logicalDriveParamTable);
        t.set(T::bSectorsPerTrack, sectors);
        t.set(T::wMaxCylinders, cylinders);
        f.set(L::qwBigBlocksInLogicalDrive, big);
    }

    TestKinds::Units units{32, 128};
    DevicePtr root, controller;
};

TEST_F(Stamping, RecordFieldsAndVersionRules) {
    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> config;
    // f is a view on the bytes of config, so it also shows what Stamp writes later.
    Payload::Typed<L> f = Payload::typed(config);
    f.set(L::bVEKScratchPadConfigModMinorVer, 0x33);
    f.set(L::bVEKScratchPadGUIMajorVer, 7);
    config.bytes()[114] = 0x01;
    LogicalDrive::Stamp(controller, units, config);
    // Stamping sets the major version and the two GUI fields, replacing the 7, but keeps the minor
    // version it finds.
    EXPECT_EQ(4u, f.value(L::bVEKScratchPadConfigModMajorVer));
    EXPECT_EQ(0x33u, f.value(L::bVEKScratchPadConfigModMinorVer));
    EXPECT_EQ(0u, f.value(L::bVEKScratchPadGUIMajorVer));
    EXPECT_EQ(8u, f.value(L::bVEKScratchPadGUIOptions));

    config.bytes()[114] = 0x03;
    EXPECT_EQ(7u, versionOf(config));

    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> big;
    Payload::typed(big).set(L::qwBigBlocksInLogicalDrive, 1000);
    EXPECT_EQ(5u, versionOf(big));

    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> g;
    geometry(g, 32, 65535, 2147483648ull);
    // The sector count matters as well as the size: 2^31 blocks need version 8 with 32 sectors but
    // only 5 with 63. At 63 sectors, 2^33 blocks raise it to 9.
    EXPECT_EQ(8u, versionOf(g));
    geometry(g, 63, 65535, 2147483648ull);
    EXPECT_EQ(5u, versionOf(g));
    geometry(g, 63, 65535, 8589934592ull);
    EXPECT_EQ(9u, versionOf(g));

    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> flags;
    // The fields set on this record add up from here on, and the highest version asked for wins.
    // Fast parity initialization alone needs 11 and is still set when later fields lift the result
    // to 16.
    Payload::typed(flags).set(L::bFastParityInitialization, 1);
    EXPECT_EQ(11u, versionOf(flags));
    Payload::typed(flags).set(L::bMoreUnitFlags, 1);
    EXPECT_EQ(13u, versionOf(flags));
    Payload::typed(flags).set(L::bMoreUnitFlags, 8);
    EXPECT_EQ(14u, versionOf(flags));
    Payload::typed(flags).set(L::bVEKScratchPadVolumeAlignExponent, 3);
    EXPECT_EQ(15u, versionOf(flags));
    Payload::typed(flags).set(L::bLUCacheWritePolicy, 3);
    EXPECT_EQ(16u, versionOf(flags));

    // Order matters, because each attribute stays on the controller. The first row keeps the 16
    // that the record already needs, and each later row raises the version by one.
    const std::pair<const char*, unsigned int> features[] = {{AC::ATTR_NAME_ENCRYPTION_SUPPORTED, 16},
                                                             {AC::ATTR_NAME_4K_RAID_SUPPORTED, 17},
                                                             {AC::ATTR_NAME_CONTROLLER_SUPPORTS_NVME_CONFIGURATION, 18},
                                                             {AC::ATTR_NAME_SSD_CACHING_CONFIG_CACHE_LINE_SUPPORTED, 19},
                                                             {AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT, 20}};
    for (const auto& feature : features) {
        setTrue(feature.first);
        EXPECT_EQ(feature.second, versionOf(flags)) << feature.first;
    }
    // A fresh record gets 20 too, since the controller alone now calls for it.
    EXPECT_EQ(20u, versionOf(Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>()));
}

TEST_F(Stamping, LargeDrivesAndDataOffsets) {
    // RAID 5 over three drives, 128-block strips, 2^33 blocks.
    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> config;
    Payload::Typed<L> f = Payload::typed(config);
    f.set(L::wFaultToleranceMode, 3);
    f.set(L::bDataDistributionMode, 2);
    f.set(L::wDistributionBlocks, 128);
    config.bytes()[98] = 0x07;
    geometry(config, 32, 65535, 8589934592ull);
    // Three drives at RAID 5 hold two drives of data, so 2^33 blocks put 2^32 on each, one more
    // than 32 bits can count. Taking off 256 blocks leaves 2^32 - 128 per drive, which fits.
    EXPECT_TRUE(LogicalDrive::isGreaterThan2TiBPDDriveRequired(units, config));
    EXPECT_EQ(10u, versionOf(config));
    geometry(config, 32, 65535, 8589934592ull - 256);
    EXPECT_FALSE(LogicalDrive::isGreaterThan2TiBPDDriveRequired(units, config));
    // The start of the data counts too: an offset of 2^32 asks for large drives although the
    // volume itself would fit.
    f.set(L::qwExtendedOffsetToData, 1ull << 32);
    EXPECT_TRUE(LogicalDrive::isGreaterThan2TiBPDDriveRequired(units, config));
    // A strip of 0 gives a plain no, with no division by it.
    f.set(L::wDistributionBlocks, 0);
    EXPECT_FALSE(LogicalDrive::isGreaterThan2TiBPDDriveRequired(units, config));

    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> offsets;
    Payload::Typed<L> o = Payload::typed(offsets);
    LogicalDrive::SetDataOffset(controller, offsets, 0xFFFFFFFEull);
    EXPECT_EQ(0xFFFFFFFEull, o.value(L::dwDataOffset));
    // The controller does not report large drive support yet, so an offset beyond 32 bits is not
    // stored: both fields stay as they were. 0xFFFFFFFF is the last value accepted.
    LogicalDrive::SetDataOffset(controller, offsets, 0x100000000ull);
    EXPECT_EQ(0xFFFFFFFEull, o.value(L::dwDataOffset));
    EXPECT_EQ(0u, o.value(L::qwExtendedOffsetToData));
    LogicalDrive::SetDataOffset(controller, offsets, 0xFFFFFFFFull);
    EXPECT_EQ(0xFFFFFFFFull, o.value(L::dwDataOffset));
    o.set(L::qwExtendedOffsetToData, 0x123456789ull);
    o.set(L::dwBlocksPerDrive, 77);
    unsigned long long offset = 0, perDrive = 0;
    LogicalDrive::ReadDataOffsetAndBlocksPerDrive(controller, offsets, offset, perDrive);
    // Without that support the extended field is ignored even though it holds 0x123456789.
    EXPECT_EQ(0xFFFFFFFFull, offset);
    EXPECT_EQ(77u, perDrive);

    controller->Receive(Core::Attribute(AC::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED,
                                        Core::AttributeValue(std::string(AC::ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE))));
    LogicalDrive::ReadDataOffsetAndBlocksPerDrive(controller, offsets, offset, perDrive);
    // The record has not changed since the last read; the new controller attribute alone moves the
    // answer to the extended field.
    EXPECT_EQ(0x123456789ull, offset);
    LogicalDrive::SetDataOffset(controller, offsets, 0xFFFFFFFFull);
    EXPECT_EQ(0xFFFFFFFFull, o.value(L::qwExtendedOffsetToData));
    LogicalDrive::SetDataOffset(controller, offsets, 0x200000000ull);
    // The 32-bit field cannot hold 0x200000000 and reads 0xFFFFFFFF, while the extended field has
    // the full offset.
    EXPECT_EQ(0xFFFFFFFFull, o.value(L::dwDataOffset));
    EXPECT_EQ(0x200000000ull, o.value(L::qwExtendedOffsetToData));
}

TEST(StampingClock, SignatureAndBackupTimeStamp) {
    Sim::Clock clock(1709820333); // 2024-03-07 14:05:33, local time is UTC
    Common::Host::Clock* previous = Common::Host::InstallClock(&clock);
    // Packed from the low bits up: seconds, minutes, hours, day, month counted from 0 (March is
    // 2), then the argument from bit 26.
    const unsigned int expected = 33u + (5u << 6) + (14u << 12) + (7u << 17) + (2u << 22) + (5u << 26);
    EXPECT_EQ(expected, LogicalDrive::GenerateSignature(5));
    // Six bits are left for the argument. 64 << 26 is 2^32 and drops out of the 32-bit result,
    // leaving the time alone.
    EXPECT_EQ(expected & 0x03FFFFFFu, LogicalDrive::GenerateSignature(64));
    unsigned int stamp = 1;
    LogicalDrive::GenerateBackupTimestamp(stamp);
    // This stamp has no seconds, counts the month from 1 and holds the full year from bit 20.
    EXPECT_EQ(5u + (14u << 6) + (7u << 11) + (3u << 16) + (2024u << 20), stamp);
    // The installed clock is a local object, so the previous one must be back before the test
    // returns, or later code would use a dead pointer.
    Common::Host::InstallClock(previous);
}

} // namespace
