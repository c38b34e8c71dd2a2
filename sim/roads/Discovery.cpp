// The host files and driver interfaces through which the system discovers
// the simulated controllers:
//  - the maker's driver families (qciss, qrdv, qrvdv, qrddv): one text file
//    per controller under /proc/driver/<driver>/ and its device node;
//  - the SIS driver (qkvraid): files under /proc/scsi/qkvraid/, /dev/qkv<n>
//    links to character devices, the driver's FIB and revision requests and
//    the adapter's virtual enclosure device under /sys/class/scsi_device;
//  - the PCI device list and configuration files of those controllers;
//  - the two native drivers (nqrdv.api, korpqi.api): adapter table
//    (callback 16) and new-disk registration (callback 19);
//  - CSMI control nodes /dev/mpt2ctl:<n>;
//  - NVMe adapters behind the host's NVMe driver (nvmeMgmt).
//
// A controller takes the road of its driver; a controller whose driver is
// none of these takes the road of its transport ("ciss", "bsg" and "sg" the
// qrdv family, "nqrdv", "npqi", "csmi", "nvme").

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sim/host/Host.h"
#include "sim/emulator/targets/NvmeAdmin.h"
#include "sim/emulator/firmware/NvmeFirmware.h"
#include "sim/roads/Discovery.h"
#include "system/LegacyRaid.h"
#include "system/LittleEndian.h"

namespace Sim {

namespace {

using Core::SysMod::PutLE16;
using Core::SysMod::PutLE32;

const char* const kFileDrivers[] = {"qciss", "qrdv", "qrvdv", "qrddv"};

std::string Format(const char* fmt, unsigned a, unsigned b = 0, unsigned c = 0, unsigned d = 0) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, fmt, a, b, c, d);
    return buffer;
}

const char* const kDriverVersion = "3.2.20";

std::string DriverVersion(const Controller& c) { return c.driverVersion.value_or(kDriverVersion); }

// Driver version word of a controller: "a.b.c" as a << 16 | b << 8 | c.
std::uint32_t DriverVersionWord(const Controller& c) {
    if (c.driverVersionWord) return *c.driverVersionWord;
    unsigned a = 0, b = 0, d = 0;
    std::string text = DriverVersion(c);
    std::sscanf(text.c_str(), "%u.%u.%u", &a, &b, &d);
    return (a << 16) | ((b & 0xFF) << 8) | (d & 0xFF);
}

std::string Hex4(unsigned v) { return Format("%04x", v & 0xFFFF); }

// The native driver's adapter table and driver identity of callback 16.
int NativeAdapterTable(Host& host, const std::string& road, std::uint32_t argCount, void* const* args) {
    if (argCount < 1 || !args[0]) return EINVAL;
    std::uint8_t* block = static_cast<std::uint8_t*>(args[0]);
    std::memset(block, 0, 1776);
    std::string name = road == "korpqi" ? "korpqi" : "nqrdv";
    std::strncpy(reinterpret_cast<char*>(block), name.c_str(), 31);
    for (int k = 0; k < 10; ++k) PutLE32(block + 96 + 168 * k, 0xFFFFFFFFu);
    int slot = 0;
    for (const Controller& c : host.Model().controllers) {
        if (DiscoveryRoad(c) != road) continue;
        if (slot == 0)
            std::strncpy(reinterpret_cast<char*>(block + 32), DriverVersion(c).c_str(), 63);
        int position = static_cast<int>(c.nativeSlot.value_or(static_cast<std::uint8_t>(slot)));
        ++slot;
        if (position < 0 || position > 9) continue;
        std::uint8_t* e = block + 96 + 168 * position;
        PutLE32(e, static_cast<std::uint32_t>(position));
        PciAddress a = ParsePciAddress(c.pci.address);
        e[108] = static_cast<std::uint8_t>(a.bus);
        e[109] = static_cast<std::uint8_t>((a.device << 3) | (a.function & 7));
        PutLE16(e + 110, a.domain);
        PutLE32(e + 112, (static_cast<std::uint32_t>(c.pci.device) << 16) | c.pci.vendor);
        PutLE32(e + 116, (static_cast<std::uint32_t>(c.pci.subdevice) << 16) | c.pci.subvendor);
    }
    return 0;
}

