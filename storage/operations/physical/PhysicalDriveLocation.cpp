// Where a physical drive sits and how it is reached: exposure to the
// operating system, port mode and connectors, port, box and bay, the
// redundant paths and the boot-target flag.

#include "core/DeviceFinder.h"
#include "storage/discovery/DevicePathList.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/operations/physical/PhysicalDriveReading.h"
#include "storage/operations/physical/ReadPhysicalDriveInfo.h"
#include "storage/schema/Finders.h"

namespace Operations {

using namespace PhysicalDriveReading;

namespace {

namespace PT = Interface::StorageMod::Port;

const unsigned int kPaths = 8;
const unsigned int kConnectors = 4;
// A connector byte with this value names no connector; publishPortMode neither counts it nor looks
// for a port behind it.
const unsigned char kNoConnector = 0xFF;
const unsigned char kUnknown = 0xFF;

const char* const kConnectorPhys[kConnectors] = {PD::ATTR_NAME_DRIVE_CONNECTOR_PHY0, PD::ATTR_NAME_DRIVE_CONNECTOR_PHY1,
                                                 PD::ATTR_NAME_DRIVE_CONNECTOR_PHY2, PD::ATTR_NAME_DRIVE_CONNECTOR_PHY3};
const unsigned int kPathTextCount = 4;
const char* const kPathTexts[kPathTextCount] = {PD::ATTR_NAME_MULTI_DOMAIN_PATH_0, PD::ATTR_NAME_MULTI_DOMAIN_PATH_1,
                                             PD::ATTR_NAME_MULTI_DOMAIN_PATH_2, PD::ATTR_NAME_MULTI_DOMAIN_PATH_3};

// Port mode by the connector mode byte; every value above 2 is unknown.
const char* portMode(unsigned int mode) {
    static const char* const sMode[] = {PD::ATTR_VALUE_PORT_MODE_DRAVIN, PD::ATTR_VALUE_PORT_MODE_HBA,
                                        PD::ATTR_VALUE_PORT_MODE_MIXED, PD::ATTR_VALUE_PORT_MODE_UNKNOWN};
    // publishPortMode passes a mode already folded to 3, which lands on the unknown entry just as
    // a raw 4 or 255 would.
    return sMode[mode > 2 ? 3 : mode];
}

// ":" and the text: the joint of the per-path texts.
std::string joined(const std::string& text) { return ":" + text; }

// Drive types that belong to no array holding a logical drive.
bool nonArray(Schema::PhysicalDrive::EnDriveType type) {
    return type == Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED || type == Schema::PhysicalDrive::DRIVE_TYPE_ARRAY_DATA ||
           type == Schema::PhysicalDrive::DRIVE_TYPE_ARRAY_SPARE ||
           type == Schema::PhysicalDrive::DRIVE_TYPE_UNSUPPORTED_FOR_RAID;
}

// The number is compared with 0xFF before it is narrowed, so 255 gives the unknown text, while 0
// is an ordinary number and gives "0".
std::string unknownOr(std::uint64_t number, const char* unknown) {
    return number == kUnknown ? std::string(unknown) : Conversion::toString(static_cast<unsigned int>(number));
}

} // namespace

// Works out a mode first, then reads the drive's flag bits by the rule of that mode. In mode 2
// without ID support the answer also depends on the drive's type, so the type has to be settled
// before this runs.
void ReadPhysicalDriveInfo::PublishDriveExposureToOS(Status status, DevicePtr controller, Schema::PhysicalDrive& drive) {
    const Payload::Typed<L> p = typed(status);
    unsigned int mode = static_cast<unsigned int>(p.value(L::bConnectorMode));
    // Without mixed mode support the connector mode byte is not used: the controller's own mode
    // decides, and the result is 1 for HBA and 0 for everything else.
    if (!controller->hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED))
        mode = is(*controller, AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA) ? 1 : 0;
    const std::uint64_t flags = p.value(L::dwMiscDriveFlags);
    const bool masked = ControllerInfo::bit(flags, 7);
    const bool direct = ControllerInfo::bit(flags, 8);
    const bool id = ControllerInfo::bit(flags, 14);
    const bool idSupport = controller->hasAttributeAndIsTrue(AC::ATTR_NAME_BIT14_MISCFLAGS_ID_PHYS_DRIVE_SUPPORT);
    // Stays false for a mode byte above 2, so a drive in an unknown mode is reported as not
    // exposed.
    bool exposed = false;
    // The mask bit does not have the same weight in each mode. With bits 7, 8 and 14 all set and
    // ID support present, mode 1 gives not exposed, mode 0 gives exposed through the ID bit, and
    // mode 2 looks at the ID bit alone and gives exposed.
    if (mode == 1)
        exposed = !masked;
    else if (mode == 0)
        exposed = (direct && !masked) || (idSupport && id);
    else if (mode == 2)
        exposed = idSupport ? id : (!masked && (direct || nonArray(drive.driveType())));
    storeFlag(drive, PD::ATTR_NAME_MASKED_FROM_HBA_HAS_RIS, masked);
    postFlag(drive, PD::ATTR_NAME_DRIVE_EXPOSED_TO_OS, exposed);
}

