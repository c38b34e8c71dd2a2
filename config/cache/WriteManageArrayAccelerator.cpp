/*
 * Changes a controller's cache settings by sensing its cache configuration block, editing it and
 * writing it back, so fields that no argument touches keep their sensed values. visit checks ratio
 * arguments before the sense, then applies ratio, flags and the per-drive enable map to the same
 * block and writes it once. AdjustCacheRatioToIncrement senses again afterwards and may write a
 * second time; the bypass threshold follows last, in a separate parameters block. The filter, the
 * capability tree and visit share IsLogicalDriveCacheable as the test of which drives can be
 * changed.
 */
#include "config/cache/WriteManageArrayAccelerator.h"

#include <cstdlib>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "config/cache/CacheEnabledMap.h"
#include "config/cache/CacheOperationNames.h"
#include "config/DeviceKindFilters.h"
#include "config/SharedTransformationFilters.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_CACHE_CONFIG_STATUS CS;
typedef Payload::Layout::_CONTROLLER_PARAMETERS CP;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

const char kRatioPrefix[] = "ATTR_VALUE_CACHE_RATIO_";
// sizeof counts the terminating null, so one is taken off to leave 23 characters. RatioDecoder
// skips that many, which turns "ATTR_VALUE_CACHE_RATIO_25_75" into "25_75".
const unsigned int kRatioPrefixLength = sizeof(kRatioPrefix) - 1;
// This and the next constant are bits of bCacheConfigurationFlags. The other bits of that byte are
// carried over whenever one of these is changed.
const unsigned char kNoBatteryWriteCacheBit = 0x02;
const unsigned char kWaitForCacheRoomBit = 0x04;

// Builds a fresh failure that carries its reason as an attribute. Callers return or assign it in
// place of their own result, so anything gathered there before is dropped.
Core::OperationReturn failedWith(const char* reason) {
    Core::OperationReturn ret(LD::ATTR_VALUE_STATUS_FAILED);
    ret.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON, Core::AttributeValue(reason)));
    return ret;
}

// Either side of a caching pair matches: the caching volume by its type, the data volume it serves
// by its association.
bool isCacheVolumeOrAccelerated(const Core::Device& drive) {
    return drive.hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE) ||
           drive.hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
}

bool anyCacheVolumeOrAccelerated(DevicePtr controller) {
    Core::DeviceList drives = logicalDriveFinder(controller);
    for (Core::DeviceList::iterator d = drives.begin(); d != drives.end(); ++d)
        if (isCacheVolumeOrAccelerated(**d))
            return true;
    return false;
}

// All three conditions are needed. A missing battery count is treated like a count of 0, and a
// battery in any state other than OK does not qualify.
bool batteryGood(const Core::Device& controller) {
    return controller.hasAttribute(AC::ATTR_NAME_BATTERY_PACK_COUNT) &&
           controller.getValueFor(AC::ATTR_NAME_BATTERY_PACK_COUNT) != "0" &&
           controller.hasAttributeAndIs(AC::ATTR_NAME_BATTERY_STATUS, AC::ATTR_VALUE_BATTERY_STATUS_OK);
}

bool noBatteryWriteCacheOn(const Core::Device& controller) {
    return controller.hasAttributeAndIs(LD::ATTR_NAME_NO_BATTERY_WRITE_CACHE, LD::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED);
}

unsigned int driveNumber(const Core::Device& drive) {
    return Conversion::toNumber<unsigned short>(drive.getValueFor(LD::ATTR_NAME_DRIVE_NUMBER));
}

// A read percent read as a decimal number (text that is no number gives
// 0); one above 100, or NaN, is refused.
bool readPercentValid(const std::string& text, double& read) {
    Conversion::toNumber(read, text);
    return read <= 100.0;
}

// Decides whether the controller has a drive worth offering the operation for. Drives are taken in
// finder order, and the first one that is either misconnected or cacheable settles the verdict.
Core::FilterReturn logicalDriveScan(DevicePtr controller) {
    Core::FilterReturn verdict;
    bool allBypass = true;
    Core::DeviceList drives = logicalDriveFinder(controller);
    for (Core::DeviceList::iterator d = drives.begin(); d != drives.end(); ++d) {
        bool ioBypass = false;
        const bool cacheable = WriteManageArrayAccelerator::IsLogicalDriveCacheable(*d, ioBypass);
        // Stays true only while each drive seen so far is in bypass. One drive that is uncacheable
        // for another reason turns it off for good and so selects the more general reason at the
        // end.
        allBypass = allBypass && ioBypass;
        // IsLogicalDriveCacheable is false for a misconnected drive too, so without this test the
        // drive would be passed over and its specific reason lost.
        if ((*d)->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED)) {
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE;
            verdict.Comment("The array has a logical volume with a missing or misconnected cable.");
            return verdict;
        }
        // One cacheable drive is enough, so the scan stops with the verdict still good.
        if (cacheable)
            return verdict;
    }
    if (allBypass) {
        verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_QUILLET_ENABLED;
        verdict.Comment("Quillet is enabled for all volumes on this controller");
        return verdict;
    }
    verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
    verdict.Comment("No cacheable volumes - ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA && !ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN "
                    "&& !ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS");
    return verdict;
}

