#ifndef VEK_CONFIG_ENCRYPTION_ENCRYPTIONACCESSOPERATIONS_H
#define VEK_CONFIG_ENCRYPTION_ENCRYPTIONACCESSOPERATIONS_H

// The encryption access operations of a controller: user capabilities and
// role reset, recovery parameters and recovery, the boot-time password
// (set, remove, suspend or resume), volume unlock, return to factory
// state, firmware lock and controller password skip. One source file each.

#include <cstdint>

#include "config/encryption/EncryptionOperation.h"
#include "storage/schema/ModRoot.h"

namespace Operations {

#define VEK_ACCESS_OPERATION(Name)                                                                                     \
    class Name : public EncryptionControllerOperation {                                                                \
    public:                                                                                                            \
        Core::OperationReturn visit(Schema::ArrayController& controller) override;                                     \
        using EncryptionControllerOperation::visit;                                                                    \
        Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;       \
                                                                                                                       \
    protected:                                                                                                         \
        std::string nameImpl() const override;                                                                         \
        Common::shared_ptr<Core::Filter> pFilterImpl() const override;                                                 \
    };

VEK_ACCESS_OPERATION(WriteSetEncryptionRecoveryParams)
VEK_ACCESS_OPERATION(WriteSetEncryptionRecoverPassword)
VEK_ACCESS_OPERATION(WriteSetEncryptionBootPassword)
VEK_ACCESS_OPERATION(WriteSetEncryptionRemoveBootPassword)
VEK_ACCESS_OPERATION(WriteSetEncryptionEnableBootPassword)
VEK_ACCESS_OPERATION(WriteSetEncryptionUnlockVolumes)
VEK_ACCESS_OPERATION(WriteSetEncryptionReturnToFactory)
VEK_ACCESS_OPERATION(WriteSetEncryptionFirmwareLock)
VEK_ACCESS_OPERATION(WriteSetEncryptionControllerPasswordSkip)
VEK_ACCESS_OPERATION(WriteSetEncryptionResetRoles)

#undef VEK_ACCESS_OPERATION

// The filter chain the role reset shares with the user capabilities.
Common::shared_ptr<Core::Filter> roleResetFilter();

// Changes the capability word of one encryption user bit by bit.
class WriteSetEncryptionManageUser : public EncryptionControllerOperation {
public:
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using EncryptionControllerOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    // The role value of the last entry named exactly so; 0xFFFF for none.
    static std::uint16_t ConvertUserNameToIndex(const std::string& name, Schema::ArrayController& controller);

protected:
    std::string nameImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// Returns the encryption of the named controllers to factory state from
// the root, one after another, stopping at the first that fails.
class WriteClearEncryptionModeServer : public Schema::VisitorModRoot,
                                       public Core::DeviceOperation,
                                       public Core::CapabilityPublisher {
public:
    WriteClearEncryptionModeServer();
    ~WriteClearEncryptionModeServer() override;

    Core::OperationReturn visit(Schema::ModRoot& root) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
