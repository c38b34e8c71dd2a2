// Encryption volume operations on the simulated host: encode, plaintext,
// rekey, crypto-erase, volatile keys and drive options; each change seen
// again by the next run.

#include <gtest/gtest.h>

#include "config/encryption/EncryptionVolumeNames.h"
#include "config/encryption/WriteSetEncryptionDisableOnUnit.h"
#include "config/encryption/WriteSetEncryptionEncode.h"
#include "config/encryption/WriteSetEncryptionRekey.h"
#include "config/encryption/WriteSetEncryptionCryptoErase.h"
#include "config/encryption/WriteSetEncryptionDriveOptions.h"
#include "config/encryption/WriteSetEncryptionVolatileKey.h"
#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/schema/Finders.h"
#include "tests/config/encryption/EncryptionVolumeFixture.h"

namespace {

using namespace EncryptionVolumeTest;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace SLD = Interface::StorageMod::LogicalDrive;
namespace SAR = Interface::StorageMod::Array;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
// A list and not a map, because one name may occur more than once: each unit goes in as its own
// kUniqueId pair, and performWith hands the pairs over in this order.
typedef std::vector<std::pair<const char*, std::string> > Arguments;
// Used in three roles: the attribute read from a device, the argument that names a unit, and the
// class of units in a capability tree.
const char* const kUniqueId = Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID;
// Codes as they stand in SetRequest::code. Encode, plaintext, rekey and crypto-erase all go out
// under kRekey, so a count of that code does not tell them apart; RekeyFamilyPayloads looks at the
// key type for that.
const std::uint32_t kLogin = 0x14;
const std::uint32_t kRekey = 0x10;

std::string status(const Core::OperationReturn& r) { return r.getValueFor(Status::ATTR_NAME_STATUS); }
// Empty when the operation gave no failure reason; EncodeLoginStep takes an empty expected reason
// as its mark for success.
std::string reason(const Core::OperationReturn& r) { return r.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON); }

// Gives one of three texts: "offered", "reason / comment" for an operation the device refuses, or
// "absent" when the device has neither the operation nor a reason for it.
std::string verdictOf(const DevicePtr& device, const char* operation) {
    if (device->hasOperation(operation))
        return "offered";
    // May come back null, which is the "absent" case below and must be tested before the values
    // are read.
    Common::shared_ptr<Core::AttributeSource> r = device->getUnavailableOperationReason(operation);
    return r ? r->getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON) + " / " +
                   r->getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT)
             : "absent";
}

// The classes of a capability tree with their instance values (* default,
// + current, {} classes below an instance).
std::string treeOf(const Common::shared_ptr<Core::Capability>& root) {
    // A class N with the default instance a, a plain instance b and a range of 1 to 2 reads
    // "N[a*,b, 1..2] ". Expected strings must match the comma after each instance and the blank
    // after each class exactly.
    std::string out;
    for (auto c = root->beginChild(); c != root->endChild(); ++c) {
        // The attribute name of the class is also the key under which each of its instances holds
        // its value.
        const std::string name = (*c)->getValueFor(CAP::ATTR_NAME_ATTRIBUTE_NAME);
        out += name + "[";
        // An instance without a value still adds its comma, so a free text such as the password
        // reads "[,]", while a class with no instances reads "[]".
        for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i)
            out += (*i)->getValueFor(name) + ((*i)->hasAttribute(CAP::ATTR_NAME_DEFAULT_VALUE) ? "*" : "") +
                   ((*i)->hasAttribute(CAP::ATTR_NAME_CURRENT_VALUE) ? "+" : "") + ((*i)->beginChild() != (*i)->endChild() ? "{" + treeOf(*i) + "}" : "") + ",";
        // The range is optional: without a minimum nothing is printed, and the maximum is read
        // only when there is a minimum.
        const std::string min = (*c)->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM);
        if (!min.empty())
            out += " " + min + ".." + (*c)->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM);
        // The closing blank is written for nested classes too, which is why a nested tree ends in
        // "] }".
        out += "] ";
    }
    // Siblings follow in the order of the tree, so the comparisons below check the order of the
    // classes as well as their content.
    return out;
}

// Base of the tests here. Devices are named from "0" while the model numbers its drives from 1, so
// logicalDrive("2") and nextRunDrive(3) are the same drive.
class Volumes : public OnVolumes {
protected:
    // The edit runs after the scenario file is loaded and can therefore override what the file
    // sets; without one the file is taken as it is.
    explicit Volumes(const std::function<void(Sim::Scenario&)>& edit = nullptr) : OnVolumes(edit) {}
    // Array A holds logical drives 0 to 2, array B logical drive 3.
    DevicePtr arrayNamed(const char* letter) const { return arrayFinderUp(logicalDrive(letter[0] == 'A' ? "0" : "3")); }
    // Counts over everything recorded since `sent` was last cleared, so a test that performs
    // several requests has to clear it between them to get counts per request.
    std::size_t countOf(std::uint32_t code) const {
        std::size_t n = 0;
        for (const SetRequest& s : sent)
            n += s.code == code;
        return n;
    }
    // Makes a new Encryption object for each question. The login must thus live outside that
    // object, in the records that Encryption::ClearAllRecords drops.
    bool heldLogin() { return Encryption(arrayController()).IsLoggedIn(); }
    // A failed ASSERT_TRUE leaves this helper but not the calling test, which then goes on without
    // a login and with `sent` uncleared.
    void logIn() {
        std::string password = kCryptoPassword;
        ASSERT_TRUE(Encryption(arrayController()).Login(Encryption::ROLE_CRYPTO, password));
        // Drops the login request just made, so that a test starting with a held login counts 0
        // logins unless the operation itself logs in.
        sent.clear();
    }
};

