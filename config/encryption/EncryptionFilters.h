#ifndef VEK_CONFIG_ENCRYPTION_ENCRYPTIONFILTERS_H
#define VEK_CONFIG_ENCRYPTION_ENCRYPTIONFILTERS_H

// Availability checks shared by the encryption operations. The controller
// checks are given the controller; the backup and cache checks the logical
// drive or array itself.

#include "config/encryption/Encryption.h"
#include "core/Filter.h"

// Refused when encryption is not supported or its self-test failed.
class FilterEncryptionStatus : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// The status check, then a crypto-officer password set and a fresh login.
class FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// Refused while a missing boot password locks the controller.
class FilterEncryptionCheckControllerLockout : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// Refused on a controller set up in one-button encryption mode.
class FilterEncryptionCheckControllerOneButtonMode : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// Whether the logged-in role holds a capability. The plain filter allows
// every device; operations check through apply2.
class FilterEncryptionCheckPrivilege : public Core::Filter {
public:
    // A device below a controller is judged by that controller; a device
    // without one lacks every non-zero capability.
    Core::FilterReturn apply2(Common::shared_ptr<Core::Device> device, Encryption::eCapability capability) const;

protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// Refused for a split-mirror backup logical drive, or an array holding one.
class FilterIsNotBackupSet : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// Refused when the caching volume of the logical drive is not OK.
class FilterIsCacheVolumeStatusOK : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// Refused when every port of a mixed-mode controller that cannot encrypt in
// HBA mode is, or after a reboot will be, in HBA mode.
class FilterEncryptionCheckAllPortsHBA : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

#endif
