/*
 * Finds out which sanitize methods a physical drive supports, reads how far an erase has got and
 * starts one. Construction settles what later calls rely on: the controller, the drive number, the
 * path and the capability flags. Where the controller supports sanitize, reading and starting both
 * work on its erase-state table, with one 16-bit word per drive. Otherwise, if direct access is
 * allowed, SCSI or ATA commands go to the drive itself. An erase request arrives as an erase word
 * on either path: the controller path stores it unchanged, the direct path decodes it into a
 * method and an unrestricted flag.
 */
#include "storage/operations/commands/Sanitize.h"

#include <cstring>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/ATACommand.h"
#include "command/DeviceCommandReturn.h"
#include "command/InquiryCommands.h"
#include "foundation/Conversion.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/operations/commands/PassThroughNames.h"
#include "storage/operations/commands/SanitizeAnswers.h"
#include "storage/schema/Finders.h"

namespace {

namespace PD = Interface::StorageMod::PhysicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS L;
typedef Payload::Layout::_ERASE_STATE E;

// Bits count from 0 at the low end: bit(0x20, 5) is true, bit(0x20, 4) is false.
bool bit(std::uint64_t word, unsigned int n) { return ((word >> n) & 1u) != 0; }

// Erase states 1 to 5 of an erase word; the others read as erasing.
const std::pair<const char*, const char*> kEraseStates[] = {
    {PD::ATTR_VALUE_STATUS_QUEUED_FOR_ERASE, PD::ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE},
    {PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS, PD::ATTR_VALUE_ERASE_STATUS_ERASING},
    {PD::ATTR_VALUE_STATUS_ERASE_COMPLETED, PD::ATTR_VALUE_ERASE_STATUS_COMPLETED},
    {PD::ATTR_VALUE_STATUS_ERASE_FAILED, PD::ATTR_VALUE_ERASE_STATUS_FAILED},
    {PD::ATTR_VALUE_STATUS_ERASE_ABORTED, PD::ATTR_VALUE_ERASE_STATUS_ABORTED},
};
// Pattern codes 0 to 7; codes 4 and 5 take the sanitize method instead, 7
// keeps pattern 2.
const char* const kPatterns[] = {PD::ATTR_VALUE_ERASE_PATTERN_1, PD::ATTR_VALUE_ERASE_PATTERN_2,
                                 PD::ATTR_VALUE_ERASE_PATTERN_3, PD::ATTR_VALUE_ERASE_PATTERN_4,
                                 nullptr,                        nullptr,
                                 PD::ATTR_VALUE_ERASE_PATTERN_UNMAP, PD::ATTR_VALUE_ERASE_PATTERN_2};
// Indexed by bits 3 and 4 of an erase word, and used only when kPatterns holds null for the word's
// code.
const char* const kMethods[] = {PD::ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE, PD::ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE,
                                PD::ATTR_VALUE_ERASE_PATTERN_OVERWRITE, PD::ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN};

const char* const kDirectFamilies[] = {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX,
                                       AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MILTROVA};

// Where the erase-state table keeps its words: none without a fixed
// structure, and never past the answer.
struct EraseWords {
    std::uint64_t offset = 0;
    std::uint64_t count = 0;
};

// The stated count is clipped to the whole words that fit after the offset. With an offset of 100,
// a count of 1024 and an answer of 1000 bytes, (1000 - 100) / 2 leaves 450. The offset is tested
// first because the unsigned subtraction would wrap for an offset past the end.
EraseWords eraseWords(const Common::copy_ptr<PayloadStructure::_ERASE_STATE>& state) {
    const Payload::Typed<E> t = Payload::typed(state);
    EraseWords words;
    words.offset = t.value(E::wOffsetToPhysicalDriveEraseState);
    words.count = t.value(E::dwFixedStructureLength) != 0 ? t.value(E::wMaximumPhysicalDevicesSupported) : 0;
    if (words.offset > state.getSize())
        words.count = 0;
    else if (words.count > (state.getSize() - words.offset) / 2)
        words.count = (state.getSize() - words.offset) / 2;
    return words;
}

// The erase word of one drive in the erase-state table; false when the
// table holds none for it or the word lies past the answer.
bool eraseWord(const Common::copy_ptr<PayloadStructure::_ERASE_STATE>& state, unsigned short driveNumber, std::uint16_t& word) {
    const EraseWords words = eraseWords(state);
    if (driveNumber >= words.count)
        return false;
    // A word is two bytes, low byte first, whatever the host's byte order: drive 5 reads the bytes
    // at offset + 10 and offset + 11, and 0x92 followed by 0x32 gives 0x3292.
    const unsigned char* bytes = state.bytes() + words.offset + 2ull * driveNumber;
    word = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
    return true;
}

// An interface found neither here nor in the SAS list gets no direct status read and no direct
// erase.
const char* const kSataInterfaces[] = {PD::ATTR_VALUE_INTERFACE_SATA, PD::ATTR_VALUE_INTERFACE_SATA_SSD,
                                       PD::ATTR_VALUE_INTERFACE_SATA_4K, PD::ATTR_VALUE_INTERFACE_SATA_SSD_4K};
const char* const kSasInterfaces[] = {PD::ATTR_VALUE_INTERFACE_SAS, PD::ATTR_VALUE_INTERFACE_SAS_SSD,
                                      PD::ATTR_VALUE_INTERFACE_SAS_4K, PD::ATTR_VALUE_INTERFACE_SAS_SSD_4K};

template <std::size_t N>
bool oneOf(const std::string& text, const char* const (&values)[N]) {
    for (const char* v : values)
        if (text == v)
            return true;
    return false;
}

Core::OperationReturn notSupported() {
    return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_NOT_SUPPORTED);
}

} // namespace

