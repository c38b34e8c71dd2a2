#ifndef VEK_STORAGE_SCHEMA_DRIVEMAP_H
#define VEK_STORAGE_SCHEMA_DRIVEMAP_H

// Bitmaps of physical-drive indexes or logical-drive numbers, and the maps
// bound to one payload structure that read themselves out of a payload and
// write themselves back, in the fixed form or in the extended form whose
// position a 16-bit field of the payload holds.
//
// Number n is bit n % 8 of byte n / 8.

#include <cstring>

#include "command/BMICDevice.h"
#include "command/payload/Structures.h"
#include "foundation/CopyPtr.h"

class DriveMap {
public:
    DriveMap();
    DriveMap(const DriveMap& other) = default;
    DriveMap& operator=(const DriveMap& other) = default;
    virtual ~DriveMap();

    // Number of bits.
    virtual unsigned int size() const;
    unsigned int count() const;
    unsigned int byteSize() const { return m_byteSize; }

    // A new zero-filled bitmap of the byte size.
    void InitializeDriveMap();
    // Moves the map's byte size from source to destination: one word of 1,
    // 2, 4 or 8 bytes (nothing for other sizes) with the word-copy flag,
    // byte by byte without it.
    void CopyData(const unsigned char* source, unsigned char* destination) const;

    // Numbers at or beyond size() read clear and are ignored when written;
    // set reports false for them so the caller can refuse the number.
    bool isSet(unsigned int n) const;
    bool set(unsigned int n);
    void clear(unsigned int n);

    // Byte by byte over the smaller of the two byte sizes: union with the
    // other map, and intersection with it.
    void merge(const DriveMap& other);
    void intersect(const DriveMap& other);
    // Every bit inverted in place.
    void complement();
    // Every bit clear.
    void clear();

    const unsigned char* bytes() const { return m_bitmap.bytes(); }
    // Same byte size and same bytes.
    bool identical(const DriveMap& other) const;
    // Some number is set in both.
    bool sharesAny(const DriveMap& other) const;

protected:
    // Position of the map in a payload of length bytes; false when the map
    // (or the field holding its position) does not lie inside.
    bool locate(const unsigned char* payload, unsigned int length, unsigned int& position) const;
    // The smaller of the two byte sizes.
    unsigned int commonBytes(const DriveMap& other) const;
    // Sets the byte size and a zero bitmap.
    void resize(unsigned int byteSize);
    // The other map's byte size and bits; the other fields stay.
    void takeAllBits(const DriveMap& bits);

    Common::copy_ptr<unsigned char> m_bitmap;
    unsigned int m_payloadOffset;
    unsigned int m_byteSize;
    bool m_wordCopy;
    unsigned char m_offsetFieldWidth;
};

class PhysicalDriveMap : public DriveMap {
public:
    PhysicalDriveMap();
    // 16 bytes up to 128 physical units, one bit per unit beyond.
    explicit PhysicalDriveMap(const BMICDevice& controller);
    // The bits of another map.
    PhysicalDriveMap(const DriveMap& bits);
};

class LogicalDriveMap : public DriveMap {
public:
    LogicalDriveMap();
    // 4 bytes up to 32 logical units, one bit per unit beyond.
    explicit LogicalDriveMap(const BMICDevice& controller);
    LogicalDriveMap(const DriveMap& bits);
};

