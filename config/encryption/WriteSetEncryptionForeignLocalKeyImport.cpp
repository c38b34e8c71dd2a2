#include "config/encryption/WriteSetEncryptionForeignLocalKeyImport.h"

#include "command/DeviceCommandReturn.h"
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

// Why no drive needs a foreign key; null when one waiting drive has
// lasting data keys.
Core::FilterReturn keyWaitVerdict(const Common::shared_ptr<Core::Device>& controller) {
    bool waiting = false, lasting = false;
    const Core::DeviceList drives = logicalDriveFinder(controller);
    for (const Common::shared_ptr<Core::Device>& drive : drives) {
        if (!drive->hasAttributeAndIsTrue(LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT))
            continue;
        waiting = true;
        lasting = lasting || drive->hasAttributeAndIsFalse(LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE);
    }
    Core::FilterReturn verdict;
    if (!waiting) {
        verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_VOLUMES_REQUIRE_KEYS;
    } else if (!lasting) {
        verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_ONLY_VOLATILE_KEY_VOLUMES_REQUIRE_KEYS;
        verdict.Comment("Only logical drives using volatile keys are needing a foreign master key");
    }
    return verdict;
}

class WriteSetEncryptionForeignLocalKeyFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = encryptionFrontChecks(device);
        if (verdict)
            verdict = FilterEncryptionStatus().apply(device);
        if (verdict && !device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_ENABLED))
            verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        if (verdict && !device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED))
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_MODE_IS_NOT_LOCAL;
        if (verdict && device->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_IMPORT_FOREIGN_KEYS)) {
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED;
            verdict.Comment("FEAT_FOREIGN_KEY_IMPORT is not enabled");
        }
        if (verdict)
            verdict = keyWaitVerdict(device);
        if (verdict)
            verdict = FilterEncryptionCheckPrivilege().apply2(device, Encryption::CAN_IMPORT_KEY);
        if (verdict)
            verdict = FilterEncryptionCheckControllerLockout().apply(device);
        return verdict;
    }
};

} // namespace

std::string WriteSetEncryptionForeignLocalKeyImport::nameImpl() const {
    return CAC::OPERATION_WRITE_SET_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionForeignLocalKeyImport::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionForeignLocalKeyFilter());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionForeignLocalKeyImport::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(textArgumentClass(CAC::ATTR_NAME_KEK_NAME, 8, 64, false));
    return root;
}

Core::OperationReturn WriteSetEncryptionForeignLocalKeyImport::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(CAC::ATTR_NAME_KEK_NAME)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CAC::ATTR_NAME_KEK_NAME, ret);
        return ret;
    }
    Encryption engine(controller);
    if (!engine.CheckTimeoutNotExpired())
        return failureWithReason(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT);
    engine.SetForeignLocalKeyName(getArgValue(CAC::ATTR_NAME_KEK_NAME), ret);
    return ret;
}

} // namespace Operations
