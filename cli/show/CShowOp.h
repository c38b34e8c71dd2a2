#ifndef VEK_CLI_SHOW_CSHOWOP_H
#define VEK_CLI_SHOW_CSHOWOP_H

// The show operation: one object per display command, applied to its targets
// in order. Applying it prints the view of the target's device kind and asks
// the base for no device operation. The three heading texts and the listing
// marks carry from one target to the next. Views only read what discovery
// and the readers published; none holds a child or association iterator
// across a perform or re-enumeration.

#include <string>

#include "cli/console/CLIPrinter.h"
#include "cli/facade/CMFacade.h"
#include "cli/operations/CPerformOp.h"
#include "core/Device.h"
#include "core/OperationReturn.h"

class CShowOp : public CPerformOp {
public:
    // Every caller passes all eleven switches, in member order.
    CShowOp(bool detail, CLIPrinter& printer, bool configListing, bool ldGroupStarted, bool pdGroupStarted,
            bool arraySeparated, bool extraGroupStarted, bool physicalView, bool ssdInfoView, bool ssdSummary,
            bool listingLayout, bool backplaneView);
    CShowOp(const CShowOp& other);
    CShowOp& operator=(const CShowOp& other);
    ~CShowOp() override;

    // Prints the device's view; always false, the holder is never written.
    bool getDeviceOp(DevicePtr device, OperationPtr& operation) override;
    using CPerformOp::getDeviceOp;

    // One label-and-value line per part of the display value; nothing at
    // all (label and suffix included) when the value is empty.
    void Show(DevicePtr device, const std::string& attribute, const std::string& label, const std::string& suffix,
              unsigned int level, unsigned int width);
    void Show(Core::OperationReturn result, const std::string& attribute, const std::string& label,
              const std::string& suffix, unsigned int level, unsigned int width);

    // The name and a line end, unless the name is empty, a configuration
    // listing runs or the last controller heading was this very name.
    std::string controllerTitle(const std::string& name, DevicePtr& device);
    void setPrintedController(const std::string& name) { printedController = name; }
    // The device's enclosure heading, once for a run of one enclosure.
    std::string enclosureTitle(DevicePtr device);
    // The drive-group heading due before the device; empty when its group
    // was the last one headed.
    std::string arrayTitle(DevicePtr device);

    // Controller views.
    void ShowController(DevicePtr controller);
    void ShowPort(DevicePtr port);
    void ShowFailedController(DevicePtr controller);
    void ShowNonDravinController(DevicePtr adapter);
    // True when they printed.
    bool ShowRebootMessages(DevicePtr controller);
    bool ShowMixedModeAndEncryptionInfo(DevicePtr controller);
    // One boot volume line for ATTR_NAME_BOOT_VOLUME_PRIMARY or _SECONDARY.
    void PrintBootVolume(DevicePtr controller, std::string attribute);

    // The controller's one-item views, called by their show commands.
    void PrintDebugTokenInfo(DevicePtr controller);
    void PrintExpanderMinimumScanDuration(DevicePtr controller);
    void PrintManufacturingData(DevicePtr controller);
    void PrintOOBInfo(DevicePtr controller);

    // Drive views.
    void ShowPD(DevicePtr drive, bool showGroupHeading, bool showControllerHeading);
    void ShowNonDVPD(DevicePtr drive);
    void ShowTD(DevicePtr drive);
    void ShowLD(DevicePtr drive);
    void ShowRemoteLV(DevicePtr volume);
    void ShowArray(DevicePtr array);
    void ShowSSDSummary(DevicePtr device, const std::string& deviceType);
    // Prints the totals that summary mode gathered over all controllers
    // and starts them again from zero.
    void PrintSSDSummary();
    static int m_numSSDWearout_summary;
    static int m_totalSSDNVMe_summary;
    static int m_totalSSDSAS_summary;
    static int m_totalSSDSATA_summary;
    // Views nested in the drive views; they only read the indent.
    void ShowMultiPaths(DevicePtr drive);
    void ShowSSDInfo(DevicePtr drive);
    void ShowStorageVolumeInfo(DevicePtr drive, const unsigned int& level, const std::string& indent);