// A map bound to payloads of type P (a Common::copy_ptr of the structure).
template <class P>
class DriveMapTemplateBase : public DriveMap {
public:
    // Clears the forms the map does not use, then writes the map where it
    // lies. The position field of an extended map is never written.
    void WriteTo(P& payload) const {
        if (payload.get() == nullptr)
            return;
        WriteToPreProcess(payload.bytes());
        unsigned int position = 0;
        if (m_byteSize == 0 || !locate(payload.bytes(), payload.getSize(), position))
            return;
        CopyData(m_bitmap.bytes(), payload.bytes() + position);
    }
    virtual void WriteToPreProcess(unsigned char* payload) const = 0;

protected:
    void ReadFrom(const P& payload) {
        InitializeDriveMap();
        unsigned int position = 0;
        if (payload.get() == nullptr || m_byteSize == 0 || !locate(payload.bytes(), payload.getSize(), position))
            return;
        CopyData(payload.bytes() + position, m_bitmap.bytes());
    }
    void fixedForm(unsigned int offset, unsigned int byteSize, bool wordCopy) {
        m_payloadOffset = offset;
        m_offsetFieldWidth = 0;
        m_wordCopy = wordCopy;
        resize(byteSize);
    }
    void extendedForm(unsigned int field, unsigned char width, unsigned int byteSize) {
        m_payloadOffset = field;
        m_offsetFieldWidth = width;
        m_wordCopy = false;
        resize(byteSize);
    }
    bool extended() const { return m_offsetFieldWidth != 0; }
    void takeBits(const DriveMap& source) {
        const unsigned int n = this->commonBytes(source);
        if (n > 0)
            std::memcpy(m_bitmap.bytes(), source.bytes(), n);
    }
    static void zero(unsigned char* payload, unsigned int offset, unsigned int size) {
        if (sizeof(typename P::element_type) >= offset + size)
            std::memset(payload + offset, 0, size);
    }
    static unsigned int extendedBytes(unsigned int units) { return (units + 7) / 8; }
};

// A physical-drive map in the fixed form up to 128 physical units (none
// when FixedSize is 0) and in the extended form beyond.
template <class P, unsigned int FixedOffset, unsigned int FixedSize, unsigned int OffsetField,
          unsigned int OffsetFieldWidth>
class PhysicalDriveDriveMapForms : public DriveMapTemplateBase<P> {
public:
    PhysicalDriveDriveMapForms(const BMICDevice& controller, const P& payload) {
        choose(controller);
        this->ReadFrom(payload);
    }
    PhysicalDriveDriveMapForms(const DriveMap& source, const BMICDevice& controller) {
        choose(controller);
        this->takeBits(source);
    }

private:
    void choose(const BMICDevice& controller) {
        const unsigned int units = controller.maxPhysicalUnits();
        if (units > 128)
            this->extendedForm(OffsetField, OffsetFieldWidth, this->extendedBytes(units));
        else
            this->fixedForm(FixedOffset, FixedSize, FixedSize == 0);
    }
};

// A physical-drive map with the legacy 32-drive field, the fixed 128-drive
// map and the extended map.
template <class P, unsigned int LegacyOffset, unsigned int LegacySize, unsigned int FixedOffset,
          unsigned int FixedSize, unsigned int OffsetField, unsigned int OffsetFieldWidth>
class PhysicalDriveDriveMapTemplate3
    : public PhysicalDriveDriveMapForms<P, FixedOffset, FixedSize, OffsetField, OffsetFieldWidth> {
    typedef PhysicalDriveDriveMapForms<P, FixedOffset, FixedSize, OffsetField, OffsetFieldWidth> Forms;

public:
    using Forms::Forms;
    void WriteToPreProcess(unsigned char* payload) const override {
        this->zero(payload, LegacyOffset, LegacySize);
        if (this->extended())
            this->zero(payload, FixedOffset, FixedSize);
        else
            this->zero(payload, OffsetField, kClearedFromOffsetField);
    }

private:
    // A fixed-form map goes back with the 16 bytes from its offset field clear.
    enum : unsigned int { kClearedFromOffsetField = 16 };
};

// A physical-drive map with the fixed and the extended form.
template <class P, unsigned int FixedOffset, unsigned int FixedSize, unsigned int OffsetField,
          unsigned int OffsetFieldWidth>
class PhysicalDriveDriveMapTemplate2
    : public PhysicalDriveDriveMapForms<P, FixedOffset, FixedSize, OffsetField, OffsetFieldWidth> {
    typedef PhysicalDriveDriveMapForms<P, FixedOffset, FixedSize, OffsetField, OffsetFieldWidth> Forms;

public:
    using Forms::Forms;
    void WriteToPreProcess(unsigned char* payload) const override {
        if (this->extended())
            this->zero(payload, FixedOffset, FixedSize);
    }
};

