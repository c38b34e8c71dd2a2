/*
 * Decodes the redundant paths of enclosures and drives from their status payloads into lists of
 * attribute maps. Bit i of a path map stands for path i, and the same i selects the connector name
 * and box, so each builder walks the eight paths once and makes an entry for each one in its maps.
 * Enclosure lists put active paths first; drive lists do so on request. The two publish functions
 * then decide whether a list is long enough to become an attribute.
 */
#include "storage/discovery/DevicePathList.h"

#include "foundation/Conversion.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"

namespace Discovery {

namespace {

namespace SE = Interface::StorageMod::StorageEnclosure;
namespace TD = Interface::StorageMod::TapeDrive;
typedef Payload::Layout::_SENSE_BUS_PARAMETERS Bus;
typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS Status;

const unsigned int kPaths = 8;

void put(PathEntry& entry, const char* name, const std::string& value) {
    entry.insert(PathEntry::value_type(name, Core::AttributeValue(value)));
}

} // namespace

// Long names take 8 bytes each, so path 2 is read from bytes 16 to 23. A path number of 8 or more,
// or a blank long name, falls back to the short port. shortPortAsItStands keeps both of its bytes
// exactly, zero bytes included.
std::string activePort(const unsigned char* longNames, unsigned int activePath, bool longNamesSupported,
                       const unsigned char* shortPort, bool shortPortAsItStands) {
    std::string port;
    if (longNamesSupported && activePath < kPaths)
        port = Common::Trim(fieldText(longNames + 8 * activePath, 8));
    if (port.empty())
        port = shortPortAsItStands ? std::string(reinterpret_cast<const char*>(shortPort), 2) : fieldText(shortPort, 2);
    return port;
}

PathList enclosurePaths(const Common::copy_ptr<_SENSE_BUS_PARAMETERS>& payload, bool longNamesSupported) {
    Payload::Typed<Bus> p = Payload::typed(payload);
    const unsigned int number = static_cast<unsigned int>(p.value(Bus::bActivePathNumber));
    const unsigned int failed = static_cast<unsigned int>(p.value(Bus::bRedundantPathFailureMap));
    // A number of 8 or more means no path is active here and also keeps the shift within the map.
    // With number 1, failed 0x04 and present 0x03, active is 0x02 and paths is 0x07, so the list
    // runs 1, 0, 2 and path 2 is marked as failed.
    unsigned int active = number < kPaths ? 1u << number : 0u;
    unsigned int paths = failed | static_cast<unsigned int>(p.value(Bus::bRedundantPathPresentMap)) | active;
    // The connector maps are consulted only when the structure states a length above 1275. They
    // are added to the bits found so far, so more than one path can then be active.
    if (p.value(Bus::dwFixedStructureLength) > 1275) {
        active |= static_cast<unsigned int>(p.value(Bus::bActiveConnectorMap));
        paths |= static_cast<unsigned int>(p.value(Bus::bConnectorMap));
    }
    // The boxes are eight separate fields; the table lets the path number select one.
    const Payload::Field<Bus, Payload::Kind::BYTE> boxes[kPaths] = {Bus::bMultiPathBox1, Bus::bMultiPathBox2, Bus::bMultiPathBox3,
                                                                   Bus::bMultiPathBox4, Bus::bMultiPathBox5, Bus::bMultiPathBox6,
                                                                   Bus::bMultiPathBox7, Bus::bMultiPathBox8};
    // Two lists keep the path order within the active and the other paths; joining them afterwards
    // puts the active ones in front.
    PathList first, rest;
    for (unsigned int i = 0; i < kPaths; ++i) {
        if (!(paths & (1u << i)))
            continue;
        PathEntry entry;
        const std::string port = longNamesSupported ? fieldText(payload.bytes() + Bus::bLongConnectorName.offset + 8 * i, 8)
                                                    : fieldText(payload.bytes() + Bus::bMultiPathPort.offset + 2 * i, 2);
        put(entry, SE::ATTR_NAME_PORT, Common::Trim(port));
        put(entry, SE::ATTR_NAME_BOX, Conversion::toString(static_cast<unsigned int>(p.value(boxes[i]))));
        put(entry, SE::ATTR_NAME_MULTI_DOMAIN_STATUS,
            (failed & (1u << i)) ? SE::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE : SE::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK);
        put(entry, SE::ATTR_NAME_IS_PATH_ACTIVE,
            (active & (1u << i)) ? SE::ATTR_VALUE_IS_PATH_ACTIVE_TRUE : SE::ATTR_VALUE_IS_PATH_ACTIVE_FALSE);
        ((active & (1u << i)) ? first : rest).push_back(Core::AttributeValue(entry));
    }
    for (PathList::iterator e = rest.begin(); e != rest.end(); ++e)
        first.push_back(*e);
    return first;
}

// Tape drives use the two-byte port names, untrimmed, with the paths in number order.
PathList tapePaths(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& status) { return drivePaths(status, false, false); }

// Unlike in enclosurePaths, the active number adds no path of its own: an active path in neither
// map is not listed. With present 0x05, failed 0x02 and active path 2, the order is 2, 0, 1 when
// activeFirst is set and 0, 1, 2 otherwise.
PathList drivePaths(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& status, bool longNamesSupported, bool activeFirst) {
    Payload::Typed<Status> s = Payload::typed(status);
    const unsigned int present = static_cast<unsigned int>(s.value(Status::bRedundantPathPresentMap));
    const unsigned int failed = static_cast<unsigned int>(s.value(Status::bRedundantPathFailureMap));
    const unsigned int active = static_cast<unsigned int>(s.value(Status::bActivePathNumber));
    PathList paths;
    Core::AttributeValue first;
    bool activeKept = false;
    for (unsigned int p = 0; p < kPaths; ++p) {
        if (!((present | failed) & (1u << p)))
            continue;
        PathEntry entry;
        std::string port = fieldText(status.bytes() + Status::bMultiPathPort.offset + 2 * p, 2);
        if (longNamesSupported)
            port = fieldText(status.bytes() + Status::bLongConnectorName.offset + 8 * p, 8);
        // activeFirst also decides the trimming, so changing it for a caller alters the port texts
        // as well as the order.
        put(entry, TD::ATTR_NAME_PORT, activeFirst ? Common::Trim(port) : port);
        put(entry, TD::ATTR_NAME_BOX, Conversion::toString(static_cast<unsigned int>(s.valueAt(Status::bMultiPathBox, p))));
        // The status has one bay for the drive, so every path repeats it.
        put(entry, TD::ATTR_NAME_BAY, Conversion::toString(static_cast<unsigned int>(s.value(Status::bPhysicalBay))));
        put(entry, TD::ATTR_NAME_MULTI_DOMAIN_STATUS,
            (failed & (1u << p)) ? TD::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE : TD::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK);
        put(entry, TD::ATTR_NAME_IS_PATH_ACTIVE, active == p ? TD::ATTR_VALUE_IS_PATH_ACTIVE_TRUE : TD::ATTR_VALUE_IS_PATH_ACTIVE_FALSE);
        // The active entry is set aside and put in front after the loop. activeKept is needed
        // because the active number may match none of the listed paths.
        if (activeFirst && active == p) {
            first = Core::AttributeValue(entry);
            activeKept = true;
        } else {
            paths.push_back(Core::AttributeValue(entry));
        }
    }
    if (activeKept)
        paths.push_front(first);
    return paths;
}

// An empty list publishes nothing, so the device does not receive an empty attribute.
void publishPathList(Core::Device& device, const char* name, const PathList& paths) {
    if (!paths.empty())
        publishValue(device, name, Core::AttributeValue(paths));
}

// A single path offers no redundancy, so fewer than two entries publish nothing.
void publishRedundantPaths(Core::Device& device, const char* name, const PathList& paths) {
    if (paths.size() >= 2)
        publishValue(device, name, Core::AttributeValue(paths));
}

} // namespace Discovery
