#ifndef VEK_BROWSING_OPERATIONS_SALAGREEMENTMESSAGES_H
#define VEK_BROWSING_OPERATIONS_SALAGREEMENTMESSAGES_H

// The fixed message runs of controller encryption: the agreement a user
// accepts before encryption goes on, and the texts of a failed login (the
// attempts left or the minutes of a lock-out). Both read the layer's
// master device; no password value is read.

#include <string>

#include "browsing/operations/SALOperationModel.h"

namespace VEKSAL {

class SALAgreementMessages {
public:
    // Appends the status message and the agreement of the master
    // controller's personality; earlier messages stay in front.
    static void LoadEncryptionEulaStatement(Common::vector<OperationMessage>& messages);
};

} // namespace VEKSAL

namespace VEKSAL_PRIVATE {

class InvalidLoginHandler {
public:
    // Appends the texts of a failed login: the reason as it came, followed
    // by the attempts left, or only the lock-out minutes when none are left.
    void GetLoginFailedMessage(Common::vector<std::string>& failureTexts, std::string& failureReason,
                               Common::vector<Common::pair<std::string, std::string> >& arguments);
};

// Whole minutes of a lock-out given in seconds, rounded up; no number gives "0".
std::string _SALLockoutMinutes(const std::string& seconds);

} // namespace VEKSAL_PRIVATE

#endif