// A physical-drive map that exists only in the extended form; empty on
// controllers of at most 128 drives.
template <class P, unsigned int OffsetField, unsigned int OffsetFieldWidth>
class PhysicalDriveDriveMapTemplate1 : public PhysicalDriveDriveMapForms<P, 0, 0, OffsetField, OffsetFieldWidth> {
    typedef PhysicalDriveDriveMapForms<P, 0, 0, OffsetField, OffsetFieldWidth> Forms;

public:
    using Forms::Forms;
    void WriteToPreProcess(unsigned char*) const override {}
};

// A logical-drive map whose form the payload decides: the 32-bit field up
// to a fixed structure length of OffsetField, the extended map beyond.
template <class P, unsigned int FixedOffset, unsigned int FixedSize, unsigned int OffsetField,
          unsigned int OffsetFieldWidth>
class LogicalDriveDriveMapTemplate2 : public DriveMapTemplateBase<P> {
public:
    LogicalDriveDriveMapTemplate2(const BMICDevice&, const P& payload) {
        choose(payload);
        this->ReadFrom(payload);
    }
    void WriteToPreProcess(unsigned char* payload) const override {
        if (this->extended())
            this->zero(payload, FixedOffset, FixedSize);
    }

private:
    void choose(const P& payload) {
        typedef typename P::element_type::layout L;
        Payload::Typed<L> fields = Payload::typed(payload);
        if (fields.value(L::dwFixedStructureLength) <= OffsetField)
            this->fixedForm(FixedOffset, FixedSize, true);
        else
            this->extendedForm(OffsetField, OffsetFieldWidth,
                               this->extendedBytes(static_cast<unsigned int>(fields.value(L::wMaximumLogicalDevicesSupported))));
    }
};

// The drive maps of the system's payloads, placed by the payload layouts.
#define VEK_DRIVE_MAP3(NAME, S, LEGACY, FIXED, FIELD)                                                      \
    typedef PhysicalDriveDriveMapTemplate3<Common::copy_ptr<_##S>, Payload::Layout::_##S::LEGACY.offset,   \
                                           Payload::Layout::_##S::LEGACY.size, Payload::Layout::_##S::FIXED.offset, \
                                           Payload::Layout::_##S::FIXED.size, Payload::Layout::_##S::FIELD.offset, \
                                           Payload::Layout::_##S::FIELD.size>                               \
        NAME;

VEK_DRIVE_MAP3(LogicalDriveConfigDataDriveMap, LOGICAL_DRIVE_CONFIG, dwDriveAssignmentMap, pbBigDriveAssignmentMap,
               wOffsetToExtendedDriveAssignmentMap)
VEK_DRIVE_MAP3(LogicalDriveConfigSpareDriveMap, LOGICAL_DRIVE_CONFIG, dwSpareAssignmentMap, pbBigSpareAssignmentMap,
               wOffsetToExtendedSpareAssignmentMap)
VEK_DRIVE_MAP3(IdentifyControllerDrivePresentMap, IDENTIFY_CONTROLLER, dwDrivePresentMap, pbBigDrivePresentMap,
               wOffsetToExtendedDrivePresentMap)
VEK_DRIVE_MAP3(IdentifyControllerExternalDriveMap, IDENTIFY_CONTROLLER, dwExternalDriveMap, pbBigExternalDriveMap,
               wOffsetToExtendedExternalDriveMap)
VEK_DRIVE_MAP3(IdentifyControllerNonDiskMap, IDENTIFY_CONTROLLER, dwNonDiskMap, pbBigNonDiskMap, wOffsetToExtendedNonDiskMap)
VEK_DRIVE_MAP3(SenseBusInstalledDriveMap, SENSE_BUS_PARAMETERS, dwInstalledDriveMap, pbBigInstalledDriveMap,
               wOffsetToExtendedInstalledDriveMap)
