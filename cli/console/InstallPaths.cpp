#include "cli/console/InstallPaths.h"

#include "foundation/Paths.h"

namespace VEKCLI {

bool runsFromInstallFile() { return VEKCOMMON::FileReadable(INSTALL_FILE); }

} // namespace VEKCLI
