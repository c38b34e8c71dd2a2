// Controller selection, the loading of found controllers into the
// selection, device pairs and the per-command controller locks.

#include <algorithm>

#include "browsing/core/SALGlobals.h"
#include "cli/console/CError.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/facade/CMFacade.h"
#include "cli/helpers/StorageUTILS.h"
#include "cli/language/TargetFilter.h"
#include "cli/language/TargetNames.h"
#include "common/ControllerSupport.h"
#include "common/ReenumeratePredicates.h"
#include "foundation/Conversion.h"

namespace N = FacadeNames;
namespace T = TargetNames;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::pair<std::string, Core::AttributeValue> Criterion;

DevicePtr root() { return VEKSAL_PRIVATE::SALGlobals.m_deviceManager.root(); }

// Every device below the root with the type and the further attributes.
Core::DeviceList findBelowRoot(const char* type, std::initializer_list<Criterion> more = {}) {
    Core::DeviceList found;
    if (!root().get())
        return found;
    Core::DeviceFinder finder(root());
    finder.AddAttribute(Criterion(N::ATTR_NAME_TYPE, type));
    for (const Criterion& criterion : more)
        finder.AddAttribute(criterion);
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

bool isArrayController(const DevicePtr& device) {
    const DevicePtr system = CMFacade::storagesystem(device);
    return system.get() && system->hasAttributeAndIs(N::ATTR_NAME_TYPE, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
}

// The display position an index value names; past every list when the value
// is no decimal number, 0 or out of reach.
std::size_t indexPosition(const std::string& value) {
    std::size_t number = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            return static_cast<std::size_t>(-1);
        number = number * 10 + static_cast<std::size_t>(c - '0');
        if (number > 1000000)
            return static_cast<std::size_t>(-1);
    }
    return number - 1;
}

// A serial number as stored: trailing blanks and NULs gone, cut at a NUL.
std::string storedSerial(const DevicePtr& controller) {
    std::string serial = Common::TrimRight(controller->getValueFor(N::ATTR_NAME_CONTROLLER_SERIAL_NUMBER));
    const std::string::size_type nul = serial.find('\0');
    return nul == std::string::npos ? serial : serial.substr(0, nul);
}

const char* const kNoControllers =
    "No controllers detected. Possible causes:\n\t- The driver for the installed controller(s) is not loaded.\n\t- On "
    "LINUX, the scsi_generic (sg) driver module is not loaded.\n\tSee the README file for more details.";

} // namespace

void TargetFilter::refresh(DevicePtr controller) {
    VEKCOMMON::ClearCommandCache(controller);
    controller->Reenumerate(VEKCOMMON::DeferredReenumeratePredicate());
}

