// The host's PCI device list and configuration spaces for the scenario's
// controllers: /proc/bus/pci/devices, /proc/bus/pci/<bus>/<dev>.<fn> and
// /sys/bus/pci/devices/<address>.

#include <cstdio>
#include <string>

#include "sim/Host.h"

namespace Sim {

namespace {

struct Bdf {
    unsigned domain = 0, bus = 0, device = 0, function = 0;
};

// "0000:03:00.0"; a controller without an address gets bus 3 + its index.
Bdf AddressOf(const Controller& c, std::size_t index) {
    Bdf a;
    unsigned d, b, dev, fn;
    char tail;
    if (std::sscanf(c.pci.address.c_str(), "%x:%x:%x.%x%c", &d, &b, &dev, &fn, &tail) == 4 && d <= 0xFFFF &&
        b <= 0xFF && dev <= 0x1F && fn <= 7) {
        a.domain = d;
        a.bus = b;
        a.device = dev;
        a.function = fn;
    } else {
        a.bus = static_cast<unsigned>(3 + index) & 0xFF;
    }
    return a;
}

std::string Hex(const char* format, unsigned value) {
    char b[16];
    std::snprintf(b, sizeof b, format, value);
    return b;
}

void Put16(std::string& space, std::size_t offset, unsigned value) {
    space[offset] = static_cast<char>(value & 0xFF);
    space[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// Type 0 header of a RAID bus controller (class 01 04 00).
std::string ConfigSpace(const Controller& c) {
    std::string space(256, '\0');
    Put16(space, 0x00, c.pci.vendor);
    Put16(space, 0x02, c.pci.device);
    Put16(space, 0x04, 0x0146);     // memory space, bus master, parity, SERR
    Put16(space, 0x06, 0x0010);     // capabilities list
    space[0x0A] = 0x04;             // subclass: RAID
    space[0x0B] = 0x01;             // class: mass storage
    Put16(space, 0x2C, c.pci.subvendor);
    Put16(space, 0x2E, c.pci.subdevice);
    space[0x3D] = 0x01;             // interrupt pin A
    return space;
}

} // namespace

void PublishPci(Host& host) {
    std::string list;
    const std::vector<Controller>& controllers = host.Model().controllers;
    for (std::size_t i = 0; i < controllers.size(); ++i) {
        const Controller& c = controllers[i];
        Bdf a = AddressOf(c, i);
        unsigned devfn = (a.device << 3) | a.function;
        std::string driver = c.driver;
        list += Hex("%04x", a.domain) + Hex("%02x", a.bus) + "\t" + Hex("%02x", devfn) + "\t" +
                Hex("%04x", c.pci.vendor) + Hex("%04x", c.pci.device) + "\t" + Hex("%x", 32 + static_cast<unsigned>(i)) +
                (driver.empty() ? "" : "\t" + driver) + "\n";

        host.AddFile("/proc/bus/pci/" + Hex("%02x", a.bus) + "/" + Hex("%02x", a.device) + "." + Hex("%x", a.function),
                     ConfigSpace(c), 0644);

        std::string name = Hex("%04x", a.domain) + ":" + Hex("%02x", a.bus) + ":" + Hex("%02x", a.device) + "." +
                           Hex("%x", a.function);
        std::string dir = "/sys/devices/pci" + Hex("%04x", a.domain) + ":00/" + name;
        host.AddFile(dir + "/vendor", Hex("0x%04x", c.pci.vendor) + "\n");
        host.AddFile(dir + "/device", Hex("0x%04x", c.pci.device) + "\n");
        host.AddFile(dir + "/subsystem_vendor", Hex("0x%04x", c.pci.subvendor) + "\n");
        host.AddFile(dir + "/subsystem_device", Hex("0x%04x", c.pci.subdevice) + "\n");
        host.AddFile(dir + "/class", "0x010400\n");
        host.AddFile(dir + "/config", ConfigSpace(c));
        host.AddSymlink("/sys/bus/pci/devices/" + name, "../../../devices/pci" + Hex("%04x", a.domain) + ":00/" + name);
        if (!driver.empty()) {
            host.AddDirectory("/sys/bus/pci/drivers/" + driver);
            host.AddSymlink(dir + "/driver", "../../../bus/pci/drivers/" + driver);
            host.AddSymlink("/sys/bus/pci/drivers/" + driver + "/" + name, "../../../../devices/pci" +
                                                                                Hex("%04x", a.domain) + ":00/" + name);
        }
    }
    host.AddFile("/proc/bus/pci/devices", list, 0444);
}

} // namespace Sim