// The native drivers' pass-through record (callback 18, 86 bytes).
#pragma pack(push, 1)
struct NativeRequest {
    std::uint8_t lun[8];
    std::uint8_t cdbLength;
    std::uint8_t type;         // A0h data in, 60h data out, E0h both, 20h none
    std::uint16_t timeout;
    std::uint8_t cdb[16];
    std::uint8_t scsiStatus;
    std::uint8_t senseLength;
    std::uint16_t commandStatus;
    std::uint32_t residual;
    std::uint8_t moreErrorInfo[8];
    std::uint8_t sense[32];
    std::uint16_t bufferSize;
    std::uint64_t bufferAddress;
};
#pragma pack(pop)
static_assert(sizeof(NativeRequest) == 86, "native pass-through record");

// The controller that a native driver lists at a slot.
int NativeController(Host& host, const std::string& road, unsigned slot) {
    int position = 0;
    const std::vector<Controller>& controllers = host.Model().controllers;
    for (std::size_t ci = 0; ci < controllers.size(); ++ci) {
        if (DiscoveryRoad(controllers[ci]) != road) continue;
        if (controllers[ci].nativeSlot.value_or(static_cast<std::uint8_t>(position)) == slot)
            return static_cast<int>(ci);
        ++position;
    }
    return -1;
}

int NativePassthru(Host& host, const std::string& road, std::uint32_t argCount, void* const* args) {
    if (argCount < 3 || !args[0] || !args[1] || !args[2]) return EINVAL;
    std::uint32_t slot = 0;
    std::memcpy(&slot, args[0], 4);
    NativeRequest* r = static_cast<NativeRequest*>(args[1]);
    std::uint32_t result = 0;
    int controller = NativeController(host, road, slot);
    if (controller < 0 || r->cdbLength == 0 || r->cdbLength > 16) {
        result = ENODEV;
        std::memcpy(args[2], &result, 4);
        return 0;
    }
    Command c;
    c.controller = controller;
    std::memcpy(c.lun.data(), r->lun, 8);
    c.cdb.assign(r->cdb, r->cdb + r->cdbLength);
    c.direction = RequestTypeDirection(r->type);
    if (c.direction != Direction::None) {
        c.data = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(r->bufferAddress));
        c.dataLength = r->bufferSize;
    }
    c.timeoutMs = r->timeout * 1000u;
    Answer a = host.Execute(c);
    if (a.error) {
        result = static_cast<std::uint32_t>(a.error);
        std::memcpy(args[2], &result, 4);
        return 0;
    }
    r->scsiStatus = a.scsiStatus;
    r->commandStatus = a.commandStatus;
    r->residual = a.Residual(c.dataLength);
    std::size_t n = a.sense.size() < sizeof r->sense ? a.sense.size() : sizeof r->sense;
    std::memset(r->sense, 0, sizeof r->sense);
    if (n) std::memcpy(r->sense, a.sense.data(), n);
    r->senseLength = static_cast<std::uint8_t>(n);
    std::memcpy(args[2], &result, 4);
    return 0;
}

