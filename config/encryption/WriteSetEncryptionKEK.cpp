#include "config/encryption/WriteSetEncryptionKEK.h"

#include "command/DeviceCommandReturn.h"
#include "config/encryption/EncryptionAccessChecks.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionModeChecks.h"
#include "config/encryption/EncryptionModeNames.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

// Whether a drive with encryption off was found, walking the arrays and
// their drives in the order found; the walk ends at that drive, and the
// drives before it tell whether one lacks its key.
bool encryptionOffDriveFound(const Common::shared_ptr<Core::Device>& controller, bool& withoutKey) {
    const Core::DeviceList arrays = arrayFinder(controller);
    for (const Common::shared_ptr<Core::Device>& array : arrays) {
        const Core::DeviceList drives = logicalDriveFinder(array);
        for (const Common::shared_ptr<Core::Device>& drive : drives) {
            withoutKey = withoutKey || lacksKey(*drive);
            if (drive->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_ENCRYPTION_OFF))
                return true;
        }
    }
    return false;
}

// The first logical-drive reason; null when the drives allow the change.
const char* driveReason(const Common::shared_ptr<Core::Device>& controller) {
    bool withoutKey = false;
    if (encryptionOffDriveFound(controller, withoutKey) &&
        controller->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_ENABLED))
        return R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_HAS_ENCRYPTED_VOLUMES;
    if (withoutKey && controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_ENABLED))
        return R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_NOT_OK;
    return nullptr;
}

class WriteSetEncryptionKEKFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = frontLoginAndPrivilege(device, Encryption::CAN_SET_KEY_NAMES);
        if (verdict)
            verdict = FilterEncryptionCheckControllerLockout().apply(device);
        if (!verdict)
            return verdict;
        if (const char* reason = driveReason(device))
            return verdict = reason;
        if (device->hasAttributeAndIs(SAC::ATTR_NAME_ENCRYPTION_IKEY_REKEY_IN_PROGRESS,
                                      SAC::ATTR_VALUE_ENCRYPTION_IKEY_REKEY_IN_PROGRESS_TRUE))
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_REKEY_IN_PROGRESS;
        return verdict;
    }
};

} // namespace

std::string WriteSetEncryptionKEK::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_KEK; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionKEK::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionKEKFilter());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionKEK::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    return masterKeyNameTree(device);
}

Core::OperationReturn WriteSetEncryptionKEK::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!requiredArgument(*this, CAC::ATTR_NAME_KEK_NAME, ret))
        return ret;
    Encryption engine(controller);
    Encryption::ModeState mode;
    if (engine.ReadModeState(mode, ret) && freshLogin(engine, ret))
        engine.SetKEKName(getArgValue(CAC::ATTR_NAME_KEK_NAME), mode.localKey, ret);
    return ret;
}

} // namespace Operations
