#include "storage/operations/Sanitize.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "foundation/Conversion.h"
#include "storage/operations/GlobalCapabilityMask.h"
#include "storage/operations/PhysicalDriveInfoNames.h"
#include "storage/schema/Finders.h"

namespace {

namespace PD = Interface::StorageMod::PhysicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS L;
typedef Payload::Layout::_ERASE_STATE E;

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
const char* const kMethods[] = {PD::ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE, PD::ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE,
                                PD::ATTR_VALUE_ERASE_PATTERN_OVERWRITE, PD::ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN};

const char* const kDirectFamilies[] = {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX,
                                       AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MILTROVA};

// The erase word of one drive in the erase-state table; false when the
// table holds none for it or the word lies past the answer.
bool eraseWord(const Common::copy_ptr<PayloadStructure::_ERASE_STATE>& state, unsigned short driveNumber, std::uint16_t& word) {
    const Payload::Typed<E> t = Payload::typed(state);
    const std::uint64_t words = t.value(E::dwFixedStructureLength) != 0 ? t.value(E::wMaximumPhysicalDevicesSupported) : 0;
    const std::uint64_t at = t.value(E::wOffsetToPhysicalDriveEraseState) + 2ull * driveNumber;
    if (driveNumber >= words || at + 2 > state.getSize())
        return false;
    const unsigned char* bytes = state.bytes() + at;
    word = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
    return true;
}

} // namespace

// Fictitious part numbers of the maker's own drives.
const std::string Sanitize::mWhiteList[20] = {
    "VKS0240GDXA", "VKS0480GDXA", "VKS0960GDXA", "VKS1920GDXA", "VKS3840GDXA", "VKM0400HPQB", "VKM0800HPQB",
    "VKM1600HPQB", "VKM3200HPQB", "VKR0120JTMC", "VKR0240JTMC", "VKR0480JTMC", "VKN0800KWSD", "VKN1600KWSD",
    "VKN3200KWSD", "VKN6400KWSD", "VKE0960LZAE", "VKE1920LZAE", "VKE3840LZAE", "",
};

Sanitize::Sanitize(Schema::PhysicalDrive& drive) : mDevice(drive.getDevicePtr()), mPhysicalDrive(&drive) { Initialize(); }

Sanitize::Sanitize(Common::shared_ptr<Core::Device> device)
    : mDevice(device), mPhysicalDrive(dynamic_cast<Schema::PhysicalDrive*>(device.get())) {
    Initialize();
}

Sanitize::~Sanitize() {}

void Sanitize::Initialize() {
    mCanSanitize = mCryptoScrambleSupported = mBlockEraseSupported = mOverwriteSupported = false;
    mQualifiedDrive = mUnrestrictedSupported = false;
    mEstimatedTime = mCryptoScrambleEstimatedTime = 0;
    mDriveNumber = mPhysicalDrive != nullptr ? mPhysicalDrive->physicalDriveNumber() : 0;
    mController = mDevice ? arrayControllerFinder(mDevice) : Common::shared_ptr<Core::Device>();
    mControllerSupported = mController && mController->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED);
    mFreezeLockSupported = mAntiFreezeLockSupported = mAntiFreezeLockError = mFreezeLockError = false;
    mLockState = 3;
    mDirectAccess = Interface::StorageMod::GlobalCapabilityMaskClass::m_SanitizeSupport && ControllerSupportedThruDirectAccess();
    if (mPhysicalDrive == nullptr)
        return;
    if (mControllerSupported)
        InitializeWithSupportedController();
    else
        InitializeWithUnsupportedController();
}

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
    mCanSanitize = b != 0 && !bit(b, 7);
    mOverwriteSupported = bit(b, 0);
    mBlockEraseSupported = bit(b, 1);
    mCryptoScrambleSupported = bit(b, 2);
    mUnrestrictedSupported = bit(b, 4);
    mQualifiedDrive = bit(b, 5);
    mLockState = static_cast<unsigned int>((policy >> 2) & 3);
    mFreezeLockSupported = bit(policy, 0);
    mAntiFreezeLockSupported = bit(policy, 1);
    mFreezeLockError = bit(policy, 4);
    mAntiFreezeLockError = bit(policy, 5);
    const std::uint64_t overwrite = p.value(L::wMaxOverwriteTime);
    mEstimatedTime = static_cast<unsigned short>(overwrite != 0 ? overwrite : p.value(L::wMaxBlockEraseTime));
    mCryptoScrambleEstimatedTime = static_cast<unsigned short>(p.value(L::wMaxCryptoEraseTime));
}

// The drive's own sanitize pages are not read here: with the direct path
// allowed the capabilities stay false.
void Sanitize::InitializeWithUnsupportedController() {}

bool Sanitize::DriveIsInWhitelist(std::string model) {
    if (mQualifiedDrive)
        return true;
    if (model.compare(0, 3, "QR ") == 0)
        model = Common::Trim(model.substr(3));
    for (const std::string& entry : mWhiteList) {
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
    status = PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS;
    if (mPhysicalDrive == nullptr)
        return;
    SenseControllerCommand<SenseDriveEraseProgressTrait> sense;
    std::uint16_t word = 0;
    if (!sense(*mPhysicalDrive) || !eraseWord(sense.payload(), mDriveNumber, word))
        return;
    percent = static_cast<unsigned short>((word >> 8) & 0x7F);
    eraseStatus = PD::ATTR_VALUE_ERASE_STATUS_ERASING;
    const unsigned int state = word & 7u;
    if (state >= 1 && state <= 5) {
        status = kEraseStates[state - 1].first;
        eraseStatus = kEraseStates[state - 1].second;
    }
    if (state != 1 && state != 2)
        return;
    const unsigned int code = (word >> 5) & 7u;
    pattern = kPatterns[code] != nullptr ? kPatterns[code] : kMethods[(word >> 3) & 3u];
}

// The drive is not asked directly here: nothing is set.
void Sanitize::ReadEraseStatusUnsupportedController(std::string&, std::string&, std::string&, unsigned short&) {}