// The whole path of an encode: offer, request, recorded sets, state of the next run, and finally
// the refusal once nothing is left to encode.
TEST_F(Volumes, EncodeOfAnArrayEncodesTheTwoOfferedDrivesAndLogsOutAgain) {
    DevicePtr a = arrayNamed("A");
    ASSERT_TRUE(a);
    EXPECT_EQ("offered", verdictOf(a, CAC::OPERATION_WRITE_SET_ENCRYPTION_ENCODE));
    // Two entries share the name kUniqueId; both must survive as arguments, or one of the two
    // rekey requests counted below would not be sent.
    const Core::OperationReturn r = performOn(a, CAC::OPERATION_WRITE_SET_ENCRYPTION_ENCODE,
                                              {{CAC::ATTR_NAME_ENCRYPTION_ENCODE_PRESERVE_DATA, CAC::ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_TRUE},
                                               {kUniqueId, uniqueId(logicalDrive("0"))},
                                               {kUniqueId, uniqueId(logicalDrive("1"))},
                                               {SLD::ATTR_NAME_ENCRYPTION_PASSWORD, kCryptoPassword}});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, status(r));
    // One request per named drive, not one for the array.
    EXPECT_EQ(2u, countOf(kRekey));
    // The login came from the password argument, so it ends together with the operation.
    EXPECT_FALSE(heldLogin());
    // Bit 0 of the flags marks an encrypted drive. Model drives 1 and 2 are the named "0" and "1";
    // model drive 4 belongs to array B and has to stay plaintext.
    EXPECT_EQ(1, nextRunDrive(1).encryptionFlags & 1);
    EXPECT_EQ(1, nextRunDrive(2).encryptionFlags & 1);
    EXPECT_EQ(0, nextRunDrive(4).encryptionFlags & 1);
    // The devices are read again, so that the attribute and the verdict below come from the
    // changed model.
    rediscover();
    EXPECT_EQ(SLD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON, logicalDrive("1")->getValueFor(SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION));
    EXPECT_EQ(std::string(R::ATTR_VALUE_UNAVAILABLE_REASON_ALREADY_CIPHERTEXT) + " / All volumes are already encrypted or not applicable",
              verdictOf(arrayNamed("A"), CAC::OPERATION_WRITE_SET_ENCRYPTION_ENCODE));
    // Nothing left to encode: the unit class stays, empty, 1 to 0.
    const std::string tree = treeOf(Operations::WriteSetEncryptionEncode().getCapabilityPtr(arrayNamed("A")));
    // Compares the tail from the unit class on. Were that class left out of the tree, find would
    // give npos and substr would throw, so its absence cannot pass unnoticed. The minimum stays 1
    // while the maximum follows the number of drives left, here 0.
    EXPECT_EQ(std::string(kUniqueId) + "[ 1..0] ", tree.substr(tree.find(kUniqueId)));
}

// Without the rekey right of the user role no role class is offered.
class NoUserRekey : public Volumes {
protected:
    // Sets the whole entry to 0, so the user role loses all of its rights and not just the one for
    // rekey.
    NoUserRekey() : Volumes([](Sim::Scenario& s) { s.controllers[0].encryption.roleCapabilities[1] = 0; }) {}
};

// The full tree is compared, so the equality also proves that no role class stands before or after
// the password.
TEST_F(NoUserRekey, OffersThePasswordAlone) {
    EXPECT_EQ(std::string(SLD::ATTR_NAME_ENCRYPTION_PASSWORD) + "[,] ",
              treeOf(Operations::WriteSetEncryptionRekey().getCapabilityPtr(logicalDrive("2"))));
}

// The unit entries are looked up below the controller: a drive of another
// array is encoded too, and an entry that names no device is skipped.
// Without any named device the unique id is invalid, after the login and
// its logout.
TEST_F(Volumes, EncodeOfAnArrayEncodesEveryDriveItsEntriesNameBelowTheController) {
    // The rows run on one host and build on each other: the two failing rows must leave the drives
    // as they are, and the checks after the loop see the sum of all three.
    const struct {
        const char* what;
        std::vector<std::string> ids;
        const char* status;
        // Expected rekey requests; 0 also selects the check that the failure names the unit id as
        // the invalid argument.
        std::size_t encodes;
    } cases[] = {
        {"no device with that id", {"no-such-unit"}, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, 0},
        {"no unit entry", {}, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, 0},
        {"a drive of A, an unknown id, a drive of array B", {uniqueId(logicalDrive("0")), "no-such-unit", uniqueId(logicalDrive("3"))},
         Status::ATTR_VALUE_STATUS_SUCCESS, 2},
    };
    for (const auto& c : cases) {
        // The counts below are per row.
        sent.clear();
        Arguments arguments = {{CAC::ATTR_NAME_ENCRYPTION_ENCODE_PRESERVE_DATA, CAC::ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_FALSE},
                               {SLD::ATTR_NAME_ENCRYPTION_PASSWORD, kCryptoPassword}};
        // Ids go in after the password, in the order of the row; an empty list leaves the unit
        // argument out altogether.
        for (const std::string& id : c.ids)
            arguments.push_back({kUniqueId, id});
        const Core::OperationReturn r = performOn(arrayNamed("A"), CAC::OPERATION_WRITE_SET_ENCRYPTION_ENCODE, arguments);
        EXPECT_EQ(c.status, status(r)) << c.what;
        if (c.encodes == 0) {
            // The password was given and accepted, so the argument blamed has to be the unit id.
            EXPECT_EQ(kUniqueId, r.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME)) << c.what;
        }
        // Exactly one login in the failing rows too: the units are looked up after the login step,
        // so a request without a usable unit still costs a login and its logout.
        EXPECT_EQ(1u, countOf(kLogin)) << c.what;
        EXPECT_EQ(c.encodes, countOf(kRekey)) << c.what;
        EXPECT_FALSE(heldLogin()) << c.what;
    }
    // Model drives 1 and 4 are the named "0" and "3". Model drive 2 lies in array A but was not
    // named, so it must stay plaintext: the array device does not stand for all its drives.
    EXPECT_EQ(1, nextRunDrive(1).encryptionFlags & 1);
    EXPECT_EQ(0, nextRunDrive(2).encryptionFlags & 1);
    EXPECT_EQ(1, nextRunDrive(4).encryptionFlags & 1);
}

// Shows the order in the login step: a held login is looked at first, even if it has timed out,
// and the password counts only when none is held.
TEST_F(Volumes, EncodeLoginStep) {
    const struct {
        const char* what;
        // True makes the test log in before the operation; that login is not part of the expected
        // count, as logIn clears the recording.
        bool held;
        // Time that passes between the login and the operation. 1201 seconds are past the limit, 0
        // leaves the login fresh.
        std::uint64_t idleSeconds;
        const char* password;
        // Null leaves the role out, and the login is then made for the crypto officer; a text that
        // is not the user role has the same effect.
        const char* role;
        // Empty stands for success, and then exactly one rekey request is expected; with a reason,
        // none is.
        std::string expectedReason;
        std::size_t logins;
        // A login held beforehand outlasts the operation, one made from the password does not. A
        // timed-out login still counts as held here: the operation refuses it without ending it.
        bool heldAfter;
    } cases[] = {
        {"held login used, no password needed", true, 0, nullptr, nullptr, "", 0, true},
        {"held login timed out, even with a password", true, 1201, kCryptoPassword, nullptr,
         CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT, 0, true},
        {"no login, no password", false, 0, nullptr, nullptr, CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_NOT_LOGGED_IN, 0,
         false},
        {"refused password", false, 0, "Wrong#Pass99", nullptr, CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD, 1, false},
        {"user role logs in the user", false, 0, "Clerk#Vault42", CAC::ATTR_VALUE_ENCRYPTION_MYROLE_USER, "", 1, false},
        {"other role text logs in the crypto officer", false, 0, kCryptoPassword, "ATTR_VALUE_ENCRYPTION_MYROLE_OTHER", "", 1, false},
    };
    for (const auto& c : cases) {
        // The records outlive the rows. The held login of the second row, for example, would
        // otherwise turn the "no login" of the third into a timeout.
        Encryption::ClearAllRecords();
        // Rows without a held login do not pass through logIn, yet their counts are per row as
        // well, so the recording has to be empty from here on for them too.
        rediscover();
        if (c.held)
            logIn();
        // The clock takes milliseconds: 1201 seconds become 1201000. It must move after the login,
        // as it is the age of the login that matters.
        sim.SimClock().Advance(c.idleSeconds * 1000);
        Arguments arguments = {{CAC::ATTR_NAME_ENCRYPTION_ENCODE_PRESERVE_DATA, CAC::ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_FALSE}};
        // Null means that the argument is not given at all, which is a different case from an
        // empty password.
        if (c.password)
            arguments.push_back({SLD::ATTR_NAME_ENCRYPTION_PASSWORD, c.password});
        if (c.role)
            arguments.push_back({CAC::ATTR_NAME_ENCRYPTION_MYROLE, c.role});
        // The first row already encrypts this drive, and an encrypted drive is no longer offered
        // the encode. performWith sends the operation object regardless, so the later rows can
        // reach the login step.
        const Core::OperationReturn r =
            performWith(logicalDrive("3"), Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionEncode), arguments);
        EXPECT_EQ(c.expectedReason, reason(r)) << c.what;
        EXPECT_EQ(c.expectedReason.empty() ? 1u : 0u, countOf(kRekey)) << c.what;
        EXPECT_EQ(c.logins, countOf(kLogin)) << c.what;
        // Asked after the operation, so it tells whether the operation ended the login or left it
        // alone.
        EXPECT_EQ(c.heldAfter, heldLogin()) << c.what;
    }
}

