// The surface status decoder of the diagnostic read.

#include <cstdint>

#include "command/ControllerTraits.h"
#include "diagnostics/core/DiagnosticAssociations.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/DiagnosticTypeProxies.h"
#include "diagnostics/core/FilterExtendedDrivemapController.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
typedef Payload::Layout::_SURFACE_STATUS SS;

const char kStructure[] = "SURFACE_STATUS";

// Which drives an array's entries belong to.
enum Entries { NONE, LOGICAL, PHYSICAL, PHYSICAL_BY_PORT };

struct BaseArray {
    const char* member;
    unsigned int count;
    Entries entries;
};
const BaseArray kBaseArrays[] = {
    {"pdwCurrentBlock", 32, PHYSICAL_BY_PORT},       {"pdwInconsistentBlock", 8, LOGICAL},
    {"pdwSurfaceAnalysisPassTime", 32, LOGICAL},     {"pdwSurfaceAnalysisPassCount", 32, LOGICAL},
    {"pwControllerResets", 32, LOGICAL},             {"pdwBlocksReassigned", 32, LOGICAL},
    {"pdwBigCurrentBlock", 128, PHYSICAL},           {"pdwBigInconsistentBlock", 32, LOGICAL},
};

// Where an extended array's count comes from.
enum Count { LOGICAL_DEVICES, PHYSICAL_DEVICES, CONTROLLER_UNITS };

struct ExtendedArray {
    const char* member;
    const char* type;
    Payload::Field<SS, Payload::Kind::DWORD> offset;
    Count count;
    unsigned int width;
    Entries entries;
};
const ExtendedArray kExtendedArrays[] = {
    {"wExtendedSurfaceAnalysisStatus", "WORD []", SS::dwOffsetToExtendedSurfaceAnalysisStatus, LOGICAL_DEVICES, 2, NONE},
    {"dwExtendedSurfaceAnalysisPassTime", "DWORD []", SS::dwOffsetToExtendedSurfaceAnalysisPassTime, LOGICAL_DEVICES, 4,
     LOGICAL},
    {"dwExtendedSurfaceAnalysisPassCount", "DWORD []", SS::dwOffsetToExtendedSurfaceAnalysisPassCount, LOGICAL_DEVICES,
     4, LOGICAL},
    {"wExtendedControllerResets", "WORD []", SS::dwOffsetToExtendedControllerResets, LOGICAL_DEVICES, 2, LOGICAL},
    {"dwExtendedBlocksReassigned", "DWORD []", SS::dwOffsetToExtendedBlocksReassigned, LOGICAL_DEVICES, 4, LOGICAL},
    {"qwExtendedInconsistentBlock", "QWORD []", SS::dwOffsetToExtendedInconsistentBlock, LOGICAL_DEVICES, 8, LOGICAL},
    {"qwExtendedCurrentBlock", "QWORD []", SS::dwOffsetToExtendedCurrentBlock, PHYSICAL_DEVICES, 8, PHYSICAL},
    {"dwVolumeParityInconsistenciesRepaired", "DWORD []", SS::dwOffsetToVolumeParityInconsistenciesRepaired,
     LOGICAL_DEVICES, 4, LOGICAL},
    {"dwDriveParityInconsistenciesRepaired", "DWORD []", SS::dwOffsetToDriveParityInconsistenciesRepaired,
     PHYSICAL_DEVICES, 4, PHYSICAL},
    {"dwExtendedInitializationPercentComplete", "BYTE []", SS::dwOffsetToExtendedInitializationPercentComplete,
     CONTROLLER_UNITS, 1, LOGICAL},
};

struct Sets {
    DriveNumberSet logical;
    DriveNumberSet physical;
    Common::shared_ptr<Core::Device> system;
};

