// The console on the real host.

#include "cli/console/ConsoleMain.h"

VEKCLI_KEEP_OUT_OF_CORE_FILES_FROM_START;

int main(int argc, char** argv) {
    VEKCLI::KeepOutOfCoreFiles();
    return VEKCLI::Main(argc, argv);
}
