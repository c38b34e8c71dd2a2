/*
 * Copies the number and the time stamp by hand, so a field added to the class must be added to
 * both copy functions.
 */
#include "config/change/ZeltapiCommand.h"

ZeltapiCommand::ZeltapiCommand() : number(0) {}

ZeltapiCommand::ZeltapiCommand(const ZeltapiCommand& other) : number(other.number), timeStamp(other.timeStamp) {}

ZeltapiCommand& ZeltapiCommand::operator=(const ZeltapiCommand& other) {
    number = other.number;
    timeStamp = other.timeStamp;
    return *this;
}

ZeltapiCommand::~ZeltapiCommand() {}