// The index node of entry i, or an empty pointer when its drive is absent.
DiagnosticNode indexNode(const Sets& sets, Entries entries, unsigned int i) {
    DiagnosticMap keys;
    keys[Tree::ATTR_NAME_VALUE] = static_cast<unsigned short>(i);
    const unsigned short n = static_cast<unsigned short>(i);
    switch (entries) {
    case LOGICAL:
        if (!sets.logical.has(i))
            return DiagnosticNode();
        keys[Tree::ATTR_NAME_ASSOCIATION] = logicalDriveAssociation(n);
        break;
    case PHYSICAL:
        if (!sets.physical.has(i))
            return DiagnosticNode();
        keys[Tree::ATTR_NAME_ASSOCIATION] = deviceNumberAssociationBig(n);
        break;
    case PHYSICAL_BY_PORT:
        if (!sets.physical.has(shiftedDeviceNumber(n, sets.system)))
            return DiagnosticNode();
        keys[Tree::ATTR_NAME_ASSOCIATION] = deviceNumberAssociationSmall(n, sets.system);
        break;
    case NONE:
        return DiagnosticNode();
    }
    return diagnosticNode(Tree::ATTR_NAME_INDEX, std::move(keys));
}

void addIndexes(DiagnosticNode member, const Sets& sets, Entries entries, unsigned int count) {
    for (unsigned int i = 0; i < count; ++i)
        if (DiagnosticNode index = indexNode(sets, entries, i))
            member->Receive(index);
}

std::string elementsText(const unsigned char* at, unsigned int count, unsigned int width) {
    const unsigned int bytes = count * width;
    switch (width) {
    case 1: return toNumberTypeProxyWithSize(at, bytes);
    case 2: return toNumberTypeProxyWithSize(reinterpret_cast<const std::uint16_t*>(at), bytes);
    case 4: return toNumberTypeProxyWithSize(reinterpret_cast<const std::uint32_t*>(at), bytes);
    default: return toNumberTypeProxyWithSize(reinterpret_cast<const std::uint64_t*>(at), bytes);
    }
}

} // namespace

void ReadDeviceDiagnosticInfo::GetSenseSurfaceStatus(BMICDevice& controller, DiagnosticNode parent) {
    Common::shared_ptr<Core::Device> self = deviceOf(controller);
    Sets sets = {logicalDriveSet(self), physicalDriveSet(self), self.get() ? storageSystemFinder(self) : self};

    SenseControllerCommand<SenseSurfaceStatusTrait> sense;
    DiagnosticNode structure = senseStructure(*this, sense, controller, kStructure, parent);
    if (!structure)
        return;
    const unsigned char* bytes = sense.payload().bytes();
    const unsigned int length = sense.payloadSize();
    const Payload::Typed<SS> s(static_cast<const void*>(bytes), length);

    for (const BaseArray& array : kBaseArrays)
        addIndexes(findComposite(structure, array.member), sets, array.entries, array.count);

    if (sets.system.get() && FilterExtendedDrivemapController().apply(sets.system)) {
        DiagnosticMap keys;
        keys[Tree::ATTR_NAME_ASSOCIATION] = logicalDriveAssociation(static_cast<unsigned short>(s.value(SS::wCurrentVolume)));
        enrichMember(structure, "wCurrentVolume", keys);
    }

    const std::uint64_t fixed = s.value(SS::dwFixedStructureLength);
    for (const ExtendedArray& array : kExtendedArrays) {
        if (fixed <= array.offset.offset)
            continue;
        const std::uint64_t offset = s.value(array.offset);
        const unsigned int count = array.count == LOGICAL_DEVICES    ? static_cast<unsigned int>(s.value(SS::wMaximumLogicalDevicesSupported))
                                   : array.count == PHYSICAL_DEVICES ? static_cast<unsigned int>(s.value(SS::wMaximumPhysicalDevicesSupported))
                                                                     : controller.maxLogicalUnits();
        // A device-given array reaching past the received payload is left out.
        if (!insideReceived(offset, count, array.width, length))
            continue;
        DiagnosticMap keys;
        keys[Tree::ATTR_NAME_NAME] = std::string(array.member);
        keys[Tree::ATTR_NAME_TYPE] = std::string(array.type);
        keys[Tree::ATTR_NAME_SIZE] = count;
        keys[Tree::ATTR_NAME_OFFSET] = static_cast<unsigned int>(offset);
        keys[Tree::ATTR_NAME_VALUE] = elementsText(bytes + offset, count, array.width);
        DiagnosticNode member = diagnosticNode(Tree::ATTR_NAME_MEMBER, std::move(keys));
        structure->Receive(member);
        addIndexes(member, sets, array.entries, count);
    }
}

} // namespace Operations
