#include "command/DeviceCommandReturn.h"
#include "config/encryption/EncryptionAccessChecks.h"
#include "config/encryption/EncryptionAccessNames.h"
#include "config/encryption/EncryptionAccessOperations.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionModeChecks.h"
#include "storage/operations/root/ArgumentCapability.h"

namespace Operations {

namespace {

namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace Z = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

const std::uint16_t kNoUser = 0xFFFF;

// One capability bit: its argument, its two values and whether the tree offers it.
struct CapabilityBit {
    const char* name;
    const char* trueValue;
    const char* falseValue;
    bool offered;
};
#define VEK_BIT(N, offered)                                                                                            \
    {CAC::ATTR_NAME_ENCRYPTION_USER_CAPS_##N, CAC::ATTR_VALUE_ENCRYPTION_USER_CAPS_##N##_TRUE,                         \
     CAC::ATTR_VALUE_ENCRYPTION_USER_CAPS_##N##_FALSE, offered}
// Bit k of the capability word is row k.
const CapabilityBit kBits[] = {
    VEK_BIT(CAN_SET_TIME, true),
    VEK_BIT(CAN_SET_IKEK, true),
    VEK_BIT(CAN_SET_SERVER, true),
    VEK_BIT(CAN_SET_PASSWORD, true),
    VEK_BIT(CAN_SET_MODE, true),
    VEK_BIT(CAN_SET_LOCAL_KEK_CACHE, true),
    VEK_BIT(CAN_SET_REKEY, true),
    VEK_BIT(CAN_SET_FWLOCK, true),
    VEK_BIT(CAN_SET_FACTORYMODE, true),
    VEK_BIT(CAN_SET_LOCAL_KEY_PARAMS, true),
    VEK_BIT(CAN_VERIFY_PASSWORD, true),
    VEK_BIT(CAN_SET_RECOVERY_PARAMS, true),
    VEK_BIT(CAN_CHECK_RECOVERY_PARAMS, true),
    VEK_BIT(CAN_SET_CHANGE_REMOVE_BOOT_PASSWORD, true),
    VEK_BIT(CAN_SUSPEND_RESUME_BOOT_PASSWORD, false),
    VEK_BIT(CAN_IMPORT_KEK, true),
    VEK_BIT(CAN_REMOVE_BOOT_PASSWORD, true),
    VEK_BIT(CAN_GET_PASSWORD_STATUS, true),
    VEK_BIT(CAN_DELEGATE_SERVICE, true),
    VEK_BIT(CAN_CHANGE_CRYPTO_PASSWORD, true),
    VEK_BIT(CAN_CHANGE_USER_PASSWORD, true),
    VEK_BIT(CAN_RESTORE_DEFAULTS, true),
    VEK_BIT(CAN_SET_LOCAL_MASTER_KEY_NAME, true),
};
#undef VEK_BIT

const char* const kUserRolesComment = "FEAT_CONFIG_USER_ROLES is not enabled";

// The chain of the user-capability and role-reset filters; only the
// comment of the not-enabled step and the capability differ.
class RoleFilter : public Core::Filter {
public:
    RoleFilter(const char* notEnabledComment, Encryption::eCapability capability)
        : m_comment(notEnabledComment), m_capability(capability) {}

protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = encryptionLoginBaseChecks(device);
        if (verdict && !device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_ENABLED))
            verdict = refusal(Z::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, m_comment);
        if (verdict)
            verdict = featureChecked(*device, SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_CONFIGURABLE_USER_ROLES, kUserRolesComment);
        if (verdict && !anyEncryptionPasswordSet(*device))
            verdict = refusal(R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET);
        if (verdict)
            verdict = loginAndPrivilegeChecks(device, m_capability);
        return verdict;
    }

private:
    const char* m_comment;
    Encryption::eCapability m_capability;
};

class WriteSetEncryptionManageUserFilter : public RoleFilter {
public:
    WriteSetEncryptionManageUserFilter() : RoleFilter("Encryption is not enabled on the controller", Encryption::CAN_MANAGE_USERS) {}
};

} // namespace

// The role reset's filter: the same chain without the not-enabled comment.
Common::shared_ptr<Core::Filter> roleResetFilter() {
    return Common::shared_ptr<Core::Filter>(new RoleFilter(nullptr, Encryption::CAN_RESTORE_ROLES));
}

std::string WriteSetEncryptionManageUser::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_MANAGE_USER; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionManageUser::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionManageUserFilter());
}

std::uint16_t WriteSetEncryptionManageUser::ConvertUserNameToIndex(const std::string& name, Schema::ArrayController& controller) {
    Encryption engine(controller);
    std::uint16_t found = kNoUser;
    for (std::uint32_t i = 0; i < engine.GetUserCount(); ++i)
        if (name == engine.GetUserRole(i))
            found = static_cast<std::uint16_t>(engine.GetUserID(i));
    return found;
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionManageUser::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> users = stringArgumentClass(CAC::ATTR_NAME_ENCRYPTION_USER_CAPS_USER);
    Encryption engine(device);
    for (std::uint32_t i = 0; engine.hasController() && i < engine.GetUserCount(); ++i) {
        const std::uint32_t word = engine.GetUserCapability(i);
        Common::shared_ptr<Core::Capability> user = offerValue(*users, engine.GetUserRole(i), i == 0, i == 0);
        for (std::size_t bit = 0; bit < sizeof(kBits) / sizeof(kBits[0]); ++bit) {
            if (!kBits[bit].offered)
                continue;
            const bool set = ((word >> bit) & 1u) != 0;
            Common::shared_ptr<Core::Capability> argument = stringArgumentClass(kBits[bit].name);
            offerValue(*argument, kBits[bit].trueValue, set, set);
            offerValue(*argument, kBits[bit].falseValue, !set, !set);
            user->Subscribe(argument);
        }
    }
    root->Subscribe(users);
    return root;
}

Core::OperationReturn WriteSetEncryptionManageUser::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    const char* const userName = CAC::ATTR_NAME_ENCRYPTION_USER_CAPS_USER;
    if (!requiredArgument(*this, userName, ret))
        return ret;
    // A name no entry carries gives role 65535 with a word of 0; the
    // controller answers a change sent for it.
    const std::uint16_t role = ConvertUserNameToIndex(getArgValue(userName), controller);
    Encryption engine(controller);
    const std::uint32_t current = engine.GetUserCapability(role);
    std::uint32_t word = current;
    for (std::size_t bit = 0; bit < sizeof(kBits) / sizeof(kBits[0]); ++bit) {
        if (!hasArgument(kBits[bit].name))
            continue;
        const std::string value = getArgValue(kBits[bit].name);
        // Under four characters a value says neither TRUE nor FALSE.
        if (value.size() < 4) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, kBits[bit].name, ret);
            return ret;
        }
        const std::uint32_t mask = 1u << bit;
        word = value.compare(value.size() - 4, 4, "TRUE") == 0 ? word | mask : word & ~mask;
    }
    if (word != current)
        engine.SetRoles(word, role, ret);
    return ret;
}

} // namespace Operations
