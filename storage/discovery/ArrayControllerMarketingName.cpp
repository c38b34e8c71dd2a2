/*
 * The constant empty answer makes publishControllerPlacement take the operating system's
 * description, if there is one.
 */
#include "storage/discovery/ArrayControllerMarketingName.h"

std::string ArrayControllerMarketingNameFor(const Core::Device&) { return std::string(); }
