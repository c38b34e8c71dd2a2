/*
 * Switches command caching at two levels: the root sets the process-wide state and the default
 * flag, while a controller sets the state kept under its own handle and may clear its cached
 * contents. The filter decides which devices qualify, getCapabilityPtr offers the switches with
 * their present values, and visit applies the chosen arguments. They meet in the shared command
 * cache state, so a change at the root alters later filter verdicts: with the command cache off,
 * controllers are refused.
 */
#include "storage/operations/root/WriteCacheSettings.h"

#include "command/BMICDevice.h"
#include "command/DeviceCommandReturn.h"
#include "command/ReadCommandCache.h"
#include "core/Filter.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/registration/StorageModOperationNames.h"

namespace Operations {

namespace {

namespace MR = Interface::StorageMod::ModRoot;
namespace AC = Interface::StorageMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace Reasons = Interface::StorageMod::UnavailableOperationReason;

std::string typeOf(const Core::AttributeSource& device) {
    return device.getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
}

bool isRoot(const Core::AttributeSource& device) {
    return typeOf(device) == Interface::ZELTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT;
}

bool isController(const Core::AttributeSource& device) {
    return typeOf(device) == AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
}

// The controller's device handle, empty for a device without controller access.
std::string handleOf(const Core::Device& device) {
    const ConcreteBMICDevice* access = dynamic_cast<const ConcreteBMICDevice*>(&device);
    return access != nullptr ? access->handle() : std::string();
}

// Adds the disabled and enabled values of a switch, enabled the default,
// and returns the enabled one.
Common::shared_ptr<Core::Capability> offerSwitch(Core::Capability& parent, const char* argument, const char* disabled,
                                                 const char* enabled, bool on) {
    // Default and current are independent marks. With on false, the disabled value is current
    // while enabled is still the default.
    Common::shared_ptr<Core::Capability> cls = stringArgumentClass(argument);
    offerValue(*cls, disabled, false, !on);
    Common::shared_ptr<Core::Capability> enabledValue = offerValue(*cls, enabled, true, on);
    parent.Subscribe(cls);
    return enabledValue;
}

// Accepts the root without further tests, since it must stay reachable to turn the command cache
// back on. A controller has to pass the checks below, where the order decides which reason is
// reported.
class WriteCacheSettingsFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        // The null test comes first because the type tests dereference the device.
        if (!device.get() || (!isRoot(*device) && !isController(*device))) {
            verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            return verdict;
        }
        if (isRoot(*device))
            return verdict;
        verdict = FilterOFAStatus(1).apply(device);
        // Overwrites whatever the status filter returned, so a disabled command cache is the
        // reason reported even when that filter had refused too.
        if (!GetCommandCacheState())
            verdict = Reasons::ATTR_VALUE_UNAVAILABLE_REASON_COMMAND_CACHE_DISABLED;
        // Tested just while the verdict still passes, so that an earlier reason is not replaced by
        // this one.
        if (verdict && !IsValidDeviceHandle(handleOf(*device)))
            verdict = Reasons::ATTR_VALUE_UNAVAILABLE_REASON_DEVICE_NOT_YET_CACHED;
        return verdict;
    }
};

} // namespace

WriteCacheSettings::WriteCacheSettings() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteCacheSettings::~WriteCacheSettings() {}

std::string WriteCacheSettings::nameImpl() const { return MR::OPERATION_WRITE_CACHE_SETTINGS; }

unsigned int WriteCacheSettings::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteCacheSettings::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteCacheSettingsFilter());
}