// With no attempts left the operation refuses by itself, before it spends a request on a login the
// controller would count.
TEST_F(Volumes, EncodeLoginAttemptsUsedUpTriesNoLogin) {
    // A login still held would be used in place of the password, and the attempts would not
    // matter.
    Encryption::ClearAllRecords();
    // Changes the attribute of the discovered device, not the model, so there must be no
    // rediscovery between this line and the operation.
    controller->Receive(Core::Attribute(Interface::StorageMod::ArrayController::ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO,
                                        Core::AttributeValue(std::string("0"))));
    // The value for keeping data is neither of the two known texts, yet the refusal reported is
    // the one of the login step.
    const Core::OperationReturn r = performOn(logicalDrive("3"), CAC::OPERATION_WRITE_SET_ENCRYPTION_ENCODE,
                                              {{CAC::ATTR_NAME_ENCRYPTION_ENCODE_PRESERVE_DATA, "x"},
                                               {SLD::ATTR_NAME_ENCRYPTION_PASSWORD, kCryptoPassword}});
    EXPECT_EQ(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_LOGIN_ATTEMPTS_EXCEEDED, reason(r));
    // Neither a login nor an encode went out.
    EXPECT_TRUE(sent.empty());
}

// Compares the trees of two devices, first without and then with a held login, since the login
// decides whether role and password are asked for.
TEST_F(Volumes, EncodeCapabilityTrees) {
    Operations::WriteSetEncryptionEncode encode;
    const std::string password = std::string(SLD::ATTR_NAME_ENCRYPTION_PASSWORD) + "[,] ";
    // The star makes the crypto officer the default, in line with the login made when no role is
    // given.
    const std::string role = std::string(CAC::ATTR_NAME_ENCRYPTION_MYROLE) + "[" + CAC::ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO + "*," +
                             CAC::ATTR_VALUE_ENCRYPTION_MYROLE_USER + ",] ";
    // Left open on purpose: the array adds the value for keeping data as its default, while the
    // physical drive closes the class right after this one value.
    const std::string preserve = std::string(CAC::ATTR_NAME_ENCRYPTION_ENCODE_PRESERVE_DATA) + "[" +
                                 CAC::ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_FALSE + ",";
    // Logical drive "2" is encrypted already and so is not listed, which leaves two units and the
    // range 1..2.
    EXPECT_EQ(preserve + CAC::ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_TRUE + "*,] " + role + password + kUniqueId + "[" +
                  uniqueId(logicalDrive("0")) + "," + uniqueId(logicalDrive("1")) + ", 1..2] ",
              treeOf(encode.getCapabilityPtr(arrayNamed("A"))));
    // From here on a login is held, so the role and password classes drop out of the tree.
    logIn();
    // A physical drive gets no unit class and just the destroying encode, with no default mark on
    // it.
    EXPECT_EQ(preserve + "] ", treeOf(encode.getCapabilityPtr(find(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))));
}

// Same text form as verdictOf, but made from the result of a filter, so a verdict can be checked
// without asking the device what it offers. A verdict that permits converts to true.
std::string reasonOf(const Core::FilterReturn& verdict) {
    return verdict ? "offered"
                   : verdict.getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON) + " / " +
                         verdict.getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT);
}

// Runs the filter anew at each call, so attributes a test has just set on the devices count at
// once.
Core::FilterReturn rekeyVerdict(const DevicePtr& device) {
    return Operations::WriteSetEncryptionRekey().pFilter()->apply(device);
}

// Feature bits per kind: the controller needs drive and master key rekey,
// drives the data rekey, an array none.
TEST_F(Volumes, RekeyFeatureBitsPerKind) {
    namespace SAC = Interface::StorageMod::ArrayController;
    // The text names all three features whichever of them is off, so a row can tell that a feature
    // is the reason but not which one.
    const std::string feature = std::string(R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED) +
                                " / FEAT_DATA_REKEY/FEAT_DRIVE_REKEY/FEAT_RESET_MASTER_KEY is not enabled";
    const struct {
        const char* what;
        // Switched off on the controller in every row, also where the verdict is asked for a drive
        // or an array.
        const char* bitOff;
        // A function, because the device must be looked up after the rediscovery of its row and
        // not when the table is built.
        std::function<DevicePtr()> device;
        // False says only that the feature is not the reason. The controller with data rekey off
        // is still refused, for its local key manager mode, as RekeyVerdicts shows.
        bool refusedForFeature;
    } cases[] = {
        {"controller, master key rekey off", SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_MASTER_KEY_REKEY, [&] { return controller; }, true},
        {"controller, drive rekey off", SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_DRIVE_REKEY, [&] { return controller; }, true},
        {"controller, data rekey off", SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_DATA_REKEY, [&] { return controller; }, false},
        {"logical drive, data rekey off", SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_DATA_REKEY, [&] { return logicalDrive("2"); }, true},
        {"array, data rekey off", SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_DATA_REKEY, [&] { return arrayNamed("A"); }, false},
    };
    for (const auto& c : cases) {
        // Brings back the feature that the row before switched off.
        rediscover();
        // Cuts the ten characters of "ATTR_NAME_" and builds the value from the rest:
        // "ATTR_NAME_X" is set to "ATTR_VALUE_X_FALSE".
        controller->Receive(Core::Attribute(c.bitOff, Core::AttributeValue("ATTR_VALUE_" + std::string(c.bitOff).substr(10) + "_FALSE")));
        EXPECT_EQ(c.refusedForFeature, reasonOf(rekeyVerdict(c.device())) == feature) << c.what << ": " << reasonOf(rekeyVerdict(c.device()));
    }
}

