#include "storage/operations/root/WriteSetCapabilityMask.h"

#include "storage/operations/root/ArgumentCapability.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/registration/StorageModOperationNames.h"

namespace Operations {

namespace {

namespace MR = Interface::StorageMod::ModRoot;
typedef Interface::StorageMod::GlobalCapabilityMaskClass Mask;

// One settable switch. With reversed set the enable value clears it.
struct Switch {
    const char* argument;
    const char* enable;
    const char* disable;
    bool* value;
    bool reversed;
    bool enableIsDefault;
};

#define VEK_SWITCH(NAME, MEMBER, REVERSED, ENABLE_DEFAULT)                                                    \
    {MR::ATTR_NAME_CAPABILITY_MASK_##NAME, MR::ATTR_VALUE_CAPABILITY_MASK_##NAME##_ENABLE,                      \
     MR::ATTR_VALUE_CAPABILITY_MASK_##NAME##_DISABLE, &Mask::MEMBER, REVERSED, ENABLE_DEFAULT}

const Switch kSwitches[] = {
    VEK_SWITCH(EXPERIMENTAL, m_EnableExperimental, false, false),
    VEK_SWITCH(KCF, m_EnableKCFMasking, false, false),
    VEK_SWITCH(GENERIC_CONTROLLER, m_EnableGenericControllerSupport, false, false),
    VEK_SWITCH(OFFLINE, m_EnableOfflineSupport, false, false),
    VEK_SWITCH(ACOUSTIC_DEBUG, m_EnableAcousticDebug, false, false),
    VEK_SWITCH(VEK_SCRIPTING, m_EnableVEKScripting, false, false),
    VEK_SWITCH(VEK_SCRIPTING_SPLITJOIN, m_EnableVEKScriptingSplitJoin, false, false),
    VEK_SWITCH(ANY_SEP_FLASH, m_EnableAnySEPFlash, false, false),
    VEK_SWITCH(READ_PDRIVE_CONTROLLER_INFO, m_PDriveControllerInfo, false, false),
    VEK_SWITCH(ENCRYPTION_SUPPORT, m_EncryptionSupport, false, true),
    VEK_SWITCH(CACHORA_SUPPORT, m_CachoraSupport, false, true),
    VEK_SWITCH(PATHORA_SUPPORT, m_PathoraSupport, false, true),
    VEK_SWITCH(SANITIZE_SUPPORT, m_SanitizeSupport, false, true),
    VEK_SWITCH(DIRECT_ACCESS_SANITIZE_SUPPORT, m_DirectAccessSanitizeSupport, false, true),
    VEK_SWITCH(DEVELOPMENT_MOCK_INTERFACE_SUPPORT, m_DevelopmentMockInterfaceSupport, false, false),
    VEK_SWITCH(SSD_PATHORA_DEFAULT, m_disableSSDPathoraDefault, true, true),
};

#undef VEK_SWITCH

const Switch* switchFor(const std::string& argument) {
    for (const Switch& s : kSwitches)
        if (argument == s.argument)
            return &s;
    return nullptr;
}

// Whether the switch's enable value is in force.
bool enabled(const Switch& s) { return *s.value != s.reversed; }

} // namespace

WriteSetCapabilityMask::WriteSetCapabilityMask() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetCapabilityMask::~WriteSetCapabilityMask() {}

std::string WriteSetCapabilityMask::nameImpl() const { return MR::OPERATION_WRITE_SET_CAPABILITY_MASK; }

unsigned int WriteSetCapabilityMask::eTypeImpl() const { return TYPE_WRITE; }

Core::OperationReturn WriteSetCapabilityMask::visit(Schema::ModRoot&) {
    for (ArgumentList::const_iterator a = beginArgument(); a != endArgument(); ++a) {
        const Switch* s = a->first == ACTION_SET ? switchFor(a->second.first) : nullptr;
        if (s == nullptr) {
            return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
        }
        const std::string value = a->second.second.text();
        if (value == s->enable)
            *s->value = !s->reversed;
        else if (value == s->disable)
            *s->value = s->reversed;
    }
    return Core::OperationReturn();
}

Common::shared_ptr<Core::Capability> WriteSetCapabilityMask::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    for (const Switch& s : kSwitches) {
        Common::shared_ptr<Core::Capability> argument = stringArgumentClass(s.argument);
        offerValue(*argument, s.enable, s.enableIsDefault, enabled(s));
        offerValue(*argument, s.disable, !s.enableIsDefault, !enabled(s));
        root->Subscribe(argument);
    }
    return root;
}

} // namespace Operations
