#ifndef VEK_BROWSING_RULES_SALVALIDATIONRULES_H
#define VEK_BROWSING_RULES_SALVALIDATIONRULES_H

// The parameter rules of the operations, one function per dispatch entry of
// SALOperationValidation.cpp, and the small reads they share. Each rule
// reads the call's submitted pairs and devices, asks or refuses through
// ValidationCall::ask and ends in one of the call's endings.

#include <initializer_list>
#include <string>

#include "browsing/rules/SALOperationValidation.h"

namespace VEKSAL_PRIVATE {

using VEKSAL::NameValue;
using VEKSAL::OperationMessage;
using VEKSAL::SALHandlerPredicates;
using VEKSAL::ValidationCall;

typedef Common::shared_ptr<Core::Device> RuleDevice;
typedef VEKSAL::SALHandlerPredicates::IdList RuleIds;

// The pair at the position; an empty name and value past the end.
VEKSAL::NameValue _SubmittedAt(const VEKSAL::NameValueList& params, std::size_t position);
// The master device of the layer's device manager (may be empty).
RuleDevice _RuleMaster();
// The registered device of an id (may be empty).
RuleDevice _RuleDevice(const std::string& id);
// Attribute reads that take an empty device as one without attributes.
std::string _RuleValue(const RuleDevice& device, const std::string& name);
bool _RuleHas(const RuleDevice& device, const std::string& name);
bool _RuleIs(const RuleDevice& device, const std::string& name, const std::string& value);
bool _RuleIsTrue(const RuleDevice& device, const std::string& name);
// The number of devices of the association; 0 without it.
unsigned int _AssociationSize(const RuleDevice& device, const std::string& name);
bool _RuleHasAssociation(const RuleDevice& device, const std::string& name);
// The parent of a device that has one; empty otherwise.
RuleDevice _RuleParent(const RuleDevice& device);
// Running minimum of drive sizes: a size of 0 clears it, the next one is taken.
unsigned long long _SmallestSize(const Core::DeviceList& drives);
// The first device at or below the root with every (name, value); empty
// without a root or a match.
RuleDevice _FirstBelow(const RuleDevice& root, std::initializer_list<VEKSAL::NameValue> criteria);
Core::DeviceList _RegisteredDevices(const RuleIds& ids);
// Appends ("ATTR_NAME_UNIQUE_ID", id) per id, in order.
void _AppendUniqueIds(VEKSAL::NameValueList& arguments, const RuleIds& ids);
// Appends ("ATTR_NAME_INTERFACE", the first id's drive interface).
void _AppendInterfaceOfFirst(VEKSAL::NameValueList& arguments, const RuleIds& ids);

// One question about a drive list: the predicate and the message it asks.
struct DriveQuestion {
    bool (*test)(RuleIds& ids);
    const char* type;
    const char* key;
};
// Asks, with the state "ConfirmNeeded", every question whose test holds.
void _AskDriveQuestions(VEKSAL::ValidationCall& call, RuleIds& ids, const DriveQuestion* questions, std::size_t count);

// The drives are not all of one size (the list form of the predicate).
bool _SizeMismatch(RuleIds& ids);
// Exposed, boot and self-encrypting drives joining an array.
extern const DriveQuestion kNewMemberQuestions[3];

template <std::size_t N>
void _AskDriveQuestions(VEKSAL::ValidationCall& call, RuleIds& ids, const DriveQuestion (&questions)[N]) {
    _AskDriveQuestions(call, ids, questions, N);
}

// Unless the user confirmed, asks the questions; true when the call has
// to stop for an answer.
template <std::size_t N>
bool _DriveQuestionsStop(VEKSAL::ValidationCall& call, RuleIds& ids, const DriveQuestion (&questions)[N]) {
    if (call.confirmationRequired)
        _AskDriveQuestions(call, ids, questions, N);
    return !call.goAhead;
}

// Array creation and clearing, spares, array drive transformations, healing
// and mirror splitting.
bool _CreateArrayRules(VEKSAL::ValidationCall& call);
bool _CreateArrayAndRaid0Rules(VEKSAL::ValidationCall& call);
bool _ClearConfigurationRules(VEKSAL::ValidationCall& call);
bool _SpareDriveRules(VEKSAL::ValidationCall& call);
bool _MoveArrayRules(VEKSAL::ValidationCall& call);
bool _ReplaceArrayRules(VEKSAL::ValidationCall& call);
bool _DataDriveShrinkRules(VEKSAL::ValidationCall& call);
bool _DataDriveMirrorRules(VEKSAL::ValidationCall& call);
bool _ShrinkArrayRules(VEKSAL::ValidationCall& call);
bool _ExpandArrayRules(VEKSAL::ValidationCall& call);
bool _HealArrayRules(VEKSAL::ValidationCall& call);
bool _SplitMirrorRules(VEKSAL::ValidationCall& call);

// Logical drives.
bool _CreateLogicalDriveRules(VEKSAL::ValidationCall& call);
bool _ExtendLogicalDriveRules(VEKSAL::ValidationCall& call);
bool _MoveLogicalDriveRules(VEKSAL::ValidationCall& call);
bool _MigrateLogicalDriveRules(VEKSAL::ValidationCall& call);

// Erasure.
bool _EraseDriveRules(VEKSAL::ValidationCall& call);
bool _EraseDrivesRules(VEKSAL::ValidationCall& call);

// Caching.
bool _ArrayAcceleratorRules(VEKSAL::ValidationCall& call);
bool _CreateCachingArrayRules(VEKSAL::ValidationCall& call);
bool _CreateCachingLogicalDriveRules(VEKSAL::ValidationCall& call);
bool _ModifySSDCachingRules(VEKSAL::ValidationCall& call);
bool _DriveWriteCachePolicyRules(VEKSAL::ValidationCall& call);

// Encryption.
bool _EncryptionSetupRules(VEKSAL::ValidationCall& call);
bool _EncryptionEncodeRules(VEKSAL::ValidationCall& call);
bool _ReturnToFactoryRules(VEKSAL::ValidationCall& call);
bool _EnableEncryptionRules(VEKSAL::ValidationCall& call);
bool _EncryptionDriveOptionRules(VEKSAL::ValidationCall& call);
bool _MasterKeyRules(VEKSAL::ValidationCall& call);
bool _LocalKeyCacheRules(VEKSAL::ValidationCall& call);
// The operations whose one argument is fixed by their name.
bool _FixedArgumentRules(VEKSAL::ValidationCall& call);

// Settings.
bool _AdvancedControllerParameterRules(VEKSAL::ValidationCall& call);
bool _PortModeRules(VEKSAL::ValidationCall& call);
bool _IdentificationLEDRules(VEKSAL::ValidationCall& call);
bool _ApplicationSettingRules(VEKSAL::ValidationCall& call);

} // namespace VEKSAL_PRIVATE

#endif
