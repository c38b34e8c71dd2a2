// The encryption volume answers of an emulated controller with the login
// model (encryption.engine), over the setup's set handler: rekeys (10h key
// types 1 and 2 counted, 16 back to plaintext, 8 destroys the data),
// volatile keys (22h, status byte 1051), and the self-encrypting drive
// status refresh (1Fh), which unlocks the drives the scenario marks.

#include <algorithm>
#include <string>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

namespace L = Payload::Layout;

const std::uint32_t kAllKeys = 1;
const std::uint32_t kUnitKey = 2;
const std::uint32_t kEncodeDestroy = 8;
const std::uint32_t kPlaintext = 16;
const std::uint16_t kEveryDrive = 0xFFFF;
const std::uint8_t kVolatile = 0x01;
const std::uint8_t kBackedUp = 0x02;
const std::uint8_t kKeyWait = 0x02;   // byte 1026 bit 1
const std::uint32_t kLockedFeature = 0x20;   // 15h dwDriveFeatureFlags bit 5

// The reader is told that the data spans the whole structure, whatever length the command carried,
// so the length must be checked before this is called. VolumeSet does so with its 512-byte test.
template <class Lay, class T>
std::uint64_t ValueOf(const std::uint8_t* data, const Payload::Field<Lay, T>& field) {
    return Payload::Typed<Lay>(data, Lay::structureSize).value(field);
}

bool Answered(const Answer& a) {
    return a.error == 0 && a.scsiStatus == kStatusGood && a.commandStatus == kCommandSuccess;
}

// A change of one logical drive of the model; a unit the scenario does not
// hold keeps the plain answer.
template <class Edit>
void ChangeLogicalDrive(Request& r, Answer& a, std::uint32_t unit, Edit edit) {
    // Requests count units from 0 and the model counts drives from 1, so unit 0 is drive 1.
    const int number = static_cast<int>(unit) + 1;
    if (r.controller.FindLogicalDrive(number) == nullptr)
        return;
    // The edit looks the drive up again in the controller it is handed, because the request's view
    // is not the one to change. The dereference relies on the null test above.
    ChangeController(r, a, Touched::Contents, [&](Controller& c) {
        edit(*c.FindLogicalDrive(number));
        return true;
    });
}

void Rekey(Request& r, Answer& a, const std::uint8_t* data) {
    typedef L::_ENCRYPTION_REKEY K;
    const std::uint64_t kind = ValueOf(data, K::dwKeyType);
    const std::uint32_t unit = static_cast<std::uint32_t>(ValueOf(data, K::dwIndex));
    // This kind counts on the controller as a whole, so it is handled before the drive type and
    // the index play a part.
    if (kind == kAllKeys) {
        ChangeController(r, a, Touched::Contents, [](Controller& c) {
            ++c.encryption.masterKeyRekeys;
            return true;
        });
        return;
    }
    if (ValueOf(data, K::dwDriveType) != 0)
        return;
    // Each kind edits one field of one drive. Going back to plaintext clears bit 0 only: flags
    // 0x03 become 0x02, so a drive still waiting for its key keeps that mark. Kinds not listed
    // here change nothing.
    if (kind == kUnitKey)
        ChangeLogicalDrive(r, a, unit, [](LogicalDrive& ld) { ++ld.rekeys; });
    else if (kind == kPlaintext)
        ChangeLogicalDrive(r, a, unit, [](LogicalDrive& ld) { ld.encryptionFlags &= static_cast<std::uint8_t>(~1u); });
    else if (kind == kEncodeDestroy)
        ChangeLogicalDrive(r, a, unit, [](LogicalDrive& ld) { ld.written.clear(); });
}

// Feature 0 sets (option 1) or clears volatile keys; feature 1 backs the
// key up (0), restores it (1), removes the backup (2) or sets volatile
// keys and backs up (3).
void DriveFeatures(Request& r, Answer& a, const std::uint8_t* data) {
    typedef L::_ENCRYPTION_DRIVE_FEATURES F;
    if (ValueOf(data, F::dwDriveType) != 0)
        return;
    const std::uint64_t feature = ValueOf(data, F::wFeature);
    const std::uint64_t option = ValueOf(data, F::wOption);
    // For feature 0, each option other than 1 clears the volatile bit and leaves the backup bit:
    // 0x03 with option 0 becomes 0x02. Each other feature value takes the backup branches, where
    // an option above 3 changes nothing. Restoring the key clears the wait bit in encryptionFlags,
    // a different field from the backup bit although both have the value 0x02.
    ChangeLogicalDrive(r, a, static_cast<std::uint32_t>(ValueOf(data, F::dwDriveNumber)), [&](LogicalDrive& ld) {
        if (feature == 0)
            ld.volatileKeys = option == 1 ? (ld.volatileKeys | kVolatile) : (ld.volatileKeys & ~kVolatile & 0xFF);
        else if (option == 0)
            ld.volatileKeys |= kBackedUp;
        else if (option == 1)
            ld.encryptionFlags &= static_cast<std::uint8_t>(~kKeyWait);
        else if (option == 2)
            ld.volatileKeys &= static_cast<std::uint8_t>(~kBackedUp);
        else if (option == 3)
            ld.volatileKeys |= kVolatile | kBackedUp;
    });
}

