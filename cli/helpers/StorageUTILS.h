#ifndef VEK_CLI_HELPERS_STORAGEUTILS_H
#define VEK_CLI_HELPERS_STORAGEUTILS_H

// One command line's parameters, targets, text and stop flag, and the
// checks its handlers run. Every check takes the caller's stop flag: a set
// flag makes it do nothing, a failure reports and sets it.

#include <string>
#include <vector>

#include "cli/language/CLIHelpers.h"
#include "cli/console/CLIPrinter.h"
#include "cli/facade/CMFacade.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "foundation/Containers.h"

class StorageUTILS {
public:
    typedef Common::pair<Common::shared_ptr<Core::Device>, bool> Target;
    typedef Common::vector<Target> TargetList;

    StorageUTILS(CLIPrinter& printer, bool stop);
    virtual ~StorageUTILS();
    virtual bool isInvariant() const;

    // A yes/no confirmation unless forced; a no sets the flag silently.
    void forcedCheck(bool& stop, bool forced, const std::string& question);
    // The value must equal one of the non-empty allowed values.
    void valueCheck(bool& stop, const std::string& value, const std::string& a, const std::string& b,
                    const std::string& c, const std::string& d);
    // The first target must be of the type.
    void targetCheck(bool& stop, const std::string& type, const std::string& message);
    // Echoes the line (secrets masked) and names the first leftover parameter.
    bool isExtraneousParams();
    void extraneousCheck(bool& stop);

    typedef Common::vector<Common::shared_ptr<Core::Device> > DeviceVector;
    // Into the console's display order by the devices' sort keys (the flag
    // picks the physical view); the spare records stay as the last
    // placement walk made them.
    void SortDevicesEx(DeviceVector& devices, bool physicalView);
    // The same on the pairs' devices, each pair moving whole with its flag;
    // a list that starts with a port stays as it is.
    void SortDevicesEx(TargetList& targets, bool physicalView);
    // By controller, array and device names, ascending.
    void SortDevices(DeviceVector& devices);

    // Runs the operation with the checked arguments on every target while
    // the command's error code stays 0; a "default" value sets no argument.
    void ProcessOp(const std::string& operation, const CMFacade::ParameterPairs& arguments, bool continueOnError);
    // The keyword's value as the attribute's one argument, after the
    // leftover and first-target checks.
    void SetupAndProcess(const std::string& keyword, const std::string& attribute, const std::string& operation,
                         const std::string& type, const std::string& message, bool continueOnError);

    // The address parts joined by ":", trailing "*" removed (a lone "*"
    // stays).
    static std::string driveName(const std::vector<std::string>& parts);
    // True, after logging why, when the named drives cannot form one array:
    // mixed or unrequested types, a state that prevents it, or a drive
    // unsupported for RAID.
    bool isInvalidDriveSpecified(Common::shared_ptr<Core::Device> controller, std::string& drives,
                                 std::string& driveType);
    // True when a later drive's marketing size differs from the first's.
    bool isSizeMismatch(Common::shared_ptr<Core::Device> controller, std::string& drives, std::string& driveType);

    // The creations of the create command, on the first target; each reads
    // its parameters, checks them, confirms and reports its failures. The
    // flag chooses a boot-connector array.
    void CreateLogicalDrive(bool bootArray);
    // False asks the caller to re-enumerate the target's controller.
    bool CreateLDCache();
    bool CreateArrayZero();
    // The caching volume's "raid" listing with the options under the key,
    // printed when the value is "?" or was not found; true when printed.
    bool ShowLDCacheRaidOption(std::string& value, bool valueFound, std::string& header, std::string& key,
                               Common::map<std::string, std::string> options);
    // Whether an instance of the class at the position carries the value
    // ("default" takes the marked one); the listing lines go under the key.
    bool GetLDCacheRaidCapabilityInfo(Core::Capability::ChildIterator& position, const std::string& attributeName,
                                      std::string& value, const std::string& key,
                                      Common::map<std::string, std::string>& listings);
    // Digits 0 to 9 only; the empty text too.
    static bool isAllDigits(const std::string& text);

    // Switches the controller caching of one logical drive ("enable",
    // "disable", "default"; "?" lists the choices) and reports every outcome.
    void ChangeArrayAccel(Common::shared_ptr<Core::Device> logicalDrive, const std::string& value);
    // The warning that caching stays off on an array with the SSD I/O path.
    static std::string CachingBypassWarning(Common::shared_ptr<Core::Device> array);