// Identify, firmware slot log and anything else sent to a simulated NVMe adapter.
int NvmeAdapterIoctl(Host& host, int controller, std::uint32_t argCount, void* const* args) {
    if (argCount < 2 || !args[0] || !args[1]) return EINVAL;
    std::uint8_t* record = static_cast<std::uint8_t*>(args[1]);
    std::uint32_t status = 0;
    std::uint16_t completion = 0;
    const Controller& c = host.Model().controllers[static_cast<std::size_t>(controller)];
    if (c.identifyFails) {
        PutLE32(record + 84, 0x0BAD0001u);
        return 0;
    }
    std::uint64_t address = 0;
    std::uint32_t length = 0;
    std::memcpy(&length, record + 88, 4);
    std::memcpy(&address, record + 104, 8);
    std::uint8_t* data = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(address));
    std::uint8_t opcode = record[0];
    std::uint32_t cdw10 = 0;
    std::memcpy(&cdw10, record + 40, 4);
    if (NvmeFirmwareAnswer(host, controller, record, data, length, completion, status)) {
        // firmware download and commit, answered there
    } else if (NvmeAdminAnswer(c, record, data, length, completion)) {
        status = completion;   // the library reports a failed command by this status
    } else if (opcode == 0x06 && data && length >= 4096) {
        std::memset(data, 0, 4096);
        if ((cdw10 & 0xFF) == 1) {
            PutLE16(data, c.pci.vendor);
            PutLE16(data + 2, c.pci.subvendor);
            std::string serial = c.serial;
            serial.resize(20, ' ');
            std::memcpy(data + 4, serial.data(), 20);
            std::string model = c.productId;
            model.resize(40, ' ');
            std::memcpy(data + 24, model.data(), 40);
            std::string firmware = c.firmware;
            firmware.resize(8, ' ');
            std::memcpy(data + 64, firmware.data(), 8);
            NvmeIdentifyExtras(c, data);
        }
    } else if (opcode == 0x02 && data && length >= 512) {
        std::memset(data, 0, 512);
        std::string firmware = c.firmware;
        firmware.resize(8, ' ');
        std::memcpy(data + 8, firmware.data(), 8);
    } else if (opcode != 0x10 && opcode != 0x11 && opcode != 0x80 && opcode != 0xC1) {
        completion = static_cast<std::uint16_t>(1u << 1);   // invalid command opcode
    }
    PutLE16(record + 78, completion);
    PutLE32(record + 84, status);
    return 0;
}

int NvmeAdapterList(Host& host, std::uint64_t, std::uint32_t argCount, void* const* args) {
    if (argCount < 2 || !args[0] || !args[1]) return EINVAL;
    std::int32_t count = 0;
    std::uint8_t* entries = static_cast<std::uint8_t*>(args[1]);
    std::vector<std::string> names = NvmeAdapterNames(host.Model());
    for (const std::string& name : names) {
        if (count >= 64) break;
        std::uint8_t* e = entries + 80 * count;
        std::memset(e, 0, 80);
        std::strncpy(reinterpret_cast<char*>(e), name.c_str(), 31);
        std::strncpy(reinterpret_cast<char*>(e + 32), ("nvmeMgmt-" + name).c_str(), 31);
        ++count;
    }
    std::memcpy(args[0], &count, 4);
    return 0;
}

// The controller behind the node of a driver request that takes an
// argument; null with errno set when there is none.
const Controller* BoundController(Host& host, const IoctlCall& call) {
    if (!call.arg || call.binding.controller < 0) {
        errno = EINVAL;
        return nullptr;
    }
    if (static_cast<std::size_t>(call.binding.controller) >= host.Model().controllers.size()) {
        errno = ENODEV;
        return nullptr;
    }
    return &host.Model().controllers[static_cast<std::size_t>(call.binding.controller)];
}

// The SIS driver's requests on its nodes.
void VirtualAddress(const Controller& c, unsigned (&btl)[3]);

int SisFib(Host& host, const IoctlCall& call) {
    const Controller* bound = BoundController(host, call);
    if (!bound) return -1;
    const Controller& c = *bound;
    std::uint8_t* fib = static_cast<std::uint8_t*>(call.arg);
    unsigned command = fib[4] | (fib[5] << 8);
    if (command == 703) {
        std::memset(fib + 32, 0, 480);
        fib[114] = c.supplementalInfo ? 1 : 0;
        return 0;
    }
    if (command == 706) {
        std::memset(fib + 32, 0, 480);
        unsigned btl[3];
        VirtualAddress(c, btl);
        PutLE16(fib + 232, btl[0]);
        PutLE16(fib + 234, btl[1]);
        PutLE16(fib + 236, btl[2]);
        return 0;
    }
    errno = EINVAL;
    return -1;
}

