// The console on the real host.

#include "cli/console/ConsoleMain.h"

int main(int argc, char** argv) {
    VEKCLI::KeepOutOfCoreFiles();
    return VEKCLI::Main(argc, argv);
}