// The untouched devices are judged first. The changes after that pile up, as nothing is
// rediscovered between them, so the order of the checks matters.
TEST_F(Volumes, RekeyVerdicts) {
    const std::string noneEncrypted = std::string(R::ATTR_VALUE_UNAVAILABLE_REASON_NO_ENCRYPTED_VOLUMES) + " / ";
    // The filter refuses the controller in this scenario, which is why
    // RekeyCountsInTheModelAndEndsItsLogin has to use performWith for it.
    EXPECT_EQ(std::string(R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_IN_LOCAL_KEYMANAGER_MODE) +
                  " / The controller must be in remote key manager mode",
              reasonOf(rekeyVerdict(controller)));
    EXPECT_EQ("offered", reasonOf(rekeyVerdict(logicalDrive("2"))));
    EXPECT_EQ("offered", reasonOf(rekeyVerdict(arrayNamed("A"))));
    // The comment speaks of the controller, but the verdict rests on the drives of the array:
    // array A on the same controller is offered the rekey.
    EXPECT_EQ(noneEncrypted + "No encrypted volumes exist on the controller", reasonOf(rekeyVerdict(arrayNamed("B"))));
    EXPECT_EQ(noneEncrypted + "The logical drive is not encrypted", reasonOf(rekeyVerdict(logicalDrive("0"))));
    // Refused by the filter only; RekeyFamilyPayloads sends the same operation to a physical drive
    // through performWith and it succeeds.
    EXPECT_EQ(std::string(Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE) +
                  " / Fix this when Tevrin supports pdrive transforms",
              reasonOf(rekeyVerdict(find(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))));
    // A plaintext drive in a locked SED state refuses its array.
    logicalDrive("1")->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue(std::string(SLD::ATTR_VALUE_STATUS_SED_LOCKED))));
    EXPECT_EQ(std::string(R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK) + " / Cannot rekey a locked SED drive.",
              reasonOf(rekeyVerdict(arrayNamed("A"))));
    // Volatile keys refuse the drive.
    logicalDrive("2")->Receive(Core::Attribute(SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE,
                                               Core::AttributeValue(std::string("ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"))));
    // Drive "1" is still locked at this point. That refuses its array but plays no part in the
    // verdict on drive "2".
    EXPECT_EQ(std::string(R::ATTR_VALUE_UNAVAILABLE_REASON_ONE_OR_MORE_VOLUMES_ARE_VOLATILE) +
                  " / The encrypted volume have volatile keys enabled",
              reasonOf(rekeyVerdict(logicalDrive("2"))));
}

// The array rekeys its encrypted non-volatile drive, the controller all
// master keys; a given password logs in anew and the login ends with the
// visit, also the one held before.
TEST_F(Volumes, RekeyCountsInTheModelAndEndsItsLogin) {
    logIn();
    // No password is given, so the operation works under the held login and has no reason to end
    // it.
    Core::OperationReturn r = performOn(arrayNamed("A"), CAC::OPERATION_WRITE_SET_ENCRYPTION_REKEY, {});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, status(r));
    EXPECT_TRUE(heldLogin());
    // The password makes the operation log in although a login is held, and the logout that
    // follows takes the held one with it.
    r = performWith(controller, Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionRekey),
                    {{SLD::ATTR_NAME_ENCRYPTION_PASSWORD, kCryptoPassword}});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, status(r));
    EXPECT_EQ(1u, countOf(kLogin));
    // One request for the single encrypted drive of array A and one for the controller.
    EXPECT_EQ(2u, countOf(kRekey));
    EXPECT_FALSE(heldLogin());
    // Model drive 3 is the encrypted one. It counts 1 and not 2: the rekey of the master keys has
    // its own counter and leaves that of the drive alone.
    EXPECT_EQ(1u, nextRunDrive(3).rekeys);
    EXPECT_EQ(0u, nextRunDrive(1).rekeys);
    EXPECT_EQ(1u, nextRun().masterKeyRekeys);
}

// Crypto-erase: the configuration writes (51h) recorded beside the
// encryption sets, as code 151h with the hidden flag as data.
class CryptoErase : public Volumes {
protected:
    explicit CryptoErase(const std::function<void(Sim::Scenario&)>& edit = nullptr) : Volumes(edit) {}
    // The base comes first, because the handler wrapped below is the one registered once the host
    // has been set up.
    void SetUp() override {
        Volumes::SetUp();
        // Keeps the present handler so that the wrapper can pass the write on. Registering
        // replaces it, and without this copy the model would not take over the configuration.
        const Sim::Handler handler = sim.Controllers().BmicHandler(true, 0x51);
        sim.Controllers().RegisterBmic(true, 0x51, [this, handler](Sim::Request& r, Sim::Answer& a) {
            // The code lies above one byte, so it cannot be mistaken for one of the encryption
            // codes beside it. The data byte is 0x02 when the write hides the volume and 0 when it
            // shows it.
            sent.push_back({0x151, {static_cast<std::uint8_t>(r.command.data[73] & 0x02)}});
            handler(r, a);
        });
        std::string error;
        ASSERT_TRUE(sim.ChangeModel(
            [](Sim::Scenario& s) {
                // 512 bytes that are not zero, so that an erase has something to remove and a
                // refused erase something to leave behind.
                s.controllers[0].FindLogicalDrive(3)->written[7] = std::vector<std::uint8_t>(512, 0xA5);
                return true;
            },
            error))
            << error;
        // Logs in before the rediscovery, so the operations are looked up with a login held; it
        // also empties the recording, and steps() begins with the operation under test.
        logIn();
        rediscover();
    }
    // Turns the recording into words, in the order of sending. A login or anything else unexpected
    // shows up as "other" and spoils the comparison.
    std::vector<std::string> steps() const {
        std::vector<std::string> out;
        for (const SetRequest& s : sent)
            out.push_back(s.code == 0x151 ? (s.data[0] ? "hide" : "show") : s.code == kRekey ? "erase" : "other");
        return out;
    }
};

// The volume has to be hidden before its key goes and shown only afterwards, so the order of the
// three steps is checked and not just their number.
TEST_F(CryptoErase, HidesErasesAndShowsAndTheBlocksReadBackAsZeros) {
    EXPECT_EQ("offered", verdictOf(logicalDrive("2"), CAC::OPERATION_WRITE_SET_ENCRYPTION_CRYPTO_ERASE));
    const Core::OperationReturn r = performOn(logicalDrive("2"), CAC::OPERATION_WRITE_SET_ENCRYPTION_CRYPTO_ERASE, {});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, status(r));
    // The extra parentheses keep the commas inside the braces from being read as separators of
    // macro arguments.
    EXPECT_EQ((std::vector<std::string>{"hide", "erase", "show"}), steps());
    const Sim::LogicalDrive after = nextRunDrive(3);
    // The block stored in SetUp is gone from the model of the next run.
    EXPECT_TRUE(after.written.empty());
    // The last of the two configuration writes counts: bit 0x02 of byte 73 is clear, so the volume
    // is visible again.
    EXPECT_EQ(0, after.configuration.at(73) & 0x02);
    // The drive is still an encrypted one after the erase; only its content is lost.
    EXPECT_EQ(1, after.encryptionFlags & 1);
}

