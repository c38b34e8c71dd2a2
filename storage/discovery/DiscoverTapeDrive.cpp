/*
 * Builds TapeDrive children for a controller or a drive cage. discover reads the controller's
 * identify data, then collects drive numbers in a map: those of the cage, or those in the boxes
 * present behind the controller. The map and the kind of parent go to a walk over the
 * tape-category devices, whose callback keeps three device types and reads each drive's status.
 * publishTape then fills the new object from that status and the inquiry answer before the parent
 * receives it.
 */
#include "storage/discovery/DiscoverTapeDrive.h"

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Structures.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DevicePathList.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/discovery/DriveDiscovery.h"
#include "storage/discovery/DriveMapOps.h"
#include "storage/schema/PhysicalDrive.h"
#include "storage/schema/TapeDrive.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace TD = Interface::StorageMod::TapeDrive;
typedef Payload::Layout::_IDENTIFY_CONTROLLER Identify;
typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS Status;
typedef Payload::Layout::_PASS_THROUGH_SPECIAL_INQUIRY Inquiry;
typedef Payload::Layout::_SCSI_STANDARD_INQUIRY_DATA Standard;
typedef Payload::Layout::_SCSI_DEVICE_INFORMATION Information;
typedef Payload::Layout::_SCSI_VENDOR_INQUIRY_DATA Vendor;

// Joins the bytes in memory order without separators, so the first byte leads the text.
std::string hexBytes(const unsigned char* bytes, unsigned int count) {
    std::string text;
    for (unsigned int i = 0; i < count; ++i)
        text += Conversion::hexToString<unsigned char>(bytes[i]);
    return text;
}

// Place, paths and WWID come from the drive status, while product, vendor, revision and serial
// number come from the inquiry answer.
void publishTape(Core::Device& tape, const Core::Device& controller, const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& status,
                 const Discovery::SpecialInquiry& inquiry) {
    Payload::Typed<Status> s = Payload::typed(status);
    const bool longNames = controller.hasAttributeAndIsTrue(AC::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED);
    const std::string port = Discovery::activePort(status.bytes() + Status::bLongConnectorName.offset,
                                                   static_cast<unsigned int>(s.value(Status::bActivePathNumber)), longNames,
                                                   status.bytes() + Status::sPhysicalPort.offset);
    Discovery::publishText(tape, TD::ATTR_NAME_PORT, port == "??" ? std::string(TD::ATTR_VALUE_PORT_UNKNOWN) : port);
    const unsigned int box = static_cast<unsigned int>(s.value(Status::bPhysicalBox));
    const unsigned int bay = static_cast<unsigned int>(s.value(Status::bPhysicalBay));
    // 255 marks an unknown box or bay, while 0 is an ordinary number and is published as such.
    Discovery::publishText(tape, TD::ATTR_NAME_BOX, box != 255 ? Conversion::toString(box) : std::string(TD::ATTR_VALUE_BOX_UNKNOWN));
    Discovery::publishText(tape, TD::ATTR_NAME_BAY, bay != 255 ? Conversion::toString(bay) : std::string(TD::ATTR_VALUE_BAY_UNKNOWN));
    if (controller.hasAttributeAndIs(AC::ATTR_NAME_MULTI_PATH_SUPPORTED, AC::ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE))
        Discovery::publishPathList(tape, TD::ATTR_NAME_MULTI_DOMAIN_PATHS, Discovery::tapePaths(status));
    Discovery::publishText(tape, TD::ATTR_NAME_WWID, hexBytes(status.bytes() + Status::bWWID.offset, 8));

    // The inquiry answer holds three responses at fixed places. Each view starts at its own
    // response and is given that response's size, so the field offsets count from there and not
    // from the start of the whole answer.
    Payload::Typed<Standard> standard(inquiry.bytes() + Inquiry::standardInquiryResponse.offset, Inquiry::standardInquiryResponse.size);
    Payload::Typed<Vendor> vendor(inquiry.bytes() + Inquiry::vendorInquiryResponse.offset, Inquiry::vendorInquiryResponse.size);
    Payload::Typed<Information> information(inquiry.bytes() + Inquiry::deviceInformationResponse.offset,
                                            Inquiry::deviceInformationResponse.size);
    Discovery::publishText(tape, TD::ATTR_NAME_PRODUCT_ID, standard.text(Standard::sProductID));
    Discovery::publishText(tape, TD::ATTR_NAME_VENDOR_ID, standard.text(Standard::sVendorID));
    Discovery::publishText(tape, TD::ATTR_NAME_REVISION_LEVEL, standard.text(Standard::sProductRevisionLevel));
    Discovery::publishText(tape, TD::ATTR_NAME_QUORVX_PRODUCT_ID, vendor.text(Vendor::sProductID));
    Discovery::publishText(tape, TD::ATTR_NAME_QUORVX_VENDOR_ID, vendor.text(Vendor::sVendorID));
    Discovery::publishText(tape, TD::ATTR_NAME_QUORVX_REVISION_LEVEL, vendor.text(Vendor::sProductRevisionLevel));
    Discovery::publishText(tape, TD::ATTR_NAME_SERIAL_NUMBER, information.text(Information::sSerialNumber));
    // Must come before the status, which reads this attribute back from the tape to choose between
    // the two OK values.
    Discovery::publishText(tape, TD::ATTR_NAME_QBR_MODE, DiscoverTapeDrive::qbrMode(standard.data()));
    Discovery::publishText(tape, TD::ATTR_NAME_STATUS,
                           tape.hasAttributeAndIs(TD::ATTR_NAME_QBR_MODE, TD::ATTR_VALUE_QBR_MODE_SUPPORTED_ENABLED)
                               ? TD::ATTR_VALUE_STATUS_OK_QBR_MODE
                               : TD::ATTR_VALUE_STATUS_OK);
    // A failed path outweighs the present ones: failed 0x02 with present 0x03 is a path failure.
    // With both maps zero the attribute is not published at all.
    const unsigned int failed = static_cast<unsigned int>(s.value(Status::bRedundantPathFailureMap));
    const unsigned int present = static_cast<unsigned int>(s.value(Status::bRedundantPathPresentMap));
    if (failed != 0)
        Discovery::publishText(tape, TD::ATTR_NAME_MULTI_DOMAIN_STATUS, TD::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE);
    else if (present != 0)
        Discovery::publishText(tape, TD::ATTR_NAME_MULTI_DOMAIN_STATUS, TD::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK);
}

} // namespace