VEK_DRIVE_MAP3(SenseBusBusMap, SENSE_BUS_PARAMETERS, dwBusMap, pbBigBusMap, wOffsetToExtendedBusMap)
VEK_DRIVE_MAP3(LogicalDriveStatusFailureMap, LOGICAL_DRIVE_STATUS, dwDriveFailureMap, pbBigDriveFailureMap,
               wOffsetToExtendedDriveFailureMap)
VEK_DRIVE_MAP3(LogicalDriveStatusReplacementMap, LOGICAL_DRIVE_STATUS, dwReplacementDriveMap, pbBigReplacementDriveMap,
               wOffsetToExtendedReplacementDriveMap)
VEK_DRIVE_MAP3(LogicalDriveStatusActiveSpareMap, LOGICAL_DRIVE_STATUS, dwActiveSpareMap, pbBigActiveSpareMap,
               wOffsetToExtendedActiveSpareMap)
VEK_DRIVE_MAP3(LogicalDriveStatusReplacedMarkedOKMap, LOGICAL_DRIVE_STATUS, dwReplacedMarkedOKMap, pbBigReplacedMarkedOKMap,
               wOffsetToExtendedReplacedMarkedOKMap)

#undef VEK_DRIVE_MAP3

typedef Payload::Layout::_IDENTIFY_CONTROLLER IdentifyControllerLayout;
typedef Payload::Layout::_LOGICAL_DRIVE_STATUS LogicalDriveStatusLayout;
typedef Payload::Layout::_CACHE_CONFIG_STATUS CacheConfigStatusLayout;

typedef PhysicalDriveDriveMapTemplate1<Common::copy_ptr<_IDENTIFY_CONTROLLER>,
                                       IdentifyControllerLayout::wOffsetToZonedInDriveMap.offset,
                                       IdentifyControllerLayout::wOffsetToZonedInDriveMap.size>
    IdentifyControllerZonedInDriveMap;
typedef PhysicalDriveDriveMapTemplate2<Common::copy_ptr<_LOGICAL_DRIVE_STATUS>,
                                       LogicalDriveStatusLayout::pbBigRedundantPathFailureMap.offset,
                                       LogicalDriveStatusLayout::pbBigRedundantPathFailureMap.size,
                                       LogicalDriveStatusLayout::wOffsetToExtendedRedundantPathFailureMap.offset,
                                       LogicalDriveStatusLayout::wOffsetToExtendedRedundantPathFailureMap.size>
    LogicalDriveStatusDiagnosticMap;
typedef LogicalDriveDriveMapTemplate2<Common::copy_ptr<_CACHE_CONFIG_STATUS>, CacheConfigStatusLayout::dwCacheDisabledMap.offset,
                                      CacheConfigStatusLayout::dwCacheDisabledMap.size,
                                      CacheConfigStatusLayout::wOffsetToExtendedCacheDisabledMap.offset,
                                      CacheConfigStatusLayout::wOffsetToExtendedCacheDisabledMap.size>
    CacheDisabledLogicalDriveMap;

// Per-device value arrays: one element of 1, 2, 4 or 8 bytes for each
// physical drive or logical drive, in a legacy array at a fixed offset, a
// bigger fixed array, or the extended array whose position a field of the
// payload holds. The extended layout is taken beyond the capacity of the
// fixed one; an array that does not lie wholly inside the payload received
// (or whose extended position is 0) is absent: size 0, no elements.
struct PhysicalDriveUnits {
    static unsigned int count(const BMICDevice& controller) { return controller.maxPhysicalUnits(); }
    static const unsigned int fixedLimit = 128;
    // The legacy layout also clears an extended copy the payload places.
    static const bool clearsExtendedCopy = true;
};
struct LogicalDriveUnits {
    static unsigned int count(const BMICDevice& controller) { return controller.maxLogicalUnits(); }
    static const unsigned int fixedLimit = 32;
    static const bool clearsExtendedCopy = false;
};