class WriteManageArrayAcceleratorFilter : public Core::Filter {
protected:
    // Each check runs only while the verdict is good, so the first refusal is the one reported.
    // The order of the checks therefore decides which reason a caller sees when several apply.
    Core::FilterReturn applyImpl(DevicePtr controller) const override {
        Core::FilterReturn verdict;
        // An explicit true is required: a controller without the attribute is refused. The
        // capability tree is less strict and merely leaves out classes that depend on it.
        if (!controller->hasAttributeAndIsTrue(AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED)) {
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_OPERATIONS_NOT_SUPPORTED;
            verdict.Comment("Cache Operations not supported - ATTR_NAME_CACHE_OPERATIONS_SUPPORTED == FALSE");
            return verdict;
        }
        // All three must hold: no battery packs, write caching without battery switched on, and at
        // least one caching volume or cached data volume. Any one of them alone does not block the
        // operation.
        if (controller->getValueFor(AC::ATTR_NAME_BATTERY_PACK_COUNT) == "0" && noBatteryWriteCacheOn(*controller) &&
            anyCacheVolumeOrAccelerated(controller)) {
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_TAVREL_PRESENT_WITHOUT_BATTERY;
            verdict.Comment("Cannot change the array accel settings when Tavrels is ON with no battery and NBWC enabled");
            verdict.Advice("Replace or reconnect the battery");
            return verdict;
        }
        Core::DeviceList drives = logicalDriveFinder(controller);
        // The verdict is part of the loop condition so that a refusal for one drive is not
        // overwritten when the next drive passes.
        for (Core::DeviceList::iterator d = drives.begin(); d != drives.end() && verdict; ++d)
            verdict = FilterSEDIssues().apply(*d);
        if (verdict)
            verdict = FilterControllerStatus().apply(controller);
        if (verdict)
            verdict = FilterOFAStatus(1).apply(controller);
        if (verdict)
            verdict = FilterConfiguredController().apply(controller);
        if (verdict)
            verdict = logicalDriveScan(controller);
        return verdict;
    }
};

CapabilityPtr argumentClass(const char* name, const char* type, const char* cardinality, const char* action,
                            const char* range) {
    return CapabilityPtr(new CapabilityClass(Core::AttributeValue(name), Core::AttributeValue(type),
                                             Core::AttributeValue(cardinality), Core::AttributeValue(action),
                                             Core::AttributeValue(range)));
}

// Default and current are separate marks, so a class may offer two entries, one for the present
// setting and one for the suggested one, even when their values are equal.
void offer(Core::Capability& cls, const std::string& value, bool isDefault, bool isCurrent) {
    cls.Subscribe(CapabilityPtr(new CapabilityInstance(Core::AttributeValue(value), isDefault, isCurrent)));
}

