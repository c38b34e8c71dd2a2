// The "ssdinfo" summary: a controller's SSDs counted by interface and
// wear-out state and listed, or added to the totals over all controllers.

#include "cli/show/CShowOp.h"

#include <string>

#include "cli/show/DriveViewNames.h"
#include "cli/helpers/StorageUTILS.h"
#include "core/DeviceFinder.h"

namespace {

using namespace FacadeNames;
using namespace TargetNames;
using namespace ShowNames;

enum Kind { SAS, SATA, NVME, OTHER };

struct InterfaceKind {
    const char* value;
    Kind kind;
};
const InterfaceKind kInterfaces[] = {
    {TargetNames::ATTR_VALUE_INTERFACE_SAS_SSD, SAS},
    {TargetNames::ATTR_VALUE_INTERFACE_SATA_SSD, SATA},
    {ATTR_VALUE_INTERFACE_NVME_SSD, NVME},
    {ATTR_VALUE_INTERFACE_NVME_SSD_4K, NVME},
};

Kind kindOf(const CShowOp::DevicePtr& drive) {
    for (const InterfaceKind& row : kInterfaces)
        if (drive->hasAttributeAndIs(ATTR_NAME_INTERFACE, row.value))
            return row.kind;
    return OTHER;
}

struct Counts {
    int wearout = 0;
    int sas = 0;
    int sata = 0;
    int nvme = 0;
};

Core::DeviceList devicesOfType(const CShowOp::DevicePtr& device, const std::string& type) {
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(ATTR_NAME_TYPE, Core::AttributeValue(type)));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

// The count lines: each with its value and whether a zero is printed.
void printCounts(CLIPrinter& printer, const Counts& counts, bool zeroInterfaces) {
    struct Line {
        const char* label;
        int count;
        bool zeroShown;
    } lines[] = {
        {"Total Solid State Drives with Wearout Status: ", counts.wearout, true},
        {"Total Solid State NVMe Drives: ", counts.nvme, false},
        {"Total Solid State SATA Drives: ", counts.sata, zeroInterfaces},
        {"Total Solid State SAS Drives: ", counts.sas, zeroInterfaces},
        {"Total Solid State Drives: ", counts.sas + counts.sata + counts.nvme, zeroInterfaces},
    };
    for (const Line& line : lines)
        if (line.count != 0 || line.zeroShown)
            printer.print_ln(std::string("   ") + line.label + std::to_string(line.count));
    printer.print_ln("");
}

} // namespace

int CShowOp::m_numSSDWearout_summary = 0;
int CShowOp::m_totalSSDNVMe_summary = 0;
int CShowOp::m_totalSSDSAS_summary = 0;
int CShowOp::m_totalSSDSATA_summary = 0;

void CShowOp::ShowSSDSummary(DevicePtr device, const std::string& driveType) {
    device->Reenumerate(Core::Device::ReenumeratePredicate());
    const bool raid = device->hasAttributeAndIs(ATTR_NAME_TYPE, ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    const bool adapter = device->hasAttributeAndIs(ATTR_NAME_TYPE, ATTR_VALUE_TYPE_HBA);
    Counts counts;
    Core::DeviceList shown;
    StorageUTILS::DeviceVector adapterNVMe;
    if (raid || adapter) {
        // A snapshot: drives that the re-enumeration removed are skipped.
        const Core::DeviceList drives =
            devicesOfType(device, raid ? driveType : std::string(ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE));
        for (const DevicePtr& drive : drives) {
            if (!drive->isValid())
                continue;
            if (raid && drive->hasAttributeAndIs(ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT,
                                                 ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE))
                ++counts.wearout;
            const Kind kind = kindOf(drive);
            int* const counters[] = {&counts.sas, &counts.sata, &counts.nvme};
            if (kind == OTHER)
                continue;
            ++*counters[kind];
            if (adapter && kind == NVME)
                adapterNVMe.push_back(drive);
            else
                shown.push_back(drive);
        }
    }
    if (!adapterNVMe.empty()) {
        // Below an adapter its NVMe SSDs follow its SAS and SATA SSDs, sorted.
        StorageUTILS(m_printer, false).SortDevicesEx(adapterNVMe, false);
        for (const DevicePtr& drive : adapterNVMe)
            shown.push_back(drive);
    }
    if (ssdSummary) {
        m_totalSSDNVMe_summary += counts.nvme;
        m_totalSSDSAS_summary += counts.sas;
        m_totalSSDSATA_summary += counts.sata;
        m_numSSDWearout_summary += counts.wearout;
        return;
    }
    printCounts(m_printer, counts, false);
    for (const DevicePtr& drive : shown) {
        if (drive->hasAttributeAndIs(ATTR_NAME_TYPE, ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE))
            ShowNonDVPD(drive);
        else
            ShowPD(drive, true, true);
    }
    m_printer.print_ln("");
}

void CShowOp::PrintSSDSummary() {
    Counts totals;
    totals.wearout = m_numSSDWearout_summary;
    totals.nvme = m_totalSSDNVMe_summary;
    totals.sas = m_totalSSDSAS_summary;
    totals.sata = m_totalSSDSATA_summary;
    printCounts(m_printer, totals, true);
    m_numSSDWearout_summary = 0;
    m_totalSSDNVMe_summary = 0;
    m_totalSSDSAS_summary = 0;
    m_totalSSDSATA_summary = 0;
}