TEST_F(CryptoErase, OfflineSendsTheEraseOnly) {
    typedef Interface::StorageMod::GlobalCapabilityMaskClass Switches;
    // The switch is static and so shared by all tests of the process; its old value is kept to be
    // put back.
    const bool offline = Switches::m_EnableOfflineSupport;
    Switches::m_EnableOfflineSupport = true;
    const Core::OperationReturn r = performOn(logicalDrive("2"), CAC::OPERATION_WRITE_SET_ENCRYPTION_CRYPTO_ERASE, {});
    // Put back right after the operation, before the checks, so that nothing further runs in
    // offline mode.
    Switches::m_EnableOfflineSupport = offline;
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, status(r));
    // In offline mode the two configuration writes around the erase are left out.
    EXPECT_EQ((std::vector<std::string>{"erase"}), steps());
}

// The login check comes before the first step, so a stale login cannot leave the volume hidden
// halfway.
TEST_F(CryptoErase, WithoutAFreshLoginNothingIsSent) {
    // The login from SetUp is still held but now too old. No password is given that could stand in
    // for it.
    sim.SimClock().Advance(1201 * 1000);
    const Core::OperationReturn r =
        performWith(logicalDrive("2"), Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionCryptoErase), {});
    EXPECT_EQ(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT, reason(r));
    EXPECT_TRUE(sent.empty());
}

class RefusedErase : public CryptoErase {
protected:
    // Makes the model refuse the erase request alone; the configuration write that hides the
    // volume still succeeds, which gives the half-done state the test is about.
    RefusedErase() : CryptoErase([](Sim::Scenario& s) { s.controllers[0].FindLogicalDrive(3)->encodeRefused = true; }) {}
};

// A failed erase reports its failure and leaves the volume hidden: the
// volume is shown again only after a successful erase.
TEST_F(RefusedErase, LeavesTheVolumeHiddenAndReportsTheFailure) {
    const Core::OperationReturn r = performOn(logicalDrive("2"), CAC::OPERATION_WRITE_SET_ENCRYPTION_CRYPTO_ERASE, {});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, status(r));
    // The refused erase is in the recording too, as requests are recorded whatever their outcome;
    // the "show" is what must not follow.
    EXPECT_EQ((std::vector<std::string>{"hide", "erase"}), steps());
    EXPECT_EQ(0x02, nextRunDrive(3).configuration.at(73) & 0x02);
    // The refused erase has left the stored block in place.
    EXPECT_FALSE(nextRunDrive(3).written.empty());
}

// Remote key manager mode; logical drive 2 (model 3) has volatile keys.
class VolatileKeys : public Volumes {
protected:
    VolatileKeys()
        : Volumes([](Sim::Scenario& s) {
              // The scenario file has a local key, so the remote mode is set here.
              s.controllers[0].encryption.mode = 1;
              // Bit 0 says that the keys are volatile. A backup adds bit 1, which makes the value
              // 3 in BackupIsKeptAndOffersRemoveOnTheNextRun.
              s.controllers[0].FindLogicalDrive(3)->volatileKeys = 1;
          }) {}
    // Held for all tests of this class, so none of them gives a password and no login request
    // mixes with the drive features.
    void SetUp() override {
        Volumes::SetUp();
        logIn();
        rediscover();
    }
    // wFeature, wOption, dwDriveNumber and dwDriveType of each 22h sent.
    std::vector<std::vector<std::uint64_t> > driveFeatures() const {
        typedef Payload::Layout::_ENCRYPTION_DRIVE_FEATURES F;
        std::vector<std::vector<std::uint64_t> > out;
        for (const SetRequest& s : sent)
            if (s.code == 0x22) {
                // In this const method the recorded bytes are const, while Typed is built over
                // bytes it may change. The cast is sound as long as the fields are only read here.
                Payload::Typed<F> f(const_cast<std::uint8_t*>(s.data.data()), s.data.size());
                out.push_back({f.value(F::wFeature), f.value(F::wOption), f.value(F::dwDriveNumber), f.value(F::dwDriveType)});
            }
        return out;
    }
};

// Reads the rows as feature, option, drive and drive type. Volatile on with a backup sends {1, 3,
// 2, 0} and volatile on alone {0, 1, 2, 0}. With volatile off the action is ignored and {0, 0, 2,
// 0} goes out.
TEST_F(VolatileKeys, DriveOptionsPayloads) {
    namespace CLD = Interface::ConfigMod::LogicalDrive;
    typedef std::vector<std::uint64_t> Sent;
    const struct {
        // Null leaves the argument out. That and an unknown text are both answered as invalid, and
        // nothing is sent.
        const char* volatileKey;
        const char* action;
        std::vector<Sent> expected;
        const char* status;
    } cases[] = {
        {CLD::ATTR_VALUE_VOLATILE_KEY_TRUE, CLD::ATTR_VALUE_VOLATILE_KEY_ACTION_BACKUP, {{1, 3, 2, 0}}, Status::ATTR_VALUE_STATUS_SUCCESS},
        {CLD::ATTR_VALUE_VOLATILE_KEY_TRUE, nullptr, {{0, 1, 2, 0}}, Status::ATTR_VALUE_STATUS_SUCCESS},
        {CLD::ATTR_VALUE_VOLATILE_KEY_FALSE, CLD::ATTR_VALUE_VOLATILE_KEY_ACTION_BACKUP, {{0, 0, 2, 0}}, Status::ATTR_VALUE_STATUS_SUCCESS},
        {"ATTR_VALUE_VOLATILE_KEY_MAYBE", nullptr, {}, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {nullptr, nullptr, {}, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
    };
    // The rows change one model in turn without a rediscovery, so the state checked after the loop
    // is that of the third row, the last one accepted.
    for (const auto& c : cases) {
        sent.clear();
        Arguments arguments;
        if (c.volatileKey)
            arguments.push_back({CLD::ATTR_NAME_VOLATILE_KEY, c.volatileKey});
        if (c.action)
            arguments.push_back({CLD::ATTR_NAME_VOLATILE_KEY_ACTION, c.action});
        const Core::OperationReturn r = performWith(
            logicalDrive("2"), Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionDriveOptions), arguments);
        EXPECT_EQ(c.status, status(r)) << (c.volatileKey ? c.volatileKey : "none");
        EXPECT_EQ(c.expected, driveFeatures()) << (c.volatileKey ? c.volatileKey : "none");
    }
    // The last accepted request set volatile keys off.
    EXPECT_EQ(0, nextRunDrive(3).volatileKeys & 1);
}

// On an array the unit entries are looked up below the controller: a
// drive of another array changes too, an unknown id is skipped, and
// without any named device nothing is sent.
TEST_F(VolatileKeys, DriveOptionsOfAnArrayActOnEveryDriveItsEntriesName) {
    namespace CLD = Interface::ConfigMod::LogicalDrive;
    // The one entry names no device, so the operation has nothing to act on, although the value
    // for the keys is valid.
    Core::OperationReturn r = performWith(arrayNamed("A"), Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionDriveOptions),
                                          {{CLD::ATTR_NAME_VOLATILE_KEY, CLD::ATTR_VALUE_VOLATILE_KEY_FALSE}, {kUniqueId, "no-such-unit"}});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, status(r));
    EXPECT_EQ(kUniqueId, r.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
    // The units are looked up before anything is sent, and the held login needs no request either.
    EXPECT_TRUE(sent.empty());
    r = performWith(arrayNamed("A"), Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionDriveOptions),
                    {{CLD::ATTR_NAME_VOLATILE_KEY, CLD::ATTR_VALUE_VOLATILE_KEY_FALSE},
                     {kUniqueId, uniqueId(logicalDrive("2"))},
                     {kUniqueId, "no-such-unit"},
                     {kUniqueId, uniqueId(logicalDrive("3"))}});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, status(r));
    // One request per device found, in the order of the entries; the unknown id between them
    // leaves no gap. The third number is the device number counted from 0, not the model number.
    EXPECT_EQ((std::vector<std::vector<std::uint64_t> >{{0, 0, 2, 0}, {0, 0, 3, 0}}), driveFeatures());
    Operations::WriteSetEncryptionDriveOptions tree;
    // The choice of an action hangs below the value TRUE, as it has no effect together with FALSE.
    // The blank before the closing brace is the one treeOf puts after each class.
    EXPECT_EQ(std::string(kUniqueId) + "[" + uniqueId(logicalDrive("2")) + "+,] " + CLD::ATTR_NAME_VOLATILE_KEY + "[" +
                  CLD::ATTR_VALUE_VOLATILE_KEY_TRUE + "{" + CLD::ATTR_NAME_VOLATILE_KEY_ACTION + "[" +
                  CLD::ATTR_VALUE_VOLATILE_KEY_ACTION_BACKUP + "*+,] }," + CLD::ATTR_VALUE_VOLATILE_KEY_FALSE + "*,] ",
              treeOf(tree.getCapabilityPtr(arrayNamed("A"))));
}

