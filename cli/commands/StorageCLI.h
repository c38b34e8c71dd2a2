#ifndef VEK_CLI_COMMANDS_STORAGECLI_H
#define VEK_CLI_COMMANDS_STORAGECLI_H

// The command engine: one object per command line. The worker gives it the
// implied target, the view and exit-on-error, runs the line and takes the
// three back. Failures are reported through CError and the stop flag.

#include <string>
#include <vector>

#include "cli/console/CLIPrinter.h"
#include "cli/facade/CMFacade.h"
#include "cli/helpers/StorageUTILS.h"
#include "cli/language/CImplicitTarget.h"
#include "cli/language/TargetFilter.h"

class SCSIDevice;

class StorageCLI {
public:
    // Without utils the engine makes (and later deletes) its own.
    StorageCLI(CLIPrinter& printer, StorageUTILS* utils);
    virtual ~StorageCLI();
    virtual bool isInvariant() const;

    // The per-command reset; targets, flags and the implied target stay.
    void ReInitialize();
    // Runs one line (synonyms replaced); the flag comes back true after the
    // diagnostic report actions.
    void ExecuteCommandLine(const std::string& line, bool& reportFlag);
    void ParseCommandLine(const std::string& line, bool& reportFlag);

    bool GetView() const { return m_view; }
    void SetView(bool view) { m_view = view; }
    bool GetExitOnError() const { return m_exitOnError; }
    void SetExitOnError(bool exitOnError) { m_exitOnError = exitOnError; }
    void SetReadOnlyMode(bool readOnly) { m_readOnly = readOnly; }
    // A line is parsed, its targets selected and its parameters checked, and
    // nothing is performed: no handler, rescan, set or auto-configuration runs
    // and no controller is locked (for the command-line fuzz target).
    void SetCheckOnly(bool checkOnly) { m_checkOnly = checkOnly; }
    void setImpliedTarget(const std::string& target);
    std::string getImpliedTarget() const;

    void ExecuteRescanCommand();
    void ExecuteSetCommand();
    void ExecuteShowCommand();
    void ExecuteHelpCommand();
    void ExecuteAutoConfigCommand();
    void ExecuteCreateCommand();
    void ExecuteDeleteCommand();
    void ExecuteResetControllerCommand();
    void ExecuteModifyCommand();
    // "arrayaccelerator" or "caching" of modify on logical-drive targets.
    void ExecuteModifyCaching(bool forced);
    void ExecuteRequeryDevice();
    void ExecuteReEnableCacheCommand();
    void ExecuteSetCacheCommand();
    // Device-level commands.
    void ExecutePassThruCommand();
    void ExecuteShowMBRCommand();
    void ExecuteFixMBRCommand();
    void ExecuteReadVirtualizationStats();
    void ExecuteSEDRefreshCommand();
    void ExecuteFlashCommand();
    // The report actions: "diag" (false, false), "genkdxrep" (true, false),
    // "genssdrep" (true, true).
    void ExecuteDiagsCommand(bool kdx, bool ssd);
    void ExecuteDiagCommand();
    void ExecuteKDXReportCommand();
    void ExecuteSSDReportCommand();
    // The report file name with ".zip" added where it is missing.
    static std::string ReportFileName(const std::string& name);

    class FileImage;

    // The views of "show", chosen by the first parameter after it.
    void ExecuteShowAllCommand(bool detail);
    void ExecuteShowOOBCommand();
    void ExecuteShowCacheErrorHandling();
    void ExecuteShowPDCtrlInfoCommand();
    void ExecuteShowManufacturingDataCommand();
    void ExecuteShowOFAReadyCommand();
    void ExecuteShowErasePattern(bool detail);

    // Sets a capability switch of the browsing root from a console word
    // ("on", "off"); silent, also when nothing could be done.
    void ToggleCapabilityMask(const std::string& name, const std::string& word);
    void ExecuteSSDInfoCommand();
    void ExecuteShowDebugTokenCommand();

    StorageUTILS* utilities() const { return m_storUtils; }