template <class P>
class DriveValueArray : public DriveMapTemplateBase<P> {
public:
    // Number of elements in the layout in use.
    unsigned int size() const override { return m_width == 0 ? 0 : this->m_byteSize / m_width; }
    unsigned int elementWidth() const { return m_width; }
    bool extendedLayout() const { return this->extended(); }
    // Element n, little-endian; 0 at or beyond size().
    unsigned long long value(unsigned int n) const {
        if (n >= size())
            return 0;
        unsigned long long v = 0;
        const unsigned char* at = this->m_bitmap.bytes() + static_cast<unsigned long long>(n) * m_width;
        for (unsigned int i = m_width; i > 0; --i)
            v = (v << 8) | at[i - 1];
        return v;
    }
    // False at or beyond size().
    bool setValue(unsigned int n, unsigned long long v) {
        if (n >= size())
            return false;
        unsigned char* at = this->m_bitmap.bytes() + static_cast<unsigned long long>(n) * m_width;
        for (unsigned int i = 0; i < m_width; ++i, v >>= 8)
            at[i] = static_cast<unsigned char>(v & 0xFF);
        return true;
    }

protected:
    DriveValueArray() : m_width(0) {}
    void fixedLayout(unsigned int offset, unsigned int bytes, unsigned int width) {
        this->fixedForm(offset, bytes, false);
        m_width = width;
    }
    void extendedLayout(unsigned int field, unsigned char fieldWidth, unsigned int units, unsigned int width) {
        this->extendedForm(field, fieldWidth, units * width);
        m_width = width;
    }
    void read(const P& payload) {
        unsigned int position = 0;
        const bool inside = payload.get() != nullptr && this->m_byteSize != 0 &&
                            this->locate(payload.bytes(), payload.getSize(), position) &&
                            !(this->extended() && position == 0);
        if (!inside) {
            this->resize(0);
            return;
        }
        this->ReadFrom(payload);
    }
    // The fixed array up to the fixed capacity, the extended one beyond, read
    // out of the payload.
    template <class Units>
    void place(const BMICDevice& controller, const P& payload, unsigned int fixedOffset, unsigned int fixedBytes,
               unsigned int fixedWidth, unsigned int field, unsigned char fieldWidth, unsigned int extendedWidth) {
        const unsigned int units = Units::count(controller);
        if (units > Units::fixedLimit)
            extendedLayout(field, fieldWidth, units, extendedWidth);
        else
            fixedLayout(fixedOffset, fixedBytes, fixedWidth);
        read(payload);
    }
    // The little-endian field of width bytes at offset, inside the structure.
    static unsigned int fieldAt(const unsigned char* payload, unsigned int offset, unsigned int width) {
        if (sizeof(typename P::element_type) < offset + width)
            return 0;
        unsigned int v = 0;
        for (unsigned int i = (width > 4 ? 4 : width); i > 0; --i)
            v = (v << 8) | payload[offset + i - 1];
        return v;
    }

    unsigned int m_width;
};

// The array only at the position the offset field holds.
template <class P, class Units, unsigned int OffsetField, unsigned int OffsetFieldWidth, unsigned int Width>
class DriveValueArrayTemplate1 : public DriveValueArray<P> {
public:
    DriveValueArrayTemplate1(const BMICDevice& controller, const P& payload) {
        this->extendedLayout(OffsetField, OffsetFieldWidth, Units::count(controller), Width);
        this->read(payload);
    }
    void WriteToPreProcess(unsigned char*) const override {}
};

// The legacy array, or the extended array beyond the fixed capacity.
template <class P, class Units, unsigned int LegacyOffset, unsigned int LegacyBytes, unsigned int LegacyWidth,
          unsigned int OffsetField, unsigned int OffsetFieldWidth, unsigned int ExtendedWidth>
