// The mirror drive pair information read with its size probe on large
// controllers.

#include "command/ControllerTraits.h"

template <>
bool LogicalDriveCommand<MirrorDrivePairInfoTrait>::sendCommand(BMICDevice& device) {
    using namespace Interface::SysMod::Command;
    m_request.deviceIndex = m_logicalDrive;
    m_request.address = 0;
    const unsigned char key = sizeKey();
    const bool large = device.maxLogicalUnits() > 32 || device.maxPhysicalUnits() > 128;
    if (m_transferType == TRANSFER_IN && large && device.readSizeFromCacheFor(key) == 0) {
        unsigned int size = device.WriteSizeToCacheFor(key, sizeof(Payload));
        growTo(size);
        m_request.command = MirrorDrivePairInfoTrait::Opcode;
        m_request.transferType = TRANSFER_IN;
        m_request.blockCount = m_transferCount;
        attachBuffer();
        if (device.sendBMICCommand(*this)) {
            const unsigned int stated = ControllerCommandDetail::statedLength(m_payload);
            if (stated != 0)
                size = stated;
        }
        device.WriteSizeToCacheFor(key, size);
    }
    return this->sendWithPayload(device);
}