    // The modify command's keywords in the order they are compared.
    static std::vector<std::string> modifyKeywords();
    // Handlers of the modify keywords; each starts with its keyword as the
    // first parameter and the frame's forced flag.
    void ModifySetting(bool forced);
    void ModifyHelperSetting(bool forced);
    void ModifyControllerSetting(bool forced);
    void ModifyMigration(bool forced);
    void ModifyExtension(bool forced);
    // The question when a new size passes what SSD caching can cache.
    static std::string cacheableQuestion(int personality, unsigned long long maximumKiB);
    void ModifyMove(bool forced);
    void ModifyNewArray(bool forced);
    // Controller and port modes, port settings, rebuild mode, maintenance
    // actions and the out-of-band keywords (cli/commands/ModifyKeywordHandlers.h).
    void ModifyDeviceSetting(bool forced);
    // The target counts a direct-attached cable offers on the device, or
    // the no-options line; the device offers the protocol operation.
    std::string ShowTargetCountOptions(Common::shared_ptr<Core::Device> device);
    // The cache, boot and drive maintenance keywords, each group walking
    // a table of its own.
    void ModifyCache(bool forced);
    void ModifyBoot(bool forced);
    void ModifyErase(bool forced);
    void ModifyDriveMaintenance(bool forced);
    // The encryption keywords (cli/commands/EncryptionKeywords.h).
    void ModifyEncryption(bool forced);
    // A boot-volume slot filled ("primary", "secondary") or emptied
    // ("none") on the target's controller; every refusal is reported.
    void EnableBootVolume(Common::shared_ptr<Core::Device> target, std::string& value);
    // Makes the controller the boot controller unless it already is.
    void EnableBootController(Common::shared_ptr<Core::Device> target);
    // The no-battery write cache of one controller ("enable", "disable",
    // "default"; "?" lists), keeping its cached logical drives.
    void EnableNoBatteryWriteCache(Common::shared_ptr<Core::Device> target, std::string& value);
    // The question before the write share is cut to the controller's
    // maximum write percent (to a multiple of 5 when rounded, as applied).
    static std::string getCacheRatioAdjustedPrompt(Common::shared_ptr<Core::Device> controller, bool roundedToFive);
    // The action word "heal": an array's failed drives replaced.
    void ExecuteHealCommand();
    // The questions before the drives join an array: boot targets and
    // drives the operating system sees, then self-encrypting drives; false
    // after a no.
    bool drivesConfirmed(const Core::DeviceList& drives);
    // The action word "add": data drives added to the first target's array.
    void ExecuteAddCommand();
    // The action word "expresslocalencryption": encryption set up in one
    // step with credentials the controller never shows.
    void ExecuteEnableOneButtonEncryptionCommand();
    // The action word "setmasterkey": the master key name within the
    // bounds the controller offers; false when a check or the operation
    // stopped it. The information block prints the key as typed.
    bool ExecuteSetLocalKEKCommand();
    void ExecuteSetLocalKEKAction();
    void ShowMasterKeyInfo(Common::shared_ptr<Core::Device> device, std::string& masterKey);
    // The action word "enableencryption": the first setup by hand; true
    // when a check, a question or the operation stopped it.
    bool ExecuteEnableEncryptionCommand();
    void ExecuteEnableEncryptionAction();
    // The action words "encode" and "rekey": every target in order, up to
    // the first reported error.
    void ExecuteEncodeCommand();
    void ExecuteSetRekeyCommand();
    // The refusal of a rekey: the device's name and the reason line.
    void reportRekeyRefusal(const Common::shared_ptr<Core::Device>& device);
    // The action words "setrecoveryparams" and "recoverpassword": true
    // when the operation was performed, whatever its outcome.
    bool ExecuteSetRecoveryParamsCommand();
    void ExecuteSetRecoveryParamsAction();
    bool ExecuteRecoverPasswordCommand();
    void ExecuteRecoverPasswordAction();
    // The action word "setpasswd"; true when the new password was set. The
    // flag skips the check for parameters the command does not take.
    bool ExecuteSetPasswordCommand(bool skipExtraneousCheck);
    void ExecuteSetPasswordAction();
    // The action words "setctrlpasswd" and "removectrlpasswd": true once
    // the operation was performed, whatever its outcome.
    bool ExecuteSetBootPasswordCommand();
    void ExecuteSetBootPasswordAction();
    bool ExecuteRemoveBootPasswordCommand();
    void ExecuteRemoveBootPasswordAction();
    std::string bootPasswordRefusal(const Common::shared_ptr<Core::Device>& target, bool stateChecks);
    // The action word "clearencryptionconfig": the controller's encryption
    // back to its factory state; true once the operation was performed.
    bool ExecuteSetFactoryModeCommand();
    void ExecuteSetFactoryModeAction();
    // The action word "setmasterkeycache": the local master key cache on
    // or off with its retry count and interval.
    void ExecuteSetLocalKekCacheCommand();
    // The action words "import" (a foreign master key) and "rescankeys".
    bool ExecuteImportForeignKeyCommand();
    void ExecuteImportForeignKeyAction();
    void ExecuteRescanKeysCommand();
    // The text's length in the bounds a capability node offers (none: no
    // check); false after the error naming the keyword.
    // "show eula" and "show certificate": the agreement of the controller's brand.
    void showEula();
    void ExecuteShowEulaCommand();
    bool checkTextBounds(const Common::shared_ptr<Core::Capability>& node, const std::string& keyword,
                         const std::string& text);
    // The master key's length in the bounds of every child of the key
    // manager mode's option nodes; false after the first error.
    bool checkModeKeyBounds(const Common::shared_ptr<Core::Capability>& modes, const std::string& mode,
                            const std::string& masterKey);
    // The action word "remove", and the command itself: "drives" goes to
    // the shrink, "spares" drops the spares named ("all"; "?" lists them).
    void ExecuteRemoveAction();
    void ExecuteRemoveDriveCommand(bool all, bool forced);
    // Takes the "drives" named out of the first target's array ("?" lists
    // the drives or shrink types offered); forced skips the question about
    // spares too small for what remains.
    void ExecuteShrinkArrayCommand(bool forced);
    // The usage of "remove".
    static const char kRemoveUsage[];
    // Moves the logical drive into an existing array or onto new drives
    // ("?" lists the arrays, drives or drive types offered).
    void ExecuteLDMoveToArray(Common::shared_ptr<Core::Device> logicalDrive, const std::string& newArray,
                              const std::string& drives, const std::string& driveType, bool forced);
    // Moves the first target's array onto the "drives" named, or replaces
    // its drives (hands over to the shrink or the add when the count
    // differs; "?" lists the drives or drive types offered).
    void ExecuteMoveArrayCommand(bool replace, bool forced, bool exposureConfirmed);
    // What the replace operation offers the array: per drive type its
    // interface value and, when the type is the one asked for
    // ("ATTR_NAME_DEFAULT_VALUE": any), its drives' unique ids; the minimum
    // drive count (-1 for none). False without the operation or its
    // replace-type class.
    bool GetReplaceArrayCapability(Common::shared_ptr<Core::Device> array, const std::string& driveType,
                                   std::vector<std::string>& options, int& minimumDrives);
    // The spare command behind "add spares=", "modify spares=", "sparetype="
    // and a move's "spares=": spare activation mode, spare type and the
    // spare drives of each selected array.
    void ExecuteAddSpareCommand(bool modify, bool forced);
    // The spare activation modes the controller's operation offers.
    void PrintSpareActivationModeCapability(Common::shared_ptr<Core::Device> controller);
    // The action word "splitmirror": true when the action was performed.
    bool ExecuteSplitMirrorCommand();
    void ExecuteSplitMirrorAction();
    // The modify keywords "spares", "sparetype" and "spareactivationmode".
    void ModifySpares(bool forced);
    void ModifySpareType(bool forced);
    void ModifySpareActivationMode(bool forced);