    // Enclosure views.
    void ShowEnclosure(DevicePtr enclosure);
    void ShowBackPlane(DevicePtr enclosure);
    void ShowSEP(DevicePtr device);

    // The dispatch rows whose views take more than the device.
    void showDriveRow(DevicePtr drive);
    void showEnclosureRow(DevicePtr enclosure);

    std::string pdTargetText;

private:

    // The controller view's forms and the detail form's sections.
    void showControllerSummary(DevicePtr controller);
    void showControllerDetail(DevicePtr controller);
    void showOpeningNotes(DevicePtr controller);
    void showMediaErrors(DevicePtr controller);
    // Returns the NVRAM checksum message.
    std::string showIdentityAndStatus(DevicePtr controller, bool inHBAMode);
    void showVersions(DevicePtr controller);
    void showPortBackplane(DevicePtr port);
    void showActivation(DevicePtr controller);
    void showTaskSettings(DevicePtr controller);
    void showPolicies(DevicePtr controller);
    void showCacheStatus(DevicePtr controller);
    void showCacheSizes(DevicePtr controller, bool configured, bool inHBAMode);
    void showBackupPower(DevicePtr device);
    void showAdapterPorts(DevicePtr controller, bool inHBAMode, const std::string& nvramMessage);
    void showPortCount(DevicePtr controller);
    void showEncryption(DevicePtr controller);
    void showControllerPassword(DevicePtr controller);
    void showDriverLines(DevicePtr controller, bool inHBAMode);
    void showPciLines(DevicePtr controller);
    void showModes(DevicePtr controller);
    bool modeRebootRequired(DevicePtr controller);
    void showSensorsAndBoot(DevicePtr controller);
    // Not in HBA mode and no change to it pending (asked anew each time).
    static bool raidSettingsShown(DevicePtr controller, bool inHBAMode);
    // The devices of that type at and below the device, depth first.
    static Core::DeviceList devicesBelow(const DevicePtr& device, const char* type);

    // Parts of the drive views.
    void showArrayDetail(DevicePtr array);
    void showPDDetail(DevicePtr drive, const std::string& indent);
    void showPDSummary(DevicePtr drive);
    // The detail form's PHY, erase, security and boot groups, in the
    // places the drive view calls them; the lock warnings close both forms.
    void showSEDQualification(DevicePtr drive);
    void showEraseLines(DevicePtr drive);
    void showPhyLines(DevicePtr drive);
    void showCarrierAndEncryption(DevicePtr drive);
    void showSanitizeLines(DevicePtr drive);
    void showBootAndIdentity(DevicePtr drive);
    void showLockWarnings(DevicePtr drive);
    void showLDDetail(DevicePtr drive, const std::string& status, const std::string& indent);
    // The detail form's caching lines: after the domain status, and the
    // closing block after the group listings.
    void showLDAcceleration(DevicePtr drive);
    void showLDClosing(DevicePtr drive);
    void showLDCacheVolume(DevicePtr drive);
    void showLDCacheStatistics(DevicePtr drive);
    void showLDAccelerationMethod(DevicePtr drive);
    void showEnclosureDetail(DevicePtr enclosure);
    void listEnclosureDrives(DevicePtr enclosure);
    // A fresh operation that lists drives as summaries below this view's
    // controller heading.
    CShowOp listingView();
    void showLDGroups(DevicePtr drive, const char* type, const char* number, const char* label);

    CMFacade m_facade;

public:
    std::string printedController;
    std::string printedGroup;
    std::string printedEnclosure;

    bool detail;
    bool configListing;
    bool ldGroupStarted;
    bool pdGroupStarted;
    bool arraySeparated;
    bool extraGroupStarted;
    bool physicalView;
    bool ssdInfoView;
    bool ssdSummary;
    bool listingLayout;
    bool backplaneView;
};

#endif