// A controller is handed to updateCacheState. A device that is neither controller nor root gets
// the default result and changes nothing.
Core::OperationReturn WriteCacheSettings::visit(Core::Device& device) {
    if (isController(device))
        return updateCacheState(handleOf(device));
    Core::OperationReturn result;
    if (!isRoot(device))
        return result;
    // Both argument checks record their problem in result and run before any state is set, so a
    // refused request leaves both root settings as they were.
    if (!hasArgument(MR::ATTR_NAME_COMMAND_CACHE))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, MR::ATTR_NAME_COMMAND_CACHE,
                                             result);
    // Any value but enabled means off. Turning the cache on also requires the device default:
    // enabled alone fails with a missing argument, while disabled alone succeeds.
    const bool cacheOn = getArgValue(MR::ATTR_NAME_COMMAND_CACHE) == MR::ATTR_VALUE_COMMAND_CACHE_ENABLED;
    if (cacheOn && !hasArgument(MR::ATTR_NAME_DEVICE_CACHE_DEFAULT))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                                             MR::ATTR_NAME_DEVICE_CACHE_DEFAULT, result);
    if (!result)
        return result;
    SetCommandCacheState(cacheOn);
    // Without the argument, which is allowed when turning the cache off, the earlier default flag
    // is kept.
    if (hasArgument(MR::ATTR_NAME_DEVICE_CACHE_DEFAULT))
        SetDefaultCacheFlag(getArgValue(MR::ATTR_NAME_DEVICE_CACHE_DEFAULT) == MR::ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED);
    return result;
}

// Applies the controller's switch to the state stored under its handle. The device cache argument
// is required and checked before anything changes; the clear argument is optional.
Core::OperationReturn WriteCacheSettings::updateCacheState(std::string handle) {
    Core::OperationReturn result;
    if (!hasArgument(AC::ATTR_NAME_DEVICE_CACHE)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, AC::ATTR_NAME_DEVICE_CACHE,
                                             result);
        return result;
    }
    const bool on = getArgValue(AC::ATTR_NAME_DEVICE_CACHE) == AC::ATTR_VALUE_DEVICE_CACHE_ENABLED;
    SetCacheStateForDevice(handle, on);
    // Clearing is tied to switching on, as in the capability tree, where the clear argument hangs
    // beneath the enabled value. A clear request sent along with disabled is ignored.
    if (on && getArgValue(AC::ATTR_NAME_CLEAR_DEVICE_CACHE) == AC::ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE)
        ClearCacheContentsForDevice(handle);
    return result;
}

// Builds the tree afresh from the present cache state. A null device gets a bare root with no
// arguments.
Common::shared_ptr<Core::Capability> WriteCacheSettings::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    if (!device.get())
        return root;
    if (isRoot(*device)) {
        Common::shared_ptr<Core::Capability> cacheOn =
            offerSwitch(*root, MR::ATTR_NAME_COMMAND_CACHE, MR::ATTR_VALUE_COMMAND_CACHE_DISABLED,
                        MR::ATTR_VALUE_COMMAND_CACHE_ENABLED, GetCommandCacheState());
        // Subscribed to the enabled value and not to the root, which mirrors visit: the device
        // default is required just when the command cache is turned on.
        offerSwitch(*cacheOn, MR::ATTR_NAME_DEVICE_CACHE_DEFAULT, MR::ATTR_VALUE_DEVICE_CACHE_DEFAULT_DISABLED,
                    MR::ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED, GetDefaultCacheFlag());
        return root;
    }
    // Every device other than the root takes this path; one without controller access is looked up
    // with an empty handle.
    const std::string handle = handleOf(*device);
    Common::shared_ptr<Core::Capability> cachingOn =
        offerSwitch(*root, AC::ATTR_NAME_DEVICE_CACHE, AC::ATTR_VALUE_DEVICE_CACHE_DISABLED,
                    AC::ATTR_VALUE_DEVICE_CACHE_ENABLED, GetCacheStateForDevice(handle));
    // Clearing is offered just when there are contents to clear.
    if (GetCacheHasContentsForDevice(handle)) {
        Common::shared_ptr<Core::Capability> clear = stringArgumentClass(AC::ATTR_NAME_CLEAR_DEVICE_CACHE);
        // Neither value is current, because clearing is a one-time action and not a stored state.
        // False is the default, so contents are kept unless true is chosen.
        offerValue(*clear, AC::ATTR_VALUE_CLEAR_DEVICE_CACHE_FALSE, true, false);
        offerValue(*clear, AC::ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE, false, false);
        cachingOn->Subscribe(clear);
    }
    return root;
}

} // namespace Operations