// Part numbers of the drives qualified for sanitize (fictitious).
const std::string Sanitize::mWhiteList[20] = {
    "VKT-0000-01", "VKT-0000-02", "VKT-0000-03", "VKT-0000-04", "VKT-0000-05", "VKT-0000-06",
    "VKT-0000-07", "VKT-0000-08", "VKT-0000-09", "VKT-0000-10", "VKT-0000-11", "VKT-0000-12",
    "VKT-0000-13", "VKT-0000-14", "VKT-0000-15", "VKT-0000-16", "VKT-0000-17", "VKT-0000-18",
    "VKT-0000-19",
    "",
};

Sanitize::Sanitize(Schema::PhysicalDrive& drive) : mDevice(drive.getDevicePtr()), mPhysicalDrive(&drive) { Initialize(); }

// The cast gives null for a device that is not a PhysicalDrive. Initialize then leaves the
// capability flags false, and ReadEraseStatus and DoSanitizeErase test the pointer on both paths
// before using it.
Sanitize::Sanitize(Common::shared_ptr<Core::Device> device)
    : mDevice(device), mPhysicalDrive(dynamic_cast<Schema::PhysicalDrive*>(device.get())) {
    Initialize();
}

Sanitize::~Sanitize() {}

// Gives the remaining fields a value before a command goes out, because the reading paths set only
// what they learn. Order matters: mController is found first, mControllerSupported and
// mDirectAccess are worked out from it, and only then is the path chosen.
void Sanitize::Initialize() {
    mCanSanitize = mCryptoScrambleSupported = mBlockEraseSupported = mOverwriteSupported = false;
    mQualifiedDrive = mUnrestrictedSupported = false;
    mEstimatedTime = mCryptoScrambleEstimatedTime = 0;
    mDriveNumber = mPhysicalDrive != nullptr ? mPhysicalDrive->physicalDriveNumber() : 0;
    mController = mDevice ? arrayControllerFinder(mDevice) : Common::shared_ptr<Core::Device>();
    mControllerSupported = mController && mController->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED);
    mFreezeLockSupported = mAntiFreezeLockSupported = mAntiFreezeLockError = mFreezeLockError = false;
    // Stays 3 unless the controller's identify data supplies a lock state; the direct path does
    // not set it.
    mLockState = 3;
    mDirectAccess = Interface::StorageMod::GlobalCapabilityMaskClass::m_SanitizeSupport && ControllerSupportedThruDirectAccess();
    if (mPhysicalDrive == nullptr)
        return;
    if (mControllerSupported)
        InitializeWithSupportedController();
    else
        InitializeWithUnsupportedController();
}

