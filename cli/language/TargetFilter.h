#ifndef VEK_CLI_LANGUAGE_TARGETFILTER_H
#define VEK_CLI_LANGUAGE_TARGETFILTER_H

// The target of one command line: the words before the action word are
// checked for their shape, the controllers they name are selected (lock
// test and health checks included) and then, below them, the sub-target.
// The result is a list of (device, flag) pairs in selection order. Every
// refusal is printed through CError; the dispatcher reads the error code.

#include <string>
#include <vector>

#include "cli/console/CLIPrinter.h"
#include "core/Device.h"
#include "core/DeviceFinder.h"
#include "foundation/Containers.h"

class TargetFilter {
public:
    typedef Common::pair<Common::shared_ptr<Core::Device>, bool> Target;
    typedef Common::vector<Target> Selection;
    typedef std::vector<std::string>::const_iterator Token;

    explicit TargetFilter(CLIPrinter& printer);
    // Copies tokens, selection, command text, printer and flags, then rescans.
    TargetFilter(const TargetFilter& other);
    TargetFilter& operator=(const TargetFilter& other);
    ~TargetFilter();

    // Selects the targets of the command text; the pairs in the range start
    // the selection. Quiet switches the filter's output off for the call.
    void input(const std::string& commandText, Selection::const_iterator first, Selection::const_iterator last,
               bool quiet, bool configCommand, const std::string& actionWord);
    // Appends the selection in order.
    void output(Selection* targets) const;

    void process(const std::string& actionWord);
    void ParseCommandLine();
    bool validateWildcards(Token first, Token last);
    bool validateTarget(Token first, Token last);

    static Common::pair<std::string, std::string> SplitIntoNameValuePair(const std::string& text, char separator);
    // The first non-empty value of the name among the tokens from first on.
    static std::string getTokenValue(Token first, Token last, const std::string& name, const std::string& unused);
    // Prints the message when failed, once per command; returns failed.
    bool Validate(bool failed, const std::string& message);
    bool isControllerOK() const;
    void SetReadOnlyMode(bool readOnly);
    // The browsing layer's console rescan; the flag is not used.
    void Rescan(bool unused);

    // Controller selection by the word at the position; the position is not
    // moved. False when an error code is recorded.
    bool processCtrlList(Token& position, Token end, const std::string& actionWord);
    void LoadTargetList(Core::DeviceFinder& finder, bool refresh);
    void DevList2DevPairVector(Core::DeviceList& devices, Selection& selection);
    void SSDPDFilter(Core::DeviceList& drives);
    // The devices of the type at and below the root, in tree order.
    static Core::DeviceList findBelow(const Common::shared_ptr<Core::Device>& root, const char* type);
    bool isLocked(Common::shared_ptr<Core::Device> device);
    void LockSelectedControllers();
    void UnlockSelectedControllers();

    // Sub-target selectors: each reads the first selected device as its
    // scope, replaces the selection with what it finds below it and prints
    // its refusal; true when something was selected (see each definition).
    bool processPortList(const std::string& word);
    bool processEnclosureList(const std::string& word);
    bool PropertyFilter(const std::string& condition, const char* type);
    bool processLDList(const std::string& word);
    bool processTDList(const std::string& word);
    bool processBackPlaneList(const std::string& word);
    bool processPDList(const std::string& word, const std::string& arrayWord, bool ssdOnly);
    // Keeps the selected drives of the array of that label; spares of other
    // arrays are recorded for the show views.
    void SetPDTargetDevice(std::string label);
    bool processSEPList(const std::string& word);

    // Health checks: the first three pass with true, the others report the
    // condition they printed (see each definition).
    bool isFirmwareOK(Common::shared_ptr<Core::Device> controller);
    bool isStorageModVersionOK(Common::shared_ptr<Core::Device> controller);
    bool isCacheStatusOK(Common::shared_ptr<Core::Device> controller);
    bool isSurfaceAnalysisFWUpdateRequired(Common::shared_ptr<Core::Device> controller);
    bool isRaid5LVWithoutCache(Common::shared_ptr<Core::Device> controller);
    bool isLDVolumeSEDLockedWithDirtyCache(Common::shared_ptr<Core::Device> controller);
    bool isLDVolumeSEDLocked(Common::shared_ptr<Core::Device> controller);
    bool isLDVolumeContainSED(Common::shared_ptr<Core::Device> controller);

    const std::string& pdArrayLabel() const { return m_pdArrayLabel; }
    const std::string& ctrlToken() const { return m_ctrlToken; }
    const std::vector<std::string>& tokens() const { return m_tokens; }

private:
    // The candidates found by a controller search become the selection.
    void loadFound(const Core::DeviceList& candidates, bool refreshing);
    // The messages when nothing was selected; the result of processCtrlList.
    bool outcome(const std::string& word, const std::string& actionWord);
    // False, after the lock message, for a controller another instance holds.
    bool admit(const Common::shared_ptr<Core::Device>& candidate);
    void selectArray(Token& position, Token end);
    void selectBelow(const std::string& word, Token parameter, Token end);
    // The selector of the sub-target word with its parameter.
    void selectWith(const std::string& word, const std::string& parameter, const std::string& arrayWord);
    // The scope of a selector: false when nothing is selected.
    bool takeParent(Common::shared_ptr<Core::Device>& parent);
    // Refusal (with the controller view) or warning layout of a notice.
    void printRefusal(Common::shared_ptr<Core::Device> controller, const std::string& heading,
                      const std::string& text, bool lineEnd);
    void printWarning(const std::string& heading, const std::string& text, const std::string& closing);
    // The three refusing checks in order; false when one refused.
    bool passesRefusingChecks(Common::shared_ptr<Core::Device> controller);
    void runWarnings(Common::shared_ptr<Core::Device> controller);
    // Clears its command cache and re-enumerates it, write operations deferred.
    static void refresh(Common::shared_ptr<Core::Device> controller);
    void syntaxError(const std::string& word);
    void invalidTarget(const std::string& word);

    std::string m_pdArrayLabel;
    std::string m_ctrlToken;
    std::vector<std::string> m_tokens;
    Selection m_selection;
    Core::DeviceList m_ctrlList;
    // The controllers of this command the lock test refused.
    Core::DeviceList m_heldByOther;
    Core::DeviceList m_lockedCtrls;
    std::string m_cmdLine;
    CLIPrinter m_printer;
    bool m_configCommand;
    bool m_firmwareNotOK;
    bool m_storageModVersionNotOK;
    bool m_cacheStatusNotOK;
    bool m_readOnly;
    bool m_errorReported;
};

namespace QTMCLI {
std::string upperCase(const std::string& text);
}

#endif
