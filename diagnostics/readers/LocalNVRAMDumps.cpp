// The local NVRAM step of the controller's diagnostic read: the record of
// the controller's generation, decoded, and for two generations dumped raw.

#include <string>

#include "command/ControllerTraits.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/StorageModNames.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;

// First-generation boards: the fictitious subsystem vendor id in the low
// half, the board's subsystem id in the high half.
const unsigned int kPexmorBoards[] = {
    0x0104FE58u, 0x0105FE58u, 0x0106FE58u, 0x010AFE58u, 0x010BFE58u,
    0x010CFE58u, 0x010DFE58u, 0x010EFE58u, 0x010FFE58u, 0x0110FE58u,
};
const char* const kGrulvenFamilies[] = {
    AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GRULVEN,
    AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX,
    AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MILTROVA,
};

template <class T, std::size_t N, class V>
bool oneOf(const T (&values)[N], const V& value) {
    for (const T& v : values)
        if (value == v)
            return true;
    return false;
}

// Reads one generation's record under root; the raw dump follows the
// decoded members when the record has named fields.
template <class Trait>
void readRecord(ReadDeviceDiagnosticInfo& reader, BMICDevice& bmic, const char* name, bool rawDump,
                DiagnosticNode root) {
    SenseControllerCommand<Trait> sense;
    DiagnosticNode structure = senseStructure(reader, sense, bmic, name, root);
    if (!structure || !rawDump)
        return;
    const unsigned int size = sizeof(typename SenseControllerCommand<Trait>::Payload);
    extendedMember(structure, "bNVRAMRawHexDump", size, static_cast<unsigned char>(0), sense.payload().bytes(),
                   size);
}

} // namespace

void ReadDeviceDiagnosticInfo::GetLocalNVRAMData(Core::Device& controller, BMICDevice& bmic, unsigned int boardId,
                                                 DiagnosticNode root) {
    const std::string family = controller.getValueFor(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY);
    if (family == AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZJM_QUELLOR)
        return;
    if (oneOf(kPexmorBoards, boardId))
        readRecord<PexmorLocalNVRAMTrait>(*this, bmic, "PEXMOR_LOCAL_NVRAM", true, root);
    else if (oneOf(kGrulvenFamilies, family))
        readRecord<GrulvenLocalNVRAMTrait>(*this, bmic, "GRULVEN_LOCAL_NVRAM", true, root);
    else
        readRecord<TevrinLocalNVRAMTrait>(*this, bmic, "TEVRIN_LOCAL_NVRAM", false, root);
}

} // namespace Operations