// Offers the read share as an open numeric range with two entries, the current share and a default
// that respects the controller's largest permitted write share.
void addReadPercentClass(DevicePtr controller, Core::Capability& root) {
    const double maximumWrite = Schema::ArrayController::calculateMaxWritePercent(controller, Schema::ArrayController::NBWC_CHECK_CONTROLLER);
    // The smallest read share is what the largest write share leaves over: a maximum write of 75
    // gives 25, and a maximum of 0 gives 100. The cast drops any fraction.
    const unsigned int minimumRead = static_cast<unsigned int>(100.0 - maximumWrite);
    // Without a default reported by the controller the whole cache is suggested for reads, which
    // needs no write cache at all.
    const std::string defaultRatio = controller->hasAttribute(AC::ATTR_NAME_DEFAULT_CACHE_RATIO)
                                         ? controller->getValueFor(AC::ATTR_NAME_DEFAULT_CACHE_RATIO)
                                         : std::string(AC::ATTR_VALUE_CACHE_RATIO_100_0);
    double read = 0, write = 0;
    // A current ratio that does not start with the expected prefix decodes to 0, since
    // RatioDecoder clears both shares before it looks at the text.
    RatioDecoder(controller->getValueFor(AC::ATTR_NAME_CACHE_RATIO), read, write);
    const unsigned int currentRead = static_cast<unsigned int>(read);
    // With no write cache permitted and everything already given to reads there is nothing to
    // choose, so the class is left out altogether.
    if (minimumRead == 100 && currentRead == 100)
        return;
    double defaultRead = 0;
    RatioDecoder(defaultRatio, defaultRead, write);
    unsigned int defaultValue = static_cast<unsigned int>(defaultRead);
    // Raises a default the controller could not accept at present: with a minimum read of 25, a
    // default ratio of 10 to 90 is offered as 25.
    if (defaultValue < minimumRead)
        defaultValue = minimumRead;
    if (defaultValue > 100)
        defaultValue = 100;
    CapabilityPtr cls = argumentClass(AC::ATTR_NAME_CACHE_RATIO_READ_PERCENT, CAP::ATTR_VALUE_INSTANCE_TYPE_NUMERIC,
                                      CAP::ATTR_VALUE_CARDINALITY_SINGLE, CAP::ATTR_VALUE_ACTION_ABSOLUTE,
                                      CAP::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    cls->Receive(Core::Attribute(CAP::ATTR_NAME_MINIMUM_VALUE, Core::AttributeValue(0)));
    cls->Receive(Core::Attribute(CAP::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue(100)));
    cls->Receive(Core::Attribute(AC::ATTR_NAME_WRITE_CACHE_RATIO_MINIMUM_VALUE, Core::AttributeValue(0)));
    cls->Receive(Core::Attribute(AC::ATTR_NAME_WRITE_CACHE_RATIO_MAXIMUM_VALUE,
                                 Core::AttributeValue(Schema::ArrayController::calculateMaxWritePercent(
                                     controller, Schema::ArrayController::NBWC_NOT_ALLOWED))));
    const bool alternate =
        controller->hasAttributeAndIs(AC::ATTR_NAME_ALTERNATE_ZJM_CACHE_ALGORITHM, AC::ATTR_VALUE_ALTERNATE_ZJM_CACHE_ALGORITHM_TRUE);
    // The step is published as text. The usual 5 agrees with the multiple that
    // AdjustCacheRatioToIncrement rounds the write share down to.
    cls->Receive(Core::Attribute(AC::ATTR_NAME_CACHE_RATIO_INCREMENT, Core::AttributeValue(std::string(alternate ? "50" : "5"))));
    offer(*cls, Conversion::toString(static_cast<unsigned short>(currentRead)), false, true);
    offer(*cls, Conversion::toString(static_cast<unsigned short>(defaultValue)), true, false);
    root.Subscribe(cls);
}

// Drives are offered by unique id, which visit later turns back into a drive number through
// logicalDriveNumberFrom.
void addLogicalDriveClass(DevicePtr controller, Core::Capability& root) {
    CapabilityPtr cls = argumentClass(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, CAP::ATTR_VALUE_INSTANCE_TYPE_DEVICE,
                                      CAP::ATTR_VALUE_CARDINALITY_MULTIPLE, CAP::ATTR_VALUE_ACTION_BOTH,
                                      CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    Core::DeviceList drives = logicalDriveFinder(controller);
    for (Core::DeviceList::iterator d = drives.begin(); d != drives.end(); ++d) {
        bool ioBypass = false;
        // Drives without the accelerator attribute are left out as well, because there is no
        // present setting to show for them.
        if (!WriteManageArrayAccelerator::IsLogicalDriveCacheable(*d, ioBypass) || !(*d)->hasAttribute(LD::ATTR_NAME_ARRAY_ACCELERATOR))
            continue;
        // The present state serves as both default and current, so accepting the defaults leaves
        // each drive as it is.
        const bool on = (*d)->hasAttributeAndIs(LD::ATTR_NAME_ARRAY_ACCELERATOR, LD::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED);
        offer(*cls, (*d)->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID), on, on);
    }
    root.Subscribe(cls);
}

// A closed string choice of two values, current where the controller's
// attribute has the first.
void addChoiceClass(Core::Capability& root, const char* name, const char* first, bool firstDefault, const char* second,
                    bool firstCurrent) {
    // The second value takes the opposite marks of the first, so exactly one of the two is the
    // default and exactly one is current. A caller states both facts for the first value only.
    CapabilityPtr cls = argumentClass(name, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING, CAP::ATTR_VALUE_CARDINALITY_SINGLE,
                                      CAP::ATTR_VALUE_ACTION_ABSOLUTE, CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    offer(*cls, first, firstDefault, firstCurrent);
    offer(*cls, second, !firstDefault, !firstCurrent);
    root.Subscribe(cls);
}

void addBypassThresholdClass(DevicePtr controller, Core::Capability& root) {
    CapabilityPtr cls = argumentClass(CAC::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE, CAP::ATTR_VALUE_INSTANCE_TYPE_NUMERIC,
                                      CAP::ATTR_VALUE_CARDINALITY_SINGLE, CAP::ATTR_VALUE_ACTION_ABSOLUTE,
                                      CAP::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    cls->Receive(Core::Attribute(CAP::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue(65)));
    cls->Receive(Core::Attribute(CAP::ATTR_NAME_MINIMUM_VALUE, Core::AttributeValue(1)));
    const unsigned int current =
        Conversion::toNumber<unsigned int>(controller->getValueFor(CAC::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE));
    offer(*cls, "65", true, false);
    // When the controller already stands at 65 this entry is marked as default too, so that it
    // agrees with the entry before it.
    offer(*cls, Conversion::toString(static_cast<int>(current)), current == 65, true);
    root.Subscribe(cls);
}

// The threshold text when it is a number from 1 to 65.
bool bypassThresholdValid(const std::string& text, unsigned int& value) {
    value = Conversion::toNumber<unsigned short>(text);
    // value is filled in even when the check fails, so callers must go by the result: 66 is left
    // in value while false is returned.
    return value >= 1 && value <= 65;
}

// Expects that at least one of the two ratio arguments is present. The read percent wins when both
// are given and the ratio is then not looked at; visit follows the same order when it computes the
// sizes.
bool readArgumentsValid(const Core::DeviceOperation& op, Core::OperationReturn& ret) {
    double read = 0, write = 0;
    if (op.hasArgument(AC::ATTR_NAME_CACHE_RATIO_READ_PERCENT)) {
        if (readPercentValid(op.getArgValue(AC::ATTR_NAME_CACHE_RATIO_READ_PERCENT), read))
            return true;
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, AC::ATTR_NAME_CACHE_RATIO_READ_PERCENT, ret);
        return false;
    }
    // A share above 100 meets the maximum after the sense; a write share
    // below 0 or no number would give no write size at all.
    if (RatioDecoder(op.getArgValue(AC::ATTR_NAME_CACHE_RATIO), read, write) && write >= 0.0)
        return true;
    // Reached when the ratio lacks its prefix or its write share is negative or not a number.
    DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, AC::ATTR_NAME_CACHE_RATIO, ret);
    return false;
}

} // namespace