// Needs both a listed firmware family and the global flag. Without a controller there is no family
// to compare, so the answer is false.
bool Sanitize::ControllerSupportedThruDirectAccess() {
    if (!mController)
        return false;
    const std::string family = mController->getValueFor(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY);
    for (const char* allowed : kDirectFamilies)
        if (family == allowed)
            return Interface::StorageMod::GlobalCapabilityMaskClass::m_DirectAccessSanitizeSupport;
    return false;
}

void Sanitize::InitializeWithSupportedController() {
    typedef SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> Identify;
    Identify identify(mDriveNumber);
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    DeviceCommandReturn::executeCommand<Identify, BMICDevice>(identify, *mPhysicalDrive, result);
    const Payload::Typed<L> p = Payload::typed(identify.payload());
    const std::uint64_t b = p.value(L::bSanitizeEraseSupport);
    const std::uint64_t policy = p.value(L::bSanitizePolicy);
    // Bit 7 overrides the method bits: 0x27 gives all three methods on a qualified drive that can
    // be sanitized, while 0xA7 sets the same flags but leaves mCanSanitize false.
    mCanSanitize = b != 0 && !bit(b, 7);
    mOverwriteSupported = bit(b, 0);
    mBlockEraseSupported = bit(b, 1);
    mCryptoScrambleSupported = bit(b, 2);
    mUnrestrictedSupported = bit(b, 4);
    mQualifiedDrive = bit(b, 5);
    // The lock state sits just above the two lock-support bits: a policy of 0x0B gives (0x0B >> 2)
    // & 3 = 2, with freeze lock and anti-freeze lock both supported.
    mLockState = static_cast<unsigned int>((policy >> 2) & 3);
    mFreezeLockSupported = bit(policy, 0);
    mAntiFreezeLockSupported = bit(policy, 1);
    mFreezeLockError = bit(policy, 4);
    mAntiFreezeLockError = bit(policy, 5);
    const std::uint64_t overwrite = p.value(L::wMaxOverwriteTime);
    // One estimate serves overwrite and block erase: the overwrite time if it is nonzero, else the
    // block erase time. Crypto erase has its own field.
    mEstimatedTime = static_cast<unsigned short>(overwrite != 0 ? overwrite : p.value(L::wMaxBlockEraseTime));
    mCryptoScrambleEstimatedTime = static_cast<unsigned short>(p.value(L::wMaxCryptoEraseTime));
}

// Without direct access, or for a protocol other than SATA and SAS, the flags keep their values
// from Initialize and the drive counts as unable to sanitize.
void Sanitize::InitializeWithUnsupportedController() {
    if (!mDirectAccess)
        return;
    const std::string protocol = mDevice->getValueFor(PD::ATTR_NAME_PROTOCOL);
    if (protocol == PD::ATTR_VALUE_PROTOCOL_SATA)
        ReadDirectSATA();
    else if (protocol == PD::ATTR_VALUE_PROTOCOL_SAS)
        ReadDirectSAS();
}

// Takes over the decoded vendor page for both SAS and SATA. Getting this far marks the drive as
// qualified, which makes DriveIsInWhitelist accept it whatever its model.
void Sanitize::ApplyVendorPage(const unsigned char* page, bool overwriteFields, bool blockEraseFields) {
    const SanitizePage::Capabilities c = SanitizePage::decode(page, overwriteFields, blockEraseFields);
    mQualifiedDrive = true;
    mCryptoScrambleSupported = c.crypto;
    mOverwriteSupported = c.overwrite;
    mBlockEraseSupported = c.blockErase;
    mCryptoScrambleEstimatedTime = c.cryptoTime;
    if (c.timeGiven)
        mEstimatedTime = c.time;
    mUnrestrictedSupported = c.unrestricted;
    mCanSanitize = mCryptoScrambleSupported || mOverwriteSupported || mBlockEraseSupported;
}