class DriveValueArrayTemplate2 : public DriveValueArray<P> {
public:
    DriveValueArrayTemplate2(const BMICDevice& controller, const P& payload) {
        this->template place<Units>(controller, payload, LegacyOffset, LegacyBytes, LegacyWidth, OffsetField,
                                    OffsetFieldWidth, ExtendedWidth);
    }
    void WriteToPreProcess(unsigned char* payload) const override {
        if (payload == nullptr)
            return;
        if (this->extended()) {
            this->zero(payload, LegacyOffset, LegacyBytes);
            return;
        }
        const unsigned int copy = this->fieldAt(payload, OffsetField, OffsetFieldWidth);
        if (Units::clearsExtendedCopy && copy != 0)
            this->zero(payload, copy, this->m_byteSize);
    }
};

// A physical-drive array with the legacy array, the bigger fixed array (up
// to the fixed capacity) and the extended array. The legacy array is never
// read.
template <class P, unsigned int LegacyOffset, unsigned int LegacyBytes, unsigned int BigOffset, unsigned int BigBytes,
          unsigned int OffsetField, unsigned int OffsetFieldWidth, unsigned int BigWidth, unsigned int ExtendedWidth>
class DriveValueArrayTemplate3 : public DriveValueArray<P> {
public:
    DriveValueArrayTemplate3(const BMICDevice& controller, const P& payload) {
        this->template place<PhysicalDriveUnits>(controller, payload, BigOffset, BigBytes, BigWidth, OffsetField,
                                                 OffsetFieldWidth, ExtendedWidth);
    }
    void WriteToPreProcess(unsigned char* payload) const override {
        if (payload == nullptr)
            return;
        this->zero(payload, LegacyOffset, LegacyBytes);
        if (this->extended())
            this->zero(payload, BigOffset, BigBytes);
    }
};

// The families by device kind and element widths (legacy, then extended).
template <class P, unsigned int F, unsigned int W>
using PhysicalDriveWordArrayTemplate1 = DriveValueArrayTemplate1<P, PhysicalDriveUnits, F, W, 2>;
template <class P, unsigned int F, unsigned int W>
using PhysicalDriveDWordArrayTemplate1 = DriveValueArrayTemplate1<P, PhysicalDriveUnits, F, W, 4>;
template <class P, unsigned int F, unsigned int W>
using LogicalDriveByteArrayTemplate1 = DriveValueArrayTemplate1<P, LogicalDriveUnits, F, W, 1>;
template <class P, unsigned int F, unsigned int W>
using LogicalDriveWordArrayTemplate1 = DriveValueArrayTemplate1<P, LogicalDriveUnits, F, W, 2>;
template <class P, unsigned int F, unsigned int W>
using LogicalDriveDWordArrayTemplate1 = DriveValueArrayTemplate1<P, LogicalDriveUnits, F, W, 4>;
template <class P, unsigned int O, unsigned int B, unsigned int F, unsigned int W>
using PhysicalDriveByteArrayTemplate2 = DriveValueArrayTemplate2<P, PhysicalDriveUnits, O, B, 1, F, W, 1>;
template <class P, unsigned int O, unsigned int B, unsigned int F, unsigned int W>
using LogicalDriveByteArrayTemplate2 = DriveValueArrayTemplate2<P, LogicalDriveUnits, O, B, 1, F, W, 1>;
template <class P, unsigned int O, unsigned int B, unsigned int F, unsigned int W>
using LogicalDriveByteWordArrayTemplate2 = DriveValueArrayTemplate2<P, LogicalDriveUnits, O, B, 1, F, W, 2>;
template <class P, unsigned int O, unsigned int B, unsigned int F, unsigned int W>
using LogicalDriveWordArrayTemplate2 = DriveValueArrayTemplate2<P, LogicalDriveUnits, O, B, 2, F, W, 2>;
template <class P, unsigned int O, unsigned int B, unsigned int F, unsigned int W>
using LogicalDriveDWordArrayTemplate2 = DriveValueArrayTemplate2<P, LogicalDriveUnits, O, B, 4, F, W, 4>;
template <class P, unsigned int O, unsigned int B, unsigned int F, unsigned int W>
using LogicalDriveDWordQWordArrayTemplate2 = DriveValueArrayTemplate2<P, LogicalDriveUnits, O, B, 4, F, W, 8>;
template <class P, unsigned int O, unsigned int B, unsigned int BO, unsigned int BB, unsigned int F, unsigned int W>
using PhysicalDriveDWordDWordQWordArrayTemplate3 = DriveValueArrayTemplate3<P, O, B, BO, BB, F, W, 4, 8>;
template <class P, unsigned int O, unsigned int B, unsigned int BO, unsigned int BB, unsigned int F, unsigned int W>
using PhysicalDriveByteByteWordArrayTemplate3 = DriveValueArrayTemplate3<P, O, B, BO, BB, F, W, 1, 2>;
template <class P, unsigned int O, unsigned int B, unsigned int BO, unsigned int BB, unsigned int F, unsigned int W>
using PhysicalDriveWordArrayTemplate3 = DriveValueArrayTemplate3<P, O, B, BO, BB, F, W, 2, 2>;
// No legacy array: the fixed array, or the extended one beyond 128 drives.
template <class P, unsigned int BO, unsigned int BB, unsigned int F, unsigned int W>
using PhysicalDriveWordArrayTemplate2 = DriveValueArrayTemplate3<P, 0, 0, BO, BB, F, W, 2, 2>;

