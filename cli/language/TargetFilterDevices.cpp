// Ports, enclosures, SEPs, tape drives and backplanes below the selected
// controller.

#include "cli/console/CError.h"
#include "cli/console/CFormatter.h"
#include "cli/language/CLIHelpers.h"
#include "cli/facade/FacadeNames.h"
#include "cli/language/TargetFilter.h"
#include "core/DeviceOperation.h"
#include "foundation/CompoundList.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DiscoveryNames.h"

namespace N = FacadeNames;
namespace SM = Interface::StorageMod;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

const char *const kAll = "all";

// The enclosure's serial number up to its first NUL.
std::string serialOf(const DevicePtr &enclosure) {
    const std::string serial = enclosure->getValueFor(N::ATTR_NAME_SERIAL_NUMBER);
    return serial.substr(0, serial.find('\0'));
}

// The enclosures an enclosure word other than "all" names.
Core::DeviceList enclosuresNamed(const Core::DeviceList &candidates, const std::string &word) {
    Core::DeviceList taken;
    const Common::pair<std::string, std::string> named = TargetFilter::SplitIntoNameValuePair(word, '=');
    if (named.first == "serialnumber") {
        // A part of the serial number names the enclosure; an empty one is
        // part of every serial number.
        const std::string wanted = QTMCLI::upperCase(named.second);
        for (const DevicePtr &enclosure : candidates)
            if (enclosure->hasAttribute(N::ATTR_NAME_SERIAL_NUMBER) &&
                serialOf(enclosure).find(wanted) != std::string::npos) {
                taken.push_back(enclosure);
                break;
            }
        return taken;
    }
    const std::vector<std::string> pieces = CLI_HELPERS::cli_split(word, true, ':');
    for (const DevicePtr &enclosure : candidates) {
        if (pieces.size() == 2 && enclosure->hasAttributeAndIs(N::ATTR_NAME_PORT, QTMCLI::upperCase(pieces[0])) &&
            enclosure->hasAttributeAndIs(N::ATTR_NAME_BOX, QTMCLI::upperCase(pieces[1])))
            taken.push_back(enclosure);
        if (pieces.size() == 1 && enclosure->hasAttributeAndIs(N::ATTR_NAME_BOX, QTMCLI::upperCase(pieces[0])) &&
            !enclosure->hasAttribute(N::ATTR_NAME_PORT))
            taken.push_back(enclosure);
    }
    return taken;
}

} // namespace

bool TargetFilter::processPortList(const std::string &word) {
    DevicePtr parent;
    if (!takeParent(parent))
        return false;
    m_selection.clear();
    Core::DeviceList taken;
    for (const DevicePtr &port : findBelow(parent, N::ATTR_VALUE_TYPE_PORT)) {
        if (word == kAll) {
            taken.push_back(port);
        } else if (port->hasAttribute(N::ATTR_NAME_PORT_NAME) &&
                   Common::LowerCase(port->getValueFor(N::ATTR_NAME_PORT_NAME)) == word) {
            taken.push_back(port);
            break;
        }
    }
    DevList2DevPairVector(taken, m_selection);
    if (!m_selection.empty())
        return true;
    CError::logError(m_printer, "The specified controller does not have any ports identified by '" + CError::typed(word) + "'", "", 1);
    return false;
}

