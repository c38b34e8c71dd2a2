#include "config/encryption/WriteSetEncryptionOneButtonSetup.h"

#include <algorithm>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "config/encryption/EncryptionCredentials.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionModeChecks.h"
#include "config/encryption/EncryptionModeNames.h"
#include "config/SharedTransformationFilters.h"
#include "foundation/Conversion.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/operations/ControllerFilters.h"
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
namespace EC = EncryptionCredentials;

typedef Common::shared_ptr<Core::Device> DevicePtr;

bool isOneOf(const Core::Device& device, const char* name, std::initializer_list<const char*> values) {
    for (const char* value : values)
        if (device.hasAttributeAndIs(name, value))
            return true;
    return false;
}

// Statuses that refuse the setup, in the order they are tested.
struct StatusRefusal {
    std::initializer_list<const char*> statuses;
    const char* reason;
};

const StatusRefusal kStatusRefusals[] = {
    {{LD::ATTR_VALUE_STATUS_FAILED, LD::ATTR_VALUE_STATUS_READY_FOR_RECOVERY, LD::ATTR_VALUE_STATUS_RECOVERING},
     R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE},
    {{LD::ATTR_VALUE_STATUS_EXPANDING, LD::ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION},
     R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING},
    {{LD::ATTR_VALUE_STATUS_UNKNOWN, LD::ATTR_VALUE_STATUS_RPI_IN_PROGRESS, LD::ATTR_VALUE_STATUS_RPI_QUEUED},
     R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING},
};

// Why a logical drive keeps the setup from running; null when it does not.
const char* driveRefusal(const DevicePtr& drive) {
    DevicePtr array = arrayFinderUp(drive);
    if (array.get() && !array->hasAttributeAndIs(AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_DATA))
        return nullptr;
    if (drive->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS))
        return R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ERASING_LOGICAL_DRIVE;
    if (drive->hasAttributeAndIsTrue(LD::ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM))
        return R::ATTR_VALUE_UNAVAILABLE_REASON_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM;
    for (const StatusRefusal& refusal : kStatusRefusals)
        if (isOneOf(*drive, LD::ATTR_NAME_STATUS, refusal.statuses))
            return refusal.reason;
    if (!drive->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_OK))
        return R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK;
    return nullptr;
}

class WriteSetEncryptionOneButtonSetupFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict = activationAndStatusChecks(device);
        DevicePtr controller = arrayControllerFinder(device);
        if (verdict && controller.get() &&
            controller->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_LOCAL_EXPRESS)) {
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED;
            verdict.Comment("FEAT_ONE_BUTTON is not enabled");
        }
        if (verdict && device->hasAttributeAndIs(SAC::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET,
                                                 SAC::ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE))
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_ENABLED;
        if (verdict)
            verdict = FilterEncryptionCheckControllerLockout().apply(device);
        if (verdict)
            verdict = FilterEncryptionCheckAllPortsHBA().apply(device);
        const Core::DeviceList drives = logicalDriveFinder(device);
        for (Core::DeviceList::const_iterator d = drives.begin(); verdict && d != drives.end(); ++d)
            if (const char* reason = driveRefusal(*d))
                verdict = reason;
        return verdict;
    }
};

// Whether the array keeps its drives from being encoded.
bool arrayExcludes(const DevicePtr& array) {
    if (isOneOf(*array, AR::ATTR_NAME_ARRAY_TYPE,
                {AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN,
                 AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP, AR::ATTR_VALUE_ARRAY_TYPE_CACHE}))
        return true;
    if (isOneOf(*array, AR::ATTR_NAME_STATUS,
                {AR::ATTR_VALUE_STATUS_FAILED, AR::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE,
                 AR::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE, AR::ATTR_VALUE_STATUS_HAS_ERASING_DRIVE}))
        return true;
    return array->hasAttributeAndIsTrue(AR::ATTR_NAME_IS_ARRAY_TRANSFORMING);
}

bool draw(bool (*drawer)(std::string&), std::string& out, Core::OperationReturn& result) {
    if (!result)
        return false;
    if (drawer(out))
        return true;
    result = failureWithReason(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_RANDOM_SOURCE_FAILED);
    return false;
}

} // namespace

void returnToFactoryQuietly(Encryption& encryption) {
    Core::OperationReturn scratch(Status::ATTR_VALUE_STATUS_SUCCESS);
    encryption.ReturnToFactoryMode("", scratch);
}

bool setupReachedController(const Core::OperationReturn& result) {
    return result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON) !=
           CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_RANDOM_SOURCE_FAILED;
}

std::string WriteSetEncryptionOneButtonSetup::nameImpl() const {
    return CAC::OPERATION_WRITE_SET_ENCRYPTION_ONE_BUTTON_SETUP;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionOneButtonSetup::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionOneButtonSetupFilter());
}

bool WriteSetEncryptionOneButtonSetup::generateRandomKeyname(std::string& out) {
    return EC::DrawPrintable(EC::kKeyNameLength, out);
}

