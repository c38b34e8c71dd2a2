#include "diagnostics/operations/ReadConfigurationData.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/InquiryCommands.h"
#include "command/payload/Typed.h"
#include "core/DeviceFinder.h"
#include "core/Filter.h"
#include "diagnostics/core/DiagnosticAssociations.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/DiagnosticTypeProxies.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/controller/ControllerInfoPublishing.h"
#include "storage/schema/DriveMap.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/PhysicalDrive.h"
#include "storage/schema/StorageModDeviceNames.h"

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace AC = Interface::StorageMod::ArrayController;
namespace Reason = Interface::ZELTMod::UnavailableOperationReason;
typedef Payload::Layout::_IDENTIFY_CONTROLLER Identify;
typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS DriveStatus;

const std::size_t kCreatorAt = 4192;
const std::size_t kCreatorLength = 16;

// Signatures in the order they are tested: where each sits in the image.
const struct {
    const char* text;
    std::size_t at;
} kSignatures[] = {{"QRDV_RIS", 8}, {"NURVIG", 1}, {"TRUVALK", 1}};

class ReadConfigurationDataFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = FilterOFAStatus(0).apply(device);
        if (!verdict)
            return verdict;
        if (device->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                      AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZJM_QUELLOR) ||
            !device->hasAttribute(AC::ATTR_NAME_PHYSICAL_DRIVE_COUNT)) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            return verdict;
        }
        if (Conversion::toNumber<unsigned short>(device->getValueFor(AC::ATTR_NAME_PHYSICAL_DRIVE_COUNT)) == 0)
            verdict = Interface::DiagnosticMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_PHYSICAL_DRIVE_COUNT_ZERO;
        return verdict;
    }
};

DiagnosticNode member(const char* type, unsigned int size, const std::string& name, const std::string& value) {
    DiagnosticMap map;
    map[Tree::ATTR_NAME_TYPE] = std::string(type);
    map[Tree::ATTR_NAME_SIZE] = size;
    map[Tree::ATTR_NAME_NAME] = name;
    map[Tree::ATTR_NAME_VALUE] = value;
    return diagnosticNode(Tree::ATTR_NAME_MEMBER, map);
}

DiagnosticNode structure(const char* name) {
    DiagnosticMap map;
    map[Tree::ATTR_NAME_NAME] = std::string(name);
    return diagnosticNode(Tree::ATTR_NAME_STRUCTURE, map);
}

// The signature the image carries, "" when none.
std::string signatureOf(const std::string& image) {
    if (image.size() <= 20)
        return std::string();
    for (const auto& s : kSignatures)
        if (image.compare(s.at, std::strlen(s.text), s.text) == 0)
            return s.text;
    return std::string();
}

// The drive's first read carries a mark of one of the signatures.
bool marked(const std::string& image) {
    for (const auto& s : kSignatures)
        if (image.size() > s.at && image[s.at] == s.text[0])
            return true;
    return false;
}

bool readBlocks(SCSIDevice& drive, unsigned long long lba, bool sixteen, unsigned char* into, unsigned int bytes,
                unsigned short blockSize) {
    if (sixteen) {
        SCSIRead16 read(lba, into, bytes, blockSize);
        read.NoCache(true);
        read.PassThrough(true);
        return read(drive);
    }
    const unsigned int lba32 = static_cast<unsigned int>(lba);
    SCSIRead10 read(lba32, into, bytes, blockSize);
    read.NoCache(true);
    read.PassThrough(true);
    return read(drive);
}

