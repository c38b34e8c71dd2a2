#ifndef VEK_COMMAND_DEFERREDUPDATECOMMANDS_H
#define VEK_COMMAND_DEFERREDUPDATECOMMANDS_H

// The three controller commands of a deferred drive update, each addressed
// to one physical drive by its device number d: the address carries d's low
// byte in its most significant byte, the unit's high byte d's high byte.
//
//   WriteDeferredUpdateCommand segment(d, 3, 7, bytes, length);   // segment 3 of 7
//   SetDeferredUpdateStatusCommand queue(d, kQueueOnNextReboot);
//   SenseDeferredUpdateStatusCommand sense(d);                    // 156 bytes back

#include <cstddef>
#include <cstdint>

#include "command/ControllerTraits.h"

// One 32768-byte segment of a request image; bytes past `length` are zero.
class WriteDeferredUpdateCommand : public SetControllerCommand<WriteDeferredUpdateTrait> {
public:
    enum : std::uint32_t { kSegmentBytes = 32768 };
    WriteDeferredUpdateCommand(std::uint16_t drive, std::uint8_t segment, std::uint8_t count, const unsigned char* bytes,
                               std::size_t length);
};

class SetDeferredUpdateStatusCommand
    : public SetPhysicalDriveCommand<SetDeferredUpdateStatusTrait, false> {
public:
    enum : std::uint32_t { kQueueOnNextReboot = 2 };
    SetDeferredUpdateStatusCommand(std::uint16_t drive, std::uint32_t value);
};

class SenseDeferredUpdateStatusCommand
    : public PhysicalDriveCommandOf<SenseControllerCommand<SenseDeferredUpdateStatusTrait> > {
public:
    explicit SenseDeferredUpdateStatusCommand(std::uint16_t drive);
};

#endif
