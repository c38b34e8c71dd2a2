// The scenario field tables of the parts every device kind shares: paths and firmware faults.

#include "sim/scenario/ScenarioFields.h"

namespace Sim {
namespace Fields {

// Ties the scenario's names for paths and firmware faults to the members of DevicePath and
// FirmwareFault, each with its limits. Both tables are function-local statics, built on the first
// call and then returned by reference, so a caller shares one table and must not outguess its
// order.
const Table<DevicePath>& PathFields() {
    static const Table<DevicePath> t = {
        Text("port", &DevicePath::port, 2, true),
        Number("box", &DevicePath::box, 0, 255),
        Text("connector", &DevicePath::connector, 8),
        Flag("failed", &DevicePath::failed),
    };
    return t;
}

// An entry giving only opcode 59 (3Bh) keeps the struct's defaults: CHECK CONDITION with
// 4h/44h/00h, answered once, at no particular chunk. Chunk and times start at 1, since chunks
// count from 1.
const Table<FirmwareFault>& FirmwareFaultFields() {
    static const Table<FirmwareFault> t = {
        Number("opcode", &FirmwareFault::opcode, 0, 255, true),
        Number("chunk", &FirmwareFault::chunk, 1, 0xFFFFFFFFull),
        Choice("answer", &FirmwareFault::answer,
               {{"checkCondition", FirmwareFaultAnswer::CheckCondition},
                {"transportError", FirmwareFaultAnswer::TransportError},
                {"unitAttention", FirmwareFaultAnswer::UnitAttention},
                {"taskSetFull", FirmwareFaultAnswer::TaskSetFull}}),
        Number("senseKey", &FirmwareFault::senseKey, 0, 15),
        Number("asc", &FirmwareFault::asc, 0, 255),
        Number("ascq", &FirmwareFault::ascq, 0, 255),
        Number("information", &FirmwareFault::information, 0, 0xFFFFFFFFull),
        Number("error", &FirmwareFault::error, 1, 4095),
        Number("times", &FirmwareFault::times, 1, 1000),
    };
    return t;
}

} // namespace Fields
} // namespace Sim