// The value arrays of the system's payloads, placed by the payload layouts.
#define VEK_ARRAY1(NAME, FAMILY, S, FIELD)                                                                  \
    typedef FAMILY<Common::copy_ptr<PayloadStructure::_##S>, Payload::Layout::_##S::FIELD.offset, Payload::Layout::_##S::FIELD.size> NAME;
#define VEK_ARRAY2(NAME, FAMILY, S, LEGACY, FIELD)                                                          \
    typedef FAMILY<Common::copy_ptr<PayloadStructure::_##S>, Payload::Layout::_##S::LEGACY.offset, Payload::Layout::_##S::LEGACY.size, \
                   Payload::Layout::_##S::FIELD.offset, Payload::Layout::_##S::FIELD.size>                  \
        NAME;

VEK_ARRAY1(PhysicalDriveEraseStateArray, PhysicalDriveWordArrayTemplate1, ERASE_STATE, wOffsetToPhysicalDriveEraseState)
VEK_ARRAY1(LogicalDriveEraseStateArray, LogicalDriveWordArrayTemplate1, ERASE_STATE, wOffsetToLogicalDriveEraseState)
VEK_ARRAY2(TransformationCapabilityArray, LogicalDriveByteArrayTemplate2, SENSE_EXPANSION_ABILITY,
           pbTransformationCapabilityStatus, wOffsetToExtendedTransformationCapabilityStatus)
VEK_ARRAY2(MaintenanceFlagArray, PhysicalDriveByteArrayTemplate2, MAINTENANCE_OPERATION, pbMaintenanceFlags,
           wOffsetToExtendedMaintenanceFlags)
VEK_ARRAY2(SurfaceAnalysisStatusArray, LogicalDriveByteWordArrayTemplate2, SURFACE_STATUS, pbBigSurfaceAnalysisStatus,
           dwOffsetToExtendedSurfaceAnalysisStatus)
VEK_ARRAY2(SurfaceAnalysisPassTimeArray, LogicalDriveDWordArrayTemplate2, SURFACE_STATUS, pdwSurfaceAnalysisPassTime,
           dwOffsetToExtendedSurfaceAnalysisPassTime)
VEK_ARRAY2(SurfaceAnalysisPassCountArray, LogicalDriveDWordArrayTemplate2, SURFACE_STATUS, pdwSurfaceAnalysisPassCount,
           dwOffsetToExtendedSurfaceAnalysisPassCount)
VEK_ARRAY2(ControllerResetsArray, LogicalDriveWordArrayTemplate2, SURFACE_STATUS, pwControllerResets,
           dwOffsetToExtendedControllerResets)