// The vendor is compared as a full eight-character field, trailing blanks included, so trimming
// the text would break the match. Another vendor means not supported; a matching vendor that fails
// either later test means supported but disabled.
std::string DiscoverTapeDrive::qbrMode(const unsigned char* standardInquiry) {
    const Payload::Typed<Standard> standard(standardInquiry, Standard::structureSize);
    const std::string vendor = standard.text(Standard::sVendorID);
    if (vendor != "QUORVX  " && vendor != "QR      ")
        return TD::ATTR_VALUE_QBR_MODE_NOT_SUPPORTED;
    // Compared byte by byte because the signature is a part of the raw answer and needs no
    // terminator.
    const unsigned char* signature = standardInquiry + Standard::bVendorSpecific2.offset;
    const bool bootRestore = signature[0] == 'B' && signature[1] == 'R' && signature[2] == '-';
    // The low five bits hold the SCSI peripheral device type, and the mask drops the qualifier
    // above them: 0x25 & 0x1F is 0x05, a CD-ROM.
    const bool optical = (standardInquiry[0] & 0x1F) == 0x05;
    return bootRestore && optical ? TD::ATTR_VALUE_QBR_MODE_SUPPORTED_ENABLED : TD::ATTR_VALUE_QBR_MODE_SUPPORTED_DISABLED;
}

DiscoverTapeDrive::DiscoverTapeDrive() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

DiscoverTapeDrive::~DiscoverTapeDrive() {}

std::string DiscoverTapeDrive::nameImpl() const { return AC::OPERATION_DISCOVER_TAPE_DRIVES; }

unsigned int DiscoverTapeDrive::eTypeImpl() const { return TYPE_DISCOVER; }