bool TargetFilter::processEnclosureList(const std::string &word) {
    DevicePtr parent;
    if (!takeParent(parent))
        return false;
    m_selection.clear();
    const Core::DeviceList candidates = findBelow(parent, N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
    Core::DeviceList taken = word == kAll ? candidates : enclosuresNamed(candidates, word);
    DevList2DevPairVector(taken, m_selection);
    if (!m_selection.empty())
        return true;
    CError::logError(m_printer,
                     word == kAll ? "The specified device does not have any storage enclosures."
                                  : "The specified device does not have a Storage Enclosure identified by \"" +
                                        CError::typed(QTMCLI::upperCase(word)) + "\"",
                     "", 1);
    return false;
}

bool TargetFilter::processSEPList(const std::string &word) {
    DevicePtr parent;
    if (!takeParent(parent))
        return false;
    // SEPs behind the enclosures are found on every call, before the search.
    for (const DevicePtr &enclosure : findBelow(parent, N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE))
        if (enclosure->hasOperation(SM::ArrayController::OPERATION_DISCOVER_SEPS))
            enclosure->perform(enclosure->getOperation(SM::ArrayController::OPERATION_DISCOVER_SEPS));
    m_selection.clear();
    Core::DeviceFinder finder(parent);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(N::ATTR_NAME_TYPE,
                                                                        Core::AttributeValue(N::ATTR_VALUE_TYPE_SEP)));
    if (word != kAll) {
        std::string number = word;
        CFormatter::ReplaceAll(number, "-", "");
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
            N::ATTR_NAME_DEVICE_NUMBER, Core::AttributeValue(QTMCLI::upperCase(number))));
    }
    Core::DeviceList seps;
    finder.find(seps, Core::DeviceFinder::DOWN);
    for (const DevicePtr &sep : seps) {
        sep->Refresh();
        m_selection.push_back(Target(sep, false));
    }
    if (!m_selection.empty())
        return true;
    CError::logError(m_printer,
                     word == kAll
                         ? "The specified device does not have any configurable SEPs."
                         : "The specified device does not have a SEP identified by \"" +
                               CError::typed(QTMCLI::upperCase(word)) + "\"",
                     "", 1);
    return false;
}

bool TargetFilter::processTDList(const std::string &word) {
    DevicePtr parent;
    if (!takeParent(parent))
        return false;
    if (word != kAll) {
        CError::logError(m_printer,
                         "<controller> td all show [detail] is currently the only syntax supported for targeting tape "
                         "drives.",
                         "", 1);
        return false;
    }
    m_selection.clear();
    Core::DeviceList drives = findBelow(parent, N::ATTR_VALUE_TYPE_TAPE_DRIVE);
    DevList2DevPairVector(drives, m_selection);
    if (!m_selection.empty())
        return true;
    CError::logError(m_printer, "The specified controller does not have any tape drives identified by '" + CError::typed(word) + "'",
                     "", 1);
    return false;
}

bool TargetFilter::processBackPlaneList(const std::string &word) {
    DevicePtr parent;
    if (!takeParent(parent))
        return false;
    std::string box = word == kAll ? "" : word;
    std::string port;
    if (word.find(':') != std::string::npos) {
        const std::vector<std::string> parts = CLI_HELPERS::cli_split(word, true, ':');
        if (parts.size() == 2) {
            port = QTMCLI::upperCase(parts[0]);
            box = QTMCLI::upperCase(parts[1]);
        }
    }
    m_selection.clear();
    Common::CompoundList boxesTaken(false);
    for (const DevicePtr &enclosure : findBelow(parent, N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE)) {
        if (!enclosure->hasAttributeAndIs(SM::StorageEnclosure::ATTR_NAME_BACKPLANE_PIC_PRESENT,
                                          SM::StorageEnclosure::ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE) ||
            !enclosure->hasAttributeAndIs(SM::StorageEnclosure::ATTR_NAME_BACKPLANE_PIC_TYPE,
                                          SM::StorageEnclosure::ATTR_VALUE_BACKPLANE_PIC_TYPE_UBM))
            continue;
        const std::string enclosureBox = enclosure->getValueFor(N::ATTR_NAME_BOX);
        const bool matches =
            box.empty() || (enclosureBox == box && (port.empty() || enclosure->getValueFor(N::ATTR_NAME_PORT) == port));
        if (!matches || boxesTaken.contains(enclosureBox))
            continue;
        m_selection.push_back(Target(enclosure, false));
        boxesTaken.Add(enclosureBox);
        if (!box.empty())
            break;
    }
    if (!m_selection.empty())
        return true;
    CError::logError(m_printer, "The specified device does not have any backplanes.", "", 1);
    return false;
}