// The SIS adapter's virtual device address (its scenario's "virtualAddress").
void VirtualAddress(const Controller& c, unsigned (&btl)[3]) {
    btl[0] = 3;
    btl[1] = 0;
    btl[2] = 0;
    for (std::size_t i = 0; i < 3 && i < c.virtualAddress.size(); ++i) btl[i] = c.virtualAddress[i];
}

// The SIS driver's raw SCSI request: the adapter's virtual device is the
// controller itself; nothing else answers.
int SisRawSrb(Host& host, const IoctlCall& call) {
    if (!call.arg || call.binding.controller < 0 ||
        static_cast<std::size_t>(call.binding.controller) >= host.Model().controllers.size()) {
        errno = call.arg ? ENOTTY : EFAULT;
        return -1;
    }
    const Controller& c = host.Model().controllers[static_cast<std::size_t>(call.binding.controller)];
    std::uint8_t* block = static_cast<std::uint8_t*>(call.arg);
    Core::SysMod::_VEX_SRB srb;
    std::memset(&srb, 0, sizeof srb);
    std::memcpy(&srb, block, Core::SysMod::VEX_SRB_NO_DATA_SIZE);
    if (srb.count != Core::SysMod::VEX_SRB_NO_DATA_SIZE && srb.count != sizeof srb) {
        errno = EINVAL;
        return -1;
    }
    if (srb.count == sizeof srb) std::memcpy(&srb, block, sizeof srb);
    Core::SysMod::_VEX_SRB_REPLY reply;
    std::memset(&reply, 0, sizeof reply);
    unsigned btl[3];
    VirtualAddress(c, btl);
    if (srb.channel != btl[0] || srb.id != btl[1] || srb.lun != btl[2] || srb.cdbSize == 0 || srb.cdbSize > 16) {
        reply.srbStatus = 0x20;   // no device
        std::memcpy(block + srb.count, &reply, sizeof reply);
        return 0;
    }
    Command command;
    command.controller = call.binding.controller;
    command.cdb.assign(srb.cdb, srb.cdb + srb.cdbSize);
    switch (srb.flags & 0xC0) {
    case 0x40: command.direction = Direction::In; break;
    case 0x80: command.direction = Direction::Out; break;
    case 0xC0: command.direction = Direction::InOut; break;
    default: command.direction = Direction::None; break;
    }
    if (srb.sgCount == 1 && srb.count == sizeof srb && command.direction != Direction::None) {
        command.data = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(srb.sg.address));
        command.dataLength = srb.sg.length;
    } else {
        command.direction = Direction::None;
    }
    Answer a = host.Execute(command);
    if (a.error) {
        errno = a.error;
        return -1;
    }
    reply.srbStatus = a.scsiStatus == kStatusGood ? 1 : 4;   // success : error
    reply.scsiStatus = a.scsiStatus;
    reply.dataTransferLength = a.transferred;
    std::size_t n = a.sense.size() < sizeof reply.senseInfo ? a.sense.size() : sizeof reply.senseInfo;
    if (n) std::memcpy(reply.senseInfo, a.sense.data(), n);
    reply.senseInfoSize = static_cast<std::uint32_t>(n);
    std::memcpy(block + srb.count, &reply, sizeof reply);
    return 0;
}

int SisRevision(Host& host, const IoctlCall& call) {
    const Controller* bound = BoundController(host, call);
    if (!bound) return -1;
    const Controller& c = *bound;
    std::uint32_t v = DriverVersionWord(c);
    std::uint8_t* r = static_cast<std::uint8_t*>(call.arg);
    std::memset(r, 0, 12);
    r[4] = static_cast<std::uint8_t>(v & 0xFF);          // dash
    r[6] = static_cast<std::uint8_t>((v >> 8) & 0xFF);   // minor
    r[7] = static_cast<std::uint8_t>(v >> 16);           // major
    PutLE32(r + 8, c.driverBuild);
    return 0;
}