    // Encryption login on the first target's controller; takes "user" and
    // "password" out of the parameters. The implicit form (a command's first
    // step) logs in only when both are given. The out flag is set when the
    // caller should stop; true when the role is (or need not be) logged in,
    // after the role listing and after the lockout notice.
    bool ExecuteLoginCommand(bool implicit, bool& out);
    // Ends the first target's controller's login; false after a refusal.
    bool ExecuteLogoutCommand();
    // False after printing the lockout notice for the role ("crypto",
    // "user"); otherwise, when asked, prints the attempts left.
    bool CheckForEncryptionLockout(std::string& role, Common::shared_ptr<Core::Device> controller,
                                   bool showRemaining);
    // Prompts for an empty password (twice for a new one, up to three
    // tries) and, when asked, checks the password rules; false after a
    // reported refusal.
    bool isValidPassword(std::string& password, bool newPassword, bool rules);
    // The whole minutes of a lockout's seconds text, rounded up; 0 for a
    // text that does not start with a digit.
    static std::string lockoutMinutes(const std::string& seconds);

    // The action words "login" and "logout".
    void ExecuteLoginAction();
    void ExecuteLogoutAction();

    // Auto-configuration's choice: the drives (port:box:bay, comma
    // separated) of the smallest drive's role within a tenth of its size,
    // and the RAID level for their number ("" for none).
    static std::string autoConfigDrives(const Core::DeviceList& drives);
    static std::string autoConfigRaid(unsigned int count, bool parityRaid);

protected:
    // The root whose capability switches ToggleCapabilityMask sets.
    virtual Common::shared_ptr<Core::Device> browsingRoot() const;
    // A line read without echo after the prompt.
    virtual std::string askPassword(const std::string& prompt);