// Compares the mode the drive reports with the ports it hangs on. The drive's answer holds only
// connector numbers, so each one is looked up among the port devices below the controller, and the
// findings of all connectors are merged into one set of flags.
void ReadPhysicalDriveInfo::publishPortMode(Core::Device& drive, const Status& status, DevicePtr controller) {
    if (!is(*controller, AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED, AC::ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE))
        return;
    const Payload::Typed<L> p = typed(status);
    const unsigned int raw = static_cast<unsigned int>(p.value(L::bConnectorMode));
    // Folding every unknown mode to 3 leaves a single value to test for when the ports are
    // compared below.
    const unsigned int m = raw > 2 ? 3 : raw;
    post(drive, PD::ATTR_NAME_PORT_MODE, portMode(m));
    // All four connector bytes are handed on as read, with 0xFF for an unused one included.
    for (unsigned int i = 0; i < kConnectors; ++i)
        post(drive, kConnectorPhys[i], Core::AttributeValue(static_cast<unsigned char>(p.valueAt(L::bConnectorInfo, i))));
    // The match is joined with "and", so one differing port settles it as false; the other three
    // are joined with "or", so one port is enough to set them.
    bool match = true, hba = false, pending = false, boot = false;
    unsigned int count = 0;
    for (unsigned int i = 0; i < kConnectors; ++i) {
        const unsigned int connector = static_cast<unsigned int>(p.valueAt(L::bConnectorInfo, i));
        if (connector != kNoConnector) {
            // Counted before the port lookup, so a connector in use counts towards dual domain
            // even when no port device is found for it.
            ++count;
            Core::DeviceList ports;
            // Attributes are compared as text, so the connector number is turned into decimal text
            // to match the port's connection number.
            Schema::findDown(controller, Interface::ZELTMod::Device::ATTR_NAME_TYPE, PT::ATTR_VALUE_TYPE_PORT,
                             PT::ATTR_NAME_PORT_CONNECTION_NUMBER, Conversion::toString(connector), ports);
            // Only the first port found is looked at; with none found the flags keep what the
            // earlier connectors gave.
            if (!ports.empty()) {
                const Core::Device& port = *ports.front();
                const std::string mode = port.getValueFor(PT::ATTR_NAME_PORT_MODE);
                // An unknown drive mode gives nothing to compare with, so the match is left as it
                // was.
                if (m != 3)
                    match = match && mode == portMode(m);
                hba = hba || mode == PT::ATTR_VALUE_PORT_MODE_HBA;
                pending = pending || is(port, PT::ATTR_NAME_PENDING_PORT_MODE, PT::ATTR_VALUE_PENDING_PORT_MODE_HBA);
                boot = boot || port.hasAttributeAndIsTrue(PT::ATTR_NAME_PORT_IS_BOOT_CONNECTOR);
            }
        }
        postFlag(drive, PD::ATTR_NAME_DRIVE_PORTS_MATCH, match);
    }
    // A port already in HBA mode outranks one where the change is still pending. With neither, the
    // drive type set earlier is left alone.
    if (hba)
        post(drive, PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_HBA_MODE);
    else if (pending)
        post(drive, PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING);
    postFlag(drive, PD::ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR, boot);
    // Connector bytes 0, 1, 0xFF and 0xFF give a count of 2 and so dual domain; 0 followed by
    // three times 0xFF gives 1 and does not.
    postFlag(drive, PD::ATTR_NAME_DRIVE_CONNECTOR_DUAL_DOMAIN, count > 1);
}

// Publishes port, box and bay. The port text has several sources, and the storage system's
// capabilities choose between them, because they tell which name fields of the answer are to be
// used.
void ReadPhysicalDriveInfo::publishLocation(Core::Device& drive, const Status& status, DevicePtr storageSystem) {
    const Payload::Typed<L> p = typed(status);
    const unsigned char* bytes = status.bytes();
    std::string text;
    if (storageSystem->hasAttributeAndIsTrue(AC::ATTR_NAME_LONG_BOX_CONNECTOR_NAME_SUPPORTED)) {
        // Trimmed before the test so that a name made only of blanks counts as empty and the short
        // port field is used in its place.
        text = Common::Trim(Discovery::fieldText(bytes + L::bLongBoxConnectorName.offset, L::bLongBoxConnectorName.size));
        if (text.empty())
            text = Discovery::fieldText(bytes + L::sPhysicalPort.offset, L::sPhysicalPort.size);
    } else {
        // An active path number past the eight long names has none: the
        // short port stands.
        text = Discovery::activePort(bytes + L::bLongConnectorName.offset,
                                     static_cast<unsigned int>(p.value(L::bActivePathNumber)),
                                     storageSystem->hasAttributeAndIsTrue(AC::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED),
                                     bytes + L::sPhysicalPort.offset);
    }
    // Two question marks in the port field stand for a port that is not known and are replaced by
    // the schema's own value. An empty text is skipped by post.
    post(drive, PD::ATTR_NAME_PORT, text == "??" ? std::string(PD::ATTR_VALUE_PORT_UNKNOWN) : text);
    post(drive, PD::ATTR_NAME_BOX, unknownOr(p.value(L::bPhysicalBox), PD::ATTR_VALUE_BOX_UNKNOWN));
    post(drive, PD::ATTR_NAME_BAY, unknownOr(p.value(L::bPhysicalBay), PD::ATTR_VALUE_BAY_UNKNOWN));
}

