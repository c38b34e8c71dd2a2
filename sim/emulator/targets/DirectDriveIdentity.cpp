// What the drives answer of their kind and medium: the VPD pages B1h
// (block device characteristics, the rotation rate) and 89h (ATA
// information, SATA drives only), the rigid disk geometry mode page (04h),
// and READ CAPACITY(16) failing where the scenario says so.

#include <cstdint>
#include <vector>

#include "sim/host/Host.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

// A drive's page, or false when it has none of that code.
bool DrivePage(const PhysicalDrive& d, std::uint8_t page, std::vector<std::uint8_t>& reply) {
    if (page == 0xB1 && !d.withoutPageB1) {
        reply.assign(64, 0);
        reply[1] = 0xB1;
        reply[3] = 0x3C;
        PutField(reply, 4, d.MediumRotationRate(), 2);
        return true;
    }
    if (page == 0x89 && d.interface == "SATA") {
        reply.assign(572, 0);
        reply[1] = 0x89;
        PutField(reply, 2, 568, 2);
        return true;
    }
    return false;
}

void RigidDiskGeometry(Request& r, Answer& a, const Target& t) {
    const bool dbd = (CdbField(r.command, 1, 1) & 0x08) != 0;
    std::vector<std::uint8_t> reply(8, 0);
    if (!dbd) {
        reply[7] = 8;
        reply.resize(16, 0);
        PutField(reply, 12, t.drive->MediaBlockBytes() & 0xFFFFFF, 4);
    }
    std::vector<std::uint8_t> page(24, 0);
    page[0] = 0x04;
    page[1] = 0x16;
    PutField(page, 20, t.drive->MediumRotationRate(), 2);
    reply.insert(reply.end(), page.begin(), page.end());
    PutField(reply, 0, reply.size() - 2, 2);
    Reply(r, a, reply, static_cast<std::uint32_t>(CdbField(r.command, 7, 2)));
}

bool PlainDrive(const Target& t) { return t.kind == Target::Drive && t.drive != nullptr; }

} // namespace

void InstallDirectDriveIdentity(Host& host) {
    Emulator& e = host.Controllers();
    Handler inquiry = e.ScsiHandler(0x12);
    e.RegisterScsi(0x12, [inquiry](Request& r, Answer& a) {
        Target t = FindTarget(r);
        std::vector<std::uint8_t> reply;
        if ((CdbField(r.command, 1, 1) & 0x01) != 0 && PlainDrive(t) &&
            DrivePage(*t.drive, static_cast<std::uint8_t>(CdbField(r.command, 2, 1)), reply)) {
            Reply(r, a, reply, static_cast<std::uint32_t>(CdbField(r.command, 3, 2)));
            return;
        }
        if (inquiry) inquiry(r, a);
        else InvalidCommand(a);
    });
    Handler modeSense = e.ScsiHandler(0x5A);
    e.RegisterScsi(0x5A, [modeSense](Request& r, Answer& a) {
        Target t = FindTarget(r);
        if ((CdbField(r.command, 2, 1) & 0x3F) == 0x04 && PlainDrive(t) && !t.drive->raw.modeSense) {
            RigidDiskGeometry(r, a, t);
            return;
        }
        if (modeSense) modeSense(r, a);
        else InvalidCommand(a);
    });
    Handler serviceIn = e.ScsiHandler(0x9E);
    e.RegisterScsi(0x9E, [serviceIn](Request& r, Answer& a) {
        Target t = FindTarget(r);
        if ((CdbField(r.command, 1, 1) & 0x1F) == 0x10 && PlainDrive(t) && t.drive->readCapacity16Fails) {
            CheckCondition(a, kSenseIllegalRequest, 0x20, 0x00);   // invalid command operation code
            return;
        }
        if (serviceIn) serviceIn(r, a);
        else InvalidCommand(a);
    });
}

} // namespace Sim