// The sector of one drive, read in chunks; false when a read failed, the
// first carried no mark or the host cannot hold the sector.
bool readImage(Schema::PhysicalDrive& drive, unsigned long long first, unsigned int blocks, unsigned short blockSize,
               std::string& image) {
    try {
        image.assign(static_cast<std::size_t>(blocks) * blockSize, '\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    const unsigned int group = blocks % 8 == 0 ? 8 : 1;
    // READ(10) only when every block of the sector has a 32-bit address.
    const bool sixteen = first > 0xFFFFFFFFull || blocks - 1ull > 0xFFFFFFFFull - first;
    for (unsigned int r = 0; r < blocks / group; ++r) {
        unsigned char* into = reinterpret_cast<unsigned char*>(&image[static_cast<std::size_t>(r) * group * blockSize]);
        if (!readBlocks(drive, first + static_cast<unsigned long long>(r) * group, sixteen, into, group * blockSize,
                        blockSize))
            return false;
        if (r == 0 && !marked(image))
            return false;
    }
    return true;
}

// The creators and the groups of drives holding the same image, under the
// diagnostic data of the result.
void publishConfigurationTree(Core::OperationReturn& result, const ReadConfigurationData::GroupMap& groups,
                              const ReadConfigurationData::CreationMap& creators) {
    DiagnosticNode root = diagnosticNode(Tree::ATTR_NAME_DIAGNOSTIC_DATA, DiagnosticMap());
    Core::AttributePublisher::Publish(result, Core::Attribute(Tree::ATTR_NAME_DIAGNOSTIC_DATA, Core::AttributeValue(root)),
                                      false);
    DiagnosticNode created = structure("CREATED_BY_DATA");
    root->Receive(created);
    for (ReadConfigurationData::CreationMap::const_iterator c = creators.begin(); c != creators.end(); ++c) {
        char name[64];
        std::snprintf(name, sizeof name, "DeviceNumber %d controller creation ID", static_cast<int>(c->first));
        created->Receive(member("char []", static_cast<unsigned int>(c->second.size()), name, c->second));
    }
    for (ReadConfigurationData::GroupMap::const_iterator g = groups.begin(); g != groups.end(); ++g) {
        DiagnosticNode data = structure("CONFIGURATION_DATA");
        root->Receive(data);
        std::vector<unsigned short> numbers(g->second.begin(), g->second.end());
        const unsigned int size = static_cast<unsigned int>(numbers.size() * 2);
        data->Receive(member("WORD []", size, "wDeviceNumber",
                             toNumberTypeProxyWithSize<unsigned short>(numbers.data(), size)));
        DiagnosticNode numberNode = ReadDeviceDiagnosticInfo::findComposite(data, "wDeviceNumber");
        for (unsigned short n : numbers) {
            DiagnosticMap index;
            index[Tree::ATTR_NAME_VALUE] = n;
            index[Tree::ATTR_NAME_ASSOCIATION] = deviceNumberAssociationBig(n);
            numberNode->Receive(diagnosticNode(Tree::ATTR_NAME_INDEX, index));
        }
        const std::string signature = signatureOf(g->first);
        if (!signature.empty())
            data->Receive(member("char []", static_cast<unsigned int>(signature.size()), "sRISSignature", signature));
        const unsigned int bytes = static_cast<unsigned int>(g->first.size());
        data->Receive(member("BYTE []", bytes, "bBuffer",
                             toNumberTypeProxyWithSize<unsigned char>(
                                 reinterpret_cast<const unsigned char*>(g->first.data()), bytes)));
    }
}

} // namespace

ReadConfigurationData::ReadConfigurationData() : Core::DeviceOperation(TYPE_MODIFIER_NONE) {}

ReadConfigurationData::~ReadConfigurationData() {}

std::string ReadConfigurationData::nameImpl() const {
    return Interface::DiagnosticMod::ArrayController::OPERATION_READ_CONFIGURATION_DATA;
}

unsigned int ReadConfigurationData::eTypeImpl() const { return TYPE_READ; }

Common::shared_ptr<Core::Filter> ReadConfigurationData::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new ReadConfigurationDataFilter());
}

Core::OperationReturn ReadConfigurationData::visit(Schema::ArrayController& controller) {
    BMICDevice& access = controller;
    return visit(controller, access);
}