TEST_F(VolatileKeys, BackupIsKeptAndOffersRemoveOnTheNextRun) {
    namespace CLD = Interface::ConfigMod::LogicalDrive;
    // Serves for the trees only; the request below is made with the operation the device itself
    // offers.
    Operations::WriteSetEncryptionVolatileKey tree;
    // Before any backup the one action offered is the backup, marked as default. After it the tree
    // holds the removal alone, without a default mark.
    EXPECT_EQ(std::string(CLD::ATTR_NAME_VOLATILE_KEY_ACTION) + "[" + CLD::ATTR_VALUE_VOLATILE_KEY_ACTION_BACKUP + "*,] ",
              treeOf(tree.getCapabilityPtr(logicalDrive("2"))));
    EXPECT_EQ("offered", verdictOf(logicalDrive("2"), CLD::OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION));
    const Core::OperationReturn r = performOn(logicalDrive("2"), CLD::OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION,
                                              {{CLD::ATTR_NAME_VOLATILE_KEY_ACTION, CLD::ATTR_VALUE_VOLATILE_KEY_ACTION_BACKUP}});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, status(r));
    // A backup by itself sends option 0, unlike the drive options, which turn volatile keys on in
    // the same request and send option 3.
    EXPECT_EQ((std::vector<std::vector<std::uint64_t> >{{1, 0, 2, 0}}), driveFeatures());
    // 3 is both bits: the keys are still volatile and a backup of them now exists.
    EXPECT_EQ(3, nextRunDrive(3).volatileKeys);
    // The tree is made from the attributes of the device, which learn of the backup only when they
    // are read again.
    rediscover();
    EXPECT_EQ(std::string(CLD::ATTR_NAME_VOLATILE_KEY_ACTION) + "[" + CLD::ATTR_VALUE_VOLATILE_KEY_ACTION_REMOVE + ",] ",
              treeOf(tree.getCapabilityPtr(logicalDrive("2"))));
    EXPECT_EQ(std::string(Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE) +
                  " / DEKs are not volatile",
              verdictOf(logicalDrive("0"), CLD::OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION));
}