WriteManageArrayAccelerator::WriteManageArrayAccelerator() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteManageArrayAccelerator::~WriteManageArrayAccelerator() {}

std::string WriteManageArrayAccelerator::nameImpl() const { return CAC::OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR; }

unsigned int WriteManageArrayAccelerator::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteManageArrayAccelerator::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteManageArrayAcceleratorFilter());
}

// ioBypass is set on every call, before the other conditions are weighed, so a caller can tell
// bypass from the other reasons for a false result. A drive qualifies when it is a data drive that
// is neither cached by an SSD pair, nor in bypass, nor misconnected.
bool WriteManageArrayAccelerator::IsLogicalDriveCacheable(DevicePtr logicalDrive, bool& ioBypass) {
    ioBypass = logicalDrive->hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS);
    return logicalDrive->hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA) &&
           !logicalDrive->hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN) &&
           !ioBypass && !logicalDrive->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED);
}

// Adds enabled drives to the map and never clears an entry, so the caller decides what it starts
// from. With allDrives false only enabled drives that are not cacheable are added, those whose
// setting a request cannot choose; with true every enabled drive that has a number is added.
void WriteManageArrayAccelerator::CreateCachingEnabledList(DevicePtr controller, CacheDisabledLogicalDriveMap& map,
                                                           bool allDrives) {
    Core::DeviceList drives = logicalDriveFinder(controller);
    for (Core::DeviceList::iterator d = drives.begin(); d != drives.end(); ++d) {
        bool ioBypass = false;
        if (!(*d)->hasAttribute(LD::ATTR_NAME_DRIVE_NUMBER) || (!allDrives && IsLogicalDriveCacheable(*d, ioBypass)))
            continue;
        if ((*d)->hasAttributeAndIs(LD::ATTR_NAME_ARRAY_ACCELERATOR, LD::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED))
            map.set(driveNumber(**d));
    }
}

// Brings the write share down to a multiple of 5 and under the permitted maximum after visit has
// written the settings. It sends a second write only when the share actually has to change.
void WriteManageArrayAccelerator::AdjustCacheRatioToIncrement(DevicePtr controller, BMICDevice& bmic, Core::OperationReturn& ret) {
    // The block is sensed anew so that the check works on what the controller now reports, not on
    // the values that were sent.
    SenseControllerCommand<SenseControllerCacheConfigStatusTrait> sense;
    if (!DeviceCommandReturn::executeCommand(sense, bmic, ret) || !ret)
        return;
    Common::copy_ptr<_CACHE_CONFIG_STATUS> status = sense.payload();
    Payload::Typed<CS> fields = Payload::typed(status);
    // A disabled cache is left alone, and ret keeps the success of the sense.
    if (fields.value(CS::bDisableFlag) == 1)
        return;
    unsigned char readPercent = 0, writePercent = 0;
    ReadArrayControllerInfo::GetReadWriteCachePercent(status, readPercent, writePercent);
    const unsigned int w = writePercent;
    const bool noBattery = (fields.value(CS::bCacheConfigurationFlags) & kNoBatteryWriteCacheBit) != 0;
    // The flag in the sensed block selects the limit, not the attribute on the controller, so a
    // change that visit has just written already counts here.
    const unsigned int m = static_cast<unsigned int>(Schema::ArrayController::calculateMaxWritePercent(
        controller, noBattery ? Schema::ArrayController::NBWC_ALLOWED : Schema::ArrayController::NBWC_NOT_ALLOWED));
    // Integer division drops the remainder: 37 becomes 7 and then 35, while 35 stays 35.
    const unsigned int r = w / 5 * 5;
    if (w == r && m >= w)
        return;
    // Whichever bound is lower wins. A share of 37 with a maximum of 36 gives 35; with a maximum
    // of 30 it gives 30.
    const unsigned int n = m < r ? m : r;
    const unsigned int total = static_cast<unsigned int>(fields.value(CS::wTotalMemorySize));
    // Multiplying before dividing keeps the precision. With n at 35 and a total of 1001 units the
    // write size is 350, and reads get the remaining 651, so the two sizes still add up to the
    // total.
    const unsigned int writeSize = n * total / 100;
    fields.set(CS::wWriteCacheSize, writeSize);
    fields.set(CS::wReadCacheSize, total - writeSize);
    SetControllerCommand<SetControllerCacheConfigStatusTrait> set(*status);
    DeviceCommandReturn::executeCommand(set, bmic, ret);
}