Core::OperationReturn ReadConfigurationData::visit(Core::Device& device, BMICDevice& access) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    SenseControllerCommand<IdentifyControllerTrait> identify;
    if (!DeviceCommandReturn::executeCommand(identify, access, result))
        return result;
    const Payload::Typed<Identify> id = Payload::typed(identify.payload());
    const unsigned int configured = static_cast<unsigned int>(id.value(Identify::bConfiguredLogicalDrives));
    const unsigned int count =
        configured == 255 ? static_cast<unsigned int>(id.value(Identify::wExtendedLogicalUnitCount)) : configured;

    bool rapidParity = false;
    for (unsigned short l = 0; result && !rapidParity && count != 0 && l < access.maxLogicalUnits(); ++l) {
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> config(l);
        if (!DeviceCommandReturn::executeCommand(config, access, result))
            break;
        SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(l);
        if (!DeviceCommandReturn::executeCommand(status, access, result))
            break;
        rapidParity = Schema::LogicalDrive::volumeStatus(status.payload()) ==
                      Interface::StorageMod::LogicalDrive::ATTR_VALUE_STATUS_RPI_IN_PROGRESS;
    }

    // A tree the host cannot hold fails the read.
    try {
        GroupMap groups;
        CreationMap creators;
        if (!rapidParity)
            collectConfigurationImages(device, access, identify.payload(), groups, creators);
        publishConfigurationTree(result, groups, creators);
    } catch (const std::bad_alloc&) {
        return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
    }
    return result;
}

void ReadConfigurationData::collectConfigurationImages(Core::Device& device, BMICDevice& access,
                                                       const Common::copy_ptr<_IDENTIFY_CONTROLLER>& identify,
                                                       GroupMap& groups, CreationMap& creators) {
    Common::shared_ptr<Core::Device> self = ControllerInfo::held(device);
    const IdentifyControllerDrivePresentMap present(access, identify);
    for (unsigned int bit = 0; bit < present.size() && bit <= 0xFFFF; ++bit) {
        if (!present.isSet(bit))
            continue;
        const unsigned short n = static_cast<unsigned short>(bit);
        char number[16];
        std::snprintf(number, sizeof number, "%u", bit);
        Schema::PhysicalDrive* drive = nullptr;
        if (self.get()) {
            Core::DeviceFinder finder(self);
            finder.AddAttribute(Core::Attribute(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                                std::string(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)));
            finder.AddAttribute(Core::Attribute(Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER, std::string(number)));
            drive = dynamic_cast<Schema::PhysicalDrive*>(finder.find(Core::DeviceFinder::DOWN).get());
        }
        Schema::PhysicalDrive::StatusBuffer status;
        Core::OperationReturn identified =
            drive ? Schema::PhysicalDrive::identifyPhysicalDrive(self, access, n, status) : Core::OperationReturn();
        const Payload::Typed<DriveStatus> s = Payload::typed(status);
        const unsigned long long blocks = drive && identified ? s.value(DriveStatus::dwRISSize) : 0;
        const unsigned long long blockSize = drive && identified ? s.value(DriveStatus::wLogicalBlockSize) : 0;
        const unsigned long long bytes = blocks * blockSize;
        if (!drive || !identified || s.value(DriveStatus::bZJMSupport) != 0 || bytes < SMALLEST_IMAGE) {
            groups[std::string()].push_back(n);
            continue;
        }
        std::string image;
        if (!readImage(*drive, s.value(DriveStatus::qwRISStartingLBA), static_cast<unsigned int>(blocks),
                       static_cast<unsigned short>(blockSize), image))
            continue;
        image[0] = '\0';
        image[image.size() - 1] = '\0';
        image[image.size() - 2] = '\0';
        // An image the host cannot hold again, as its group's key, leaves
        // its drive out like one it cannot read.
        try {
            creators[n] = image.substr(kCreatorAt, kCreatorLength);
            groups[image].push_back(n);
        } catch (const std::bad_alloc&) {
            creators.erase(n);
            GroupMap::iterator kept = groups.find(image);
            if (kept != groups.end() && kept->second.empty())
                groups.erase(kept);
        }
    }
}

} // namespace Operations