int DriverVersionIoctl(Host& host, const IoctlCall& call) {
    const Controller* bound = BoundController(host, call);
    if (!bound) return -1;
    const Controller& c = *bound;
    PutLE32(static_cast<std::uint8_t*>(call.arg), DriverVersionWord(c));
    return 0;
}

int PciLocationIoctl(Host& host, const IoctlCall& call) {
    const Controller* bound = BoundController(host, call);
    if (!bound) return -1;
    const Controller& c = *bound;
    PciAddress a = ParsePciAddress(c.pci.address);
    std::uint8_t* r = static_cast<std::uint8_t*>(call.arg);
    r[0] = static_cast<std::uint8_t>(a.bus);
    r[1] = static_cast<std::uint8_t>((a.device << 3) | (a.function & 7));
    PutLE16(r + 2, a.domain);
    PutLE32(r + 4, (static_cast<std::uint32_t>(c.pci.subdevice) << 16) | c.pci.subvendor);
    return 0;
}

void AddPciFunction(Host& host, const Controller& c, const std::string& driver, std::string& list) {
    PciAddress a = ParsePciAddress(c.pci.address);
    unsigned devfn = (a.device << 3) | (a.function & 7);
    // Columns as the host's list gives them: domain and bus, the device and
    // function byte, the id word (vendor first), then the driver.
    list += Format("%04x%02x\t%02x\t", a.domain, a.bus, devfn) + Hex4(c.pci.vendor) + Hex4(c.pci.device) +
            "\t0\t" + driver + "\n";
    std::string config(64, '\0');
    config[0] = static_cast<char>(c.pci.vendor & 0xFF);
    config[1] = static_cast<char>(c.pci.vendor >> 8);
    config[2] = static_cast<char>(c.pci.device & 0xFF);
    config[3] = static_cast<char>(c.pci.device >> 8);
    config[0x2C] = static_cast<char>(c.pci.subvendor & 0xFF);
    config[0x2D] = static_cast<char>(c.pci.subvendor >> 8);
    config[0x2E] = static_cast<char>(c.pci.subdevice & 0xFF);
    config[0x2F] = static_cast<char>(c.pci.subdevice >> 8);
    host.AddFile(Format("/proc/bus/pci/%02x/%02x.%x", a.bus, a.device, a.function), config);
}

// The file a driver of the maker's families publishes for one controller.
std::string DriverFileText(const Controller& c, const std::string& driver) {
    std::string text = c.productId + " Controller\n";
    text += "Board ID: 0x" + Format("%08x", c.BoardId()) + "\n";
    if (c.pciIdInFile) text += "PCI ID: 0x" + Hex4(c.pci.device) + Hex4(c.pci.vendor) + "\n";
    text += "Firmware Version: " + c.firmware + "\n";
    if (driver != "qciss")
        text += c.driverLine.value_or("Driver Version: " + c.driverName + " Driver (v " + DriverVersion(c) + ")") +
                "\n";
    text += "Serial Number: " + c.serial + "\n";
    return text;
}

