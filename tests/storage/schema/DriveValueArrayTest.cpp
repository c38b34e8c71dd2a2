// Per-device value arrays over controller payloads: the layout each
// controller size takes, element widths, and arrays that do not lie inside
// the payload received.

#include <gtest/gtest.h>

#include <cstring>

#include "storage/schema/DriveMap.h"
#include "tests/storage/schema/SchemaFakes.h"

namespace {

using TestKinds::Units;
typedef Payload::Layout::_SURFACE_STATUS S;
typedef Payload::Layout::_MAINTENANCE_OPERATION M;
typedef Payload::Layout::_ERASE_STATE E;
typedef Payload::Layout::_SENSE_EXPANSION_ABILITY X;

template <class P>
P sized(unsigned int bytes) {
    return P::Raw(bytes);
}

void putLittleEndian(unsigned char* at, unsigned long long v, unsigned int width) {
    for (unsigned int i = 0; i < width; ++i, v >>= 8)
        at[i] = static_cast<unsigned char>(v & 0xFF);
}

TEST(DriveValueArrays, LayoutAndSizeByControllerLimits) {
    struct Case {
        unsigned short logical;
        unsigned short physical;
        unsigned int inconsistent;   // size() of the logical-drive inconsistent-block array
        bool inconsistentExtended;
        unsigned int current;        // size() of the physical-drive current-block array
        bool currentExtended;
    } cases[] = {
        {32, 128, 32, false, 128, false},
        {64, 256, 64, true, 256, true},
    };
    for (const Case& c : cases) {
        Units controller(c.logical, c.physical);
        Common::copy_ptr<PayloadStructure::_SURFACE_STATUS> payload = sized<Common::copy_ptr<PayloadStructure::_SURFACE_STATUS> >(4096);
        Payload::Typed<S> f = Payload::typed(payload);
        f.set(S::dwOffsetToExtendedInconsistentBlock, 1500);
        f.set(S::dwOffsetToExtendedCurrentBlock, 2048);
        InconsistentBlockArray inconsistent(controller, payload);
        CurrentBlockArray current(controller, payload);
        EXPECT_EQ(c.inconsistent, inconsistent.size()) << c.logical;
        EXPECT_EQ(c.inconsistentExtended, inconsistent.extendedLayout());
        EXPECT_EQ(c.inconsistentExtended ? 8u : 4u, inconsistent.elementWidth());
        EXPECT_EQ(c.current, current.size()) << c.physical;
        EXPECT_EQ(c.currentExtended ? 8u : 4u, current.elementWidth());
    }
}

TEST(DriveValueArrays, ElementsReadFromTheLayoutInUse) {
    Common::copy_ptr<PayloadStructure::_SURFACE_STATUS> payload = sized<Common::copy_ptr<PayloadStructure::_SURFACE_STATUS> >(4096);
    unsigned char* bytes = payload.bytes();
    putLittleEndian(bytes + S::pdwBigCurrentBlock.offset + 4 * 3, 0xA1B2C3D4u, 4);
    Payload::typed(payload).set(S::dwOffsetToExtendedCurrentBlock, 2048);
    putLittleEndian(bytes + 2048 + 8 * 200, 0x0102030405060708ull, 8);

    CurrentBlockArray big(Units(32, 128), payload);
    EXPECT_EQ(0xA1B2C3D4u, big.value(3));
    EXPECT_EQ(0u, big.value(128)) << "beyond the array";

    CurrentBlockArray extended(Units(32, 256), payload);
    EXPECT_EQ(0x0102030405060708ull, extended.value(200));
    EXPECT_TRUE(extended.setValue(255, 9));
    EXPECT_FALSE(extended.setValue(256, 9));
}

TEST(DriveValueArrays, AnArrayOutsideThePayloadIsAbsent) {
    const struct {
        const char* what;
        unsigned int payloadBytes;
        unsigned int extendedAt;
    } cases[] = {
        {"reaches past the end", 2048, 2048 - 100},
        {"position beyond the end", 2048, 70000},
        {"no position", 4096, 0},
    };
    for (const auto& c : cases) {
        Common::copy_ptr<PayloadStructure::_SURFACE_STATUS> payload = sized<Common::copy_ptr<PayloadStructure::_SURFACE_STATUS> >(c.payloadBytes);
        std::memset(payload.bytes(), 0xEE, c.payloadBytes);
        Payload::typed(payload).set(S::dwOffsetToExtendedCurrentBlock, c.extendedAt);
        CurrentBlockArray array(Units(32, 256), payload);
        EXPECT_EQ(0u, array.size()) << c.what;
        EXPECT_EQ(0u, array.value(0)) << c.what;
    }
    // A payload cut short of the fixed array.
    Common::copy_ptr<PayloadStructure::_MAINTENANCE_OPERATION> cut = sized<Common::copy_ptr<PayloadStructure::_MAINTENANCE_OPERATION> >(100);
    EXPECT_EQ(0u, MaintenanceFlagArray(Units(32, 64), cut).size());
}

TEST(DriveValueArrays, ArraysOnlyAtTheirOffsetField) {
    Common::copy_ptr<PayloadStructure::_ERASE_STATE> erase;
    Payload::Typed<E> f = Payload::typed(erase);
    f.set(E::wOffsetToPhysicalDriveEraseState, 64);
    putLittleEndian(erase.bytes() + 64 + 2 * 5, 0x1234, 2);
    PhysicalDriveEraseStateArray drives(Units(16, 100), erase);
    EXPECT_EQ(100u, drives.size());
    EXPECT_EQ(0x1234u, drives.value(5));
    EXPECT_EQ(0u, LogicalDriveEraseStateArray(Units(16, 100), erase).size()) << "no logical-drive position";
}

TEST(DriveValueArrays, WritePreparationClearsTheUnusedLayouts) {
    Common::copy_ptr<PayloadStructure::_MAINTENANCE_OPERATION> maintenance = sized<Common::copy_ptr<PayloadStructure::_MAINTENANCE_OPERATION> >(1024);
    std::memset(maintenance.bytes(), 0x11, 1024);
    Payload::typed(maintenance).set(M::wOffsetToExtendedMaintenanceFlags, 256);

    // Legacy layout: the extended copy inside the structure is cleared.
    MaintenanceFlagArray legacy(Units(32, 64), maintenance);
    ASSERT_EQ(256u, legacy.size());
    legacy.setValue(3, 1);
    legacy.WriteTo(maintenance);
    EXPECT_EQ(1, maintenance.bytes()[M::pbMaintenanceFlags.offset + 3]);
    EXPECT_EQ(0x11, maintenance.bytes()[M::pbMaintenanceFlags.offset + 4]);
    EXPECT_EQ(0, maintenance.bytes()[256 + 200]) << "the extended copy";

    // Extended layout: the legacy bytes are cleared, the flags land at the field's position.
    std::memset(maintenance.bytes(), 0x11, 1024);
    Payload::typed(maintenance).set(M::wOffsetToExtendedMaintenanceFlags, 600);
    MaintenanceFlagArray extended(Units(32, 300), maintenance);
    ASSERT_EQ(300u, extended.size());
    extended.setValue(299, 7);
    extended.WriteTo(maintenance);
    EXPECT_EQ(0, maintenance.bytes()[M::pbMaintenanceFlags.offset]);
    EXPECT_EQ(7, maintenance.bytes()[600 + 299]);

    Common::copy_ptr<PayloadStructure::_SENSE_EXPANSION_ABILITY> expansion;
    std::memset(expansion.bytes(), 0x22, X::structureSize);
    Payload::typed(expansion).set(X::wOffsetToExtendedTransformationCapabilityStatus, 100);
    TransformationCapabilityArray wide(Units(64, 32), expansion);
    EXPECT_EQ(64u, wide.size());
    wide.WriteToPreProcess(expansion.bytes());
    EXPECT_EQ(0, expansion.bytes()[X::pbTransformationCapabilityStatus.offset + 31]);
}

} // namespace
