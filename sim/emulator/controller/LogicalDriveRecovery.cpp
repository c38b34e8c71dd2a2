// Bypass volume state (52h) takes a logical drive whose expansion failed
// back to OK; accept media exchange (E0h) takes back one whose media were
// exchanged. Either command for a logical drive in another state is refused
// with ILLEGAL REQUEST and changes nothing, except that bypass volume state
// on a healthy logical drive goes on to the answer before it (the repairs
// send it after rewriting a configuration).

#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

typedef bool LogicalDrive::*StateFlag;

void Recover(Request& r, Answer& a, StateFlag flag, const Handler& healthy) {
    const int number = static_cast<int>(r.frame.unit) + 1;
    const LogicalDrive* drive = r.controller.FindLogicalDrive(number);
    if (drive == nullptr) {
        InvalidField(a);
        return;
    }
    if (!(drive->*flag) && healthy && drive->status.value_or("OK") == "OK" && drive->unitStatus == 0) {
        healthy(r, a);
        return;
    }
    if (!(drive->*flag)) {
        CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);   // invalid field in CDB
        return;
    }
    if (ChangeController(r, a, Touched::Model, [&](Controller& c) {
            LogicalDrive* changed = c.FindLogicalDrive(number);
            if (changed == nullptr) return false;
            changed->*flag = false;
            changed->status.reset();   // as its drives give it
            changed->unitStatus = 0;
            return true;
        }))
        Good(a, 0);
}

} // namespace

void InstallLogicalDriveRecovery(Host& host) {
    Emulator& e = host.Controllers();
    const Handler bypass = e.BmicHandler(true, 0x52);
    e.RegisterBmic(true, 0x52, [bypass](Request& r, Answer& a) { Recover(r, a, &LogicalDrive::expandFailure, bypass); });
    e.RegisterBmic(true, 0xE0, [](Request& r, Answer& a) { Recover(r, a, &LogicalDrive::mediaExchanged, Handler()); });
}

} // namespace Sim