void BuildDriverFiles(Host& host) {
    std::string pciList;
    unsigned ordinal[4] = {0, 0, 0, 0};
    unsigned sisOrdinal = 0;
    for (std::size_t ci = 0; ci < host.Model().controllers.size(); ++ci) {
        const Controller& c = host.Model().controllers[ci];
        std::string road = DiscoveryRoad(c);
        for (int f = 0; f < 4; ++f) {
            if (road != kFileDrivers[f]) continue;
            unsigned n = ordinal[f]++;
            std::string name = road + std::to_string(n);
            host.AddFile("/proc/driver/" + road + "/" + name, DriverFileText(c, road));
            DeviceBinding binding;
            binding.controller = static_cast<int>(ci);
            binding.transport = road;
            std::string node = road == "qciss" ? "/dev/qciss-c" + std::to_string(n) + "d0" : "/dev/" + name;
            host.AddCharDevice(node, 104 + static_cast<unsigned>(f), n, binding);
            AddPciFunction(host, c, road, pciList);
        }
        if (road == "qkvraid") {
            unsigned n = sisOrdinal++;
            unsigned scsiHost = c.scsiHost.value_or(n);
            std::string text = "Ardivo Raid Controller: " + DriverVersion(c) + "\n";
            if (c.boardIdInFile)
                text += "Board ID: 0x" + Format("%08x", c.BoardId()) + "\n";
            text += "Model: " + c.productId + "\n";
            host.AddFile("/proc/scsi/qkvraid/" + std::to_string(scsiHost), text);
            DeviceBinding binding;
            binding.controller = static_cast<int>(ci);
            binding.transport = "qkvraid";
            host.AddCharDevice("/dev/qkvc" + std::to_string(n), 250, n, binding);
            host.AddSymlink("/dev/qkv" + std::to_string(n), "qkvc" + std::to_string(n));
            AddPciFunction(host, c, "qkvraid", pciList);
            // The adapter's virtual enclosure device, found through sysfs
            // when the driver gives no supplemental information.
            PciAddress a = ParsePciAddress(c.pci.address);
            std::string h = std::to_string(scsiHost);
            std::string target = h + ":1:" + std::to_string(c.sepTarget);
            std::string id = target + ":0";
            std::string dir = "/sys/devices/pci" + Format("%04x:%02x", a.domain, a.bus) + "/" + c.pci.address + "/host" +
                              h + "/target" + target + "/" + id;
            host.AddFile(dir + "/type", "13\n");
            host.AddFile(dir + "/model", "Korel Adapter   \n");
            host.AddDirectory(dir + "/scsi_device/" + id);
            host.AddSymlink(dir + "/scsi_device/" + id + "/device", "../../../" + id);
            host.AddSymlink("/sys/class/scsi_device/" + id, "../.." + dir.substr(4) + "/scsi_device/" + id);
        }
        if (c.transport == "bsg") {
            // The controller's block SCSI generic node, named by its SCSI address.
            DeviceBinding binding;
            binding.controller = static_cast<int>(ci);
            binding.transport = "bsg";
            host.AddCharDevice("/dev/bsg/" + std::to_string(ci) + ":0:0:0", 254, static_cast<unsigned>(ci), binding);
        }
        if (road == "mpt2sas") {
            DeviceBinding binding;
            binding.controller = static_cast<int>(ci);
            binding.transport = "csmi";
            unsigned n = c.csmiNode.value_or(static_cast<unsigned>(ci));
            host.AddCharDevice("/dev/mpt2ctl:" + std::to_string(n), 10, 220 + n, binding);
        }
    }
    if (!pciList.empty()) host.AddFile("/proc/bus/pci/devices", pciList);
}

