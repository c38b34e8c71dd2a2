#include "config/encryption/WriteSetEncryptionMode.h"

#include "command/DeviceCommandReturn.h"
#include "config/encryption/Encryption.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionModeChecks.h"
#include "config/encryption/EncryptionModeNames.h"
#include "config/TransformationNames.h"
#include "config/encryption/WriteSetEncryptionOneButtonSetup.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/operations/logical/ReaderNames.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace AR = Interface::StorageMod::Array;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

bool offlineSupport() { return Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableOfflineSupport; }

// The automatic setup needs every data-array drive OK and transformable;
// the walk ends at the first that is not.
bool automaticPossible(const DevicePtr& device) {
    const Core::DeviceList drives = logicalDriveFinder(device);
    for (const DevicePtr& drive : drives) {
        DevicePtr array = arrayFinderUp(drive);
        if (array.get() && !array->hasAttributeAndIs(AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_DATA))
            continue;
        if (!drive->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_OK) ||
            drive->hasAttributeAndIsTrue(LD::ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM))
            return false;
    }
    return true;
}

bool cryptoPasswordSet(const Core::Device& d) {
    return d.hasAttributeAndIs(SAC::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET,
                               SAC::ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE);
}

// A first setup: the controller reports no crypto officer password (a
// missing attribute is not a first setup).
bool firstSetup(const Core::Device& d) {
    return d.hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET);
}

class WriteSetEncryptionModeFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict = encryptionFrontChecks(device);
        if (verdict)
            verdict = FilterEncryptionStatus().apply(device);
        if (verdict && device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_LOCAL_MODE) &&
            device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_LOCAL_EXPRESS) &&
            device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_REMOTE_MODE)) {
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED;
            verdict.Comment("FEAT_LOCAL_KEY_MANAGER/FEAT_REMOTE_KEY_MANAGER/FEAT_ONE_BUTTON is not enabled");
        }
        if (verdict && cryptoPasswordSet(*device)) {
            Encryption engine(device);
            if (!engine.IsLoggedIn())
                return verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN;
            if (!engine.CheckTimeoutNotExpired())
                return verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT;
            verdict = FilterEncryptionCheckPrivilege().apply2(device, 0x10);
        }
        if (verdict && anyLogicalDrive(device, isRekeyingOrEncoding))
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING;
        if (verdict)
            verdict = FilterEncryptionCheckControllerLockout().apply(device);
        if (verdict)
            verdict = FilterEncryptionCheckAllPortsHBA().apply(device);
        return verdict;
    }
};

CapabilityPtr automaticInstance(const DevicePtr& device) {
    CapabilityPtr instance(new CapabilityInstance(Core::AttributeValue(std::string(SAC::ATTR_VALUE_ENCRYPTION_SETUP_TYPE_AUTO)),
                                                  false, false));
    if (!WriteSetEncryptionOneButtonSetup::createVolumeList(device).empty() &&
        !device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_ENCODE)) {
        CapabilityPtr encode = stringArgumentClass(CAC::ATTR_NAME_ENCRYPTION_ENCODE_DATA);
        offerValue(*encode, CAC::ATTR_VALUE_ENCRYPTION_ENCODE_DATA_FALSE, false, false);
        offerValue(*encode, CAC::ATTR_VALUE_ENCRYPTION_ENCODE_DATA_TRUE, true, false);
        instance->Subscribe(encode);
    }
    return instance;
}

} // namespace

std::string WriteSetEncryptionMode::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_MODE; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionMode::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionModeFilter());
}

CapabilityPtr WriteSetEncryptionMode::getCapabilityPtr(DevicePtr device) {
    CapabilityPtr root(new Core::Capability());
    if (!device.get())
        return root;
    Encryption engine(device);
    Encryption::ModeState mode = {false, true, false};
    Core::OperationReturn read(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (engine.hasController() && !engine.ReadModeState(mode, read))
        mode.localKey = true;

    CapabilityPtr setupType = stringArgumentClass(SAC::ATTR_NAME_ENCRYPTION_SETUP_TYPE);
    if (automaticPossible(device) && !device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_LOCAL_EXPRESS))
        setupType->Subscribe(automaticInstance(device));
    CapabilityPtr manual = offerValue(*setupType, SAC::ATTR_VALUE_ENCRYPTION_SETUP_TYPE_MANUAL, true, false);
    if (!cryptoPasswordSet(*device))
        manual->Subscribe(passwordArgumentClass(CAC::ATTR_NAME_NEW_PASSWORD));
    manual->Subscribe(twoValueClass(SAC::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED, SAC::ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE,
                             false, mode.plaintext, SAC::ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_FALSE));
    const bool bootPasswordSet = device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET);
    if (!mode.encryptionOn || (!bootPasswordSet && (offlineSupport() || !anyLogicalDrive(device, isEncryptedDrive))))
        manual->Subscribe(twoValueClass(SAC::ATTR_NAME_ENCRYPTION_ENABLED, SAC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE, true,
                                 mode.encryptionOn, SAC::ATTR_VALUE_ENCRYPTION_ENABLED_FALSE));
    if (!anyLogicalDrive(device, lacksKey))
        manual->Subscribe(keyManagerClass(*device, mode.localKey, true, true));
    root->Subscribe(setupType);
    return root;
}

