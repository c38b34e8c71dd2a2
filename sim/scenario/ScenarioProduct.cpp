#include "sim/scenario/ScenarioProduct.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "command/admission/ControllerAdmission.h"
#include "foundation/Conversion.h"
#include "sim/roads/Discovery.h"

namespace Sim {

namespace {

typedef Operations::ControllerAdmission Admission;

// Model constant, product name.
const std::pair<const char*, const char*> kProducts[] = {
#include "command/admission/ControllerProductNames.inc"
};

// The board a controller without `pci` and `model` is: the project's own.
const char* const kDefaultProduct = "Vekro SA-140";

// The product name of model constant `name` ("" when the table has none).
std::string ProductOf(const std::string& name) {
    for (const auto& row : kProducts)
        if (name == row.first) return row.second;
    return std::string();
}

// The model constant the admission table gives these ids ("" when none).
std::string AdmittedName(const PciId& pci) {
    const unsigned subsystem = (unsigned(pci.subvendor) << 16) | pci.subdevice;
    const unsigned device = (unsigned(pci.vendor) << 16) | pci.device;
    return Admission::controllerIDTostring(Conversion::toString(subsystem), Conversion::toString(device));
}

// The ids of the first admission row of a model of product `product`.
bool BoardOf(const std::string& product, PciId& pci) {
    for (const Admission::sControllerMap* row = Admission::staticControllerMap; row->vendorID != 0; ++row) {
        if (ProductOf(row->controllerName) != product) continue;
        pci.vendor = row->vendorID;
        pci.device = row->deviceID;
        pci.subvendor = row->subsystemVendorID;
        pci.subdevice = row->subsystemDeviceID;
        return true;
    }
    return false;
}

std::string Hex4(unsigned v) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", v & 0xFFFF);
    return text;
}

std::string IdsText(const PciId& pci) {
    return Hex4(pci.vendor) + ":" + Hex4(pci.device) + " subsystem " + Hex4(pci.subvendor) + ":" + Hex4(pci.subdevice);
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// The ids the admission table admits, by vendor and device.
std::string AdmittedIds() {
    std::vector<std::pair<std::string, std::string>> groups;   // vendor:device, its subsystems
    for (const Admission::sControllerMap* row = Admission::staticControllerMap; row->vendorID != 0; ++row) {
        const std::string device = Hex4(row->vendorID) + ":" + Hex4(row->deviceID);
        const std::string subsystem = Hex4(row->subsystemVendorID) + ":" + (row->anySubsystemDevice ? "any" : Hex4(row->subsystemDeviceID));
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == device; });
        if (group == groups.end()) {
            groups.push_back({device, subsystem});
        } else if (group->second.find(subsystem) == std::string::npos) {
            group->second += " " + subsystem;
        }
    }
    std::string text;
    for (const auto& group : groups)
        text += (text.empty() ? "" : "; ") + group.first + " with subsystem " + group.second;
    return text;
}

// Roads whose controllers are admitted by their PCI ids.
bool AdmittedByIds(const Controller& c) {
    const std::string road = DiscoveryRoad(c);
    return road == "qciss" || road == "qrdv" || road == "qrvdv" || road == "qrddv";
}

} // namespace

std::vector<std::string> ProductNames() {
    std::vector<std::string> names;
    for (const auto& row : kProducts) {
        const std::string product = row.second;
        bool seen = product.empty();
        for (const std::string& name : names) seen = seen || name == product;
        if (!seen) names.push_back(product);
    }
    return names;
}

bool ResolveProduct(Controller& c, bool pciGiven, const std::string& path, std::string& error) {
    if (!c.hbaMode.empty()) {
        // Identify: the mode fields are valid, HBA mode is supported, the current mode.
        const std::uint32_t kModeFieldValid = 1u << 20, kHbaModeSupported = 1u << 25, kModeFieldLength = 293;
        c.identify.yetMoreFlags |= kModeFieldValid | kHbaModeSupported;
        c.identify.fixedLength = std::max(c.identify.fixedLength, kModeFieldLength);
        c.identify.currentMode = c.hbaMode == "HBA" ? 1 : 0;
    }
    // The roads of the kinds, the maker's RAID driver without one.
    static const struct {
        const char* kind;
        const char* driver;
        const char* transport;
    } kRoads[] = {{"RAID", "qrdv", "ciss"}, {"HBA", "mpt2sas", "csmi"}, {"NVMe", "nvme", "nvme"}};
    if (!c.kind.empty() && (!c.driver.empty() || !c.transport.empty())) {
        error = path + ".kind: give a kind or a driver and transport, not both";
        return false;
    }
    if (c.driver.empty() && c.transport.empty())
        for (const auto& road : kRoads)
            if (c.kind == road.kind || (c.kind.empty() && road.kind == std::string("RAID"))) {
                c.driver = road.driver;
                c.transport = road.transport;
                break;
            }
    if (c.productId.empty()) c.productId = c.model.empty() && !pciGiven ? kDefaultProduct : c.model;
    if (!AdmittedByIds(c)) return true;
    const std::vector<std::string> names = ProductNames();
    if (!c.model.empty() && std::find(names.begin(), names.end(), c.model) == names.end()) {
        error = path + ".model: \"" + c.model + "\" is not a product name; the product names are " + Joined(names);
        return false;
    }
    if (!pciGiven) {
        PciId board;
        if (!BoardOf(c.model.empty() ? kDefaultProduct : c.model, board)) {
            error = path + ".model: \"" + c.model + "\" has no row of its own in the admission table; give its pci ids";
            return false;
        }
        c.pci = board;
        // One bus a slot, from the bus of the first board.
        char address[16];
        std::snprintf(address, sizeof address, "0000:%02x:00.0", (3 + c.slot) & 0xFF);
        c.pci.address = address;
        return true;
    }
    const std::string name = AdmittedName(c.pci);
    if (name.empty() && c.unknownBoard) return true;
    if (name.empty()) {
        error = path + ".pci: " + IdsText(c.pci) + " is admitted by no controller row (mark a board the program must " +
                "not know \"unknownBoard\": true); admitted are " + AdmittedIds() + "; and legacy subsystem ids";
        return false;
    }
    if (c.unknownBoard) {
        error = path + ".unknownBoard: pci " + IdsText(c.pci) + " is admitted as a known board";
        return false;
    }
    const std::string shown = ProductOf(name);
    if (!c.model.empty() && shown != c.model) {
        error = path + ".model: \"" + c.model + "\" is not the product of pci " + IdsText(c.pci) + " (" +
                (shown.empty() ? "which has no product name; leave model out" : "\"" + shown + "\"") + ")";
        return false;
    }
    return true;
}

} // namespace Sim
