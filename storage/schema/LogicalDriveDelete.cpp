#include <cstring>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/SSDCacheCommands.h"
#include "foundation/Algorithm.h"
#include "foundation/Conversion.h"
#include "storage/schema/Array.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/WriteBusRescanType.h"

namespace Schema {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace A = Interface::StorageMod::Array;
namespace AC = Interface::StorageMod::ArrayController;

namespace {

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;

// Highest data offset first.
struct HigherDataOffset {
    bool operator()(const DevicePtr& a, const DevicePtr& b) const {
        unsigned long long x = 0;
        unsigned long long y = 0;
        Conversion::toNumber<unsigned long long>(x, a->getValueFor(LD::ATTR_NAME_DATA_OFFSET));
        Conversion::toNumber<unsigned long long>(y, b->getValueFor(LD::ATTR_NAME_DATA_OFFSET));
        return x > y;
    }
};

Core::DeviceList logicalDrivesBelow(DevicePtr scope) {
    Core::DeviceList drives;
    findDown(scope, TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, drives);
    Common::sort(drives.begin(), drives.end(), HigherDataOffset());
    return drives;
}

Core::DeviceList cachingArraysBelow(DevicePtr scope) {
    Core::DeviceList arrays;
    findDown(scope, TYPE, A::ATTR_VALUE_TYPE_ARRAY, A::ATTR_NAME_ARRAY_TYPE, A::ATTR_VALUE_ARRAY_TYPE_CACHE, arrays);
    return arrays;
}

bool isCacheLun(const Core::Device& d) {
    return d.hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN);
}

bool isPrimaryLun(const Core::Device& d) {
    return d.hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
}

bool isDataArray(const Core::Device& d) {
    return d.getValueFor(TYPE) == A::ATTR_VALUE_TYPE_ARRAY &&
           !d.hasAttributeAndIs(A::ATTR_NAME_ARRAY_TYPE, A::ATTR_VALUE_ARRAY_TYPE_CACHE);
}

void keepFirstFailure(Core::OperationReturn& result, const Core::OperationReturn& step) {
    if (result && !step)
        result = step;
}

// Takes the drive out of the controller's boot-volume settings.
void clearBootEntries(ArrayController* controller, LogicalDrive& drive) {
    if (controller == nullptr ||
        !controller->hasAttributeAndIs(AC::ATTR_NAME_BOOT_VOLUME_SUPPORTED, AC::ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE) ||
        !drive.hasAttribute(LD::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER))
        return;
    unsigned char identifier[16];
    std::memset(identifier, 0, sizeof(identifier));
    const std::string text = drive.getValueFor(LD::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
    const std::size_t bytes = text.size() >= 32 ? 16 : text.size() / 2;
    for (std::size_t i = 0; i < bytes; ++i)
        identifier[i] = Conversion::hexStringToByte(text.substr(2 * i, 2));

    BMICDevice& access = *controller;
    Core::OperationReturn local;
    SenseControllerCommand<SenseControllerParametersTrait> sense;
    if (!DeviceCommandReturn::executeCommand(sense, access, local) || !local)
        return;
    Common::copy_ptr<_CONTROLLER_PARAMETERS> parameters = sense.payload();
    unsigned char* raw = parameters.bytes();
    bool changed = false;
    for (unsigned int offset : {156u, 172u}) {
        if (std::memcmp(raw + offset, identifier, 16) == 0) {
            std::memset(raw + offset, 0, 16);
            changed = true;
        }
    }
    if (!changed)
        return;
    SetControllerCommand<SetControllerParametersTrait> set(*parameters);
    DeviceCommandReturn::executeCommand(set, access, local);
}

Core::OperationReturn mainDeletion(DevicePtr scope, Core::DeviceList& drives, bool forcedCacheDestroy, bool cacheHandled) {
    Core::OperationReturn result;
    DevicePtr controllerDevice = arrayControllerFinder(scope);
    ArrayController* controller = dynamic_cast<ArrayController*>(controllerDevice.get());

    if (!cacheHandled) {
        for (Core::DeviceList::iterator i = drives.begin(); i != drives.end(); ++i) {
            LogicalDrive* drive = dynamic_cast<LogicalDrive*>(i->get());
            if (drive == nullptr || drive->hasAttributeAndIs(LD::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_NOT_CONFIGURED"))
                continue;
            if (!DeleteCaching(*drive, forcedCacheDestroy) || controller == nullptr)
                continue;
            Core::DeviceList caches;
            findDown(controllerDevice, LD::ATTR_NAME_DRIVE_NUMBER, drive->getValueFor(LD::ATTR_NAME_CACHE_LUN), TYPE,
                     LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, caches);
            LogicalDrive* cache = caches.empty() ? nullptr : dynamic_cast<LogicalDrive*>(caches.front().get());
            if (cache != nullptr)
                LogicalDrive::bmicDelete(*cache);
        }
    }

    for (Core::DeviceList::iterator i = drives.begin(); i != drives.end() && result; ++i) {
        LogicalDrive* drive = dynamic_cast<LogicalDrive*>(i->get());
        if (drive == nullptr)
            continue;
        if (isCacheLun(*drive)) {
            DevicePtr array = findUp(scope, TYPE, A::ATTR_VALUE_TYPE_ARRAY);
            if (array.get()) {
                Core::DeviceList held;
                findDown(array, TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, held);
                if (held.size() == 1)
                    Array::ResetCachePctsToDefault(array, result);
            }
        } else if (LogicalDrive::IsStatusOK(drive)) {
            LogicalDrive::DeleteMBR(*drive);
            LogicalDrive::DeleteGPT(*drive);
        }
        clearBootEntries(controller, *drive);
        result = LogicalDrive::bmicDelete(*drive);
    }

    if (Operations::WriteBusRescanType::isBusScanAllowed() && controller != nullptr)
        controller->rescanScsiBus();
    return result;
}

} // namespace

Core::OperationReturn LogicalDrive::bmicDelete(LogicalDrive& drive) {
    Core::OperationReturn result;
    const unsigned short number = drive.logicalDriveNumber();
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(number);
    if (!DeviceCommandReturn::executeCommand(sense, drive, result) || !result)
        return result;
    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> config = sense.payload();
    typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG L;
    Payload::typed(config).set(L::wAssignedDrives, 0);
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(number, *config);
    DeviceCommandReturn::executeCommand(set, drive, result);
    return result;
}

Core::OperationReturn LogicalDrive::deleteLuns(Core::Device& scopeDevice, BMICDevice&, bool forcedCacheDestroy,
                                               bool cacheHandled) {
    DevicePtr scope = scopeDevice.getDevicePtr();
    Core::DeviceList drives = logicalDrivesBelow(scope);
    Core::DeviceList cachingArrays = cachingArraysBelow(scope);

    if (!cachingArrays.empty()) {
        DevicePtr first = cachingArrays.front();
        if (first->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID) ==
            scopeDevice.getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID))
            return mainDeletion(scope, drives, forcedCacheDestroy, cacheHandled);

        // A controller: its caching array first, then each data array. Every
        // array is tried; the first failure is the outcome.
        Core::OperationReturn result;
        Array* caching = dynamic_cast<Array*>(first.get());
        if (caching != nullptr)
            keepFirstFailure(result, deleteLuns(*caching, *caching, forcedCacheDestroy, false));
        for (Core::DeviceList::iterator c = scopeDevice.beginChild(); c != scopeDevice.endChild(); ++c) {
            Array* array = dynamic_cast<Array*>(c->get());
            if (array != nullptr && isDataArray(*array))
                keepFirstFailure(result, deleteLuns(*array, *array, forcedCacheDestroy, true));
        }
        return result;
    }

    if (!isDataArray(scopeDevice) || cacheHandled)
        return mainDeletion(scope, drives, forcedCacheDestroy, cacheHandled);

    // A data array: its cached primaries go only while their cache logical
    // drives are the last ones of the caching array.
    Core::DeviceList primaries;
    Core::DeviceList others;
    for (Core::DeviceList::iterator i = drives.begin(); i != drives.end(); ++i) {
        if (isPrimaryLun(**i))
            primaries.push_back(*i);
        else
            others.push_back(*i);
    }
    if (primaries.empty())
        return mainDeletion(scope, drives, forcedCacheDestroy, cacheHandled);
    Core::DeviceList anyCaching = cachingArraysBelow(storageSystemFinder(scope));
    if (anyCaching.empty())
        return mainDeletion(scope, drives, forcedCacheDestroy, cacheHandled);

    Core::DeviceList cacheDrives = logicalDrivesBelow(anyCaching.front());
    Core::DeviceList matched;
    for (Core::DeviceList::iterator c = cacheDrives.begin(); c != cacheDrives.end() && matched.size() < primaries.size(); ++c) {
        if (!(*c)->hasAttribute(LD::ATTR_NAME_PRIMARY_LUN))
            return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
        const std::string primary = (*c)->getValueFor(LD::ATTR_NAME_PRIMARY_LUN);
        DevicePtr found;
        for (Core::DeviceList::iterator p = primaries.begin(); p != primaries.end(); ++p)
            if ((*p)->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER) == primary)
                found = *p;
        if (!found.get())
            return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
        bool already = false;
        for (Core::DeviceList::iterator m = matched.begin(); m != matched.end(); ++m)
            already = already || m->get() == found.get();
        if (!already)
            matched.push_back(found);
    }
    // Primaries whose cache logical drive was not found still go, after the matched ones.
    for (Core::DeviceList::iterator p = primaries.begin(); p != primaries.end(); ++p) {
        bool listed = false;
        for (Core::DeviceList::iterator m = matched.begin(); m != matched.end(); ++m)
            listed = listed || m->get() == p->get();
        if (!listed)
            matched.push_back(*p);
    }
    Core::DeviceList order = matched;
    for (Core::DeviceList::iterator o = others.begin(); o != others.end(); ++o)
        order.push_back(*o);
    return mainDeletion(scope, order, forcedCacheDestroy, cacheHandled);
}

} // namespace Schema

bool DeleteCaching(Schema::LogicalDrive& drive, bool forced) {
    namespace LD = Interface::StorageMod::LogicalDrive;
    const unsigned int type = forced ? 2 : 3;
    unsigned short number = 0;
    bool primary = false;
    if (drive.hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN)) {
        Conversion::toNumber<unsigned short>(number, drive.getValueFor(LD::ATTR_NAME_CACHE_LUN));
        primary = true;
    } else if (drive.hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN)) {
        number = drive.logicalDriveNumber();
    } else {
        return false;
    }
    SetSSDCacheDestroy destroy(type, number);
    Core::OperationReturn local;
    DeviceCommandReturn::executeCommand(destroy, drive, local);
    return primary;
}