Common::shared_ptr<Core::Capability> WriteManageArrayAccelerator::getCapabilityPtr(DevicePtr controller) {
    CapabilityPtr root(new Core::Capability());
    // A null controller gets an empty tree, since each class below depends on its attributes.
    if (!controller.get())
        return root;
    const bool thresholdSupported = controller->hasAttributeAndIsTrue(AC::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SUPPORTED);
    const bool cacheDisabled = controller->hasAttributeAndIsTrue(AC::ATTR_NAME_CACHE_DISABLED);
    const bool cacheOperations = controller->hasAttributeAndIsTrue(AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED);
    const bool batteries = controller->hasAttribute(AC::ATTR_NAME_BATTERY_PACK_COUNT) &&
                           controller->getValueFor(AC::ATTR_NAME_BATTERY_PACK_COUNT) != "0";
    // The ratio is offered only where visit could accept it: a split cache or an SSD caching pair
    // makes visit refuse a ratio change. There must also be a battery, or write caching without
    // one, for a write share to make sense.
    if (controller->hasAttributeAndIs(AC::ATTR_NAME_HAS_SPLITCACHE, AC::ATTR_VALUE_HAS_SPLITCACHE_FALSE) &&
        !TavrelCachingExists(controller) && cacheOperations && (batteries || noBatteryWriteCacheOn(*controller)) && !cacheDisabled)
        addReadPercentClass(controller, *root);
    // Added without conditions, so the class is present even when no drive qualifies and it has no
    // entries.
    addLogicalDriveClass(controller, *root);
    // A software RAID controller has to report a cache board here, while other controllers need
    // only the firmware support and a cache that is not disabled.
    if (controller->hasAttributeAndIsTrue(AC::ATTR_NAME_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE) && cacheOperations &&
        (!controller->hasAttributeAndIsTrue(AC::ATTR_NAME_IS_SOFTWARE_RAID) ||
         controller->hasAttributeAndIsTrue(AC::ATTR_NAME_CACHE_BOARD_PRESENT)) &&
        !cacheDisabled)
        addChoiceClass(*root, LD::ATTR_NAME_NO_BATTERY_WRITE_CACHE, LD::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED, true,
                       LD::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED, !noBatteryWriteCacheOn(*controller));
    // Depends on the attribute being present, not on its value, because the value merely decides
    // which of the two choices is marked as current.
    if (!Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableKCFMasking &&
        controller->hasAttribute(AC::ATTR_NAME_WAIT_FOR_CACHE_ROOM) && !cacheDisabled)
        addChoiceClass(*root, AC::ATTR_NAME_WAIT_FOR_CACHE_ROOM, AC::ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE, false,
                       AC::ATTR_VALUE_WAIT_FOR_CACHE_ROOM_FALSE,
                       controller->hasAttributeAndIs(AC::ATTR_NAME_WAIT_FOR_CACHE_ROOM, AC::ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE));
    if (thresholdSupported && !cacheDisabled)
        addBypassThresholdClass(controller, *root);
    return root;
}

// The controller serves both as the source of attributes and as the target of the commands; the
// other overload allows the two to differ.
Core::OperationReturn WriteManageArrayAccelerator::visit(Schema::ArrayController& controller) {
    return visit(controller, controller);
}