void Sanitize::ReadDirectSAS() {
    SCSIDevice& scsi = *mPhysicalDrive;
    const std::string interface = mDevice->getValueFor(PD::ATTR_NAME_INTERFACE);
    unsigned char list[SanitizePage::kPageListBytes] = {};
    SCSIReadVPDPage pages(list, sizeof list, 0x00);
    pages.PassThrough(true);
    pages.SetTimeout(15);
    if (pages(scsi) && SanitizePage::listsVendorPage(list, sizeof list)) {
        _VPD_PAGE_D0 page;
        std::memset(&page, 0, sizeof page);
        VPDPageD0 read(page);
        if (read(scsi) && page.bPageLength == SanitizePage::kValidLength) {
            ApplyVendorPage(reinterpret_cast<const unsigned char*>(&page),
                            interface == PD::ATTR_VALUE_INTERFACE_SAS || interface == PD::ATTR_VALUE_INTERFACE_SAS_4K,
                            interface == PD::ATTR_VALUE_INTERFACE_SAS_SSD ||
                                interface == PD::ATTR_VALUE_INTERFACE_SAS_SSD_4K);
            // Leaving here keeps the standard query below from adding to the flags just taken from
            // the vendor page.
            return;
        }
    }
    // Service actions 3, 2 and 1 of SANITIZE, each with its method flag.
    bool* const methods[] = {&mCryptoScrambleSupported, &mBlockEraseSupported, &mOverwriteSupported};
    unsigned char answer[512] = {};
    // Counting down lets the unsigned counter stop at 0, and 3 - action is the index in methods:
    // action 3 fills entry 0, crypto scramble, and action 1 fills entry 2, overwrite.
    for (unsigned char action = 3; action >= 1; --action) {
        SCSIReportSupportedOpCodes report(answer, sizeof answer, 0x48, action, 2);
        // The low three bits of byte 1 are the support field, where 3 means supported as the
        // standard defines it. Another value, or a failed command, leaves this method's flag as it
        // was and moves on to the next action.
        if (!report(scsi) || (answer[1] & 0x07) != 3)
            continue;
        mCanSanitize = true;
        *methods[3 - action] = true;
        // The usage data for the command block starts at byte 4, so byte 5 describes command byte
        // 1, whose bit 5 requests an unrestricted exit. One method that reports it is enough to
        // set the flag for the drive.
        if (bit(answer[5], 5))
            mUnrestrictedSupported = true;
    }
}

void Sanitize::ReadDirectSATA() {
    ATADevice& ata = *mPhysicalDrive;
    const std::string interface = mDevice->getValueFor(PD::ATTR_NAME_INTERFACE);
    unsigned char directory[SanitizePage::kLogPageBytes] = {};
    // Log address 0 is the log directory, read first so that the vendor page is requested only
    // from a drive that lists it.
    ATAReadLogExt readDirectory(0x00, 0, 1, directory, sizeof directory);
    if (readDirectory(ata) && SanitizePage::logDirectoryListsVendorPage(directory)) {
        // The log page is read whole; its first 60 bytes are the vendor page.
        unsigned char page[SanitizePage::kLogPageBytes] = {};
        ATAReadLogExt read(SanitizePage::kVendorPage, 0, 1, page, sizeof page);
        if (read(ata) && page[3] == SanitizePage::kValidLength) {
            ApplyVendorPage(page, interface == PD::ATTR_VALUE_INTERFACE_SATA, interface == PD::ATTR_VALUE_INTERFACE_SATA_SSD);
            return;
        }
    }
    ATAIdentify identify;
    if (identify(ata)) {
        // Identify word 59 lies at bytes 118 and 119, low byte first. A value of 0xA000 has bits
        // 13 and 15 set: crypto scramble and block erase, but no overwrite.
        const unsigned int word59 = identify.m_identify->bytes[118] | identify.m_identify->bytes[119] << 8;
        mCryptoScrambleSupported = bit(word59, 13);
        mOverwriteSupported = bit(word59, 14);
        mBlockEraseSupported = bit(word59, 15);
        mCanSanitize = mCryptoScrambleSupported || mOverwriteSupported || mBlockEraseSupported;
    }
    // No separate unrestricted bit is read on this path, so the flag follows mCanSanitize, which
    // is still false from Initialize if the identify failed.
    mUnrestrictedSupported = mCanSanitize;
}

