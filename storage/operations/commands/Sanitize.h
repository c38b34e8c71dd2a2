#ifndef VEK_STORAGE_OPERATIONS_COMMANDS_SANITIZE_H
#define VEK_STORAGE_OPERATIONS_COMMANDS_SANITIZE_H

// What one physical drive can do by way of sanitize and how far an erase of
// it has got. Built on the stack for a drive: the controller path reads the
// controller's identify data and erase-state table; the direct path asks the
// drive itself.

#include <cstdint>
#include <string>

#include "core/AttributeSource.h"
#include "core/Device.h"
#include "core/OperationReturn.h"
#include "storage/schema/PhysicalDrive.h"

class Sanitize : public Core::AttributePublisher {
public:
    explicit Sanitize(Schema::PhysicalDrive& drive);
    explicit Sanitize(Common::shared_ptr<Core::Device> device);
    ~Sanitize() override;

    // True for a drive that declares itself qualified, else for the models
    // of the list (a leading "QR " dropped, the rest trimmed).
    bool DriveIsInWhitelist(std::string model);

    // The outputs a path does not reach keep what the caller put in.
    void ReadEraseStatus(std::string& status, std::string& eraseStatus, std::string& pattern, unsigned short& percent);
    void ReadEraseStatusSupportedController(std::string& status, std::string& eraseStatus, std::string& pattern,
                                            unsigned short& percent);
    void ReadEraseStatusUnsupportedController(std::string& status, std::string& eraseStatus, std::string& pattern,
                                              unsigned short& percent);
    // The drive asked directly: REQUEST SENSE on SAS, SANITIZE STATUS EXT on SATA.
    void ReadEraseStatusSAS(std::string& status, std::string& eraseStatus, std::string& pattern, unsigned short& percent);
    void ReadEraseStatusSATA(std::string& status, std::string& eraseStatus, std::string& pattern, unsigned short& percent);

    // The drive's capabilities read from itself: the vendor sanitize page
    // first, the standard query when the page is absent or invalid.
    void ReadDirectSAS();
    void ReadDirectSATA();

    // Starts the erase an erase word describes on the drive's path; result
    // comes in as success and carries the outcome. Without a usable path,
    // or when the erase cannot be placed, it fails instead of succeeding.
    void DoSanitizeErase(Core::OperationReturn& result, unsigned short eraseWord);
    void DoSanitizeSupportedController(Core::OperationReturn& result, unsigned short eraseWord);
    void DoSanitizeUnsupportedController(Core::OperationReturn& result, unsigned short eraseWord);
    // Method 1 crypto scramble, 2 block erase, 3 overwrite.
    void DoSanitizeDirectSAS(Core::OperationReturn& result, unsigned short method, bool unrestricted);
    void DoSanitizeDirectSATA(Core::OperationReturn& result, unsigned short method, bool unrestricted);

    Common::shared_ptr<Core::Device> mDevice;
    Schema::PhysicalDrive* mPhysicalDrive;
    Common::shared_ptr<Core::Device> mController;
    unsigned short mDriveNumber;
    bool mControllerSupported;
    bool mDirectAccess;
    bool mCanSanitize;
    bool mCryptoScrambleSupported;
    bool mBlockEraseSupported;
    bool mOverwriteSupported;
    bool mQualifiedDrive;
    bool mUnrestrictedSupported;
    bool mFreezeLockSupported;
    bool mAntiFreezeLockSupported;
    bool mAntiFreezeLockError;
    bool mFreezeLockError;
    unsigned int mLockState;
    unsigned short mEstimatedTime;
    unsigned short mCryptoScrambleEstimatedTime;

    // Model numbers qualified for sanitize; an empty entry ends the list.
    static const std::string mWhiteList[20];

private:
    void Initialize();
    void InitializeWithSupportedController();
    void InitializeWithUnsupportedController();
    bool ControllerSupportedThruDirectAccess();
    void ApplyVendorPage(const unsigned char* page, bool overwriteFields, bool blockEraseFields);
    static void setInProgress(std::string& status, std::string& eraseStatus, std::string& pattern,
                              unsigned short& percent, std::uint16_t progress);
};

#endif