    // What the move operation offers the logical drive for the move type:
    // array ids, drive types (listing) or drives of the interface, with the
    // drive count a new array needs (-1 for none); false without the
    // operation or its move-type class.
    bool GetMoveLDCapability(Common::shared_ptr<Core::Device> device, const std::string& moveType,
                             const std::string& interface, bool listing, std::vector<std::string>& values, int& count);

private:
    // The working state of one move run and of one spare command.
    struct MoveRun;
    struct SpareRun;
    enum class MoveOutcome { Done, NotOffered, Failed };
    // False when the drive list could not be expanded.
    bool moveSetUp(MoveRun& run);
    bool moveCountChanged(MoveRun& run);
    void moveOffer(MoveRun& run);
    void replaceOfferListing(MoveRun& run);
    void answerDrivesQuery(MoveRun& run);
    void listControllerDriveTypes();
    bool moveChecked(MoveRun& run);
    void moveMatchDrives(MoveRun& run, Common::shared_ptr<Core::DeviceOperation> op);
    // Performs the move or replace; the outcomes other than Done run the
    // command again as a replace.
    MoveOutcome movePerformed(MoveRun& run);
    void moveAgainAsReplace(MoveRun& run, const std::string& drives, bool exposureConfirmed);
    void spareActivationModeStep(SpareRun& run);
    void spareTypeListing(SpareRun& run);
    bool spareTargetPrepared(SpareRun& run);
    void spareOperationUnavailable(SpareRun& run, bool listing);
    void spareDriveSelection(SpareRun& run);
    void spareNamedDrives(SpareRun& run, const std::vector<std::string>& words);
    void spareRequest(SpareRun& run);
    // Why the array lacks its manage-spare operation: the failure spare
    // activation mode refusal, or the operation's own reason.
    void reportManageSpareUnavailable(Common::shared_ptr<Core::Device> array);

