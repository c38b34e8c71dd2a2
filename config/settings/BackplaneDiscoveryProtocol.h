#ifndef VEK_CONFIG_SETTINGS_BACKPLANEDISCOVERYPROTOCOL_H
#define VEK_CONFIG_SETTINGS_BACKPLANEDISCOVERYPROTOCOL_H

// The connectors' backplane discovery protocols for the next reboot: the
// set command (83h, sub-command 2), the argument texts' codes and the
// read-modify-write of one connector's entry.

#include <string>

#include "command/BMICDevice.h"
#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/payload/Structures.h"
#include "core/OperationReturn.h"

class SetBPDiscoveryProtocolNextReboot : public SetControllerCommand<SetBPDiscoveryProtocolTrait> {
public:
    SetBPDiscoveryProtocolNextReboot() {}
    explicit SetBPDiscoveryProtocolNextReboot(const Payload& payload) : SetControllerCommand<SetBPDiscoveryProtocolTrait>(payload) {}
    ~SetBPDiscoveryProtocolNextReboot() override {}

protected:
    // Always sub-command 2, always a write.
    bool sendCommand(BMICDevice& device) override;
};

// The next-reboot settings as the controller reports them (sub-command 1).
typedef SenseBPDiscoveryProtocolClass<SenseControllerCommand<SenseBPDiscoveryProtocolGetCurrentTrait>,
                                      SenseBPDiscoveryProtocolGetCurrentTrait, 1u>
    SenseBPDiscoveryProtocolNextReboot;

namespace Operations {
namespace BackplaneProtocol {

const unsigned char kDirectAttach = 7;

// The argument texts in the order they are compared, with their codes.
struct Protocol {
    const char* value;
    unsigned char code;
};
extern const Protocol kProtocols[6];

// The first equal text's code; any other text is 0 (autodetect).
unsigned char decodeProto(const std::string& value);

// Writes one connector's protocol and link width for the next reboot; the
// other bytes go back as the controller reported them. A connector with no
// entry in the sensed payload fails without a write.
void SetPortProto(unsigned char protocol, unsigned char linkWidth, unsigned short connection, BMICDevice& device,
                  Core::OperationReturn& result);

} // namespace BackplaneProtocol
} // namespace Operations

#endif
