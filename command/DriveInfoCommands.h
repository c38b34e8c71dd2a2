#ifndef VEK_COMMAND_DRIVEINFOCOMMANDS_H
#define VEK_COMMAND_DRIVEINFOCOMMANDS_H

// Controller senses of one physical drive's statistics and extended data:
// the drive number's low byte leads the address, its high byte is the
// unit's high byte.

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"

// Monitor-and-performance counters since the factory (selector 0) or since
// their last reset (selector 1).
class SenseMNPStatistics : public PhysicalDriveCommandOf<SenseControllerCommand<SenseMNPStatisticsTrait> > {
public:
    SenseMNPStatistics(unsigned short driveNumber, unsigned char selector)
        : PhysicalDriveCommandOf<SenseControllerCommand<SenseMNPStatisticsTrait> >(driveNumber) {
        SetAddress(static_cast<unsigned int>(driveNumber & 0xFF) << 24 | static_cast<unsigned int>(selector) << 16 | 2u << 8);
    }
};

// The OEM stock-keeping unit and part number of a drive (OEM id 1).
class GetExtendedDriveData : public PhysicalDriveCommandOf<SenseControllerCommand<ExtendedDriveDataTrait> > {
public:
    explicit GetExtendedDriveData(unsigned short driveNumber)
        : PhysicalDriveCommandOf<SenseControllerCommand<ExtendedDriveDataTrait> >(driveNumber) {
        SetAddress(static_cast<unsigned int>(driveNumber & 0xFF) << 24 | 1u);
    }
};

#endif
