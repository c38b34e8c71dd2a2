#ifndef VEK_BROWSING_STATUS_SALDASHBOARD_H
#define VEK_BROWSING_STATUS_SALDASHBOARD_H

// Overview pages the front end renders: sections of rows of cells, each
// cell a list of typed elements with (name, value) attributes. All texts are
// message keys, levels, reasons, operation names or device ids.

#include <string>

#include "core/Device.h"
#include "foundation/Containers.h"

namespace VEKSAL {

class DashboardElement {
public:
    DashboardElement() {}
    explicit DashboardElement(std::string elementType) : type(elementType), displayType("NORMAL") {}

    void AddAttribute(const std::string& attributeName, std::string value);
    // The first pair of the name gets the value; no pair is added.
    void ChangeAtrributeValue(const std::string& attributeName, const std::string& value);
    void Clear();

    std::string name;
    std::string type;
    std::string displayType;
    Common::vector<Common::pair<std::string, std::string> > attributes;
};

class DashboardCell {
public:
    DashboardCell() {}
    explicit DashboardCell(std::string cellType) : type(cellType) {}

    void AddElement(DashboardElement element) { elements.push_back(element); }

    Common::vector<DashboardElement> elements;
    std::string type;
};

// A cell index below 0 always appends a new "ACTION" cell; an index of an
// existing cell adds the link to that cell.
class DashboardRow : public Common::vector<DashboardCell> {
public:
    void AddCell(DashboardCell cell) { push_back(cell); }
    void AddEmptyCell(const std::string& cellType);
    void AddStatusCell(const std::string& label, const std::string& level);
    void AddToggleCell(const std::string& left, const std::string& right, const std::string& current, bool enabled,
                       const std::string& action, const std::string& actionParam);
    void AddDescriptionCell(const std::string& content);
    void AddLabelCell(const std::string& label);
    void AddDeviceLabelCell(const std::string& deviceId);
    void AddActionLinkCell(int cellIndex, const std::string& label, const std::string& action,
                           const std::string& actionParam);
    void AddActionLinkCell(const std::string& label, const std::string& action, const std::string& actionParam);
    void AddUnavailableLinkCell(int cellIndex, const std::string& label, const std::string& reason);
    void AddUnavailableLinkCell(const std::string& label, const std::string& reason);
    // An action link when the device offers the operation, else an
    // unavailable link with the reason the device holds for it.
    void AddOperationLinkCell(Common::shared_ptr<Core::Device> device, int cellIndex, const std::string& operation,
                              const std::string& actionParam, const std::string& label);
    void AddOperationLinkCell(Common::shared_ptr<Core::Device> device, const std::string& operation,
                              const std::string& actionParam, const std::string& label);
    void AddOperationLinkCell(Common::shared_ptr<Core::Device> device, int cellIndex, const std::string& operation,
                              const std::string& label);
    void AddOperationLinkCell(Common::shared_ptr<Core::Device> device, const std::string& operation,
                              const std::string& label);

private:
    void placeLink(int cellIndex, const DashboardElement& link);
};

class DashboardSection {
public:
    void AddRow(DashboardRow row) { rows.push_back(row); }

    std::string title;
    std::string type;
    Common::vector<DashboardRow> rows;
    std::string description;
};

class Dashboard {
public:
    void AddSection(DashboardSection section) { sections.push_back(section); }

    Common::vector<DashboardSection> sections;
};

// The encryption overview of the master device; empty without one.
Dashboard SALGetEncryptionDashboard();

} // namespace VEKSAL

#endif
