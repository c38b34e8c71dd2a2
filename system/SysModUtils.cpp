#include "system/SysModUtils.h"

#include <cerrno>
#include <fcntl.h>

#include "foundation/Conversion.h"
#include "system/host/Seam.h"
#include "system/SysModLog.h"

namespace Core {
namespace SysMod {

namespace {

const char kSeparator[] = "\r\n";
const char kDeviceIndexMarker[] = ":CSMIDEVID:";
const int kNodeErrorLog = 0x11F0;

// Property `index` of the handle as toPropertyTable reads it, without
// splitting the rest.
std::string field(const std::string& handle, int index) {
    std::string::size_type start = 0;
    for (int i = 0; i < index; ++i) {
        const std::string::size_type p = handle.find(kSeparator, start);
        if (p == std::string::npos)
            return std::string();
        start = p + 2;
    }
    const std::string::size_type end = handle.find(kSeparator, start);
    return end == std::string::npos ? handle.substr(start) : handle.substr(start, end - start);
}

bool startsWith(const std::string& text, const char* prefix) { return text.compare(0, std::string(prefix).size(), prefix) == 0; }

// Phy and SAS address text of a "CSMI:" address; false when it is not one.
bool parseCsmi(const std::string& address, std::uint8_t& phy, std::string& sas) {
    phy = 0;
    sas.clear();
    if (!startsWith(address, "CSMI:"))
        return false;
    std::string rest = address.substr(5);
    std::string::size_type colon = rest.find(':');
    if (colon == std::string::npos)
        return false;
    phy = Conversion::toNumber<unsigned char>(rest.substr(0, colon));
    sas = rest.substr(colon + 1);
    return true;
}

} // namespace

const char* ProtocolName(unsigned int protocol) {
    switch (protocol) {
    case SPT_CISS: return "CISS";
    case SPT_CISS_PQI: return "CISS_PQI";
    case SPT_SIS: return "SIS";
    case SPT_CSMI: return "CSMI";
    case SPT_CSMI_PQI: return "CSMI_PQI";
    case SPT_SCSI: return "SCSI";
    case SPT_ESX_NQRDV: return "ESXnQRDV";
    case SPT_ESX_NPQI: return "ESXnPQI";
    default: return "Unknown";
    }
}

const char* const PropertyFieldNames[PROPERTY_COUNT] = {
    "PCI Vendor/Device ID", "PCI SS Vendor/Device ID", "PCI Device class", "Device Base ID",
    "Device Node",          "Slot Info",               "Serial Number",    "Firmware Version",
    "Option ROM Version",   "Controller Status",       "Driver Type",      "Driver ID",
    "Driver Name",          "Driver Version",          "Driver IO BypassSupport", "PCI Address (DBDF)",
    "Volume OS Name",       "OS Description",          "Volume Unique ID", "Device Index",
    "Protocol Type",        "Protocol Address",        "Bus Type",         "Device Type",
    "Parent Protocol Address", "Device Model",         "Volume In Use",    "IDE Channel",
};

std::string toDeviceInfo(const PropertyTable& table) {
    std::string handle;
    for (int i = 0; i < PROPERTY_COUNT; ++i) {
        handle += table[i];
        if (i + 1 < PROPERTY_COUNT)
            handle += kSeparator;
    }
    return handle;
}

void toPropertyTable(const std::string& handle, PropertyTable& table) {
    for (int i = 0; i < PROPERTY_COUNT; ++i)
        table[i].clear();
    std::string::size_type start = 0;
    int index = 0;
    while (index < PROPERTY_COUNT) {
        std::string::size_type p = handle.find(kSeparator, start);
        if (p == std::string::npos) {
            table[index].assign(handle, start, std::string::npos);
            return;
        }
        table[index++].assign(handle, start, p - start);
        start = p + 2;
    }
}

std::string getDeviceUniqueKey(const std::string& handle) { return field(handle, PROP_DEVICE_BASE_ID); }

std::uint16_t getDeviceIndex(const std::string& handle) {
    return Conversion::toNumber<unsigned short>(field(handle, PROP_DEVICE_INDEX));
}

std::uint16_t getDeviceType(const std::string& handle) {
    std::string type = field(handle, PROP_DEVICE_TYPE);
    if (type == "PHYSICAL_DRIVE") return 0;
    if (type == "TAPE_DRIVE") return 1;
    if (type == "EXPANDER") return 5;
    if (type == "SEP") return 6;
    return 8;
}

bool isSameDevice(const std::string& first, const std::string& second) {
    PropertyTable a, b;
    toPropertyTable(first, a);
    toPropertyTable(second, b);
    return a[PROP_DEVICE_BASE_ID] == b[PROP_DEVICE_BASE_ID] &&
           a[PROP_PROTOCOL_ADDRESS] == b[PROP_PROTOCOL_ADDRESS];
}

void HexPairsToBytes(const std::string& text, unsigned char* bytes) {
    if (bytes == nullptr || text.size() < 2)
        return;
    std::string::size_type count = text.size() < 16 ? text.size() / 2 : 8;
    for (std::string::size_type i = 0; i < count; ++i)
        bytes[i] = Conversion::hexStringToByte(text.substr(2 * i, 2));
}

std::string BytesToHexText(const unsigned char* data, unsigned int count, const char* separator) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned int i = 0; data != nullptr && i < count; ++i) {
        if (i != 0)
            out += separator;
        out += digits[data[i] >> 4];
        out += digits[data[i] & 0xF];
    }
    return out;
}