// The earlier handler runs first, so the login check and its own model changes are done before a
// volume is touched. A request it did not answer as good goes no further, which keeps a refused
// rekey from clearing a volume's data.
void VolumeSet(Request& r, Answer& a, const Handler& previous) {
    previous(r, a);
    const Command& c = r.command;
    if (!r.controller.encryption.engine || c.data == nullptr || c.dataLength < 512 || !Answered(a))
        return;
    if (r.frame.address == 0x10)
        Rekey(r, a, c.data);
    else if (r.frame.address == 0x22)
        DriveFeatures(r, a, c.data);
}

// The earlier handler fills the buffer first; writing the flags before it could lose them. Only
// this one field is set over its answer.
void LogicalDriveStatus(Request& r, Answer& a, const Handler& previous) {
    previous(r, a);
    const LogicalDrive* ld = r.controller.FindLogicalDrive(static_cast<int>(r.frame.unit) + 1);
    const Command& c = r.command;
    if (ld == nullptr || c.data == nullptr || a.scsiStatus != kStatusGood)
        return;
    Payload::Typed<L::_LOGICAL_DRIVE_STATUS>(c.data, c.dataLength).set(L::_LOGICAL_DRIVE_STATUS::bAdditionalEncryptionFlags, ld->volatileKeys);
}

// Unlocking is remembered as a list of drive locations in the encryption model, not as a mark on
// the drive. RefreshSedStatus adds to the list and IdentifyDrive reads it.
bool Unlocked(const Controller& c, const PhysicalDrive& d) {
    const std::vector<std::string>& list = c.encryption.unlockedDrives;
    return std::find(list.begin(), list.end(), d.Location()) != list.end();
}

// The drive index: low byte in the address's top byte, high byte in the
// unit's high byte; FFFFh refreshes every drive.
void RefreshSedStatus(Request& r, Answer& a) {
    // An address of 0x05000000 with unit 0x0100 gives 0x05 | 0x0100 = 0x0105, drive index 261.
    const std::uint16_t index = static_cast<std::uint16_t>((r.frame.address >> 24) | (r.frame.unit & 0xFF00));
    const Controller& c = r.controller;
    // For a refresh of every drive the position stays -1 and is never used as an index; for a
    // single drive a negative position means there is no such drive.
    const int position = index == kEveryDrive ? -1 : c.DriveAt(index);
    if (index != kEveryDrive && position < 0) {
        CheckCondition(a, kSenseIllegalRequest, 0x25, 0x00);   // logical unit not supported
        return;
    }
    // Drives already unlocked are left out, so a repeated refresh adds no duplicates and, with
    // nothing new to unlock, skips the model change altogether.
    std::vector<std::string> unlocking;
    for (std::size_t i = 0; i < c.drives.size(); ++i) {
        const PhysicalDrive& d = c.drives[i];
        if ((index == kEveryDrive || static_cast<int>(i) == position) && d.options.unlocksOnRefresh && !Unlocked(c, d))
            unlocking.push_back(d.Location());
    }
    if (!unlocking.empty() && !ChangeController(r, a, Touched::Contents, [&](Controller& m) {
            m.encryption.unlockedDrives.insert(m.encryption.unlockedDrives.end(), unlocking.begin(), unlocking.end());
            return true;
        }))
        return;
    // The reply is the same zeroed structure whether or not a drive was unlocked; the effect shows
    // in the next identify of that drive.
    ReplyStructure(r, a, std::vector<std::uint8_t>(L::_REFRESH_SED_STATUS::structureSize, 0));
}

void IdentifyDrive(Request& r, Answer& a, const Handler& previous) {
    previous(r, a);
    const std::uint16_t index = static_cast<std::uint16_t>((r.frame.address >> 24) | (r.frame.unit & 0xFF00));
    const int position = r.controller.DriveAt(index);
    const Command& c = r.command;
    // The order matters: the position must be known to be non-negative before it indexes the
    // drives.
    if (position < 0 || c.data == nullptr || a.scsiStatus != kStatusGood ||
        !Unlocked(r.controller, r.controller.drives[static_cast<std::size_t>(position)]))
        return;
    typedef L::_PHYSICAL_DRIVE_STATUS S;
    Payload::Typed<S> id(c.data, c.dataLength);
    // The mask is widened to 64 bits before it is inverted, so only bit 5 is cleared: flags 0x21
    // become 0x01.
    id.set(S::dwDriveFeatureFlags, id.value(S::dwDriveFeatureFlags) & ~std::uint64_t(kLockedFeature));
}

} // namespace

// Each present handler is fetched before its replacement is registered, so the new one wraps it.
// The wrappers call the fetched handlers without testing them, so handlers for these codes must
// already be registered. The refresh (1Fh) wraps nothing and answers by itself.
void InstallEncryptionVolumes(Host& host) {
    Emulator& e = host.Controllers();
    const Handler set = e.BmicHandler(true, 0x1E);
    const Handler status = e.BmicHandler(false, 0x12);
    const Handler identify = e.BmicHandler(false, 0x15);
    e.RegisterBmic(true, 0x1E, [set](Request& r, Answer& a) { VolumeSet(r, a, set); });
    e.RegisterBmic(false, 0x12, [status](Request& r, Answer& a) { LogicalDriveStatus(r, a, status); });
    e.RegisterBmic(false, 0x15, [identify](Request& r, Answer& a) { IdentifyDrive(r, a, identify); });
    e.RegisterBmic(false, 0x1F, RefreshSedStatus);
}

} // namespace Sim
