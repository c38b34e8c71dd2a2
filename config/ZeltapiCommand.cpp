#include "config/ZeltapiCommand.h"

ZeltapiCommand::~ZeltapiCommand() {}