std::uint16_t getDeviceBusIndex(const std::string& handle) {
    PropertyTable table;
    toPropertyTable(handle, table);
    const std::string& address = table[PROP_PROTOCOL_ADDRESS];
    if (!startsWith(address, "CISS:"))
        return 0;
    unsigned char bytes[8] = {};
    HexPairsToBytes(address.substr(5), bytes);
    const std::string& type = table[PROP_DEVICE_TYPE];
    if (type == "EXTERNAL_LOGICAL_DEVICE" || type == "LOCAL_LOGICAL_DEVICE")
        return bytes[2];
    return bytes[3] & 0x3F;
}

std::uint8_t getPhyIdentifier(const std::string& handle) {
    std::uint8_t phy;
    std::string sas;
    parseCsmi(field(handle, PROP_PROTOCOL_ADDRESS), phy, sas);
    return phy;
}

std::uint8_t getParentPhyIdentifier(const std::string& handle) {
    std::uint8_t phy;
    std::string sas;
    parseCsmi(field(handle, PROP_PARENT_PROTOCOL_ADDRESS), phy, sas);
    return phy;
}

std::string getSasAddress(const std::string& handle) {
    std::string address = field(handle, PROP_PROTOCOL_ADDRESS);
    std::uint8_t phy;
    std::string sas;
    if (parseCsmi(address, phy, sas) || startsWith(address, "CSMI:"))
        return sas;
    if (startsWith(address, "CISS:"))
        return address.substr(5);
    return std::string();
}

std::string getParentSasAddress(const std::string& handle) {
    std::uint8_t phy;
    std::string sas;
    parseCsmi(field(handle, PROP_PARENT_PROTOCOL_ADDRESS), phy, sas);
    return sas;
}

void getSasAddress(const std::string& handle, unsigned char* bytes) { HexPairsToBytes(getSasAddress(handle), bytes); }

bool isCellBasedSystem() { return false; }

// ---------------------------------------------------------------- OpenDeviceNode

OpenDeviceNode::OpenDeviceNode(const PropertyTable& table, bool readOnly) {
    protocolText_ = table[PROP_PROTOCOL_TYPE];
    path_ = cutDeviceIndex(table[PROP_DEVICE_NODE]);
    nvme_ = table[PROP_BUS_TYPE] == "NVME";
    unsigned short protocol = Conversion::toNumber<unsigned short>(protocolText_);
    if (protocol == SPT_ESX_NQRDV || protocol == SPT_ESX_NPQI) {
        native_ = true;
        deviceIndex_ = Conversion::toNumber<int>(path_);
    }
    bsg_ = path_.find("/dev/bsg") != std::string::npos;
    deviceKey_ = table[PROP_DEVICE_BASE_ID];
    // Native-driver and NVMe devices name no node: their Device Node is an
    // index or a name, never a path to open.
    if (native_ || nvme_)
        return;
    open(readOnly, false);
}

OpenDeviceNode::OpenDeviceNode(const std::string& path, bool readOnly) {
    path_ = cutDeviceIndex(path);
    bsg_ = path_.find("/dev/bsg") != std::string::npos;
    open(readOnly, true);
}

OpenDeviceNode::~OpenDeviceNode() {
    if (descriptor_ != -1) {
        Host::host().Close(descriptor_);
        descriptor_ = -1;
    }
}

std::string OpenDeviceNode::cutDeviceIndex(const std::string& path) {
    std::string::size_type p = path.find(kDeviceIndexMarker);
    if (p == std::string::npos)
        return path;
    deviceIndex_ = Conversion::toNumber<int>(path.substr(p + sizeof kDeviceIndexMarker - 1));
    return path.substr(0, p);
}

void OpenDeviceNode::open(bool readOnly, bool pathForm) {
    int flags = O_RDWR;
    if (readOnly)
        flags = pathForm ? O_RDONLY : (O_RDONLY | O_NONBLOCK);
    errno = 0;
    descriptor_ = Host::host().Open(path_, flags);
    if (descriptor_ == -1) {
        errorCode_ = errno;
        DebugLog(kNodeErrorLog, "Error opening node (%s). Code: 0x%08X", path_.c_str(),
                 static_cast<unsigned int>(errorCode_));
    }
}

} // namespace SysMod
} // namespace Core
