#include "foundation/Conversion.h"
#include "storage/schema/Array.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"

namespace Schema {

namespace LD = Interface::StorageMod::LogicalDrive;

bool LogicalDrive::isDriveCountValidFor(const std::string& raid, unsigned short n, unsigned short g, unsigned short& d) {
    if (raid == LD::ATTR_VALUE_RAID_61) {
        d = static_cast<unsigned short>(n / 2 - 2);
        return n >= 8 && n % 2 == 0;
    }
    if (raid == LD::ATTR_VALUE_RAID_60) {
        const bool valid = g >= 2 && n >= 8 && n % g == 0 && n / g >= 4;
        if (valid)
            d = static_cast<unsigned short>(n - 2 * g);
        return valid;
    }
    if (raid == LD::ATTR_VALUE_RAID_6) {
        d = static_cast<unsigned short>(n - 2);
        return n >= 4;
    }
    if (raid == LD::ATTR_VALUE_RAID_51) {
        d = static_cast<unsigned short>(n / 2 - 1);
        return n >= 6 && n % 2 == 0;
    }
    if (raid == LD::ATTR_VALUE_RAID_50) {
        const bool valid = g >= 2 && n >= 6 && n % g == 0 && n / g >= 3;
        if (valid)
            d = static_cast<unsigned short>(n - g);
        return valid;
    }
    if (raid == LD::ATTR_VALUE_RAID_5 || raid == LD::ATTR_VALUE_RAID_4) {
        d = static_cast<unsigned short>(n - 1);
        return n >= 3;
    }
    if (raid == LD::ATTR_VALUE_RAID_1E)
        return false;
    if (raid == LD::ATTR_VALUE_RAID_10) {
        d = static_cast<unsigned short>(n / 2);
        return n >= 4 && n % 2 == 0;
    }
    if (raid == LD::ATTR_VALUE_RAID_10ZUR) {
        d = static_cast<unsigned short>(n / 3);
        return n >= 6 && n % 3 == 0;
    }
    if (raid == LD::ATTR_VALUE_RAID_1) {
        d = static_cast<unsigned short>(n / 2);
        return n == 2;
    }
    if (raid == LD::ATTR_VALUE_RAID_1ZUR) {
        d = static_cast<unsigned short>(n / 3);
        return n == 3;
    }
    if (raid == LD::ATTR_VALUE_RAID_0) {
        d = n;
        return n != 0;
    }
    return false;
}

unsigned long long LogicalDrive::CalcTransformationStripeMultiplier(unsigned short n, std::string raid, unsigned short g) {
    unsigned short d = 0;
    isDriveCountValidFor(raid, n, g, d);
    return d;
}

unsigned long long LogicalDrive::CalcFullStripeMultiplier(unsigned short n, std::string raid, unsigned short g) {
    if (n == 0)
        return 0;
    if (raid == LD::ATTR_VALUE_RAID_1 || raid == LD::ATTR_VALUE_RAID_10)
        return n / 2;
    if (raid == LD::ATTR_VALUE_RAID_1ZUR || raid == LD::ATTR_VALUE_RAID_10ZUR)
        return n / 3;
    if (raid == LD::ATTR_VALUE_RAID_0)
        return n;
    if (raid == LD::ATTR_VALUE_RAID_50 || raid == LD::ATTR_VALUE_RAID_60)
        return g == 0 ? 0 : n / g;
    return g == 0 ? n : n / g;
}

long long LogicalDrive::CalcUserFullStripeMultiplier(unsigned short n, std::string raid, unsigned short g) {
    const bool grouped = raid == LD::ATTR_VALUE_RAID_50 || raid == LD::ATTR_VALUE_RAID_60;
    const int groups = (g == 0 && !grouped) ? 1 : g;
    const int drives = n;
    int result = 0;
    if (raid == LD::ATTR_VALUE_RAID_0)
        result = drives;
    else if (raid == LD::ATTR_VALUE_RAID_1 || raid == LD::ATTR_VALUE_RAID_10)
        result = drives / 2;
    else if (raid == LD::ATTR_VALUE_RAID_5)
        result = drives - 1;
    else if (raid == LD::ATTR_VALUE_RAID_6)
        result = drives - 2;
    else if (raid == LD::ATTR_VALUE_RAID_50 && groups != 0)
        result = (drives - groups) / groups;
    else if (raid == LD::ATTR_VALUE_RAID_60 && groups != 0)
        result = (drives - 2 * groups) / groups;
    else if (raid == LD::ATTR_VALUE_RAID_1ZUR || raid == LD::ATTR_VALUE_RAID_10ZUR)
        result = drives / 3;
    return result;
}

namespace {

// The logical drive's own geometry in place of open arguments.
void fillDefaults(const LogicalDrive& drive, unsigned short& n, std::string& raid, unsigned short& g) {
    if (n == 0 && drive.hasParent()) {
        const Array* array = dynamic_cast<const Array*>(drive.pParent().get());
        if (array != nullptr)
            n = static_cast<unsigned short>(array->dataDriveList().count());
    }
    if (raid.empty())
        raid = drive.getValueFor(LD::ATTR_NAME_RAID);
    if (g == 65535) {
        g = 0;
        if (drive.hasAttribute(LD::ATTR_NAME_PARITY_GROUP_COUNT))
            g = Common::toWord(drive.getValueFor(LD::ATTR_NAME_PARITY_GROUP_COUNT));
    }
}

} // namespace

unsigned long long LogicalDrive::GetTransformationStripeMultiplier(unsigned short n, std::string raid, unsigned short g) const {
    fillDefaults(*this, n, raid, g);
    return CalcTransformationStripeMultiplier(n, raid, g);
}

unsigned long long LogicalDrive::GetFullStripeMultiplier(unsigned short n, std::string raid, unsigned short g) const {
    fillDefaults(*this, n, raid, g);
    return CalcFullStripeMultiplier(n, raid, g);
}

long long LogicalDrive::GetUserFullStripeMultiplier(unsigned short n, std::string raid, unsigned short g) const {
    fillDefaults(*this, n, raid, g);
    return CalcUserFullStripeMultiplier(n, raid, g);
}

void LogicalDrive::MaxUserSize(const bool& over2TiB, const bool& bootLimitMode, const bool&,
                               const unsigned long long& freeBlocks, const unsigned char& sectors,
                               const unsigned short& stripBlocks, const unsigned short& n, const unsigned short& d,
                               unsigned long long& result, unsigned short, const bool& bootLimitEnforced) {
    result = freeBlocks;
    if (n == 0 || stripBlocks == 0 || sectors == 0) {
        result = 0;
        return;
    }
    const unsigned long long perDrive = freeBlocks / n;
    const unsigned long long rest = perDrive % stripBlocks;
    result = (perDrive - rest) * d + rest;
    if ((sectors == 32 && result < MAX_BOOT_BOUNDARY_32) || (sectors == 63 && result < MAX_BOOT_BOUNDARY_63)) {
        const unsigned long long cylinder = 255ull * sectors;
        result -= result % cylinder;
    }
    if (over2TiB)
        return;
    if (result > MAX_LOGICAL_DRIVE_BOUNDARY)
        result = MAX_LOGICAL_DRIVE_BOUNDARY;
    if (bootLimitMode) {
        if (bootLimitEnforced && sectors == 32 && result > MAX_BOOT_BOUNDARY_32)
            result = MAX_BOOT_BOUNDARY_32;
        else if (bootLimitEnforced && sectors == 63 && result > MAX_BOOT_BOUNDARY_63)
            result = MAX_BOOT_BOUNDARY_63;
    } else {
        const unsigned long long limit = static_cast<unsigned long long>(MAX_CYLINDERS) * 255ull * sectors;
        if (result > limit)
            result = limit;
    }
}

void LogicalDrive::SetDriveParameterTable(_DRIVE_PARAM_TABLE& table, const unsigned char& heads,
                                          const unsigned char& sectors, const unsigned short& cylinders) {
    typedef Payload::Layout::_DRIVE_PARAM_TABLE L;
    Payload::Typed<L> fields(static_cast<void*>(table.bytes), sizeof(table.bytes));
    fields.set(L::wMaxCylinders, cylinders);
    fields.set(L::bMaxHeads, heads);
    fields.set(L::wPreCompCylinder, 0xFFFF);
    fields.set(L::bDriveControl, heads >= 9 ? 8 : 0);
    fields.set(L::wLandingZone, cylinders);
    fields.set(L::bSectorsPerTrack, sectors);
    unsigned int sum = 0;
    for (unsigned int i = 0; i < 15; ++i)
        sum += table.bytes[i];
    fields.set(L::bChecksum, static_cast<unsigned char>(0x100u - (sum & 0xFFu)) & 0xFFu);
}

unsigned short LogicalDrive::maxStripeAlignment(DevicePtr device, const unsigned short&) {
    DevicePtr controller = arrayControllerFinder(device);
    unsigned short a = 0;
    unsigned short b = 0;
    if (controller.get()) {
        Core::AttributeValue raid45 =
            controller->getPublicValueFor(Interface::StorageMod::ArrayController::ATTR_NAME_RAID_45_STRIPE_SIZE);
        Core::AttributeValue raid6 =
            controller->getPublicValueFor(Interface::StorageMod::ArrayController::ATTR_NAME_RAID_6_STRIPE_SIZE);
        if (raid45.any().is<unsigned short>())
            a = static_cast<unsigned short>(raid45);
        if (raid6.any().is<unsigned short>())
            b = static_cast<unsigned short>(raid6);
    }
    const unsigned short best = a > b ? a : b;
    return best == 0 ? 512 : best;
}

bool LogicalDrive::EnoughMemoryToTransform(unsigned short n, std::string raid, unsigned short g,
                                           unsigned long long newStripeSize) const {
    const unsigned long long current = Common::toQWord(getValueFor(LD::ATTR_NAME_STRIPE_SIZE_KB));
    unsigned long long memory = 0;
    DevicePtr self = getDevicePtr();
    const ArrayController* controller = dynamic_cast<const ArrayController*>(arrayControllerFinder(self).get());
    if (controller != nullptr)
        memory = controller->getTransformationMemorySize();
    if (newStripeSize != current && newStripeSize != 0) {
        unsigned long long a = current * GetTransformationStripeMultiplier(0, "", 65535);
        unsigned long long b = newStripeSize * GetTransformationStripeMultiplier(n, raid, g);
        if (a == 0)
            a = 1;
        if (b == 0)
            b = 1;
        // The least common multiple of the two stripes.
        unsigned long long x = a;
        unsigned long long y = b;
        while (y != 0) {
            const unsigned long long t = x % y;
            x = y;
            y = t;
        }
        const unsigned long long lcm = a / x * b;
        return lcm <= memory;
    }
    return current * GetTransformationStripeMultiplier(n, raid, g) <= memory;
}

} // namespace Schema