    // Keeps the physical-drive targets of the console drive type; false
    // after reporting why nothing is kept (a failed match empties the list).
    // A keyword the facade refuses comes back as "?".
    bool FilterTargetListByDriveType(std::string& driveType);
    // Keep only the unassigned physical drives whose operation offers, for
    // the attribute, the value of the console word; or whose attribute
    // holds the value.
    void FilterTargetListByAttr(const std::string& name, const std::string& operation, const std::string& word);
    void FilterTargetListBySupport(const std::string& name, const std::string& value);
    // Appends the devices of the kind at or below the controller (drives
    // outside arrays first, each array with its spares; SEPs and expanders
    // discovered first), then drops repeats from the whole list.
    // The devices of the type at or below the root, in search order; with
    // an association name only those that hold one.
    static Core::DeviceList FindBelow(const Common::shared_ptr<Core::Device>& root, const std::string& type,
                                      const char* association = nullptr);
    static void DevLister(Common::shared_ptr<Core::Device> controller, const std::string& type,
                          DeviceVector& devices);

    // The device's operation, or empty after the not-supported report.
    Common::shared_ptr<Core::DeviceOperation> offeredOperation(const Common::shared_ptr<Core::Device>& device,
                                                               const std::string& operation);
    // Sets the (name, value) arguments on the device's operation only now,
    // performs it, reports a failed return and clears the arguments again.
    void performWith(const Common::shared_ptr<Core::Device>& device, Common::shared_ptr<Core::DeviceOperation> operation,
                     const CMFacade::ParameterPairs& arguments);

    // An on/off controller option of the modify command: the keyword's
    // value checked, then each target whose controller reports the firmware
    // support (and the second support, when named) gets ToggleOption.
    void SetupAndToggle(const std::string& keyword, const char* const& attribute, const char* const& onValue,
                        const char* const& offValue, const char* const& support, const char* const& supportValue,
                        const char* const& support2, const char* const& supportValue2, const char* const& operation,
                        const char* message);
    // "enable"/"true", "disable"/"false", "default" or "?" on one device.
    void ToggleOption(Common::shared_ptr<Core::Device> device, std::string& value, const std::string& operation,
                      const char* attribute, const char* onValue, const char* offValue, const std::string& message);
    // The default-marked instance of the attribute's class below the node.
    Common::shared_ptr<Core::Capability> findDefaultInstanceFor(const std::string& attribute,
                                                                 Common::shared_ptr<Core::Capability> capability);

    // The POST prompt timeout (0 or 1..255) and the MNP delay (within the
    // custom profile's bounds) of one controller; "?" lists the offer.
    void PostPromptTimeout(Common::shared_ptr<Core::Device> controller, std::string& value);
    void MNPDelay(Common::shared_ptr<Core::Device> controller, std::string& value);
    // Surface scan mode, delay and parallel count in one perform, or the
    // listing of the first "?".
    void SetSurfaceScan(Common::shared_ptr<Core::Device> controller, std::string& mode, std::string& delay,
                        std::string& count);

    // Re-enables a failed logical drive; other targets are refused.
    void ReenableLD(const Common::shared_ptr<Core::Device>& device);
    // Mounts the FAT file system of the node on the directory, made (0700)
    // with its parents when missing; a symbolic link anywhere on the path is
    // refused. True when mounted there (already mounted there included).
    bool mountDevice(std::string& device, const char* mountPoint);

    // Starts (with the duration, "3600" when empty) or stops the identify
    // LEDs of the device's drives, adding to what already blinks.
    void BlinkDevice(const Common::shared_ptr<Core::Device>& device, bool on, const std::string& duration);
    // Sends the label whole, warning first when it is longer than offered.
    void SetLDLabel(const Common::shared_ptr<Core::Device>& logicalDrive, const std::string& label);

    CLI_HELPERS::ParameterList m_paramList;
    TargetList m_targetList;
    std::string m_commandLine;
    CLIPrinter m_printer;
    CMFacade m_facade;
    bool m_stop;
    bool m_historyEnabled;

private:
    // The caching volume creation's steps on its own state: the drives and
    // the caching array, the data logical drive, the options and commit.
    // Each step answers whether the next one runs.
    struct LDCache;
    bool ldCacheEntry(LDCache& c);
    bool ldCacheDrivesPath(LDCache& c);
    bool ldCacheCreateArray(LDCache& c, const Common::shared_ptr<Core::Device>& controller,
                            const Core::DeviceList& drives);
    bool ldCacheDataDrive(LDCache& c);
    void ldCacheCommit(LDCache& c);
    void ldCacheReport(LDCache& c, const std::string& message);
    // Deletes the caching array, targeted, reused or made, while it holds nothing.
    void ldCacheDropEmptyArray(LDCache& c);
};

#endif