    // The checks and questions of a logical drive's move into an existing
    // array, and onto new drives (whose arguments they append); false
    // when the move must not run.
    bool acceptDestination(Common::shared_ptr<Core::Device> drive, Common::shared_ptr<Core::Device> source,
                           Common::shared_ptr<Core::Device> destination, const Core::DeviceList& arrays,
                           const std::vector<std::string>& offeredArrays, bool forced);
    bool acceptNewDrives(Common::shared_ptr<Core::Device> source, Common::shared_ptr<Core::Device> controller,
                         const Core::DeviceList& selected, const std::vector<std::string>& offeredDrives, int required,
                         std::string interface, bool forced, CMFacade::ParameterPairs& arguments);
    // The add command's drive choice and checks, arguments set on the
    // expand operation; false when it must not be performed.
    bool addDrives(Common::shared_ptr<Core::Device> array, Common::shared_ptr<Core::Device> controller,
                   Common::shared_ptr<Core::DeviceOperation> op, Common::shared_ptr<Core::Capability> typeClass,
                   const std::string& parity, const std::string& drives, const std::string& driveType, bool forced);
    bool addListedDrives(Common::shared_ptr<Core::Device> array, Common::shared_ptr<Core::Device> controller,
                         Common::shared_ptr<Core::DeviceOperation> op, const std::string& drives, const std::string& driveType,
                         double smallest, bool forced, unsigned int& added);
    // The questions of the RAID 1(+0) and Triple drive counts.
    bool raidCountAccepted(bool mirror, bool triple, unsigned int added);
    // The rebuild priority named as the first target rebuilds: plain or rapid.
    void rewriteRebuildPriority(CLI_HELPERS::ParameterList& parameters);
    // The power, sanitize-lock, survival, read cache and enclosure-processor
    // mode keywords of modify; false for another keyword.
    bool modifyControllerSetting(const std::string& keyword, bool forced);
    void modifyPowerMode(bool forced);
    void modifySanitizeLock(bool forced);
    // The modify keywords of the helpers' setters; false for any other.
    bool runHelperKeyword(const std::string& keyword, bool forced);
    // The delete command's checks of a whole controller; false when a question was answered no.
    bool checkClearable(const Common::shared_ptr<Core::Device>& controller, bool forced);
    void printVersion();
    // True when the implicit target's controller supports HBA mixed mode.
    bool implicitControllerHasMixedMode();
    // The answer to a line without an action word.
    void refuseCommand();
    // Reports a syntax error at the word and stops the command.
    void syntaxError(const std::string& word);
    // The command words as (key, value) parameters, checked.
    void collectParameters();
    // Encryption logout on every controller that offers it.
    void logoutBeforeRescan();
    // Selects the targets, locks them for a configuration command and runs
    // the action's handler; true when a report action ran.
    bool selectAndRun(std::string action);
    // The rows of the show table.
    void showStatusView();
    void showConfigView();
    void showExpanderScanDuration();
    void showGeneralView();
    void showPDCtrlInfo();
    void showOFAReady();
    void showErasePattern();
    void showSSDInfoView();
    // The one-target maintenance steps: type, count and confirmation; false
    // when the command ends there.
    bool singleTargetConfirmed(const char* type, const char* typeMessage, const char* countMessage,
                               const char* question, bool ask);
    // The creations of "create"; false asks for the controller's
    // re-enumeration.
    bool createLogicalDrive();
    bool createBootArray();
    bool createLDCache();
    bool createArrayZero();
    // Re-enumerates a controller target once per command.
    static void reenumerateOnce(StorageUTILS::Target& target);
    // The first target's block 0 read into 512 bytes: the drive's SCSI
    // access, or null (reported when the target is no logical drive).
    SCSIDevice* readFirstBlock(unsigned char* block, bool& read);

    std::string m_pdArrayLabel;
    std::vector<std::string> m_words;
    std::vector<std::string> m_targetWords;
    std::vector<std::string> m_commandWords;
    CLIPrinter m_printer;
    TargetFilter m_targetFilter;
    CImplicitTarget m_implicitTarget;
    CMFacade m_facade;
    StorageUTILS* m_storUtils;
    bool m_interactive;
    bool m_view;
    bool m_exitOnError;
    bool m_readOnly;
    bool m_checkOnly = false;
    // Set when an explicit login met a lockout and made no login.
    bool m_loginLockedOut = false;
    bool m_ownsStorUtils;
};

// Every occurrence of pattern, searching on after each inserted text.
void Replace(std::string& text, const std::string& pattern, const std::string& replacement);

#endif
