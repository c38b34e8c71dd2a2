// The drive erase progress decoder of the diagnostic read: the erase
// state's generic members, then the physical and logical drive erase state
// arrays, each with an index entry naming every drive whose state is not 0.

#include <vector>

#include "command/ControllerTraits.h"
#include "diagnostics/core/DiagnosticAssociations.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/DiagnosticTypeProxies.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "foundation/Conversion.h"
#include "storage/schema/PublishedNames.h"

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace PD = Interface::StorageMod::PhysicalDrive;
typedef Payload::Layout::_ERASE_STATE E;

// One erase state array: where its offset field lies, how many elements
// it holds, the fixed length that must reach past its offset field, and
// how its drives are named.
struct EraseArray {
    const char* member;
    Payload::Field<E, Payload::Kind::DWORD> offsetField;
    Payload::Field<E, Payload::Kind::WORD> countField;
    unsigned int fixedAbove;
    AssociationMap (*association)(const unsigned short& number);
};
const EraseArray kArrays[] = {
    {"wPhysicalDriveEraseState", E::wOffsetToPhysicalDriveEraseState, E::wMaximumPhysicalDevicesSupported, 0,
     &deviceNumberAssociationBig},
    {"wLogicalDriveEraseState", E::wOffsetToLogicalDriveEraseState, E::wMaximumLogicalDevicesSupported, 4,
     &logicalDriveAssociation},
};

// The array's words; none when the fixed part does not reach past its
// offset field, or when the array does not lie wholly inside the bytes
// received.
std::vector<unsigned short> eraseWords(const Payload::Typed<E>& state, const unsigned char* bytes, unsigned int length,
                                       const EraseArray& array) {
    std::vector<unsigned short> words;
    const std::uint64_t offset = state.value(array.offsetField);
    const std::uint64_t count = state.value(array.countField);
    if (state.value(E::dwFixedStructureLength) <= array.fixedAbove || !insideReceived(offset, count, 2, length))
        return words;
    for (std::uint64_t i = 0; i < count; ++i)
        words.push_back(static_cast<unsigned short>(bytes[offset + 2 * i] | bytes[offset + 2 * i + 1] << 8));
    return words;
}

void appendEraseArray(DiagnosticNode structure, const Payload::Typed<E>& state, const unsigned char* bytes,
                      unsigned int length, const EraseArray& array) {
    const std::vector<unsigned short> words = eraseWords(state, bytes, length, array);
    DiagnosticMap map;
    map[Tree::ATTR_NAME_TYPE] = std::string("WORD []");
    map[Tree::ATTR_NAME_SIZE] = static_cast<unsigned int>(words.size());
    map[Tree::ATTR_NAME_OFFSET] = static_cast<unsigned int>(state.value(array.offsetField));
    map[Tree::ATTR_NAME_NAME] = std::string(array.member);
    map[Tree::ATTR_NAME_VALUE] = toNumberTypeProxyWithSize<unsigned short>(
        words.data(), static_cast<unsigned int>(words.size() * sizeof(unsigned short)));
    structure->Receive(diagnosticNode(Tree::ATTR_NAME_MEMBER, map));
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == 0)
            continue;
        const unsigned short number = static_cast<unsigned short>(i);
        DiagnosticMap entry = meaningKeys(PD::ATTR_NAME_ERASE_STATUS, "0x" + Conversion::hexToString(words[i]));
        entry[Tree::ATTR_NAME_VALUE] = number;
        entry[Tree::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(array.association(number));
        ReadDeviceDiagnosticInfo::findComposite(structure, array.member)
            ->Receive(diagnosticNode(Tree::ATTR_NAME_INDEX, entry));
    }
}

} // namespace

void ReadDeviceDiagnosticInfo::GetSenseEraseProgress(BMICDevice& device, DiagnosticNode tree) {
    if (!deviceOf(device).get())
        return;
    SenseControllerCommand<SenseDriveEraseProgressTrait> sense;
    DiagnosticNode structure = senseStructure(*this, sense, device, E::structureName, tree);
    if (!structure.get())
        return;
    const unsigned char* bytes = sense.payload().bytes();
    const unsigned int length = sense.payloadSize();
    const Payload::Typed<E> state(static_cast<const void*>(bytes), length);
    for (const EraseArray& array : kArrays)
        appendEraseArray(structure, state, bytes, length, array);
}

} // namespace Operations
