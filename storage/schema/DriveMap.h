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
    }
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

#endif
