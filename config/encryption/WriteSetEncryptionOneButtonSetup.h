#ifndef VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONONEBUTTONSETUP_H
#define VEK_CONFIG_ENCRYPTION_WRITESETENCRYPTIONONEBUTTONSETUP_H

// Sets encryption up on one controller in a single step with credentials
// drawn here and never shown: crypto officer password, recovery answer and
// local master key name; optionally encodes the plaintext logical drives.
// The encryption-mode operation runs the same steps through the statics.

#include <string>

#include "config/encryption/Encryption.h"
#include "config/encryption/EncryptionOperation.h"

namespace Operations {

class WriteSetEncryptionOneButtonSetup : public EncryptionControllerOperation {
public:
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using EncryptionControllerOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    // Each draws a new text into `out`; false when the random source failed.
    static bool generateRandomKeyname(std::string& out);
    static bool generateRandomPassword(std::string& out);
    static bool generateRandomAnswer(std::string& out);

    // The setup steps; each runs while `result` reports success. Leaves the
    // engine logged in as crypto officer on success.
    static void EnableOneButton(Encryption& encryption, Schema::ArrayController& controller,
                                Core::OperationReturn& result);
    // The logical drives that may be encoded, in tree order.
    static Core::DeviceList createVolumeList(Common::shared_ptr<Core::Device> device);
    // Encodes the listed plaintext drives when `value` asks for it. Returns
    // whether the controller accepted the encoding of any drive.
    static bool encodeData(Schema::ArrayController& controller, const std::string& value,
                           Core::OperationReturn& result);

protected:
    std::string nameImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// The undo of a failed setup: a factory return with an empty master key
// name whose own outcome is not reported.
void returnToFactoryQuietly(Encryption& encryption);
// False when a failed setup stopped before its first command (the random
// source failed): there is nothing to undo.
bool setupReachedController(const Core::OperationReturn& result);

} // namespace Operations

#endif