Core::OperationReturn WriteSetEncryptionMode::visit(Schema::ArrayController& controller) {
    if (hasArgumentAndIs(SAC::ATTR_NAME_ENCRYPTION_SETUP_TYPE, SAC::ATTR_VALUE_ENCRYPTION_SETUP_TYPE_AUTO))
        return visitAutomatic(controller);
    return visitManual(controller);
}

Core::OperationReturn WriteSetEncryptionMode::visitAutomatic(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    Encryption engine(controller);
    const bool first = firstSetup(controller);
    WriteSetEncryptionOneButtonSetup::EnableOneButton(engine, controller, ret);
    const bool setUp = static_cast<bool>(ret);
    if (setUp && hasArgument(CAC::ATTR_NAME_ENCRYPTION_ENCODE_DATA))
        WriteSetEncryptionOneButtonSetup::encodeData(controller, getArgValue(CAC::ATTR_NAME_ENCRYPTION_ENCODE_DATA), ret);
    if (!setUp && first && setupReachedController(ret))
        returnToFactoryQuietly(engine);
    engine.Logout();
    return ret;
}

Core::OperationReturn WriteSetEncryptionMode::visitManual(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    Encryption engine(controller);
    Encryption::ModeState mode;
    // Without the controller's real mode the word below would change more
    // than was asked: nothing is sent.
    if (!engine.ReadModeState(mode, ret))
        return ret;
    const bool first = firstSetup(controller);
    const bool localKeySet = controller.hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET);
    const bool remoteKeySet = controller.hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET);
    const std::string keyName = getArgValue(CAC::ATTR_NAME_KEK_NAME);
    const bool nameGiven = hasArgument(CAC::ATTR_NAME_KEK_NAME) && !keyName.empty();
    const bool encryptedVolume = anyLogicalDrive(controller.getDevicePtr(), isEncryptedDrive);

    if (hasArgument(CAC::ATTR_NAME_NEW_PASSWORD)) {
        std::string password = getArgValue(CAC::ATTR_NAME_NEW_PASSWORD);
        if (Encryption::CheckPassword(password))
            engine.SetPassword(Encryption::ROLE_CRYPTO, Encryption::ROLE_CRYPTO, password, true, ret);
        else
            ret = failureWithReason(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD);
        Encryption::WipeText(password);
    } else if (!mode.encryptionOn && first) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CAC::ATTR_NAME_NEW_PASSWORD, ret);
    }
    if (ret && hasArgumentAndIs(SAC::ATTR_NAME_ENCRYPTION_ENABLED, SAC::ATTR_VALUE_ENCRYPTION_ENABLED_FALSE) &&
        encryptedVolume && !offlineSupport())
        ret = failureWithReason(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_NOT_OFFLINE);
    if (ret && hasArgumentAndIs(SAC::ATTR_NAME_ENCRYPTION_ENABLED, SAC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE)) {
        const bool needed = (!localKeySet && hasArgumentAndIs(SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED,
                                                              SAC::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE)) ||
                            (!remoteKeySet && hasArgumentAndIs(SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED,
                                                               SAC::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE));
        if (needed && !hasArgument(CAC::ATTR_NAME_KEK_NAME))
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CAC::ATTR_NAME_KEK_NAME, ret);
        else if (needed && !nameGiven)
            ret = failureWithReason(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_KEYNAME_SIZE);
    }
    bool local = mode.localKey;
    if (hasArgument(SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED))
        local = hasArgumentAndIs(SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED,
                                 SAC::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE);
    if (ret && nameGiven) {
        if (!local)
            engine.CheckQLMStatus(ret);
        if (ret)
            engine.SetKEKName(keyName, local, ret);
    }
    if (ret) {
        const bool plaintext = hasArgument(SAC::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED)
                                   ? hasArgumentAndIs(SAC::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED,
                                                      SAC::ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE)
                                   : mode.plaintext;
        const bool on = hasArgument(SAC::ATTR_NAME_ENCRYPTION_ENABLED)
                            ? hasArgumentAndIs(SAC::ATTR_NAME_ENCRYPTION_ENABLED, SAC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE)
                            : mode.encryptionOn;
        engine.SetMode(false, plaintext, local, on, ret);
    }
    if (first && !ret) {
        returnToFactoryQuietly(engine);
        engine.Logout();
    }
    return ret;
}

} // namespace Operations
