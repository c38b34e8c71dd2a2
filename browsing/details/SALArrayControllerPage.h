#ifndef VEK_BROWSING_DETAILS_SALARRAYCONTROLLERPAGE_H
#define VEK_BROWSING_DETAILS_SALARRAYCONTROLLERPAGE_H

// The sections of the controller detail page below its header, each
// appended to the page when its condition holds.

#include "browsing/details/SALDetailPages.h"

namespace VEKSAL_PRIVATE {

// Facts of the whole page that several sections test.
struct ControllerPageFacts {
    Common::shared_ptr<Core::Device> controller;
    bool hbaMode;
    bool mixedModeSupported;
    int logicalDriveCount;
    // The logical-drive count is not 0 and the controller is not in HBA mode.
    bool arraySettingsApply() const { return logicalDriveCount != 0 && !hbaMode; }
};

void _AppendControllerHardware(const ControllerPageFacts& facts, DetailPage& page);
void _AppendControllerManufacturingData(const ControllerPageFacts& facts, DetailPage& page);
void _AppendControllerPowerSettings(const ControllerPageFacts& facts, DetailPage& page);
void _AppendControllerSettings(const ControllerPageFacts& facts, DetailPage& page);
void _AppendControllerEncryption(const ControllerPageFacts& facts, DetailPage& page);
void _AppendControllerAdvancedParameters(const ControllerPageFacts& facts, DetailPage& page);
void _AppendControllerConfiguration(const ControllerPageFacts& facts, DetailPage& page);
void _AppendControllerPorts(const ControllerPageFacts& facts, DetailPage& page);
void _AppendControllerStatus(const ControllerPageFacts& facts, DetailPage& page);
void _AppendControllerTemperatures(const ControllerPageFacts& facts, DetailPage& page);
void _AppendControllerAttachedDevices(const ControllerPageFacts& facts, DetailPage& page);

} // namespace VEKSAL_PRIVATE

#endif