void ReadPhysicalDriveInfo::publishPaths(Core::Device& drive, const Status& status, DevicePtr storageSystem) {
    const Payload::Typed<L> p = typed(status);
    const bool longNames = storageSystem->hasAttributeAndIsTrue(AC::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED);
    Discovery::publishRedundantPaths(drive, PD::ATTR_NAME_MULTI_DOMAIN_PATHS, Discovery::drivePaths(status, longNames, true));
    post(drive, PD::ATTR_NAME_MULTI_DOMAIN_PATH_ACTIVE_PATH,
            Core::AttributeValue(static_cast<unsigned char>(p.value(L::bActivePathNumber))));
    // A path counts towards the total when it is present or failed. A present map of 0x01 and a
    // failure map of 0x02 combine to 0x03, a total of 2, yet only path 0 gets a text below,
    // because the texts follow the present map alone.
    const unsigned int present = static_cast<unsigned int>(p.value(L::bRedundantPathPresentMap));
    const unsigned int paths = present | static_cast<unsigned int>(p.value(L::bRedundantPathFailureMap));
    unsigned char total = 0;
    for (unsigned int n = 0; n < kPaths; ++n)
        total = static_cast<unsigned char>(total + ((paths >> n) & 1u));
    post(drive, PD::ATTR_NAME_MULTI_DOMAIN_PATH_TOTAL_PATHS, Core::AttributeValue(total));
    // The bay is the same over every path, so its text is built once; port and box are read per
    // path.
    const std::string bay = joined(Conversion::toString(static_cast<unsigned int>(p.value(L::bPhysicalBay))));
    for (unsigned int n = 0; n < kPathTextCount; ++n) {
        if (!((present >> n) & 1u))
            continue;
        // Port names lie back to back, two characters each, so path 3 starts at byte 6 of the
        // field. Port "1I", box 1 and bay 4 give "1I:1:4".
        const std::string port = Discovery::fieldText(status.bytes() + L::bMultiPathPort.offset + 2 * n, 2);
        const std::string box = Conversion::toString(static_cast<unsigned int>(p.valueAt(L::bMultiPathBox, n)));
        post(drive, kPathTexts[n], port + joined(box) + bay);
    }
}

void ReadPhysicalDriveInfo::publishPathStatus(Core::Device& drive, const Status& status) {
    const Payload::Typed<L> p = typed(status);
    // Without any present path there is nothing to judge, and the status attribute is not touched.
    if (p.value(L::bRedundantPathPresentMap) == 0)
        return;
    // One set bit in the failure map is enough for a path failure, whichever path it belongs to.
    store(drive, PD::ATTR_NAME_MULTI_DOMAIN_STATUS,
        p.value(L::bRedundantPathFailureMap) != 0 ? PD::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE
                                                  : PD::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK);
}

// Marks the drive when its long unique ID equals one of the controller's two boot volumes. The
// drive's ID has to be published before this runs, otherwise it returns without a verdict. The
// secondary volume is looked at only when the controller has the primary attribute.
void ReadPhysicalDriveInfo::publishBootTarget(Core::Device& drive, DevicePtr controller) {
    if (!controller->hasAttribute(AC::ATTR_NAME_BOOT_VOLUME_PRIMARY) || !drive.hasAttribute(PD::ATTR_NAME_DRIVE_UNIQUE_ID_LONG))
        return;
    const std::string id = drive.getValueFor(PD::ATTR_NAME_DRIVE_UNIQUE_ID_LONG);
    // Only the true value is written; a drive that matches neither volume is left as it is.
    if (id == controller->getValueFor(AC::ATTR_NAME_BOOT_VOLUME_PRIMARY) ||
        id == controller->getValueFor(AC::ATTR_NAME_BOOT_VOLUME_SECONDARY))
        post(drive, PD::ATTR_NAME_BOOT_TARGET, PD::ATTR_VALUE_BOOT_TARGET_TRUE);
}

} // namespace Operations
