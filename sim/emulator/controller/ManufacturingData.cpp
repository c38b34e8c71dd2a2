// Manufacturing data (82h, address 1): the controller's record in the
// layout the frame's last byte (the unit's high byte) names, 0 the default layout and 1 the OEM1 layout;
// any other layout reads as zeros. Refused when the scenario gives none.

#include <algorithm>
#include <cstring>

#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

const std::size_t kRecordBytes = 256;

void Put(std::vector<std::uint8_t>& record, std::size_t at, const std::string& text, std::size_t length) {
    std::memcpy(record.data() + at, text.data(), std::min(text.size(), length));
}

std::vector<std::uint8_t> DefaultLayout(const ManufacturingFields& m) {
    std::vector<std::uint8_t> record(kRecordBytes, 0);
    const std::vector<std::uint8_t> wwid = HexToBytes(m.wwid);
    // An empty identifier has no bytes to copy (and no buffer to copy from).
    std::copy_n(wwid.begin(), std::min<std::size_t>(wwid.size(), 8), record.begin());
    Put(record, 8, m.serial, 15);
    Put(record, 23, m.sparePart, 15);
    Put(record, 38, m.wellnessLog, 12);
    record[50] = m.boardRevision;
    Put(record, 51, m.partNumber, 15);
    return record;
}

std::vector<std::uint8_t> Oem1Layout(const ManufacturingFields& m) {
    std::vector<std::uint8_t> record(kRecordBytes, 0);
    record[0] = m.oem1FirstByte;
    // The identifier is right-aligned in its 32 characters, zeros before it.
    const std::string wwid = std::string(32 - std::min<std::size_t>(m.oem1Wwid.size(), 32), '0') + m.oem1Wwid;
    Put(record, 1, wwid, 32);
    Put(record, 33, m.cardName, 96);
    Put(record, 129, m.manufacturer, 8);
    Put(record, 137, m.serial, 12);
    Put(record, 149, m.partNumber, 12);
    Put(record, 161, m.model, 12);
    Put(record, 173, m.cardSku, 12);
    record[218] = static_cast<std::uint8_t>(m.dataWidth & 0xFF);
    record[219] = static_cast<std::uint8_t>(m.dataWidth >> 8);
    return record;
}

void Sense(Request& r, Answer& a) {
    const std::optional<ManufacturingFields>& m = r.controller.manufacturing;
    if (!m || r.frame.address != 1) {
        InvalidCommand(a);
        return;
    }
    const std::uint8_t layout = static_cast<std::uint8_t>(r.frame.unit >> 8);
    AnswerStructure(r, a, layout == 0   ? DefaultLayout(*m)
                          : layout == 1 ? Oem1Layout(*m)
                                        : std::vector<std::uint8_t>(kRecordBytes, 0));
}

} // namespace

void InstallManufacturingData(Host& host) { host.Controllers().RegisterBmic(false, 0x82, Sense); }

} // namespace Sim