bool TargetFilter::processCtrlList(Token& position, Token, const std::string& actionWord) {
    const std::string word = *position;
    const Common::pair<std::string, std::string> pair = SplitIntoNameValuePair(word, '=');
    const std::string& name = pair.first;
    const std::string& value = pair.second;
    auto load = [this](const Core::DeviceList& found, bool refreshing) { loadFound(found, refreshing); };
    if (word == "all" || word == "nondv") {
        load(findBelowRoot(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER), false);
        if (word == "nondv")
            m_selection.clear();
        for (const DevicePtr& other :
             findBelowRoot(word == "all" ? T::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER : T::ATTR_VALUE_TYPE_HBA))
            m_selection.push_back(Target(other, false));
    } else if (name == "slot") {
        load(findBelowRoot(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, {Criterion(T::ATTR_NAME_SLOT, value)}), true);
    } else if (name == "serialnumber") {
        const std::string upper = QTMCLI::upperCase(value);
        load(findBelowRoot(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                           {Criterion(N::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, upper)}),
             true);
        // The fallback finds a serial number stored with trailing blanks or
        // NULs; the stored text is not upper-cased. The controller it adds is
        // locked for a configuration command like any other selected one,
        // unless the lock test has already reported it held.
        for (const DevicePtr& controller : findBelowRoot(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
            if (!m_selection.empty())
                break;
            if (controller->hasAttribute(N::ATTR_NAME_CONTROLLER_SERIAL_NUMBER) && storedSerial(controller) == upper) {
                m_selection.push_back(Target(controller, false));
                if (std::find(m_heldByOther.begin(), m_heldByOther.end(), controller) == m_heldByOther.end())
                    m_ctrlList.push_back(controller);
                refresh(controller);
                break;
            }
        }
    } else if (name == "iocabinet") {
        std::string values[3];
        const char* const names[3] = {"iobay", "iochassis", "iocabinet"};
        bool missing = false;
        for (int i = 0; i < 3; ++i) {
            values[i] = getTokenValue(m_tokens.begin(), m_tokens.end(), names[i], "");
            missing = missing || Validate(values[i].empty(), std::string("Expecting \"") + names[i] + "=#\"");
        }
        if (!missing)
            load(findBelowRoot(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                               {Criterion(T::ATTR_NAME_IO_CABINET, values[2]), Criterion(T::ATTR_NAME_IO_BAY, values[0]),
                                Criterion(T::ATTR_NAME_IO_CHASSIS, values[1])}),
                 true);
    } else if (name == "index" || name == "first") {
        Core::DeviceList found = findBelowRoot(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
        Core::DeviceList failed = findBelowRoot(T::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER);
        for (const DevicePtr& controller : failed)
            found.push_back(controller);
        StorageUTILS::TargetList ordered;
        for (const DevicePtr& controller : found) {
            if (!controller->hasAttributeAndIs(N::ATTR_NAME_TYPE, T::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER))
                refresh(controller);
            ordered.push_back(Target(controller, false));
        }
        StorageUTILS(m_printer, false).SortDevicesEx(ordered, false);
        const std::size_t chosen = name == "first" ? 0 : indexPosition(value);
        // A chosen array controller is locked for a configuration command like
        // any other selected one; a failed controller is not.
        if (chosen < ordered.size()) {
            m_selection.push_back(ordered[chosen]);
            if (isArrayController(ordered[chosen].first))
                m_ctrlList.push_back(ordered[chosen].first);
        }
    }
    return outcome(word, actionWord);
}

bool TargetFilter::outcome(const std::string& word, const std::string& actionWord) {
    if (!m_selection.empty() || CError::errorCode() != 0)
        return CError::errorCode() == 0;
    if (!isControllerOK())
        return true;
    if (word == "all") {
        if (actionWord == "diag")
            return true;
        CError::logError(m_printer, kNoControllers, "", 1);
        return false;
    }
    const Common::pair<std::string, std::string> pair = SplitIntoNameValuePair(word, '=');
    const bool failed = pair.first == "slot" &&
                        !findBelowRoot(T::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER, {Criterion(T::ATTR_NAME_SLOT, pair.second)})
                             .empty();
    CError::logError(m_printer,
                     "The controller identified by \"" + CError::typed(word) +
                         (failed ? "\" is in a failed state and no further information can be obtained."
                                 : "\" was not detected."),
                     "", 1);
    return false;
}

void TargetFilter::LoadTargetList(Core::DeviceFinder& finder, bool refreshing) {
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    loadFound(found, refreshing);
}

void TargetFilter::loadFound(const Core::DeviceList& candidates, bool refreshing) {
    const bool showDetail = m_cmdLine.find("show config detail") != std::string::npos;
    for (const DevicePtr& candidate : candidates) {
        if (!admit(candidate))
            continue;
        if (passesRefusingChecks(candidate))
            runWarnings(candidate);
        else if (!showDetail)
            continue;
        m_selection.push_back(Target(candidate, false));
    }
    Core::DeviceList working;
    for (const Target& entry : m_selection) {
        if (CError::errorCode() != 0) {
            m_ctrlList.clear();
            m_selection.clear();
            return;
        }
        if (refreshing)
            refresh(entry.first);
        working.push_back(entry.first);
        m_ctrlList.push_back(entry.first);
    }
    DevList2DevPairVector(working, m_selection);
}

bool TargetFilter::admit(const DevicePtr& candidate) {
    if (!isLocked(candidate))
        return true;
    m_heldByOther.push_back(candidate);
    CError::logError(m_printer,
                     "\"" + CLIStringMapper::ctrlName(candidate) +
                         "\" is locked by another instance of a configuration utility.",
                     "", 1);
    return false;
}

void TargetFilter::DevList2DevPairVector(Core::DeviceList& devices, Selection& selection) {
    Selection fresh;
    for (const DevicePtr& device : devices) {
        if (CError::errorCode() != 0)
            break;
        bool repeated = false;
        for (const Target& earlier : fresh)
            repeated = repeated || earlier.first == device;
        if (repeated)
            continue;
        Target entry(device, false);
        for (const Target& old : selection)
            if (old.first == device) {
                entry.second = old.second;
                break;
            }
        fresh.push_back(entry);
    }
    selection = fresh;
}

void TargetFilter::SSDPDFilter(Core::DeviceList& drives) {
    Core::DeviceList kept;
    for (const DevicePtr& drive : drives)
        if (drive->hasAttributeAndIs(N::ATTR_NAME_INTERFACE, T::ATTR_VALUE_INTERFACE_SAS_SSD) ||
            drive->hasAttributeAndIs(N::ATTR_NAME_INTERFACE, T::ATTR_VALUE_INTERFACE_SATA_SSD))
            kept.push_back(drive);
    drives = kept;
}

bool TargetFilter::isLocked(DevicePtr device) {
    return m_configCommand && isArrayController(device) &&
           VEKCOMMON::IsControllerLockedByOther(CMFacade::storagesystem(device));
}

void TargetFilter::LockSelectedControllers() {
    if (m_selection.empty() || !m_selection[0].first.get() || !m_configCommand)
        return;
    for (const DevicePtr& device : m_ctrlList) {
        if (!isArrayController(device))
            continue;
        const DevicePtr controller = CMFacade::storagesystem(device);
        if (VEKCOMMON::TryLockController(controller))
            m_lockedCtrls.push_back(controller);
        else
            CError::logError(m_printer,
                             CLIStringMapper::ctrlName(controller) + " is locked by another instance of VEK or VEKCLI.",
                             "", 1);
    }
}

void TargetFilter::UnlockSelectedControllers() {
    if (!m_configCommand)
        return;
    for (const DevicePtr& device : m_lockedCtrls)
        if (isArrayController(device))
            VEKCOMMON::UnlockController(CMFacade::storagesystem(device));
    m_lockedCtrls.clear();
}
