/*
 * Builds the device handles for what lies behind a storage adapter and files them by device
 * category. Field 23 of the adapter's own handle picks the route: an array controller is asked for
 * one LUN report whose entries become handles directly, while another adapter is walked over CSMI.
 * That walk starts at the adapter's phys and descends through expanders by recursion, collecting
 * records in a map keyed by SAS address. The map is both the result and the guard that ends the
 * recursion, so handles are made from it after the walk is complete.
 */
#include "system/DiscoverPhysicalDevices.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "foundation/ByteOrder.h"
#include "foundation/host/Clock.h"
#include "system/CSMICommandHandler.h"
#include "system/InterfaceSysModCommand.h"
#include "system/LunReport.h"
#include "system/SysModLog.h"
#include "system/SysModUtils.h"

namespace Interface {
namespace SysMod {
namespace Discovery {

namespace {

const int kDiscoveryLog = 8;
const char kHexDigits[] = "0123456789ABCDEF";

} // namespace

// The category argument is unnamed and has no effect. The handle carries no address behind CISS:,
// so the index in field 19 is what tells two masked devices of one controller apart. Calling twice
// with the same index appends two equal handles.
bool DiscoverMaskedPhysicalDevice(const std::string& controller, std::uint16_t deviceIndex, EnPhysicalDeviceType,
                                  Common::list<std::string>& devices) {
    std::string fields[28];
    Core::SysMod::toPropertyTable(controller, fields);
    if (fields[23] != "ARRAY_CONTROLLER")
        return false;
    std::string device[28];
    device[3] = fields[3];
    device[4] = fields[4];
    device[20] = "9";
    device[21] = "CISS:";
    device[19] = std::to_string(deviceIndex);
    devices.push_back(Core::SysMod::toDeviceInfo(device));
    return true;
}

namespace {

// One handle for every usable entry of the list, filed by category; the
// number made.
std::int32_t fileHandles(const Core::SysMod::LunReport& report, const std::string& head,
                         const std::string (&fields)[28], PhysicalDeviceMap& devices) {
    const std::uint32_t count = report.count();
    std::int32_t made = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const unsigned char* entry = report.entry(i);
        const unsigned char* lun = entry;
        unsigned char code = entry[16];
        // A code that no branch below picks keeps its own number as the key and UNKNOWN as the
        // type; code 8, for example, lands under PHYSICAL_DEVICE_OTHER.
        std::uint16_t key = code;
        std::uint16_t index = 0;
        const char* type = "UNKNOWN";
        // External controllers are taken before the address check below, because their index comes
        // from byte 0 of the address and the check on byte 3 must not drop them.
        if (code == 7) {
            key = PHYSICAL_DEVICE_EXTERNAL_CONTROLLER;
            type = "EXTERNAL_ARRAY_CONTROLLER";
            index = lun[0];
        } else {
            if ((lun[3] & 0x3F) != 0)
                continue;
            // The low six bits of byte 7 count from 1 and byte 6 is the position within them:
            // bytes 7 and 6 of 0x41 and 0x05 give 1 * 256 + 5 - 256 = 5. With those six bits at
            // zero the result wraps in 16 bits, so 0 and 5 give 65285.
            index = static_cast<std::uint16_t>((lun[7] & 0x3F) * 256 + lun[6] - 256);
            // These three codes share one category pair; bit 0 of byte 17 alone decides between
            // tape and drive.
            if (code == 1 || code == 2 || code == 9) {
                bool tape = (entry[17] & 1) != 0;
                key = tape ? PHYSICAL_DEVICE_TAPE : PHYSICAL_DEVICE_DRIVE;
                type = tape ? "TAPE_DRIVE" : "PHYSICAL_DRIVE";
            } else if (code == 5) {
                key = PHYSICAL_DEVICE_EXPANDER;
                type = "EXPANDER";
            } else if (code == 6) {
                key = PHYSICAL_DEVICE_SEP;
                type = "SEP";
            }
        }
        // The handle toDeviceInfo joins from fields 3, 4, 19 to 21, 23 and 24.
        std::string device;
        // A size hint that saves regrowing the text for long reports; a longer text still fits,
        // since the string grows when needed.
        device.reserve(head.size() + fields[20].size() + fields[21].size() + 64);
        // The order of these appends is the field order. The head ends where field 19 begins, the
        // doubled line ends leave field 22 empty, and the last three leave 25 to 27 empty, so 27
        // line ends separate the 28 fields. The controller's own address, its field 21, becomes
        // field 24 here.
        device += head;
        device += std::to_string(index);
        device += "\r\n";
        device += fields[20];
        device += "\r\nCISS:";
        for (int b = 0; b < 8; ++b) {
            device += kHexDigits[lun[b] >> 4];
            device += kHexDigits[lun[b] & 0xF];
        }
        device += "\r\n\r\n";
        device += type;
        device += "\r\n";
        device += fields[21];
        device += "\r\n\r\n\r\n";
        devices[key].push_back(std::move(device));
        ++made;
    }
    return made;
}

} // namespace

// Zero with an empty map stands for a failed report as well as for a controller without devices,
// so callers cannot tell the two apart.
std::int32_t DiscoverDravinPhysicalDevices(const std::string& controller, PhysicalDeviceMap& devices) {
    devices.clear();
    std::string fields[28];
    Core::SysMod::toPropertyTable(controller, fields);

    Core::SysMod::LunReport report;
    if (!report.Read(controller, 0xC3, 0x02))
        return 0;
    // Fields 0 to 18, the same for every device: only 3 and 4 are set.
    std::string head = "\r\n\r\n\r\n" + fields[3] + "\r\n" + fields[4];
    // Fifteen line ends close fields 4 to 18. With the four written above that makes 19, which
    // places the next text in field 19.
    for (int i = 4; i < 19; ++i)
        head += "\r\n";
    // A list the host cannot hold is no list, as a failed report is none.
    try {
        return fileHandles(report, head, fields, devices);
    } catch (const std::bad_alloc&) {
        // The list may be half filed when memory runs out; emptying the map keeps it in step with
        // the returned 0.
        devices.clear();
        return 0;
    }
}

// ---------------------------------------------------------------- CSMI walk

namespace {

// Keyed by AddressUniqueID, which leaves out the route phy, so a device reached through two phys
// is one record.
typedef Common::map<std::uint64_t, Core::SysMod::CSMIPhysicalDeviceInfo> RecordMap;

// Offsets inside the CSMI buffers.
const std::size_t kPhyInfoSize = 2072;
const std::size_t kPhyCount = 20;
const std::size_t kPhyEntities = 24;
const std::size_t kPhyEntitySize = 64;
// The entities end exactly with the buffer: 24 + 32 * 64 = 2072, the size of the phy information.
// Change these numbers together.
const std::size_t kMaxPhys = 32;
const std::size_t kSmpSize = 2084;
const std::size_t kSmpResponse = 1064;

const unsigned int kGetPhyInfo = 0xCC770014u;
const unsigned int kSmpPassthru = 0xCC770017u;

// A raw copy of one phy entry, read by byte offset. CSMISMPDiscover fills the same offsets from an
// expander's answer, so the two Process functions treat directly attached and expander-attached
// devices alike; a new accessor needs its byte set there too.
struct PhyEntity {
    unsigned char bytes[kPhyEntitySize];
    unsigned char phyIdentifier() const { return bytes[20]; }
    unsigned char portIdentifier() const { return bytes[28]; }
    unsigned char linkRate() const { return bytes[29]; }
    unsigned char attachedType() const { return bytes[36]; }
    unsigned char attachedProtocol() const { return bytes[39]; }
    const unsigned char* attachedAddress() const { return bytes + 48; }
};

// What an SMP request needs to reach an expander, plus its phy count. The count is zero until
// CSMISMPReportGeneral has succeeded.
struct _SAS_LL_EXPANDER {
    std::uint8_t bPhyIdentifier;
    std::uint8_t bPortIdentifier;
    std::uint8_t bNegotiatedLinkRate;
    std::uint8_t bTargetPortProtocol;
    std::uint8_t bSASAddress[8];
    std::uint8_t bNumberOfPhys;
    std::uint8_t bReserved;
};

// Passed down the whole recursion. It owns nothing: the handler, the open node and the records
// live in DiscoverCSMIPhysicalDevices and must outlast it.
struct Walk {
    Core::SysMod::CSMICommandHandler& handler;
    Core::SysMod::OpenDeviceNode& node;
    RecordMap& records;
};

bool csmiCommand(Walk& walk, unsigned int code, unsigned char* buffer, unsigned int size,
                 std::uint32_t* returnCode = nullptr) {
    unsigned int rc = 0;
    bool ok = walk.handler.SendCSMICommand(walk.node, code, buffer, size, rc);
    if (returnCode != nullptr)
        *returnCode = rc;
    return ok;
}

// For the log lines only. Byte 16 is where the product field of INQUIRY data starts; the text runs
// to the first zero byte or the end of the 116-byte buffer, so it can include the revision that
// follows the product.
std::string productId(const unsigned char* inquiry) {
    std::size_t n = 0;
    while (16 + n < 116 && inquiry[16 + n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(inquiry + 16), n);
}

Core::SysMod::CSMIPhysicalDeviceInfo makeRecord(std::uint8_t type, const PhyEntity& entity, bool hasParent,
                                                 const Core::SysMod::CSMIAddress* parent, std::uint8_t phy) {
    Core::SysMod::CSMIPhysicalDeviceInfo record;
    // Clearing first leaves the parent address zero for a device attached directly to the adapter.
    std::memset(&record, 0, sizeof record);
    record.bDeviceType = type;
    record.Address.bPhyIdentifier = entity.phyIdentifier();
    std::memcpy(record.Address.bSASAddress, entity.attachedAddress(), 8);
    if (hasParent && parent != nullptr)
        record.ParentAddress = *parent;
    record.bParentPhyIndex = phy;
    return record;
}

void ProcessCSMIExpander(Walk& walk, const PhyEntity* entity, bool hasParent, const Core::SysMod::CSMIAddress* parent,
                         std::uint8_t phy);

// Asks the device itself what it is, since the phy data says only that it is an end device. A
// failed INQUIRY leaves no record.
void ProcessCSMIEndDevice(Walk& walk, const PhyEntity* entity, bool hasParent,
                          const Core::SysMod::CSMIAddress* parent, std::uint8_t phy) {
    if (entity == nullptr || entity->attachedType() != 0x10)
        return;
    Core::SysMod::CSMIAddress address;
    std::memset(&address, 0, sizeof address);
    address.bPhyIdentifier = entity->phyIdentifier();
    std::memcpy(address.bSASAddress, entity->attachedAddress(), 8);
    // INQUIRY with an allocation length of 0x74 = 116, the size of the buffer below; the two have
    // to change together.
    unsigned char cdb[6] = {0x12, 0x00, 0x00, 0x00, 0x74, 0x00};
    unsigned char inquiry[116] = {};
    unsigned char sense[40] = {};
    unsigned int length = sizeof inquiry;
    unsigned char scsiStatus = 0;
    if (!walk.handler.SendCSMISSPPassthruCommand(walk.node, Interface::SysMod::Command::EnTransferType(0), address, cdb,
                                                 sizeof cdb, inquiry, length, sense, sizeof sense, scsiStatus))
        return;
    std::uint8_t type = 0;
    // The whole first byte is compared, including the peripheral qualifier in its top three bits.
    // A unit that answers 0x7F, for example, falls to the default and is left out.
    switch (inquiry[0]) {
    case 0x00:
        Core::SysMod::DebugLog(kDiscoveryLog, "Direct Access Device. Product ID: %s", productId(inquiry).c_str());
        type = entity->attachedType();
        break;
    case 0x01:
        Core::SysMod::DebugLog(kDiscoveryLog, "Sequential Access Device. Product ID: %s",
                                 productId(inquiry).c_str());
        return;
    case 0x0D:
        Core::SysMod::DebugLog(kDiscoveryLog, "SES Device. Product ID: %s", productId(inquiry).c_str());
        // A code of its own, so that the handle loop can tell an enclosure processor from a disk,
        // which keeps 0x10.
        type = 0x1D;
        break;
    default:
        return;
    }
    Core::SysMod::CSMIPhysicalDeviceInfo record = makeRecord(type, *entity, hasParent, parent, phy);
    std::uint64_t key = AddressUniqueID(record);
    // The first path found wins: a second one to the same address does not replace the recorded
    // route or parent.
    if (walk.records.find(key) == walk.records.end())
        walk.records[key] = record;
}

// An SMP request frame to the expander over its route from the adapter.
void fillSmpRequest(unsigned char* buffer, const _SAS_LL_EXPANDER& expander, unsigned char requestLength,
                    unsigned char function) {
    // The route phy and port are those of the adapter, handed down unchanged through each expander
    // level. Bytes not set here must already be zero, so callers pass a freshly cleared buffer.
    buffer[20] = expander.bPhyIdentifier;
    buffer[21] = expander.bPortIdentifier;
    std::memcpy(buffer + 24, expander.bSASAddress, 8);
    buffer[32] = requestLength;
    buffer[36] = 0x40;   // SMP request frame
    buffer[37] = function;
}

bool CSMISMPReportGeneral(Walk& walk, _SAS_LL_EXPANDER* expander) {
    unsigned char buffer[kSmpSize] = {};
    fillSmpRequest(buffer, *expander, 4, 0x00);   // REPORT GENERAL
    if (!csmiCommand(walk, kSmpPassthru, buffer, sizeof buffer))
        return false;
    std::uint32_t responseBytes = 0;
    std::memcpy(&responseBytes, buffer + 1060, 4);
    // A command can succeed without any response bytes; the phy count would then be read from the
    // cleared buffer.
    if (responseBytes == 0)
        return false;
    expander->bNumberOfPhys = buffer[kSmpResponse + 9];
    return true;
}

bool CSMISMPDiscover(Walk& walk, _SAS_LL_EXPANDER* expander, std::uint8_t phy) {
    unsigned char buffer[kSmpSize] = {};
    fillSmpRequest(buffer, *expander, 12, 0x10);   // DISCOVER
    // The SMP frame starts at byte 36 and carries the phy number in its byte 9, hence 45.
    buffer[45] = phy;
    if (!csmiCommand(walk, kSmpPassthru, buffer, sizeof buffer))
        return false;
    const unsigned char* response = buffer + kSmpResponse;
    // Bytes 24 to 31 of the answer hold the attached address. A phy that names this very expander
    // there leads to nothing new.
    if (std::memcmp(response + 24, expander->bSASAddress, 8) == 0)
        return false;
    unsigned attachedType = (response[12] >> 4) & 7;
    PhyEntity entity;
    std::memset(&entity, 0, sizeof entity);
    if (attachedType != 0) {
        std::memcpy(entity.bytes + 12, response + 16, 8);
        std::memcpy(entity.bytes + 48, response + 24, 8);
        // Route phy and port come from the expander, not from the phy asked about, because
        // commands to the new device still leave through the same adapter phy.
        entity.bytes[20] = expander->bPhyIdentifier;
        entity.bytes[28] = expander->bPortIdentifier;
        entity.bytes[29] = 0;
        // Turns the three-bit type into the form the adapter reports: 1 becomes 0x10, 2 becomes
        // 0x20 and 3 becomes 0x30.
        entity.bytes[36] = static_cast<unsigned char>(attachedType * 16);
        entity.bytes[39] = response[15] & 0x0F;
    }
    Core::SysMod::CSMIAddress parent;
    std::memset(&parent, 0, sizeof parent);
    parent.bPhyIdentifier = expander->bPhyIdentifier;
    std::memcpy(parent.bSASAddress, expander->bSASAddress, 8);
    if (attachedType >= 2) {
        ProcessCSMIExpander(walk, &entity, true, &parent, phy);
        return true;
    }
    if (attachedType != 1)
        return false;
    // Bit 7 of byte 43 marks a virtual phy, which is accepted whatever its protocol bits say.
    // Other phys need the SSP target bit 0x08 or the SATA device bit 0x01.
    if ((response[43] & 0x80) != 0 || (response[15] & 0x09) != 0) {
        ProcessCSMIEndDevice(walk, &entity, true, &parent, phy);
        return true;
    }
    return false;
}

void ProcessCSMIExpander(Walk& walk, const PhyEntity* entity, bool hasParent, const Core::SysMod::CSMIAddress* parent,
                         std::uint8_t phy) {
    if (entity == nullptr)
        return;
    Core::SysMod::CSMIPhysicalDeviceInfo record = makeRecord(entity->attachedType(), *entity, hasParent, parent, phy);
    std::uint64_t key = AddressUniqueID(record);
    // Links between expanders can lead back to one already visited; this return ends the recursion
    // there.
    if (walk.records.find(key) != walk.records.end())
        return;
    // Has to happen before the phys are asked, or two linked expanders would descend into each
    // other without end. An expander that then fails REPORT GENERAL still keeps its record.
    walk.records[key] = record;
    _SAS_LL_EXPANDER expander;
    std::memset(&expander, 0, sizeof expander);
    expander.bPhyIdentifier = entity->phyIdentifier();
    expander.bPortIdentifier = entity->portIdentifier();
    expander.bNegotiatedLinkRate = entity->linkRate();
    expander.bTargetPortProtocol = entity->attachedProtocol();
    std::memcpy(expander.bSASAddress, entity->attachedAddress(), 8);
    if (!CSMISMPReportGeneral(walk, &expander))
        return;
    Core::SysMod::DebugLog(kDiscoveryLog, "Expander reports %d phys", expander.bNumberOfPhys);
    for (unsigned p = 0; p < expander.bNumberOfPhys; ++p) {
        // Spaces out the requests, at a cost in time: 36 phys take at least 1.8 seconds, and
        // nested expanders add their own.
        Common::Host::clock().SleepMilliseconds(50);
        // The result is dropped on purpose of the loop: one empty or failing phy does not stop the
        // others.
        CSMISMPDiscover(walk, &expander, static_cast<std::uint8_t>(p));
    }
}

std::string csmiAddressText(const Core::SysMod::CSMIAddress& address) {
    return "CSMI:" + std::to_string(address.bPhyIdentifier) + ":" + Core::SysMod::BytesToHexText(address.bSASAddress, 8);
}

} // namespace

// Byte 0 ends up lowest: the address 50 00 00 00 00 00 00 01 gives 0x0100000000000050. An address
// of zeros gives key 0, so devices without one share a single record.
std::uint64_t AddressUniqueID(const Core::SysMod::CSMIPhysicalDeviceInfo& record) {
    std::uint64_t key = 0;
    for (int i = 7; i >= 0; --i)
        key = (key << 8) | record.Address.bSASAddress[i];
    return key;
}

std::int32_t DiscoverCSMIPhysicalDevices(const std::string& adapter, PhysicalDeviceMap& devices) {
    devices.clear();
    std::string fields[28];
    Core::SysMod::toPropertyTable(adapter, fields);
    Core::SysMod::DebugLog(kDiscoveryLog, "Entered DiscoverCSMIPhysicalDevices.");
    RecordMap records;
    std::int32_t count = 0;
    {
        Core::SysMod::OpenDeviceNode node(fields, false);
        Core::SysMod::CSMICommandHandler handler(false);
        if (!node.isOpen()) {
            Core::SysMod::DebugLog(kDiscoveryLog, "Node open failed in DiscoverCSMIPhysicalDevices. Code: 0x%08X",
                                     static_cast<unsigned>(node.errorCode()));
        } else {
            unsigned char* info = static_cast<unsigned char*>(std::calloc(kPhyInfoSize, 1));
            if (info != nullptr) {
                std::uint32_t returnCode = 0;
                Walk walk{handler, node, records};
                if (!csmiCommand(walk, kGetPhyInfo, info, kPhyInfoSize, &returnCode)) {
                    Core::SysMod::DebugLog(kDiscoveryLog,
                                             "CSMI GetPhyInfo failed in DiscoverCSMIPhysicalDevices. ReturnCode: "
                                             "0x%08X, llError: 0x%08X",
                                             returnCode, static_cast<unsigned>(handler.lowLevelError()));
                } else {
                    unsigned phys = info[kPhyCount];
                    Core::SysMod::DebugLog(kDiscoveryLog, "CSMI GetPhysInfo returns %d phys", phys);
                    // The buffer holds 32 phy entities; the rest of a longer report is not there.
                    if (phys > kMaxPhys)
                        phys = kMaxPhys;
                    for (unsigned i = 0; i < phys; ++i) {
                        PhyEntity entity;
                        // Copied out of the buffer so that the entity has the same form as one
                        // built by CSMISMPDiscover.
                        std::memcpy(entity.bytes, info + kPhyEntities + kPhyEntitySize * i, kPhyEntitySize);
                        unsigned char type = entity.attachedType();
                        unsigned char protocol = entity.attachedProtocol();
                        // An end device must offer SSP (0x08) or SATA (0x01), an expander SMP
                        // (0x02); otherwise the phy is only logged.
                        if (type == 0x10 && (protocol & 0x09) != 0) {
                            Core::SysMod::DebugLog(kDiscoveryLog, "Phy %d: End device.", i);
                            ProcessCSMIEndDevice(walk, &entity, false, nullptr, static_cast<std::uint8_t>(i));
                        } else if ((type == 0x20 || type == 0x30) && (protocol & 0x02) != 0) {
                            Core::SysMod::DebugLog(kDiscoveryLog, "Phy %d: Expander.", i);
                            ProcessCSMIExpander(walk, &entity, false, nullptr, static_cast<std::uint8_t>(i));
                        } else {
                            Core::SysMod::DebugLog(kDiscoveryLog, "Phy %d: Unknown or not connected.", i);
                        }
                    }
                    for (RecordMap::iterator r = records.begin(); r != records.end(); ++r) {
                        const Core::SysMod::CSMIPhysicalDeviceInfo& record = r->second;
                        std::uint16_t key;
                        const char* type;
                        if (record.bDeviceType == 0x10) {
                            key = PHYSICAL_DEVICE_DRIVE;
                            type = "PHYSICAL_DRIVE";
                        } else if (record.bDeviceType == 0x1D) {
                            key = PHYSICAL_DEVICE_SEP;
                            type = "SEP";
                        } else if (record.bDeviceType == 0x20 || record.bDeviceType == 0x30) {
                            key = PHYSICAL_DEVICE_EXPANDER;
                            type = "EXPANDER";
                        } else {
                            // The walk also records types 0x40 to 0x70 when an expander reports
                            // them; they have no category and yield no handle.
                            continue;
                        }
                        std::string device[28];
                        device[3] = fields[3];
                        device[4] = fields[4];
                        device[20] = "3";
                        // The address text holds the route phy and the SAS address, so it names
                        // the path used as well as the device.
                        device[21] = csmiAddressText(record.Address);
                        device[23] = type;
                        device[24] = csmiAddressText(record.ParentAddress);
                        devices[key].push_back(Core::SysMod::toDeviceInfo(device));
                        ++count;
                    }
                }
                std::free(info);
            }
        }
        Core::SysMod::DebugLog(kDiscoveryLog, "DiscoverCSMIPhysicalDevices discovered %d devices", count);
    }
    return count;
}

std::int32_t DiscoverUnmaskedPhysicalDevices(const std::string& adapter, PhysicalDeviceMap& devices) {
    devices.clear();
    std::string fields[28];
    Core::SysMod::toPropertyTable(adapter, fields);
    Core::SysMod::DebugLog(kDiscoveryLog, "Entered DiscoverUnmaskedPhysicalDevices");
    // Field 23 is the only criterion: a handle with an empty or unknown type also takes the CSMI
    // route, where a node that does not open gives 0.
    std::int32_t count = fields[23] == "ARRAY_CONTROLLER" ? DiscoverDravinPhysicalDevices(adapter, devices)
                                                          : DiscoverCSMIPhysicalDevices(adapter, devices);
    Core::SysMod::DebugLog(kDiscoveryLog, "DiscoverUnmaskedPhysicalDevices discovered %d devices", count);
    return count;
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