// The candidate check adds to the verdict it is given.
TEST_F(Volumes, VolatileKeyCandidates) {
    const std::string ok = "ATTR_VALUE_STATUS_OK";
    // The "plaintext" row also makes the drive a caching one and still gets the refusal for
    // encryption, so that check wins over the one for the type.
    const struct {
        const char* what;
        std::vector<std::pair<const char*, std::string> > attributes;
        // Lets the check start from a verdict that is already a refusal, to see that a later
        // finding does not replace the first reason.
        bool refusedBefore;
        std::string expected;
    } cases[] = {
        {"encrypted, no key action", {}, false, "offered"},
        {"plaintext", {{SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, SLD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF},
                       {SLD::ATTR_NAME_LOGICAL_DRIVE_TYPE, SLD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE}}, false,
         std::string(R::ATTR_VALUE_UNAVAILABLE_REASON_NO_ENCRYPTED_VOLUMES) + " / The logical drive is not encrypted"},
        {"caching volume", {{SLD::ATTR_NAME_LOGICAL_DRIVE_TYPE, SLD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE}}, false,
         std::string(R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_FOR_CACHORA) + " / Volatile Key not applicable to Cachora"},
        {"key action running", {{SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_BACKUP_IN_PROGRESS"}}, false,
         std::string(Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE) +
             " / One of the volatile key actions (backup/remove/restore) is in progress"},
        {"key missing passes", {{SLD::ATTR_NAME_STATUS, SLD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY}}, false, "offered"},
        {"failed", {{SLD::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"}}, false,
         std::string(R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK) + " / The logical drive status is not OK."},
        {"refused before stays", {{SLD::ATTR_NAME_LOGICAL_DRIVE_TYPE, SLD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE}}, true,
         "ATTR_VALUE_UNAVAILABLE_REASON_EARLIER / "},
    };
    for (const auto& c : cases) {
        // Discards the attributes set by the row before, which exist on the devices and not in the
        // model.
        rediscover();
        DevicePtr drive = logicalDrive("2");
        for (const auto& a : c.attributes)
            drive->Receive(Core::Attribute(a.first, Core::AttributeValue(a.second)));
        // A new verdict permits; the first row relies on it and comes out as "offered".
        Core::FilterReturn verdict;
        // Assigning a text turns the verdict into a refusal with that reason and no comment, hence
        // the expected text that ends in " / " with nothing after it.
        if (c.refusedBefore)
            verdict = "ATTR_VALUE_UNAVAILABLE_REASON_EARLIER";
        // The verdict is both input and output: the check writes its refusal into the object it is
        // given.
        Operations::WriteSetEncryptionDriveOptions::CheckLogicalDrive(drive, verdict);
        EXPECT_EQ(c.expected, reasonOf(verdict)) << c.what;
    }
    // Array B has the single logical drive "3", so the status of that one drive decides the answer
    // before and after the change below.
    EXPECT_FALSE(Operations::WriteSetEncryptionVolatileKey::hasMissingKeysInArray(arrayNamed("B")));
    logicalDrive("3")->Receive(Core::Attribute(SLD::ATTR_NAME_STATUS, Core::AttributeValue(std::string(SLD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY))));
    EXPECT_TRUE(Operations::WriteSetEncryptionVolatileKey::hasMissingKeysInArray(arrayNamed("B")));
}

// dwKeyType, dwIndex and dwDriveType of the rekey family each operation
// sends, under a held login.
TEST_F(Volumes, RekeyFamilyPayloads) {
    // The key type tells the operations apart, one bit each: 1 master keys, 2 data key, 4 encode
    // keeping data, 8 encode destroying it, 16 back to plaintext. The drive type is 1 for a
    // physical drive and otherwise 0.
    typedef Payload::Layout::_ENCRYPTION_REKEY K;
    typedef std::vector<std::uint64_t> Fields;
    typedef Common::shared_ptr<Core::DeviceOperation> Op;
    const std::string keep = CAC::ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_TRUE;
    const std::string destroy = CAC::ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_FALSE;
    const struct {
        const char* what;
        // Builds a new operation for its row, so that arguments set for one row are not carried
        // into another.
        std::function<Op()> op;
        // Looked up when the row runs; the table is built before the login.
        std::function<DevicePtr()> device;
        Arguments arguments;
        // For the encode of logical drive "3" with its data kept this is {4, 3, 0}. A physical
        // drive without the argument gets key type 8, the destroying encode.
        Fields expected;
    } cases[] = {
        {"encode keeping data", [] { return Op(new Operations::WriteSetEncryptionEncode); }, [&] { return logicalDrive("3"); },
         {{CAC::ATTR_NAME_ENCRYPTION_ENCODE_PRESERVE_DATA, keep}}, {4, 3, 0}},
        {"encode destroying data", [] { return Op(new Operations::WriteSetEncryptionEncode); }, [&] { return logicalDrive("0"); },
         {{CAC::ATTR_NAME_ENCRYPTION_ENCODE_PRESERVE_DATA, destroy}}, {8, 0, 0}},
        {"encode of a physical drive without the argument", [] { return Op(new Operations::WriteSetEncryptionEncode); },
         [&] { return find(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE); }, {}, {8, 0, 1}},
        {"logical drive data key", [] { return Op(new Operations::WriteSetEncryptionRekey); }, [&] { return logicalDrive("2"); }, {},
         {2, 2, 0}},
        {"physical drive data key", [] { return Op(new Operations::WriteSetEncryptionRekey); },
         [&] { return find(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE); }, {}, {2, 0, 1}},
        {"master keys", [] { return Op(new Operations::WriteSetEncryptionRekey); }, [&] { return controller; }, {}, {1, 0, 0}},
        {"plaintext", [] { return Op(new Operations::WriteSetEncryptionDisableOnUnit); }, [&] { return logicalDrive("2"); }, {},
         {16, 2, 0}},
    };
    // With a login held no row needs a password, so the one request recorded per row is the one
    // under test.
    logIn();
    for (const auto& c : cases) {
        sent.clear();
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, status(performWith(c.device(), c.op(), c.arguments))) << c.what;
        // Has to stop the test on a mismatch, because sent[0] is read next and would not exist in
        // an empty recording.
        ASSERT_EQ(1u, sent.size()) << c.what;
        Payload::Typed<K> k(sent[0].data.data(), sent[0].data.size());
        EXPECT_EQ(c.expected, (Fields{k.value(K::dwKeyType), k.value(K::dwIndex), k.value(K::dwDriveType)})) << c.what;
    }
    // The last row turned logical drive "2" back to plaintext, so the order of the rows matters
    // for this check.
    EXPECT_EQ(0, nextRunDrive(3).encryptionFlags & 1);
    // No row gave a password, so none of the operations ended the login, not even the one on the
    // controller.
    EXPECT_TRUE(heldLogin());
}

// Plaintext of an array: an unknown id is skipped and the named drive
// turns back; without any named device the unique id is invalid after the
// login and its logout.
TEST_F(Volumes, PlaintextOfAnArrayActsOnEveryDriveItsEntriesName) {
    // Given to performWith directly, as are the later calls, so the test does not depend on
    // whether the array offers the operation.
    Common::shared_ptr<Core::DeviceOperation> plaintext(new Operations::WriteSetEncryptionDisableOnUnit);
    Core::OperationReturn r = performWith(arrayNamed("A"), plaintext,
                                          {{kUniqueId, "no-such-unit"}, {SLD::ATTR_NAME_ENCRYPTION_PASSWORD, kCryptoPassword}});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, status(r));
    EXPECT_EQ(kUniqueId, r.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
    // As with the encode, the login is made before the units are looked up, so the failure still
    // costs one login.
    EXPECT_EQ(1u, countOf(kLogin));
    EXPECT_EQ(0u, countOf(kRekey));
    EXPECT_FALSE(heldLogin());
    Operations::WriteSetEncryptionDisableOnUnit tree;
    // No login is held, so role and password are asked for. The unit class lists the encrypted
    // drive "2" alone, the reverse of the encode tree, and the range is 1..1.
    EXPECT_EQ(std::string(CAC::ATTR_NAME_ENCRYPTION_MYROLE) + "[" + CAC::ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO + "*," +
                  CAC::ATTR_VALUE_ENCRYPTION_MYROLE_USER + ",] " + SLD::ATTR_NAME_ENCRYPTION_PASSWORD + "[,] " + kUniqueId + "[" +
                  uniqueId(logicalDrive("2")) + ", 1..1] ",
              treeOf(tree.getCapabilityPtr(arrayNamed("A"))));
    sent.clear();
    // A new object, because performWith adds its arguments to the operation it is given and the
    // first one already carries an entry and a password.
    r = performWith(arrayNamed("A"), Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetEncryptionDisableOnUnit),
                    {{kUniqueId, "no-such-unit"}, {kUniqueId, uniqueId(logicalDrive("2"))}, {SLD::ATTR_NAME_ENCRYPTION_PASSWORD, kCryptoPassword}});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, status(r));
    // The unknown id comes first and costs no request; the entry after it is still carried out.
    EXPECT_EQ(1u, countOf(kRekey));
    EXPECT_FALSE(heldLogin());
    EXPECT_EQ(0, nextRunDrive(3).encryptionFlags & 1);
}

// Encode verdicts: the controller gates stop at the first refusal, the
// array and logical-drive rows are made whatever the earlier verdict.
TEST_F(Volumes, EncodeVerdicts) {
    namespace SAC = Interface::StorageMod::ArrayController;
    // Kept once, as several rows expect this advice although their final reason is a different
    // one.
    const std::string disabledAdvice = "Initialize/Enable encryption on the controller";
    const struct {
        const char* what;
        // Runs after the rediscovery of its row and before the device is looked up and judged.
        std::function<void()> edit;
        std::function<DevicePtr()> device;
        std::string expected;
        // Can belong to an earlier refusal than the reason: a later check replaces reason and
        // comment, and if it brings no advice of its own the older advice stays.
        std::string advice;
    } cases[] = {
        {"array offered", [] {}, [&] { return arrayNamed("A"); }, "offered", ""},
        {"encryption disabled", [&] { controller->Receive(Core::Attribute(SAC::ATTR_NAME_ENCRYPTION_ENABLED, Core::AttributeValue(std::string("ATTR_VALUE_ENCRYPTION_ENABLED_FALSE")))); },
         [&] { return logicalDrive("0"); }, std::string(R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED) + " / Encryption is not enabled on the controller",
         disabledAdvice},
        {"cache array after disabled encryption keeps the advice",
         [&] {
             // This first refusal supplies the advice. The array type set next then supplies the
             // reason, which shows that the check of the array still runs after the controller was
             // refused.
             controller->Receive(Core::Attribute(SAC::ATTR_NAME_ENCRYPTION_ENABLED, Core::AttributeValue(std::string("ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"))));
             arrayNamed("B")->Receive(Core::Attribute(SAR::ATTR_NAME_ARRAY_TYPE, Core::AttributeValue(std::string(SAR::ATTR_VALUE_ARRAY_TYPE_CACHE))));
         },
         [&] { return arrayNamed("B"); },
         std::string(R::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE) +
             " / Cannot encode this array type - ATTR_NAME_ARRAY_TYPE is CACHE, SPLIT_MIRROR_SET_PRIMARY, SPLIT_MIRROR_SET_BACKUP or "
             "SPLIT_MIRROR_SET_BACKUP_ORPHAN",
         disabledAdvice},
        {"drive status not OK after an earlier refusal",
         [&] {
             // The same pairing for a logical drive: the advice comes from the disabled
             // encryption, the reason from the status of the drive.
             controller->Receive(Core::Attribute(SAC::ATTR_NAME_ENCRYPTION_ENABLED, Core::AttributeValue(std::string("ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"))));
             logicalDrive("0")->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue(std::string("ATTR_VALUE_STATUS_FAILED"))));
         },
         [&] { return logicalDrive("0"); },
         std::string(R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK) + " / The volume status is not OK - ATTR_NAME_STATUS != OK",
         disabledAdvice},
        {"drive in an array with an initializing drive",
         [&] { arrayNamed("A")->Receive(Core::Attribute(SAR::ATTR_NAME_STATUS, Core::AttributeValue(std::string(SAR::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE)))); },
         [&] { return logicalDrive("0"); },
         std::string(R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE) + " / An array has an initializing logical drive",
         "Wait for the initialization to complete"},
        {"encrypted drive", [] {}, [&] { return logicalDrive("2"); },
         std::string(R::ATTR_VALUE_UNAVAILABLE_REASON_ALREADY_CIPHERTEXT) + " / The volume is already encrypted", ""},
        {"both features off",
         [&] {
             // Covers the case with neither way of encoding left; the comment of the refusal names
             // both features.
             controller->Receive(Core::Attribute(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_ENCODE, Core::AttributeValue(std::string("ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_ENCODE_FALSE"))));
             controller->Receive(Core::Attribute(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_DESTRUCTIVE_ENCODE, Core::AttributeValue(std::string("ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_DESTRUCTIVE_ENCODE_FALSE"))));
         },
         [&] { return logicalDrive("0"); },
         std::string(R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED) + " / FEAT_ENCODE/FEAT_DESTRUCTIVE_ENCODE is not enabled", ""},
    };
    for (const auto& c : cases) {
        // Undoes the edits of the row before, which touched the devices and not the model.
        rediscover();
        c.edit();
        const Core::FilterReturn verdict = Operations::WriteSetEncryptionEncode().pFilter()->apply(c.device());
        EXPECT_EQ(c.expected, reasonOf(verdict)) << c.what;
        // Checked for the offered rows as well, where the advice has to be empty.
        EXPECT_EQ(c.advice, verdict.getValueFor(Core::FilterReturn::ATTR_NAME_FIX_ADVICE)) << c.what;
    }
}