bool Sanitize::DriveIsInWhitelist(std::string model) {
    if (mQualifiedDrive)
        return true;
    // "QR ABC" is compared as "ABC"; a model without the prefix is compared as it came, untrimmed.
    if (model.compare(0, 3, "QR ") == 0)
        model = Common::Trim(model.substr(3));
    for (const std::string& entry : mWhiteList) {
        // Tested before the comparison, so an empty model name cannot match an empty entry and
        // pass as qualified.
        if (entry.empty())
            return false;
        if (entry == model)
            return true;
    }
    return false;
}

void Sanitize::ReadEraseStatus(std::string& status, std::string& eraseStatus, std::string& pattern, unsigned short& percent) {
    if (mControllerSupported)
        ReadEraseStatusSupportedController(status, eraseStatus, pattern, percent);
    else
        ReadEraseStatusUnsupportedController(status, eraseStatus, pattern, percent);
}

void Sanitize::ReadEraseStatusSupportedController(std::string& status, std::string& eraseStatus, std::string& pattern,
                                                  unsigned short& percent) {
    // Set before anything can fail, so an early return reports an erase in progress and leaves the
    // other three outputs as the caller had them.
    status = PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS;
    if (mPhysicalDrive == nullptr)
        return;
    SenseControllerCommand<SenseDriveEraseProgressTrait> sense;
    std::uint16_t word = 0;
    if (!sense(*mPhysicalDrive) || !eraseWord(sense.payload(), mDriveNumber, word))
        return;
    // The word holds the state in bits 0 to 2, the method in bits 3 and 4, the pattern code in
    // bits 5 to 7 and the percentage in bits 8 to 14. So 0x3292 reads as state 2, method 2, code 4
    // and 50 percent.
    percent = static_cast<unsigned short>((word >> 8) & 0x7F);
    eraseStatus = PD::ATTR_VALUE_ERASE_STATUS_ERASING;
    const unsigned int state = word & 7u;
    if (state >= 1 && state <= 5) {
        status = kEraseStates[state - 1].first;
        eraseStatus = kEraseStates[state - 1].second;
    }
    // Only a queued or running erase has its pattern reported. For 0x3292, code 4 has a null entry
    // in kPatterns, so method 2 selects kMethods[2], overwrite.
    if (state != 1 && state != 2)
        return;
    const unsigned int code = (word >> 5) & 7u;
    pattern = kPatterns[code] != nullptr ? kPatterns[code] : kMethods[(word >> 3) & 3u];
}

void Sanitize::ReadEraseStatusUnsupportedController(std::string& status, std::string& eraseStatus, std::string& pattern,
                                                    unsigned short& percent) {
    if (!mDirectAccess || mPhysicalDrive == nullptr)
        return;
    const std::string interface = mDevice->getValueFor(PD::ATTR_NAME_INTERFACE);
    if (oneOf(interface, kSataInterfaces))
        ReadEraseStatusSATA(status, eraseStatus, pattern, percent);
    else if (oneOf(interface, kSasInterfaces))
        ReadEraseStatusSAS(status, eraseStatus, pattern, percent);
}