Common::shared_ptr<Core::Filter> DiscoverTapeDrive::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new Discovery::StandardDiscoveryFilter());
}

Core::OperationReturn DiscoverTapeDrive::visit(Schema::ArrayController& controller) { return discover(controller, controller); }

Core::OperationReturn DiscoverTapeDrive::visit(Schema::DriveCage& cage) { return discover(cage, cage); }

Core::OperationReturn DiscoverTapeDrive::discover(Core::Device& parent, BMICDevice& access) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    // The parent may be a cage, so the controller object is looked up from it instead of being
    // taken from the argument.
    Common::shared_ptr<Core::Device> controllerDevice = arrayControllerFinder(parent.getDevicePtr());
    SenseControllerCommand<IdentifyControllerTrait> identify;
    if (!DeviceCommandReturn::executeCommand(identify, access, result))
        return result;
    // The cast yields null both when no controller was found and when the device is of another
    // class; either way no tape is made and the result stays as the identify left it.
    Schema::ArrayController* controller = dynamic_cast<Schema::ArrayController*>(controllerDevice.get());
    if (controller == nullptr)
        return result;
    Payload::Typed<Identify> id = Payload::typed(identify.payload());
    const Discovery::ParentKind kind = Discovery::parentKind(parent);
    PhysicalDriveMap boxed(access);
    if (kind == Discovery::ParentKind::Cage) {
        // A cast to a reference throws on a mismatch, so parentKind may answer Cage only for a
        // real DriveCage.
        const Schema::DriveCage& cage = dynamic_cast<const Schema::DriveCage&>(parent);
        const unsigned char perBus = static_cast<unsigned char>(id.value(Identify::bDrivesPerBus));
        if (perBus != 0) {
            // Drive numbers are laid out in groups of 16, with k groups to a bus. With 32 drives
            // per bus, k is 2; bus 1 and target 1 give group 2 * 1 + 1 = 3, so first is 48 and the
            // cage covers drives 48 to 63. Each step is cut to eight bits, so first is at most
            // 240.
            const unsigned char k = static_cast<unsigned char>(perBus >> 4);
            const unsigned char first = static_cast<unsigned char>(
                static_cast<unsigned char>(static_cast<unsigned char>(k * cage.busNumber()) + cage.targetNumber()) * 16u);
            // The counter is wider than a byte because the bound reaches 256 when first is 240; an
            // unsigned char would wrap and never end the loop.
            for (unsigned int n = first; n < first + 16u; ++n)
                boxed.set(n);
        } else {
            // Without a drives-per-bus figure the range cannot be computed, so the cage's own list
            // of installed drives is used.
            Discovery::addDrives(boxed, cage.installedDriveList());
        }
    } else {
        // The drives of the present boxes are gathered into one map, with the bus map read
        // separately for each box.
        Discovery::forEachPresentBox(access, static_cast<unsigned int>(id.value(Identify::bEnclosureCount)),
                                     [&](const Discovery::BusParameters& box) { Discovery::addDrives(boxed, SenseBusBusMap(access, box)); });
    }
    Discovery::forEachTapeCategoryDevice(
        kind, boxed, *controller, access, [&](const std::string& handle, unsigned short n, const Discovery::SpecialInquiry& inquiry) {
            // Sequential-access, write-once and optical-memory devices, by the
            // controller's device information (a tape in Quick Boot Restore
            // mode presents a CD-ROM only in its standard inquiry).
            const unsigned int type = Discovery::inquiryDeviceType(inquiry);
            // Returning here leaves only the callback, so the walk goes on with the next device.
            if (type != 0x01 && type != 0x04 && type != 0x07)
                return;
            Schema::PhysicalDrive::StatusBuffer status;
            Schema::PhysicalDrive::identifyPhysicalDrive(controllerDevice, access, n, status);
            // Owned by nobody until handOver, which comes last so that the parent receives a fully
            // published tape.
            Schema::TapeDrive* tape = new Schema::TapeDrive(handle, n);
            publishTape(*tape, *controller, status, inquiry);
            Discovery::handOver(parent, tape);
        });
    // Reflects the identify command alone; the walk and its callback do not write to it.
    return result;
}

} // namespace Operations