// Crypto-erase verdicts under a held login.
TEST_F(CryptoErase, Verdicts) {
    namespace SAC = Interface::StorageMod::ArrayController;
    // A std::string and not a pointer, so that the rows can join the comment to it with +.
    const std::string notApplicable = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
    const struct {
        const char* what;
        // Set before those of the drive. The filter runs once after both, so the order of its
        // checks decides the outcome and not the order of setting.
        std::vector<std::pair<const char*, std::string> > controllerAttributes;
        std::vector<std::pair<const char*, std::string> > driveAttributes;
        std::string expected;
        // In the one-button row the reason comes from the waiting key of the drive, while the
        // advice is still that of the controller check before it.
        std::string advice;
    } cases[] = {
        {"offered", {}, {}, "offered", ""},
        {"one-button mode, then a waiting key: the advice stays",
         {{SAC::ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE, "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}},
         {{SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_TRUE"}},
         std::string(R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_NOT_OK) +
             " / The logical drive status is not OK WRT Encryption Keys.",
         "Disable One Button Encryption by performing a factory reset"},
        {"feature off", {{SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_CRYPTO_ERASE, "ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_CRYPTO_ERASE_FALSE"}}, {},
         std::string(R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED) + " / FEAT_VOLUME_CRYPTO_ERASE is not enabled", ""},
        {"status not OK with a key action running", {},
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RPI_IN_PROGRESS"},
          {SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_BACKUP_IN_PROGRESS"}},
         std::string(R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING) + " / Volatile key operations are in progress", ""},
        {"volatile keys", {}, {{SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"}},
         notApplicable + " / Volume has volatile keys enabled", ""},
        {"plaintext", {}, {{SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, SLD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF}},
         notApplicable + " / Encryption is not enabled", ""},
    };
    for (const auto& c : cases) {
        // Resets the attributes of the devices but not the login from SetUp, which the verdicts
        // depend on.
        rediscover();
        for (const auto& a : c.controllerAttributes)
            controller->Receive(Core::Attribute(a.first, Core::AttributeValue(a.second)));
        // Looked up once per row, so all the attributes and the filter meet on the same device.
        DevicePtr drive = logicalDrive("2");
        for (const auto& a : c.driveAttributes)
            drive->Receive(Core::Attribute(a.first, Core::AttributeValue(a.second)));
        // Runs the filter alone, so no request is sent and the model stays the same for the next
        // row.
        const Core::FilterReturn verdict = Operations::WriteSetEncryptionCryptoErase().pFilter()->apply(drive);
        EXPECT_EQ(c.expected, reasonOf(verdict)) << c.what;
        EXPECT_EQ(c.advice, verdict.getValueFor(Core::FilterReturn::ATTR_NAME_FIX_ADVICE)) << c.what;
    }
}

} // namespace