// Attributes are read from device and commands go to bmic. Edits gather in one sensed block, and a
// failure recorded in ret before the write keeps the whole block from being sent.
Core::OperationReturn WriteManageArrayAccelerator::visit(Core::Device& device, BMICDevice& bmic) {
    DevicePtr controller = device.getDevicePtr();
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    const bool ratioChange = hasArgument(AC::ATTR_NAME_CACHE_RATIO) || hasArgument(AC::ATTR_NAME_CACHE_RATIO_READ_PERCENT);
    // These checks come before the sense, so a refused ratio costs no command. They are skipped
    // when no ratio is asked for, which lets the other settings be changed on controllers with a
    // split cache or SSD caching.
    if (ratioChange) {
        if (TavrelCachingExists(controller))
            return failedWith(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_NOT_AVAILABLE_WITH_QRLUNVALE);
        if (controller->hasAttributeAndIs(AC::ATTR_NAME_HAS_SPLITCACHE, AC::ATTR_VALUE_HAS_SPLITCACHE_TRUE))
            return failedWith(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_HAS_SPLIT_CACHE);
        if (!readArgumentsValid(*this, ret))
            return ret;
    }

    SenseControllerCommand<SenseControllerCacheConfigStatusTrait> sense;
    if (!DeviceCommandReturn::executeCommand(sense, bmic, ret) || !ret)
        return ret;
    Common::copy_ptr<_CACHE_CONFIG_STATUS> status = sense.payload();
    // A typed view of status: what is set through it changes the block that is later sent to the
    // controller.
    Payload::Typed<CS> fields = Payload::typed(status);

    // Without an argument the controller's own state limits the write share. With one, the
    // requested state does, so switching on write caching without battery and raising the write
    // share can be done in a single request.
    Schema::ArrayController::NBWCAction limit = Schema::ArrayController::NBWC_CHECK_CONTROLLER;
    if (hasArgument(LD::ATTR_NAME_NO_BATTERY_WRITE_CACHE)) {
        const std::string value = getArgValue(LD::ATTR_NAME_NO_BATTERY_WRITE_CACHE);
        if (value == LD::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED)
            limit = Schema::ArrayController::NBWC_ALLOWED;
        else if (value == LD::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED)
            limit = Schema::ArrayController::NBWC_NOT_ALLOWED;
        else
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, LD::ATTR_NAME_NO_BATTERY_WRITE_CACHE, ret);
    }

    // Remembers that the sizes changed, because the drive map is then stored again even if no
    // drive was named.
    bool ratioWritten = false;
    if (ratioChange && ret) {
        double read = 0, write = 0;
        if (hasArgument(AC::ATTR_NAME_CACHE_RATIO_READ_PERCENT)) {
            // The result can be ignored because readArgumentsValid has already accepted this text;
            // the call is repeated only for the number. A read share of 25 leaves 75 for writes.
            readPercentValid(getArgValue(AC::ATTR_NAME_CACHE_RATIO_READ_PERCENT), read);
            write = 100.0 - read;
        } else {
            RatioDecoder(getArgValue(AC::ATTR_NAME_CACHE_RATIO), read, write);
        }
        // Compared after the limit is known and before any size is set, so a share that is too
        // large leaves the controller untouched.
        if (write > Schema::ArrayController::calculateMaxWritePercent(controller, limit))
            return failedWith(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_CACHE_RATIO);
        // Masking to 0 through 31 keeps the shifts below defined, since shifting a 32-bit value by
        // 32 or more is not.
        const unsigned int shift = static_cast<unsigned int>(fields.value(CS::bMemorySizeShiftFactor)) & 31u;
        const unsigned int total = static_cast<unsigned int>(fields.value(CS::wTotalMemorySize)) << shift;
        // The share is taken of the unshifted size and then brought back to the block's units.
        // With a total of 1000, a shift of 2 and a write share of 33, 4000 gives 1320, which is
        // stored as 330; the read size becomes 670.
        const unsigned int writeSize = static_cast<unsigned int>(static_cast<double>(total) * write / 100.0) >> shift;
        fields.set(CS::wWriteCacheSize, writeSize & 0xFFFFu);
        // Reads get everything that writes leave over, whatever read share the ratio text named,
        // except that a read share of 0 stores 0.
        fields.set(CS::wReadCacheSize, read > 0 ? (fields.value(CS::wTotalMemorySize) - (writeSize & 0xFFFFu)) & 0xFFFFu : 0);
        ratioWritten = true;
    }
    // Catches an invalid value for write caching without battery as well, which was recorded above
    // without returning.
    if (!ret)
        return ret;

    const bool firmwareNoBattery = controller->hasAttributeAndIs(AC::ATTR_NAME_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE,
                                                                 AC::ATTR_VALUE_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE_TRUE);
    CacheDisabledLogicalDriveMap map(bmic, status);
    // Starting empty and adding only the drives that are not cacheable means that a set request
    // names the full list of cacheable drives to enable: one left out of it ends up disabled.
    map.clear();
    CreateCachingEnabledList(controller, map, false);

    bool driveList = false;
    // Makes sure the present state is merged in once at most. A second merge would switch a drive
    // back on after an earlier argument had removed it.
    bool currentLoaded = false;
    // Arguments are applied in list order, so for the same drive or flag the later one prevails.
    // Names not handled here are passed over.
    for (ArgumentList::const_iterator a = beginArgument(); a != endArgument(); ++a) {
        const std::string& name = a->second.first;
        const std::string value = a->second.second.text();
        if (a->first == ACTION_SET && name == AC::ATTR_NAME_WAIT_FOR_CACHE_ROOM) {
            // A controller that does not report the setting ignores the argument and does not fail
            // the request.
            if (!controller->hasAttribute(AC::ATTR_NAME_WAIT_FOR_CACHE_ROOM))
                continue;
            // The byte is read again for each argument because an earlier one may have changed it.
            // From 0x02, true gives 0x06 and false leaves 0x02.
            const unsigned int flags = static_cast<unsigned int>(fields.value(CS::bCacheConfigurationFlags));
            if (value == AC::ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE)
                fields.set(CS::bCacheConfigurationFlags, flags | kWaitForCacheRoomBit);
            else if (value == AC::ATTR_VALUE_WAIT_FOR_CACHE_ROOM_FALSE)
                fields.set(CS::bCacheConfigurationFlags, flags & ~static_cast<unsigned int>(kWaitForCacheRoomBit) & 0xFFu);
        } else if (a->first == ACTION_SET && name == LD::ATTR_NAME_NO_BATTERY_WRITE_CACHE) {
            // Without firmware support even a request to disable is refused. The loop goes on, but
            // the recorded failure keeps the block from being written.
            if (!firmwareNoBattery) {
                DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, LD::ATTR_NAME_NO_BATTERY_WRITE_CACHE, ret);
                continue;
            }
            const unsigned int flags = static_cast<unsigned int>(fields.value(CS::bCacheConfigurationFlags));
            if (value == LD::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED) {
                fields.set(CS::bCacheConfigurationFlags, flags | kNoBatteryWriteCacheBit);
            } else if (value == LD::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED) {
                const unsigned int shift = static_cast<unsigned int>(fields.value(CS::bMemorySizeShiftFactor)) & 31u;
                const std::uint64_t total = fields.value(CS::wTotalMemorySize);
                const std::uint64_t unbacked = fields.value(CS::wNonBatteryBackedMemorySize);
                const std::uint64_t readSize = fields.value(CS::wReadCacheSize);
                // Once write caching without battery is off, the read cache has to cover all
                // memory that has no battery backing. With 1000 units in total and 200 unbacked, a
                // read size of 150 is refused and 250 is accepted. The sizes are those left by a
                // ratio change in this request. The test is skipped when no memory is backed or
                // when both sizes are 0.
                if (total != unbacked && (readSize << shift) < (unbacked << shift) &&
                    (readSize != 0 || fields.value(CS::wWriteCacheSize) != 0))
                    ret = failedWith(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_CACHE_RATIO);
                else
                    fields.set(CS::bCacheConfigurationFlags, flags & ~static_cast<unsigned int>(kNoBatteryWriteCacheBit) & 0xFFu);
            }
        } else if (name == Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID) {
            if (a->first != ACTION_SET && a->first != ACTION_GENERIC && a->first != ACTION_ADD && a->first != ACTION_REMOVE)
                continue;
            driveList = true;
            // Add and remove are relative to the present state, so the enabled drives are loaded
            // before the first of them is applied. A plain set does not need them.
            if ((a->first == ACTION_ADD || a->first == ACTION_REMOVE) && !currentLoaded) {
                CreateCachingEnabledList(controller, map, true);
                currentLoaded = true;
            }
            unsigned short number = 0;
            // A drive that cannot be found under the controller, or whose number lies beyond the
            // map, is skipped without an error.
            if (!logicalDriveNumberFrom(controller, a->second, number) || number >= map.size())
                continue;
            if (a->first == ACTION_SET || a->first == ACTION_ADD)
                map.set(number);
            else
                map.clear(number);
        }
    }

    // Needed further down, where a controller with SSD caching keeps its write cache even without
    // a good battery.
    const bool tavrelInUse = anyCacheVolumeOrAccelerated(controller);
    bool writeMap = false;
    // Runs after the arguments so that it overrides them: caching volumes are taken out of the
    // map, the data volumes they serve are put in, and bypass drives are taken out, whatever the
    // caller asked for.
    if (driveList) {
        Core::DeviceList drives = logicalDriveFinder(controller);
        for (Core::DeviceList::iterator d = drives.begin(); d != drives.end(); ++d) {
            if (!(*d)->hasAttribute(LD::ATTR_NAME_DRIVE_NUMBER))
                continue;
            const unsigned int n = driveNumber(**d);
            if ((*d)->hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE))
                map.clear(n);
            else if ((*d)->hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN))
                map.set(n);
            else if ((*d)->hasAttribute(LD::ATTR_NAME_ARRAY_ACCELERATOR) &&
                     (*d)->hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS))
                map.clear(n);
        }
        writeMap = true;
    } else if (ratioWritten) {
        // No drive was named, so the enabled cacheable drives are added to the others already in
        // the map. Storing it then leaves each drive's setting as it was.
        CreateCachingEnabledList(controller, map, true);
        writeMap = true;
    }
    if (writeMap && ret) {
        // Checked before storing, and nothing has been written yet, so this failure leaves the
        // controller as it was.
        if (!CacheEnabledMap::fits(status))
            return Core::OperationReturn(LD::ATTR_VALUE_STATUS_FAILED);
        CacheEnabledMap::store(map, status);
    }

    // Firmware without support counts as off whatever the flag bit says; otherwise the bit as
    // edited above decides, not the controller's earlier state.
    const bool noBatteryOff = !firmwareNoBattery || (fields.value(CS::bCacheConfigurationFlags) & kNoBatteryWriteCacheBit) == 0;
    if (!batteryGood(*controller) && noBatteryOff && !tavrelInUse && controller->hasAttributeAndIsFalse(AC::ATTR_NAME_CACHE_DISABLED) &&
        fields.value(CS::wWriteCacheSize) != 0) {
        // With no good battery and nothing that permits unbacked writes, the write cache is given
        // up and the whole memory goes to reads. This overrides a ratio set earlier in the same
        // request.
        fields.set(CS::wWriteCacheSize, 0);
        fields.set(CS::wReadCacheSize, fields.value(CS::wTotalMemorySize));
    }

    if (ret) {
        SetControllerCommand<SetControllerCacheConfigStatusTrait> set(*status);
        DeviceCommandReturn::executeCommand(set, bmic, ret);
        // Adjusting makes sense only after a successful write, as it reads the sizes back from the
        // controller. A failure there lands in ret and also stops the threshold step.
        if (ret)
            AdjustCacheRatioToIncrement(controller, bmic, ret);
    }

    // The threshold goes into the controller parameters, after the cache
    // settings; a refused value leaves those written.
    const bool thresholdAsked = controller->hasAttributeAndIsTrue(AC::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SUPPORTED) &&
                                hasArgument(CAC::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE);
    unsigned int threshold = 0;
    // A threshold given to a controller without support is ignored, while an unusable one on a
    // supporting controller fails the request. The value is parsed into threshold here for the
    // branch below.
    if (ret && thresholdAsked && !bypassThresholdValid(getArgValue(CAC::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE), threshold)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                             CAC::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE, ret);
    } else if (ret && thresholdAsked) {
        // The parameters are sensed first so that only the bypass limit changes and the other
        // fields go back as they came.
        SenseControllerCommand<SenseControllerParametersTrait> parameters;
        if (DeviceCommandReturn::executeCommand(parameters, bmic, ret) && ret) {
            Common::copy_ptr<_CONTROLLER_PARAMETERS> block = parameters.payload();
            Payload::typed(block).set(CP::dwBigBlockCacheLineBypassLimit, threshold);
            SetControllerCommand<SetControllerParametersTrait> set(*block);
            DeviceCommandReturn::executeCommand(set, bmic, ret);
        }
    }
    return ret;
}

