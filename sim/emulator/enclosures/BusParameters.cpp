// Sense bus parameters (BMIC 65h) of one box, addressed by its box index
// (the enclosure's position in the scenario): the box's inquiry data,
// alarms, connection flags, port, bays, the drives installed in it and on
// its bus, its chassis serial number, enclosure processor types, backplane
// controller blocks, paths and connector maps.
// A box index with no enclosure answers an empty box.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/controller/DevicePaths.h"
#include "sim/emulator/controller/DriveMapForms.h"

namespace Sim {

namespace {

typedef Payload::Layout::_SENSE_BUS_PARAMETERS L;
typedef Payload::Layout::_BOX_INQUIRY_DATA Inquiry;
typedef Payload::Layout::_ALARM_STRUCTURE Alarm;
typedef Payload::Layout::_QUIBEL_BACKPLANE_INFO Quibel;
typedef Payload::Layout::_UBM_BACKPLANE_INFO Ubm;

// Where the extended maps lie: the installed map in the reserved space,
// the bus map over the expander error counters, which this controller
// does not keep.
const std::size_t kInstalledMapAt = 1348;
const std::size_t kBusMapAt = 1062;

// The processor types and the backplane controller blocks.
void PutBackplane(const Enclosure& e, Payload::Typed<L>& p) {
    const EnclosureOptions& o = e.options;
    if (o.sepTypes.empty()) p.set(L::bSEPDeviceTypes, e.sepType);
    for (std::size_t i = 0; i < o.sepTypes.size() && i < 16; ++i)
        p.setAt(L::bSEPDeviceTypes, static_cast<unsigned int>(i), o.sepTypes[i]);
    Payload::Typed<Quibel> q = p.at(L::quibelBackplaneInfo);
    q.set(Quibel::bApplicationFWVersion, o.picApplication);
    q.set(Quibel::bBootloaderFWVersion, o.picBootloader);
    q.set(Quibel::bPICInBootloader, o.picInBootloader);
    q.setText(Quibel::sProductString, o.picProduct);
    Payload::Typed<Ubm> u = p.at(L::ubmBackplaneInfo);
    u.set(Ubm::bImageVersionMajor, o.ubmMajor);
    u.set(Ubm::bImageVersionMinor, o.ubmMinor);
    u.set(Ubm::wPCIVendorID, o.ubmVendor);
    u.set(Ubm::dwManagerDeviceCode, o.ubmDeviceCode);
    u.setBytes(Ubm::sPartNumber, o.ubmPartNumber.data(), o.ubmPartNumber.size());
    u.setBytes(Ubm::sProductString, o.ubmProduct.data(), o.ubmProduct.size());
}

void PutBox(const Controller& c, const Enclosure& e, std::vector<std::uint8_t>& payload) {
    Payload::Typed<L> p(payload.data(), payload.size());
    if (e.inquiry) {
        Payload::Typed<Inquiry> inquiry(payload.data() + L::boxInquiryData.offset, L::boxInquiryData.size);
        inquiry.set(Inquiry::bPeripheralType, 0x0D);
        inquiry.setText(Inquiry::sVendorID, Padded(e.vendor, Inquiry::sVendorID.size));
        inquiry.setText(Inquiry::sProductID, Padded(e.model, Inquiry::sProductID.size));
        inquiry.setText(Inquiry::sProductRevision, Padded(e.firmware, Inquiry::sProductRevision.size));
        p.set(L::bInquiryValid, 1);
    }
    p.set(L::bPhysicalBox, static_cast<std::uint64_t>(e.box));
    Payload::Typed<Alarm> alarm(payload.data() + L::alarmData.offset, L::alarmData.size);
    alarm.set(Alarm::bAlarmStatus, e.alarmStatus);
    alarm.set(Alarm::bTempStatus, e.temperatureStatus);
    alarm.set(Alarm::bValidAlarmBits, e.alarmValid);
    p.set(L::wConnectionFlags, (e.External() ? 1u : 0u) | e.options.connectionFlags);
    p.setText(L::sPhysicalPort, e.port.substr(0, L::sPhysicalPort.size));
    p.set(L::bBayCount, static_cast<std::uint64_t>(e.bays));
    const std::string serial = e.chassisSerial ? *e.chassisSerial : e.serial;
    p.setText(L::sChassisSerialNumber, serial.substr(0, L::sChassisSerialNumber.size));
    PutBackplane(e, p);
    // Every device in the box is installed in it and on its bus.
    std::vector<std::uint16_t> inBox;
    for (std::size_t i = 0; i < c.drives.size(); ++i)
        if (c.drives[i].port == e.port && c.drives[i].box == e.box && !c.drives[i].Removed()) inBox.push_back(c.DriveIndex(i));
    const std::uint32_t units = MaximumPhysicalUnits(c);
    PutDriveMap(p, L::dwInstalledDriveMap, L::pbBigInstalledDriveMap, L::wOffsetToExtendedInstalledDriveMap,
                kInstalledMapAt, units, inBox);
    PutDriveMap(p, L::dwBusMap, L::pbBigBusMap, L::wOffsetToExtendedBusMap, kBusMapAt, units, inBox);
    p.set(L::wMaximumPhysicalDevicesSupported, units);
    PutPaths(p, e.paths, e.activePath, e.port);
    p.set(L::bConnectorMap, e.options.connectorMap);
    p.set(L::bActiveConnectorMap, e.options.activeConnectorMap);
    const Payload::Field<L, Payload::Kind::BYTE> boxes[] = {L::bMultiPathBox1, L::bMultiPathBox2, L::bMultiPathBox3,
                                                            L::bMultiPathBox4, L::bMultiPathBox5, L::bMultiPathBox6,
                                                            L::bMultiPathBox7, L::bMultiPathBox8};
    for (std::size_t i = 0; i < e.paths.size() && i < 8; ++i) p.set(boxes[i], static_cast<std::uint64_t>(e.paths[i].box));
    std::vector<std::uint16_t> seps = e.sepNumbers;
    if (seps.empty() && e.processor && e.listsProcessor)
        seps.push_back(c.EnclosureIndex(static_cast<std::size_t>(&e - c.enclosures.data())));
    p.set(L::bSEPCount, seps.size());
    for (std::size_t i = 0; i < seps.size() && i < 16; ++i) p.setAt(L::wSEPDeviceNumbers, static_cast<unsigned int>(i), seps[i]);
    // The count goes out as declared; the list holds 16 numbers.
    p.set(L::bExpanderCount, e.expanderNumbers.size());
    for (std::size_t i = 0; i < e.expanderNumbers.size() && i < 16; ++i)
        p.setAt(L::wExpanderDeviceNumbers, static_cast<unsigned int>(i), e.expanderNumbers[i]);
    p.set(L::dwTotalStructureLength, L::structureSize);
    p.set(L::dwFixedStructureLength, L::structureSize);
}

void SenseBusParameters(Request& r, Answer& a) {
    std::vector<std::uint8_t> payload(L::structureSize, 0);
    // The box index is the address's low byte.
    const std::size_t box = r.frame.address & 0xFF;
    if (box < r.controller.enclosures.size() && !r.controller.enclosures[box].boxless) PutBox(r.controller, r.controller.enclosures[box], payload);
    PatchWords(payload, r.controller.busWords);
    AnswerStructure(r, a, payload);
}

} // namespace

void InstallBusParameters(Host& host) { host.Controllers().RegisterBmic(false, 0x65, SenseBusParameters); }

} // namespace Sim
