#ifndef VEK_CLI_CONSOLE_INSTALLPATHS_H
#define VEK_CLI_CONSOLE_INSTALLPATHS_H

// Files of the program's own install on the virtualization host.

namespace VEKCLI {

inline constexpr const char* INSTALL_FILE = "/opt/vektrix/vekcli/bin/vekcli_esx";
inline constexpr const char* ESXCLI_MARKER_FILE = "/tmp/ESXCLI_spawned";

// The install file is readable: the program runs from its install.
bool runsFromInstallFile();

} // namespace VEKCLI

#endif