// Looks through the logical drives of each array for either side of a caching pair and stops at
// the first one. It goes by the association alone, unlike isCacheVolumeOrAccelerated, which knows
// the caching volume by its type.
bool TavrelCachingExists(DevicePtr controller) {
    Core::DeviceList arrays;
    Schema::findDown(controller, Interface::ZELTMod::Device::ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_ARRAY", arrays);
    for (Core::DeviceList::iterator a = arrays.begin(); a != arrays.end(); ++a) {
        Core::DeviceList drives = logicalDriveFinder(*a);
        for (Core::DeviceList::iterator d = drives.begin(); d != drives.end(); ++d)
            if ((*d)->hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN) ||
                (*d)->hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN))
                return true;
    }
    return false;
}

// Splits a ratio value into its two shares, so "ATTR_VALUE_CACHE_RATIO_25_75" gives a read of 25
// and a write of 75. The shares are not checked for range or for adding up to 100; callers do what
// checking they need.
bool RatioDecoder(const std::string& ratio, double& read, double& write) {
    read = 0;
    write = 0;
    // A text shorter than the prefix simply compares unequal, so empty input returns false with
    // both shares at 0.
    if (ratio.compare(0, kRatioPrefixLength, kRatioPrefix) != 0)
        return false;
    const std::string rest = ratio.substr(kRatioPrefixLength);
    const std::string::size_type split = rest.find('_');
    if (split == std::string::npos) {
        // Without a separator both shares come from the whole rest.
        read = write = std::atof(rest.c_str());
        return true;
    }
    read = std::atof(rest.substr(0, split).c_str());
    // atof gives 0 for text that does not begin with a number, so a malformed share still counts
    // as decoded and true is returned.
    write = std::atof(rest.substr(split + 1).c_str());
    return true;
}

// Finds the first device below the controller whose named attribute has the given value. When
// there is none, or it has no drive number, the result is false and number stays as the caller
// left it.
bool logicalDriveNumberFrom(DevicePtr controller, const Core::DeviceOperation::NamedValue& attribute, unsigned short& number) {
    DevicePtr device = Schema::findFirstDown(controller, attribute.first, attribute.second.text());
    if (!device.get() || !device->hasAttribute(LD::ATTR_NAME_DRIVE_NUMBER))
        return false;
    number = Conversion::toNumber<unsigned short>(device->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER));
    return true;
}

} // namespace Operations