VEK_ARRAY2(BlocksReassignedArray, LogicalDriveDWordArrayTemplate2, SURFACE_STATUS, pdwBlocksReassigned,
           dwOffsetToExtendedBlocksReassigned)
VEK_ARRAY2(InconsistentBlockArray, LogicalDriveDWordQWordArrayTemplate2, SURFACE_STATUS, pdwBigInconsistentBlock,
           dwOffsetToExtendedInconsistentBlock)
VEK_ARRAY1(VolumeParityRepairsArray, LogicalDriveDWordArrayTemplate1, SURFACE_STATUS,
           dwOffsetToVolumeParityInconsistenciesRepaired)
VEK_ARRAY1(DriveParityRepairsArray, PhysicalDriveDWordArrayTemplate1, SURFACE_STATUS,
           dwOffsetToDriveParityInconsistenciesRepaired)
VEK_ARRAY1(InitializationPercentArray, LogicalDriveByteArrayTemplate1, SURFACE_STATUS,
           dwOffsetToExtendedInitializationPercentComplete)

#undef VEK_ARRAY1
#undef VEK_ARRAY2

typedef Payload::Layout::_SURFACE_STATUS SurfaceStatusLayout;
typedef PhysicalDriveDWordDWordQWordArrayTemplate3<
    Common::copy_ptr<PayloadStructure::_SURFACE_STATUS>, SurfaceStatusLayout::pdwCurrentBlock.offset, SurfaceStatusLayout::pdwCurrentBlock.size,
    SurfaceStatusLayout::pdwBigCurrentBlock.offset, SurfaceStatusLayout::pdwBigCurrentBlock.size,
    SurfaceStatusLayout::dwOffsetToExtendedCurrentBlock.offset, SurfaceStatusLayout::dwOffsetToExtendedCurrentBlock.size>
    CurrentBlockArray;

#define VEK_ARRAY3(NAME, FAMILY, S, LEGACY, FIXED, FIELD)                                                  \
    typedef FAMILY<Common::copy_ptr<PayloadStructure::_##S>, Payload::Layout::_##S::LEGACY.offset,           \
                   Payload::Layout::_##S::LEGACY.size, Payload::Layout::_##S::FIXED.offset,                  \
                   Payload::Layout::_##S::FIXED.size, Payload::Layout::_##S::FIELD.offset,                   \
                   Payload::Layout::_##S::FIELD.size>                                                        \
        NAME;
// What each active spare replaces: a byte per drive up to 128 drives, a word
// per drive beyond; and each drive's remap count.
VEK_ARRAY3(LogicalDriveStatusSpareToReplaceArray, PhysicalDriveByteByteWordArrayTemplate3, LOGICAL_DRIVE_STATUS,
           bSpareToReplaceMap, pbBigSpareToReplaceMap, wOffsetToExtendedSpareToReplaceMap)
VEK_ARRAY3(LogicalDriveStatusRemapCountArray, PhysicalDriveWordArrayTemplate3, LOGICAL_DRIVE_STATUS, wRemapCount,
           pwBigRemapCount, wOffsetToExtendedRemapCount)
#undef VEK_ARRAY3

// Each drive's mirror partner (or group) in the mirror drive pair information.
typedef Payload::Layout::_MIRROR_DRIVE_PAIR_INFO MirrorDrivePairInfoLayout;
typedef PhysicalDriveWordArrayTemplate2<Common::copy_ptr<PayloadStructure::_MIRROR_DRIVE_PAIR_INFO>,
                                        MirrorDrivePairInfoLayout::pwPairedDrive.offset,
                                        MirrorDrivePairInfoLayout::pwPairedDrive.size,
                                        MirrorDrivePairInfoLayout::wOffsetToExtendedPairedDrive.offset,
                                        MirrorDrivePairInfoLayout::wOffsetToExtendedPairedDrive.size>
    MirrorPairedDriveArray;

#endif