void Sanitize::ReadEraseStatusSAS(std::string& status, std::string& eraseStatus, std::string& pattern,
                                  unsigned short& percent) {
    SCSIDevice& scsi = *mPhysicalDrive;
    unsigned char sense[32] = {};
    SCSIRequestSense request(sense, sizeof sense);
    if (!request(scsi))
        return;
    const SanitizeStatus::SenseState state = SanitizeStatus::senseState(sense, sizeof sense);
    if (state == SanitizeStatus::SENSE_IN_PROGRESS) {
        setInProgress(status, eraseStatus, pattern, percent, SanitizeStatus::senseProgress(sense));
        return;
    }
    if (state != SanitizeStatus::SENSE_FAILED)
        return;
    status = PD::ATTR_VALUE_STATUS_ERASE_FAILED;
    eraseStatus = PD::ATTR_VALUE_ERASE_STATUS_SANITIZE_FAILED;
    // A drive that refuses to leave the failure mode allows only a new sanitize.
    SCSISanitize exit(nullptr, 0, SCSISanitize::EXIT_FAILURE_MODE, 0);
    // This result is not read afterwards; the sense data held by the command decides what is
    // reported.
    Core::OperationReturn dropped(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    DeviceCommandReturn::executeCommand(exit, scsi, dropped);
    // Sense key 5 with 0x24/0x00 is an illegal request, invalid field in the command block: the
    // drive has refused the exit, so the failure is reported as a restricted one.
    if (exit.bSenseKey() == 0x05 && exit.bASC() == 0x24 && exit.bASCQ() == 0x00)
        eraseStatus = PD::ATTR_VALUE_ERASE_STATUS_RESTRICTED_SANITIZE_FAILED;
}

void Sanitize::ReadEraseStatusSATA(std::string& status, std::string& eraseStatus, std::string& pattern,
                                   unsigned short& percent) {
    ATADevice& ata = *mPhysicalDrive;
    ATAGetSanitizeStatus ask;
    // The return value is not used: an aborted command is itself one of the inputs that ataState
    // judges, together with the register values copied below.
    ask(ata);
    SanitizeStatus::AtaAnswer answer;
    answer.aborted = ask.isCommandAborted();
    answer.fixedFormat = ask.isFixedFormat();
    answer.upperCount = ask.GetUpperCount();
    answer.count = static_cast<std::uint16_t>(ask.GetCount());
    answer.lba = static_cast<std::uint16_t>(ask.GetLBA());
    switch (SanitizeStatus::ataState(answer)) {
    case SanitizeStatus::ATA_NOTHING:
        return;
    case SanitizeStatus::ATA_COMPLETED:
        status = PD::ATTR_VALUE_STATUS_OK;
        eraseStatus = PD::ATTR_VALUE_ERASE_STATUS_COMPLETED;
        return;
    case SanitizeStatus::ATA_UNKNOWN:
        eraseStatus = PD::ATTR_VALUE_ERASE_STATUS_UNKNOWN;
        return;
    case SanitizeStatus::ATA_IN_PROGRESS:
        setInProgress(status, eraseStatus, pattern, percent, answer.lba);
        return;
    // Failure is the one case that leaves the switch, to reach the probe below; the others return.
    case SanitizeStatus::ATA_FAILED:
        break;
    }
    status = PD::ATTR_VALUE_STATUS_ERASE_FAILED;
    eraseStatus = PD::ATTR_VALUE_ERASE_STATUS_SANITIZE_FAILED;
    // probeFailure decides from the LBA value whether the drive is asked to clear the failure.
    // That request can change the drive's state, so reading the status may do more than read. If
    // the drive aborts it, the failure is reported as restricted.
    if (!SanitizeStatus::probeFailure(answer.lba))
        return;
    ATAClearFailedSanitize clear;
    clear(ata);
    if (clear.isCommandAborted())
        eraseStatus = PD::ATTR_VALUE_ERASE_STATUS_RESTRICTED_SANITIZE_FAILED;
}

// Shared by the SAS and SATA paths. Neither has a method to pass, so the pattern is given as an
// unknown sanitize.
void Sanitize::setInProgress(std::string& status, std::string& eraseStatus, std::string& pattern,
                             unsigned short& percent, std::uint16_t progress) {
    status = PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS;
    eraseStatus = PD::ATTR_VALUE_ERASE_STATUS_ERASING;
    pattern = PD::ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN;
    percent = SanitizeStatus::progressPercent(progress);
}

void Sanitize::DoSanitizeErase(Core::OperationReturn& result, unsigned short eraseWord) {
    if (mControllerSupported)
        DoSanitizeSupportedController(result, eraseWord);
    else
        DoSanitizeUnsupportedController(result, eraseWord);
}

void Sanitize::DoSanitizeSupportedController(Core::OperationReturn& result, unsigned short word) {
    if (mPhysicalDrive == nullptr) {
        result = notSupported();
        return;
    }
    SenseControllerCommand<SenseDriveEraseProgressTrait> sense;
    // A failed sense would leave a zeroed payload whose header the word
    // could land in: no erase is sent then, nor for a drive past the words.
    if (!sense(*mPhysicalDrive)) {
        result = Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
        return;
    }
    const EraseWords words = eraseWords(sense.payload());
    if (mDriveNumber >= words.count) {
        result = Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
        return;
    }
    SetControllerCommand<EraseDriveTrait> erase;
    // Starting from the sensed payload keeps its header, so the offset worked out from the sense
    // fits here too. The words are then cleared, which leaves zero for the other drives in the
    // table and keeps their sensed states from being sent back as requests.
    erase.payload() = sense.payload();
    unsigned char* at = erase.payload().bytes() + words.offset;
    std::memset(at, 0, 2 * words.count);
    // Low byte first, as eraseWord reads it: with the table at offset 64, drive 5 and word 0x0092,
    // byte 74 becomes 0x92 and byte 75 becomes 0. The check against words.count keeps both bytes
    // inside the payload.
    at[2 * mDriveNumber] = static_cast<unsigned char>(word & 0xFF);
    at[2 * mDriveNumber + 1] = static_cast<unsigned char>(word >> 8);
    DeviceCommandReturn::executeCommand(erase, *mPhysicalDrive, result);
}

void Sanitize::DoSanitizeUnsupportedController(Core::OperationReturn& result, unsigned short word) {
    // Codes 4 and 5 take their method from bits 3 and 4, and code 5 also asks for unrestricted;
    // another code becomes an overwrite. Word 0xA8 has code 5 and method bits 1, so it starts an
    // unrestricted block erase, method 2.
    const unsigned int code = (word >> 5) & 7u;
    static const unsigned short kMethodOfBits[] = {1, 2, 3, 3};
    const unsigned short method = code == 4 || code == 5 ? kMethodOfBits[(word >> 3) & 3u] : 3;
    const bool unrestricted = code == 5;
    const std::string interface = mDevice ? mDevice->getValueFor(PD::ATTR_NAME_INTERFACE) : std::string();
    if (!mDirectAccess || mPhysicalDrive == nullptr)
        result = notSupported();
    else if (oneOf(interface, kSataInterfaces))
        DoSanitizeDirectSATA(result, method, unrestricted);
    else if (oneOf(interface, kSasInterfaces))
        DoSanitizeDirectSAS(result, method, unrestricted);
    else
        result = notSupported();
}

void Sanitize::DoSanitizeDirectSAS(Core::OperationReturn& result, unsigned short method, bool unrestricted) {
    result = Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    static const unsigned char kActions[] = {SCSISanitize::CRYPTOGRAPHIC_ERASE, SCSISanitize::BLOCK_ERASE,
                                             SCSISanitize::OVERWRITE};
    if (method < 1 || method > 3 || mPhysicalDrive == nullptr)
        return;
    // kActions follows the method numbers, so method 2 takes entry 1, BLOCK_ERASE.
    SCSISanitize sanitize(nullptr, 0, kActions[method - 1], unrestricted ? 1 : 0);
    DeviceCommandReturn::executeCommand(sanitize, static_cast<SCSIDevice&>(*mPhysicalDrive), result);
}

void Sanitize::DoSanitizeDirectSATA(Core::OperationReturn& result, unsigned short method, bool unrestricted) {
    // Unlike on SAS, the command is not executed here but handed to the device's own send-ATA
    // operation. Without a device or that operation the request ends as not supported, so perform
    // below is reached only with both present.
    Common::shared_ptr<Core::DeviceOperation> send =
        mDevice ? mDevice->getOperation(Interface::StorageMod::Device::OPERATION_SEND_ATA_COMMAND)
                : Common::shared_ptr<Core::DeviceOperation>();
    if (!send.get()) {
        result = notSupported();
        return;
    }
    ATASanitizeCryptoScramble crypto(unrestricted);
    ATASanitizeBlockErase block(unrestricted);
    ATASanitizeOverwrite overwrite(unrestricted);
    // The element type makes the argument an ATACommand pointer whichever command is picked. The
    // command objects live in this stack frame, which lasts through perform, so the pointer must
    // not be used after this method returns.
    ATACommand* const commands[] = {&crypto, &block, &overwrite};
    if (method >= 1 && method <= 3)
        send->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::DeviceOperation::NamedValue(Interface::StorageMod::Device::ATTR_NAME_ATA_COMMAND,
                                              Core::AttributeValue(commands[method - 1]))));
    result = mDevice->perform(send);
}
