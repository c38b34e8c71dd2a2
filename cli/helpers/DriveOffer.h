#ifndef VEK_CLI_HELPERS_DRIVEOFFER_H
#define VEK_CLI_HELPERS_DRIVEOFFER_H

// The drives an array-creating operation offers on a controller, by drive
// group (one per interface): the "drives" listing and the largest number
// of drives per array.

#include <string>

#include "cli/facade/CMFacade.h"

struct DriveOffer {
    // Walks the groups of the operation's capability that match the
    // interface value (every group when it is empty or "?").
    DriveOffer(CMFacade& facade, CMFacade::DevicePtr controller, CMFacade::OperationPtr operation,
               const std::string& interface);

    // The header and, per used group, its display name and drive lines.
    std::string text;
    // The argument nodes listed.
    int lists = 0;
    // The last maximum a listed node gives; "0" without one.
    std::string maximumText = "0";
    int maximum = 0;
};

#endif