void BuildManagementDrivers(Host& host) {
    bool nqrdv = false, korpqi = false;
    const std::vector<Controller>& controllers = host.Model().controllers;
    for (const Controller& c : controllers) {
        nqrdv = nqrdv || DiscoveryRoad(c) == "nqrdv";
        korpqi = korpqi || DiscoveryRoad(c) == "korpqi";
    }
    // The driver accepts every registration; the caller's result word stays 0.
    MgmtCallback registerNewDisk = [](Host&, std::uint64_t, std::uint32_t argCount, void* const* args) {
        if (argCount < 2 || !args[0] || !args[1]) return EINVAL;
        return 0;
    };
    if (nqrdv) {
        host.RegisterMgmtCallback("nqrdv.api", 18, [](Host& h, std::uint64_t, std::uint32_t n, void* const* a) {
            return NativePassthru(h, "nqrdv", n, a);
        });
        host.RegisterMgmtCallback("nqrdv.api", 16, [](Host& h, std::uint64_t, std::uint32_t n, void* const* a) {
            return NativeAdapterTable(h, "nqrdv", n, a);
        });
        host.RegisterMgmtCallback("nqrdv.api", 19, registerNewDisk);
    }
    if (korpqi) {
        host.RegisterMgmtCallback("korpqi.api", 18, [](Host& h, std::uint64_t, std::uint32_t n, void* const* a) {
            return NativePassthru(h, "korpqi", n, a);
        });
        host.RegisterMgmtCallback("korpqi.api", 16, [](Host& h, std::uint64_t, std::uint32_t n, void* const* a) {
            return NativeAdapterTable(h, "korpqi", n, a);
        });
        host.RegisterMgmtCallback("korpqi.api", 19, registerNewDisk);
    }
    std::vector<std::string> names = NvmeAdapterNames(host.Model());
    if (!names.empty()) {
        host.RegisterMgmtCallback("nvmeMgmt", 16, NvmeAdapterList);
        host.RegisterMgmtCallback("nvmeMgmt", 17, [](Host&, std::uint64_t, std::uint32_t, void* const*) { return 0; });
        int k = 0;
        for (std::size_t ci = 0; ci < controllers.size(); ++ci) {
            if (DiscoveryRoad(controllers[ci]) != "nvme") continue;
            int index = static_cast<int>(ci);
            const std::string& name = names[static_cast<std::size_t>(k++)];
            // An adapter whose management interface does not open.
            if (!controllers[ci].openable) continue;
            host.RegisterMgmtCallback("nvmeMgmt-" + name, 17,
                                      [index](Host& h, std::uint64_t, std::uint32_t n, void* const* a) {
                                          return NvmeAdapterIoctl(h, index, n, a);
                                      });
        }
    }
}

} // namespace

PciAddress ParsePciAddress(const std::string& text) {
    PciAddress a;
    unsigned domain = 0, bus = 0, device = 0, function = 0;
    if (std::sscanf(text.c_str(), "%x:%x:%x.%x", &domain, &bus, &device, &function) == 4) {
        a.domain = domain & 0xFFFF;
        a.bus = bus & 0xFF;
        a.device = device & 0x1F;
        a.function = function & 7;
    }
    return a;
}

std::string DiscoveryRoad(const Controller& c) {
    static const char* const drivers[] = {"qciss", "qrdv", "qrvdv", "qrddv", "qkvraid", "nqrdv", "korpqi", "mpt2sas", "nvme"};
    for (const char* d : drivers)
        if (c.driver == d) return c.driver;
    if (c.transport == "ciss" || c.transport == "bsg" || c.transport == "sg") return "qrdv";
    if (c.transport == "nqrdv") return "nqrdv";
    if (c.transport == "npqi") return "korpqi";
    if (c.transport == "csmi") return "mpt2sas";
    if (c.transport == "nvme") return "nvme";
    return std::string();
}

std::vector<std::string> NvmeAdapterNames(const Scenario& scenario) {
    std::vector<std::string> names;
    int k = 0;
    for (const Controller& c : scenario.controllers) {
        if (DiscoveryRoad(c) != "nvme") continue;
        names.push_back(c.adapterName.value_or("vmhba" + std::to_string(64 + k)));
        ++k;
    }
    return names;
}

void InstallDiscoveryTransports(Host& host) {
    host.RegisterIoctl(0x80044209ul, DriverVersionIoctl);
    host.RegisterIoctl(0x80084201ul, PciLocationIoctl);
    host.RegisterIoctl(0x42008ul, SisFib);
    host.RegisterIoctl(0x420ECul, SisRevision);
    host.RegisterIoctl(Core::SysMod::VEX_SEND_RAW_SRB_IOCTL, SisRawSrb);
}

void BuildDiscoveryRoads(Host& host) {
    BuildDriverFiles(host);
    BuildManagementDrivers(host);
}

} // namespace Sim
