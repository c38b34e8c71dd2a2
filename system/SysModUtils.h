#ifndef VEK_SYSTEM_SYSMODUTILS_H
#define VEK_SYSTEM_SYSMODUTILS_H

// The device handle: 28 property fields joined by CR LF, the one text that
// names a device to the system layer, and the node of one device opened for
// the life of one command.

#include <cstdint>
#include <string>

namespace Core {
namespace SysMod {

enum { PROPERTY_COUNT = 28 };

// The working form of a handle: index = field number.
typedef std::string PropertyTable[PROPERTY_COUNT];

// Field numbers of the property table.
enum EnPropertyField {
    PROP_PCI_IDS = 0,
    PROP_PCI_SUBSYSTEM_IDS = 1,
    PROP_PCI_CLASS = 2,
    PROP_DEVICE_BASE_ID = 3,
    PROP_DEVICE_NODE = 4,
    PROP_SLOT_INFO = 5,
    PROP_SERIAL_NUMBER = 6,
    PROP_FIRMWARE_VERSION = 7,
    PROP_OPTION_ROM_VERSION = 8,
    PROP_CONTROLLER_STATUS = 9,
    PROP_DRIVER_TYPE = 10,
    PROP_DRIVER_ID = 11,
    PROP_DRIVER_NAME = 12,
    PROP_DRIVER_VERSION = 13,
    PROP_DRIVER_IO_BYPASS = 14,
    PROP_PCI_ADDRESS = 15,
    PROP_VOLUME_OS_NAME = 16,
    PROP_OS_DESCRIPTION = 17,
    PROP_VOLUME_UNIQUE_ID = 18,
    PROP_DEVICE_INDEX = 19,
    PROP_PROTOCOL_TYPE = 20,
    PROP_PROTOCOL_ADDRESS = 21,
    PROP_BUS_TYPE = 22,
    PROP_DEVICE_TYPE = 23,
    PROP_PARENT_PROTOCOL_ADDRESS = 24,
    PROP_DEVICE_MODEL = 25,
    PROP_VOLUME_IN_USE = 26,
    PROP_IDE_CHANNEL = 27,
};

// Protocol numbers (field 20).
enum EnProtocolType : std::uint16_t {
    SPT_CISS = 0,
    SPT_CISS_PQI = 1,
    SPT_SIS = 2,
    SPT_CSMI = 3,
    SPT_CSMI_PQI = 4,
    SPT_SCSI = 5,
    SPT_UNKNOWN = 6,
    SPT_ESX_NQRDV = 7,
    SPT_ESX_NPQI = 8,
    SPT_NONE = 9,
};

// The debug-log name of a protocol number ("Unknown" for one without a name).
const char* ProtocolName(unsigned int protocol);

// Label of each field, as the property-table dump prints it.
extern const char* const PropertyFieldNames[PROPERTY_COUNT];

// Joins the 28 fields with CR LF (27 separators).
std::string toDeviceInfo(const PropertyTable& table);
// Splits a handle; missing fields are empty, text beyond the 28th is ignored.
void toPropertyTable(const std::string& handle, PropertyTable& table);

std::string getDeviceUniqueKey(const std::string& handle);
std::uint16_t getDeviceIndex(const std::string& handle);
// Physical device category of field 23: 0 drive, 1 tape, 5 expander, 6 SEP,
// 8 anything else (the values of the discovery's device categories).
std::uint16_t getDeviceType(const std::string& handle);
// Same field 3 and same field 21.
bool isSameDevice(const std::string& first, const std::string& second);
std::uint16_t getDeviceBusIndex(const std::string& handle);
std::uint8_t getPhyIdentifier(const std::string& handle);
std::uint8_t getParentPhyIdentifier(const std::string& handle);
std::string getSasAddress(const std::string& handle);
std::string getParentSasAddress(const std::string& handle);
// Writes at most 8 bytes of the SAS address of field 21.
void getSasAddress(const std::string& handle, unsigned char* bytes);
bool isCellBasedSystem();

// Each byte as two upper-case hexadecimal digits, the separator between
// bytes; empty without data.
std::string BytesToHexText(const unsigned char* data, unsigned int count, const char* separator = "");

// Hexadecimal pairs to bytes: n / 2 bytes for a text of n < 16 characters,
// 8 otherwise, none below 2 or without a buffer.
void HexPairsToBytes(const std::string& text, unsigned char* bytes);

// The node of one device, open for one command. Native-driver and NVMe
// devices are reached without a node and count as open.
class OpenDeviceNode {
public:
    OpenDeviceNode(const PropertyTable& table, bool readOnly);
    OpenDeviceNode(const std::string& path, bool readOnly);
    ~OpenDeviceNode();
    OpenDeviceNode(const OpenDeviceNode&) = delete;
    OpenDeviceNode& operator=(const OpenDeviceNode&) = delete;

    bool isOpen() const { return native_ || nvme_ || descriptor_ != -1; }
    int deviceIndex() const { return deviceIndex_; }
    int descriptor() const { return descriptor_; }
    int errorCode() const { return errorCode_; }
    bool isBlockSCSIGenericNode() const { return bsg_; }
    bool isNVMe() const { return nvme_; }
    bool isNative() const { return native_; }
    const std::string& deviceKey() const { return deviceKey_; }
    const std::string& protocolText() const { return protocolText_; }
    // The path opened (without a ":CSMIDEVID:" suffix).
    const std::string& path() const { return path_; }

private:
    std::string cutDeviceIndex(const std::string& path);
    void open(bool readOnly, bool pathForm);

    int errorCode_ = 0;
    int descriptor_ = -1;
    bool bsg_ = false;
    bool nvme_ = false;
    bool native_ = false;
    std::string deviceKey_;
    std::string protocolText_;
    int deviceIndex_ = -1;
    std::string path_;
};

} // namespace SysMod
} // namespace Core

#endif
