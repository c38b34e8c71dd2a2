/*
 * Sends each target of a show command to the view for its device kind and keeps what the views
 * share. getDeviceOp drops invalid devices, walks kDispatch and runs the first matching view,
 * leaving the base nothing to perform. The Show helpers print one attribute with its indent. The
 * title helpers remember the last heading in the object, so one operation has to serve a whole run
 * of targets for repeated headings to be left out.
 */
#include "cli/show/CShowOp.h"

#include "cli/console/CError.h"
#include "cli/show/ShowNames.h"

namespace {

const char* const kIndentUnit = "   ";
const char* const kNotShowable = "Cannot show this device. Not supported by show command.";

// The view of each device kind, tested in this order; the first match decides.
struct DispatchRow {
    const char* type;
    void (CShowOp::*view)(CShowOp::DevicePtr);
};
const DispatchRow kDispatch[] = {
    {FacadeNames::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, &CShowOp::showDriveRow},
    {ShowNames::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE, &CShowOp::ShowNonDVPD},
    {FacadeNames::ATTR_VALUE_TYPE_TAPE_DRIVE, &CShowOp::ShowTD},
    {FacadeNames::ATTR_VALUE_TYPE_LOGICAL_DRIVE, &CShowOp::ShowLD},
    {ShowNames::ATTR_VALUE_TYPE_REMOTE_VOLUME, &CShowOp::ShowRemoteLV},
    {FacadeNames::ATTR_VALUE_TYPE_ARRAY, &CShowOp::ShowArray},
    {FacadeNames::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, &CShowOp::ShowController},
    {FacadeNames::ATTR_VALUE_TYPE_PORT, &CShowOp::ShowPort},
    {TargetNames::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER, &CShowOp::ShowFailedController},
    {TargetNames::ATTR_VALUE_TYPE_HBA, &CShowOp::ShowNonDravinController},
    {FacadeNames::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, &CShowOp::showEnclosureRow},
    {FacadeNames::ATTR_VALUE_TYPE_SEP, &CShowOp::ShowSEP},
    {FacadeNames::ATTR_VALUE_TYPE_EXPANDER, &CShowOp::ShowSEP},
};

// Level 0 gives no indent and level 3 gives nine spaces.
std::string indentOf(unsigned int level) {
    std::string indent;
    for (unsigned int i = 0; i < level; ++i)
        indent += kIndentUnit;
    return indent;
}

} // namespace

// The remembered headings start empty, so the first named controller or enclosure gets its
// heading. m_facade can use m_printer because the base is constructed before the members.
CShowOp::CShowOp(bool detail_, CLIPrinter& printer, bool configListing_, bool ldGroupStarted_, bool pdGroupStarted_,
                 bool arraySeparated_, bool extraGroupStarted_, bool physicalView_, bool ssdInfoView_, bool ssdSummary_,
                 bool listingLayout_, bool backplaneView_)
    : CPerformOp(printer), m_facade(m_printer), detail(detail_), configListing(configListing_),
      ldGroupStarted(ldGroupStarted_), pdGroupStarted(pdGroupStarted_), arraySeparated(arraySeparated_),
      extraGroupStarted(extraGroupStarted_), physicalView(physicalView_), ssdInfoView(ssdInfoView_),
      ssdSummary(ssdSummary_), listingLayout(listingLayout_), backplaneView(backplaneView_) {}

// The copy takes the remembered headings and listing marks along, so it carries on where the other
// operation stood.
CShowOp::CShowOp(const CShowOp& other) = default;

// Members are assigned one by one. A new field has to be added here as well, or assignment keeps
// its old value, while the defaulted copy constructor picks it up by itself.
CShowOp& CShowOp::operator=(const CShowOp& other) {
    if (this == &other)
        return *this;
    CPerformOp::operator=(other);
    pdTargetText = other.pdTargetText;
    m_facade = other.m_facade;
    printedController = other.printedController;
    printedGroup = other.printedGroup;
    printedEnclosure = other.printedEnclosure;
    detail = other.detail;
    configListing = other.configListing;
    ldGroupStarted = other.ldGroupStarted;
    pdGroupStarted = other.pdGroupStarted;
    arraySeparated = other.arraySeparated;
    extraGroupStarted = other.extraGroupStarted;
    physicalView = other.physicalView;
    ssdInfoView = other.ssdInfoView;
    ssdSummary = other.ssdSummary;
    listingLayout = other.listingLayout;
    backplaneView = other.backplaneView;
    return *this;
}

CShowOp::~CShowOp() {}

bool CShowOp::getDeviceOp(DevicePtr device, OperationPtr&) {
    // A device that a re-enumeration removed holds stale values: not shown.
    if (!device || !device->isValid())
        return false;
    for (const DispatchRow& row : kDispatch) {
        if (!CMFacade::isTargetType(device, row.type))
            continue;
        (this->*row.view)(device);
        return false;
    }
    // Reached only by a valid device that matches no row of the table.
    CError::logError(m_printer, kNotShowable, "", 1);
    return false;
}

// The physical view leaves out the drive-group heading; the controller heading is requested in
// both views.
void CShowOp::showDriveRow(DevicePtr drive) { ShowPD(drive, !physicalView, true); }

void CShowOp::showEnclosureRow(DevicePtr enclosure) {
    if (backplaneView)
        ShowBackPlane(enclosure);
    else
        ShowEnclosure(enclosure);
}

void CShowOp::Show(DevicePtr device, const std::string& attribute, const std::string& label,
                   const std::string& suffix, unsigned int level, unsigned int width) {
    m_printer.attr_print(CMFacade::attrVal(device, attribute), indentOf(level) + label, suffix, width);
}

void CShowOp::Show(Core::OperationReturn result, const std::string& attribute, const std::string& label,
                   const std::string& suffix, unsigned int level, unsigned int width) {
    m_printer.attr_print(CMFacade::attrVal(result, attribute), indentOf(level) + label, suffix, width);
}

std::string CShowOp::controllerTitle(const std::string& name, DevicePtr&) {
    // Equal texts only: a longer name that begins with this one is another
    // controller ("... in Slot 10" before "... in Slot 1").
    if (name.empty() || configListing || name == printedController)
        return std::string();
    // Remembered only when the heading is really returned: a call during a configuration listing
    // changes nothing. Targets on controllers A, A, B, A get headings at the first, third and
    // fourth.
    printedController = name;
    return name + "\n";
}

// Only the last enclosure is remembered, so coming back to an earlier one prints its heading
// again. An empty name on a fresh operation equals the initial value and gives no heading.
std::string CShowOp::enclosureTitle(DevicePtr device) {
    const std::string name = CMFacade::enclosureName(device, true);
    if (name == printedEnclosure)
        return std::string();
    printedEnclosure = name;
    return "\n" + name + "\n\n";
}
