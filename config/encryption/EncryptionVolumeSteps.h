#ifndef VEK_CONFIG_ENCRYPTION_ENCRYPTIONVOLUMESTEPS_H
#define VEK_CONFIG_ENCRYPTION_ENCRYPTIONVOLUMESTEPS_H

// What the encryption volume operations share: the login step of the
// password-taking operations, the unit list of an array visit, the array
// state rows of their filters and the login argument classes.

#include <string>

#include "config/encryption/Encryption.h"
#include "config/encryption/EncryptionAccessChecks.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/ArrayController.h"

namespace Operations {
namespace EncryptionVolume {

typedef Common::shared_ptr<Core::Device> DevicePtr;

bool isType(const DevicePtr& device, const char* type);
bool isArray(const DevicePtr& device);
bool isPhysicalDrive(const DevicePtr& device);
bool isLogicalDrive(const DevicePtr& device);
bool isEncrypted(const DevicePtr& logicalDrive);
bool isStatusOk(const DevicePtr& device);

// The working controller at or above the device, or nullptr.
Schema::ArrayController* controllerOf(const DevicePtr& device);

// How a held login meets a password argument.
enum LoginRule {
    // A held login is used as it is (refused when timed out); a password is
    // read only without one.
    HELD_LOGIN_FIRST,
    // A given password always logs in anew.
    PASSWORD_LOGS_IN_ANEW
};

// Makes sure of a login before a visit sends its commands. On failure the
// result is replaced by a failure with its reason; `loggedInHere` turns true
// only when this step logged a role in.
void HandleLogin(const Core::DeviceOperation& operation, Encryption& encryption, bool& loggedInHere,
                 Core::OperationReturn& result, LoginRule rule = HELD_LOGIN_FIRST);

// The login step, then the command while the result is a success, then
// the logout of a login the step made.
template <class Command>
void runLoggedIn(const Core::DeviceOperation& operation, Encryption& encryption, Core::OperationReturn& result,
                 LoginRule rule, Command command) {
    bool loggedInHere = false;
    HandleLogin(operation, encryption, loggedInHere, result, rule);
    if (result)
        command();
    if (loggedInHere)
        encryption.Logout();
}

// The state rows of an array that encryption changes refuse.
enum ArrayState { ARRAY_OK, ARRAY_UNSUPPORTED_TYPE, ARRAY_INITIALIZING, ARRAY_ERASING, ARRAY_FAILED_DRIVE };
// With `withFailedDrive` an array with a failed physical drive counts too.
ArrayState arrayState(const DevicePtr& array, bool withFailedDrive = false);

// One refusal: reason, comment and advice (nullptr: none).
struct Refusal {
    const char* reason;
    const char* comment;
    const char* advice;
};
void refuse(Core::FilterReturn& verdict, const Refusal& refusal);
// Refuses with the row of the state; `rows` is indexed by ArrayState.
// False when the array is in none of them.
bool refuseArrayState(Core::FilterReturn& verdict, ArrayState state, const Refusal (&rows)[5]);

// Applies the filter to the device while the verdict is still available.
void applyWhileAvailable(Core::FilterReturn& verdict, const Core::Filter& filter, const DevicePtr& device);

// The array rows of the encode and plaintext filters, for the array
// itself and for the array above a logical drive, and their refusal of a
// controller whose encryption is off.
extern const Refusal kUnitArrayRows[5];
extern const Refusal kUnitParentArrayRows[5];
extern const Refusal kUnitEncryptionDisabled;

// The logical drives at or below the array whose encryption attribute has
// the value, whose status is OK and, when cached, whose caching volume is
// OK; in tree order.
Core::DeviceList settledDrives(const DevicePtr& array, const char* encryption);

// The role and password classes, offered while no fresh login is held.
void offerLoginArguments(Core::Capability& root, const DevicePtr& controller);
// The unit class of an array: one instance per unique id, current when the
// drive carries `currentWhenTrue` with its true value; with `withBounds`
// the cardinality bounds 1 and the count.
Common::shared_ptr<Core::Capability> unitClass(const Core::DeviceList& drives, bool withBounds = true,
                                               const char* currentWhenTrue = nullptr);

// The volatile-key checks of a physical drive: activation, one-button mode,
// controller and encryption status, a working encrypted drive whose keys
// are volatile (or not, as wanted), the remote key manager, the lockout.
Core::FilterReturn volatileKeyDriveChecks(const DevicePtr& drive, const DevicePtr& controller, bool wantVolatile);

// A failure return that carries no reason of its own.
Core::OperationReturn noController();

// The working controller at or above the device for a filter; without
// one, nullptr and the verdict not applicable.
DevicePtr filterController(const DevicePtr& device, Core::FilterReturn& verdict);

// The first steps of the physical-drive filters of encrypted drives:
// activation, one-button mode, controller and encryption status, a working
// drive that is encrypted.
Core::FilterReturn encryptedDriveChecks(const DevicePtr& drive, const DevicePtr& controller);

// The logical-drive steps of the encode and plaintext filters: a working
// volume, a working caching volume of a primary LUN, the state of the
// array above. Returns that array (nullptr: none).
DevicePtr unitVolumeChecks(Core::FilterReturn& verdict, const DevicePtr& drive);

// The controller steps of the volatile-key filters, each while the verdict
// is available: activation, one-button mode, encryption status with a
// password and a fresh login, the volatile-keys privilege, the controller
// status.
void volatileKeyControllerChecks(Core::FilterReturn& verdict, const DevicePtr& controller);
// Refuses, into a verdict still available, a controller that reports its
// volatile-keys feature off.
void refuseVolatileKeysOff(Core::FilterReturn& verdict, const DevicePtr& controller);
// Switches the volatile keys of a physical drive on when the volatile-key
// argument is true, else off.
void setPhysicalDriveVolatile(const Core::DeviceOperation& operation, Encryption& encryption, unsigned int number,
                              Core::OperationReturn& result);

// The login arguments, then on an array the unit class of the drives that
// `units` gives for it.
void offerLoginAndUnits(Core::Capability& root, const DevicePtr& device, Core::DeviceList (*units)(DevicePtr));

// The device with the unique id of a unit entry (action 8) at or below
// the controller, first in tree order; nullptr for any other entry or when
// no device carries the id.
DevicePtr namedUnit(const DevicePtr& controller, const Core::DeviceOperation::Argument& entry);
// The drive number of a logical drive unit.
unsigned int unitNumber(const DevicePtr& unit);
// Marks the unique id an invalid argument.
void invalidUnits(Core::OperationReturn& result);
// The array visit's walk: the command for the number of each device that a
// unit entry names, in entry order while the result is a success; the
// search runs from the controller, so a drive of another array counts too,
// and an entry that names no device is skipped. When no entry named a
// device the unique id is an invalid argument.
template <class Command>
void forEachNamedUnit(const Core::DeviceOperation& operation, const DevicePtr& controller, Core::OperationReturn& result,
                      Command command) {
    bool counted = false;
    for (auto it = operation.beginArgument(); it != operation.endArgument() && result; ++it) {
        const DevicePtr unit = namedUnit(controller, *it);
        if (!unit)
            continue;
        command(unitNumber(unit));
        counted = true;
    }
    if (!counted)
        invalidUnits(result);
}

// The frame of a visit: the failure without a working controller, else
// the body given the controller's engine and a success return.
template <class Body>
Core::OperationReturn onController(Schema::ArrayController* controller, Body body) {
    if (controller == nullptr)
        return noController();
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    Encryption encryption(*controller);
    body(encryption, result);
    return result;
}

// The frame, then the body only while a fresh login is held.
template <class Body>
Core::OperationReturn withFreshLogin(Schema::ArrayController* controller, Body body) {
    return onController(controller, [&](Encryption& encryption, Core::OperationReturn& result) {
        if (freshLogin(encryption, result))
            body(encryption, result);
    });
}

// The frame, then the body inside the login step of the rule.
template <class Body>
Core::OperationReturn withLogin(const Core::DeviceOperation& operation, Schema::ArrayController* controller, LoginRule rule,
                                Body body) {
    return onController(controller, [&](Encryption& encryption, Core::OperationReturn& result) {
        runLoggedIn(operation, encryption, result, rule, [&] { body(encryption, result); });
    });
}

} // namespace EncryptionVolume
} // namespace Operations

#endif
