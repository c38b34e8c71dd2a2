#include <cstdio>
#include <cstdlib>

#include "core/DeviceOperation.h"
#include "diagnostics/DiagnosticModNames.h"
#include "foundation/Conversion.h"
#include "reports/presenter/CKDXPresenter.h"
#include "reports/generator/PropertyComposite.h"
#include "reports/generator/ReportGenerator.h"
#include "storage/schema/PublishedNames.h"

// The workload section of a drive: its counters and the figures computed
// from them.

namespace VEKSDL_PRIVATE {

namespace {

namespace DPD = Interface::DiagnosticMod::PhysicalDrive;
namespace SPD = Interface::StorageMod::PhysicalDrive;
typedef Common::shared_ptr<Core::Device> DevicePtr;

constexpr const char* NotApplicable = "Not Applicable";

void addFigure(const PropertyPtr& section, const std::string& label, const std::string& value) {
    static const std::string Element = CKDXPresenter::displayName("ATTR_NAME_MEMBER");
    PropertyPtr member(new PropertyComposite(Element));
    member->AddAttribute("id", label);
    member->AddAttribute("size", Conversion::toString(static_cast<unsigned int>(value.size())));
    member->AddAttribute("type", "char []");
    member->AddAttribute("value", value);
    section->AddChild(member);
}

unsigned long long number(const DevicePtr& device, const char* name) {
    return Conversion::toNumber<unsigned long long>(device->getValueFor(name));
}

std::string usageRemaining(const DevicePtr& device) {
    if (!device->hasAttribute(DPD::ATTR_NAME_WLL_SSD_UTILIZATION) ||
        !device->hasAttributeAndIs(SPD::ATTR_NAME_MEDIA_TYPE, SPD::ATTR_VALUE_MEDIA_TYPE_SSD))
        return NotApplicable;
    const float used = static_cast<float>(std::strtod(device->getValueFor(DPD::ATTR_NAME_WLL_SSD_UTILIZATION).c_str(), nullptr));
    char text[64];
    std::snprintf(text, sizeof text, "%01.2f", 100 - used);
    return text;
}

} // namespace

void CReportGenerator::AddWorkloadInformation(const Common::shared_ptr<Core::Device>& device, PropertyPtr node) {
    if (!device->hasOperation(DPD::OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO))
        return;
    const Core::OperationReturn extra = device->perform(device->getOperation(DPD::OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO));
    if (!extra)
        return;
    PropertyPtr section(new PropertyComposite(CKDXPresenter::displayName("ATTR_NAME_STRUCTURE")));
    section->AddAttribute("id", "Workload Information");
    if (device->hasAttribute(DPD::ATTR_NAME_INDUSTRY_STANDARD_SSD_UTILIZATION)) {
        addFigure(section, "Industry Standard SSD Utilization",
                  device->getValueFor(DPD::ATTR_NAME_INDUSTRY_STANDARD_SSD_UTILIZATION));
        addFigure(section, "Industry Standard Power On Hours",
                  device->getValueFor(DPD::ATTR_NAME_INDUSTRY_STANDARD_POWER_ON_HOURS));
    }
    const std::string hours = device->getValueFor(DPD::ATTR_NAME_WLL_POWER_ON_HOURS);
    if (!device->hasAttribute(DPD::ATTR_NAME_WLL_POWER_ON_HOURS) || hours == "0")
        return;

    // Logical blocks of 512 bytes; the products wrap at 2^64.
    const unsigned long long bytesRead = number(device, DPD::ATTR_NAME_WLL_TOTAL_LBA_READ) * 512;
    const unsigned long long bytesWritten = number(device, DPD::ATTR_NAME_WLL_TOTAL_LBA_WRITTEN) * 512;
    const double months = static_cast<double>(number(device, DPD::ATTR_NAME_WLL_POWER_ON_HOURS)) / 8760 * 12;
    const double read = static_cast<double>(bytesRead) / 1e12;
    const double written = static_cast<double>(bytesWritten) / 1e12;
    const double combined = static_cast<double>(bytesRead + bytesWritten) / 1e12;
    // A text such as "00" gives no months: the rates print as "%f" prints
    // a division by zero.
    const double rate = combined / months;

    addFigure(section, "Power-on Hours", hours);
    addFigure(section, "Total LBA Read", device->getValueFor(DPD::ATTR_NAME_WLL_TOTAL_LBA_READ));
    addFigure(section, "Total LBA Written", device->getValueFor(DPD::ATTR_NAME_WLL_TOTAL_LBA_WRITTEN));
    if (device->hasAttribute(DPD::ATTR_NAME_WLL_MAX_RATED_TB_PER_YEAR))
        addFigure(section, "Workload Rating (TB/Yr)",
                  number(device, DPD::ATTR_NAME_WLL_MAX_RATED_TB_PER_YEAR) == 0
                      ? "None Available"
                      : device->getValueFor(DPD::ATTR_NAME_WLL_MAX_RATED_TB_PER_YEAR));
    addFigure(section, "Month(s) of Operation", Conversion::toString(months));
    addFigure(section, "Total Bytes Read (TB)", Conversion::toString(read));
    addFigure(section, "Total Bytes Written (TB)", Conversion::toString(written));
    addFigure(section, "Total Combined Read/Write Bytes (TB)", Conversion::toString(combined));
    addFigure(section, "Workload Rate (TB/Month)", Conversion::toString(rate));
    addFigure(section, "Projected Rate (TB/Year)", Conversion::toString(rate * 12));
    addFigure(section, "SSD Usage Remaining (%)", usageRemaining(device));
    node->AddChild(section);
}

} // namespace VEKSDL_PRIVATE
