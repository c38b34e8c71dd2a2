#ifndef VEK_CONFIG_ENCRYPTION_ENCRYPTIONCOMMANDS_H
#define VEK_CONFIG_ENCRYPTION_ENCRYPTIONCOMMANDS_H

// The encryption command family (opcode 1Eh): one set class per request,
// its action code in the address field, and the sense classes the engine
// reads. Payloads travel byte for byte in both directions.

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"

// A set request of the family: built from the caller's filled payload,
// which it copies; sends the action code in the address field.
template <class Trait, unsigned int Code>
class SetEncryptionRequest : public SubCommandSense<SetControllerCommand<Trait>, Trait, Code> {
public:
    typedef typename SetControllerCommand<Trait>::Payload Payload;
    static const unsigned int ActionCode = Code;
    explicit SetEncryptionRequest(const Common::copy_ptr<Payload>& filled) { this->payload() = filled; }

protected:
    // Payloads go out exactly as the caller filled them.
    void PreProcessCommand() override {}
};

#define VEK_ENCRYPTION_SET(Name, Trait, Code)                                                                          \
    class Name : public SetEncryptionRequest<Trait, Code> {                                                            \
    public:                                                                                                            \
        using SetEncryptionRequest<Trait, Code>::SetEncryptionRequest;                                                 \
    };
#include "config/encryption/EncryptionSets.def"
#undef VEK_ENCRYPTION_SET

// The sense classes the engine sends itself.
template <class Trait, unsigned int N>
class EncryptionSenseOf : public SenseEncryptionClass<SenseControllerCommand<Trait>, Trait, N> {
protected:
    void PostProcessCommand() override {}
};
typedef EncryptionSenseOf<SenseEncryptionLocalKEKCacheAttributesTrait, 1u> SenseEncryptionLocalKEKCache;
typedef EncryptionSenseOf<SenseEncryptionRoleAttributesTrait, 2u> SenseEncryptionRoles;
typedef EncryptionSenseOf<SenseEncryptionIKEKStatusTrait, 7u> SenseEncryptionIKEKStatus;

#endif
