// The console on the real host.

#include "cli/console/ConsoleMain.h"

int main(int argc, char** argv) { return VEKCLI::Main(argc, argv); }