bool WriteSetEncryptionOneButtonSetup::generateRandomPassword(std::string& out) { return EC::DrawPassword(out); }

bool WriteSetEncryptionOneButtonSetup::generateRandomAnswer(std::string& out) {
    return EC::DrawPrintable(EC::kAnswerLength, out);
}

Core::DeviceList WriteSetEncryptionOneButtonSetup::createVolumeList(DevicePtr device) {
    Core::DeviceList list;
    if (!FilterOFAStatus(1).apply(device) || !FilterControllerStatus().apply(device))
        return list;
    const Core::DeviceList drives = logicalDriveFinder(device);
    for (const DevicePtr& drive : drives) {
        if (!drive->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_OK))
            continue;
        if (drive->hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN))
            continue;
        DevicePtr array = arrayFinderUp(drive);
        if (array.get() && arrayExcludes(array))
            continue;
        if (array.get() && (!FilterTransformationCapable().apply(array) || !FilterArrayTransformationCapable().apply(array)))
            continue;
        list.push_back(drive);
    }
    return list;
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionOneButtonSetup::getCapabilityPtr(DevicePtr device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    if (!device.get() || createVolumeList(device).empty())
        return root;
    if (device->hasAttributeAndIs(SAC::ATTR_NAME_ADAPTER_TYPE, SAC::ATTR_VALUE_ADAPTER_TYPE_KORHBA) ||
        device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_ENCODE))
        return root;
    Common::shared_ptr<Core::Capability> encode = stringArgumentClass(CAC::ATTR_NAME_ENCRYPTION_ENCODE_DATA);
    offerValue(*encode, CAC::ATTR_VALUE_ENCRYPTION_ENCODE_DATA_TRUE, true, false);
    offerValue(*encode, CAC::ATTR_VALUE_ENCRYPTION_ENCODE_DATA_FALSE, false, false);
    root->Subscribe(encode);
    return root;
}

void WriteSetEncryptionOneButtonSetup::EnableOneButton(Encryption& encryption, Schema::ArrayController&,
                                                       Core::OperationReturn& result) {
    // Every value is drawn before the first command: a failing source sends nothing.
    EC::WipedText keyName, password, answer;
    if (!draw(generateRandomKeyname, keyName.value, result) || !draw(generateRandomPassword, password.value, result) ||
        !draw(generateRandomAnswer, answer.value, result))
        return;
    if (result)
        encryption.SetPassword(Encryption::ROLE_CRYPTO, Encryption::ROLE_CRYPTO, password.value, true, result);
    if (result)
        encryption.SetRecoveryParams(Schema::ArrayController::WriteSetEncryptionOneButtonSetupQuestion, answer.value,
                                     result);
    if (result)
        encryption.SetKEKName(keyName.value, true, result);
    if (result)
        encryption.SetMode(false, false, true, true, result);
    if (result)
        encryption.LockFirmware(false, result);
}

bool WriteSetEncryptionOneButtonSetup::encodeData(Schema::ArrayController& controller, const std::string& value,
                                                  Core::OperationReturn& result) {
    if (value == CAC::ATTR_VALUE_ENCRYPTION_ENCODE_DATA_FALSE)
        return false;
    if (value != CAC::ATTR_VALUE_ENCRYPTION_ENCODE_DATA_TRUE) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                             CAC::ATTR_NAME_ENCRYPTION_ENCODE_DATA, result);
        return false;
    }
    Encryption encryption(controller);
    bool accepted = false;
    const Core::DeviceList drives = createVolumeList(controller.getDevicePtr());
    for (Core::DeviceList::const_iterator d = drives.begin(); result && d != drives.end(); ++d) {
        const std::uint16_t number = static_cast<std::uint16_t>(Common::toWord((*d)->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER)));
        SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> sense(number);
        if (!DeviceCommandReturn::executeCommand(sense, controller, result))
            break;
        if ((Payload::typed(sense.payload()).value(Payload::Layout::_LOGICAL_DRIVE_STATUS::bEncryptionFlags) & 1u) != 0)
            continue;
        encryption.EncodeUnit(Encryption::DEVICE_LOGICAL, number, true, result);
        accepted = accepted || static_cast<bool>(result);
    }
    return accepted;
}

Core::OperationReturn WriteSetEncryptionOneButtonSetup::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    Encryption encryption(controller);
    EnableOneButton(encryption, controller, ret);
    bool accepted = false;
    if (ret && hasArgument(CAC::ATTR_NAME_ENCRYPTION_ENCODE_DATA))
        accepted = encodeData(controller, getArgValue(CAC::ATTR_NAME_ENCRYPTION_ENCODE_DATA), ret);
    // Once a drive is being encoded a factory return would discard its key.
    if (!ret && !accepted && setupReachedController(ret))
        returnToFactoryQuietly(encryption);
    encryption.Logout();
    return ret;
}

} // namespace Operations
