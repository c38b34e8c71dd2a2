#ifndef VEK_BROWSING_STATUS_SALENCRYPTIONMANAGER_H
#define VEK_BROWSING_STATUS_SALENCRYPTIONMANAGER_H

// A controller's encryption settings as a pseudo device of the browsing
// layer (the controller's id with ":EM"), and which controllers get a cache
// or an encryption manager.

#include <string>

#include "browsing/details/SALDetailPages.h"
#include "browsing/core/SALSorting.h"

namespace VEKSAL_PRIVATE {

inline constexpr const char* LOGGED_IN = "LOGGED_IN";
inline constexpr const char* ENCRYPTION_STATUS = "ENCRYPTION_STATUS";
inline constexpr const char* LOGIN_OPERATION = "LOGIN_OPERATION";
inline constexpr const char* UNAVAILABLE_REASON = "UNAVAILABLE_REASON";
inline constexpr const char* ICON_ENCRYPTION_MANAGER = "ICON_ENCRYPTION_MANAGER";

// Whether the controller gets a manager of the kind ("encryption" or
// "cache"); any other kind answers true.
bool _SALShowManager(Common::shared_ptr<Core::Device> controller, std::string manager);
// The encryption manager of the one selected controller, registered as a
// pseudo device of it.
void _SALEnumerateEncryptionManagers(SALDeviceIds& ids);
DetailPage _SALGetEncryptionDetails(Common::shared_ptr<Core::Device> controller, int level);

} // namespace VEKSAL_PRIVATE

#endif
