// The one routine behind every feature subpage decoder: it finds each
// subpage of a table, appends its structure composite with the member dump,
// and explains the table's members behind their length gates.
//
// Nothing outside the 512-byte buffer is read: the dump shows only the
// members that lie wholly inside it, and a member whose bytes reach past it
// fails its gate whatever wPageLength says.

#include <cstdint>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/features/FeaturePageNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "foundation/Pair.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
using namespace FeaturePages;

typedef Common::pair<std::string, Core::AttributeValue> MeaningPair;

// The member's little-endian value.
std::uint64_t valueOf(const unsigned char* bytes, unsigned int width) {
    std::uint64_t value = 0;
    for (unsigned int i = width; i > 0; --i)
        value = (value << 8) | bytes[i - 1];
    return value;
}

bool isSet(std::uint64_t value, unsigned int position) { return position < 64 && ((value >> position) & 1u) != 0; }

void appendEntry(DiagnosticNode member, unsigned int position, bool wide, bool set, const char* pair,
                 const char* meaning, const char* status) {
    DiagnosticMap map;
    if (wide)
        map[Tree::ATTR_NAME_VALUE] = static_cast<std::uint32_t>(position);
    else
        map[Tree::ATTR_NAME_VALUE] = static_cast<unsigned char>(position);
    map[Tree::ATTR_NAME_BIT_VALUE] = static_cast<int>(set ? 1 : 0);
    map[Tree::ATTR_NAME_META_VALUE] = MeaningPair(pair, Core::AttributeValue(meaning));
    if (status != nullptr)
        map[Tree::ATTR_NAME_STATUS] = status;
    member->Receive(diagnosticNode(Tree::ATTR_NAME_BIT_POSITION, std::move(map)));
}

// Per element, the defined bits in row order, then the sweep's set bits
// ascending.
void addBitEntries(DiagnosticNode structure, const Member& row, const unsigned char* bytes) {
    for (unsigned int element = 0; element < row.elements; ++element) {
        const DiagnosticNode member = ReadDeviceDiagnosticInfo::findComposite(structure, row.name);
        const std::uint64_t value = valueOf(bytes + element * row.width, row.width);
        for (const Bit& bit : row.bits) {
            const bool set = isSet(value, bit.position);
            if ((bit.added == Added::WhenSet && !set) || (bit.added == Added::WhenClear && set))
                continue;
            appendEntry(member, bit.position, bit.widePosition, set, bit.pair, set ? bit.set : bit.clear, bit.status);
        }
        for (unsigned int position = 0; position < 32; ++position)
            if (isSet(row.sweep.positions, position) && isSet(value, position))
                appendEntry(member, position, false, true, row.sweep.pair, row.sweep.meaning,
                            Interface::StorageMod::ArrayController::ATTR_VALUE_STATUS_UNKNOWN_BIT_SET);
    }
}

// The meaning of the member's value in its own map.
void decorate(DiagnosticNode structure, const Member& row, const unsigned char* bytes) {
    const std::uint64_t value = valueOf(bytes, row.width);
    const char* meaning = row.decoration.otherwise;
    for (const ValueMeaning& v : row.decoration.values)
        if (v.value == value) {
            meaning = v.meaning;
            break;
        }
    enrichMember(structure, row.name, meaningKeys(row.decoration.pair, Core::AttributeValue(meaning)));
}

typedef void (*MemberRoutine)(DiagnosticNode structure, const Member& row, const unsigned char* bytes);

// One routine per member kind, in the order of Kind.
const MemberRoutine kKinds[] = {&addBitEntries, &decorate};

// The member's gate: the page length, the buffer's end and the byte that
// must not be 0.
bool admitted(const Member& member, const unsigned char* subpage, std::uint64_t length, unsigned int inside) {
    if (length < member.minLength)
        return false;
    if (static_cast<std::uint64_t>(member.offset) + static_cast<std::uint64_t>(member.width) * member.elements > inside)
        return false;
    return member.nonZeroAt == 0 || (member.nonZeroAt < inside && subpage[member.nonZeroAt] != 0);
}

} // namespace

void ReadDeviceDiagnosticInfo::decodeFeatureSubpages(const FeatureBuffer& buffer, DiagnosticNode parent,
                                                     Rows<Subpage> subpages) {
    bool previousFound = false;
    for (const Subpage& row : subpages) {
        if (row.lookup == Lookup::AfterPrevious && !previousFound)
            return;
        const unsigned char* subpage = Schema::ArrayController::getSenseFeaturePage(buffer, row.page, row.subpage);
        previousFound = subpage != nullptr;
        if (subpage != nullptr)
            decodeFeatureSubpage(buffer, subpage, parent, row);
    }
}

void ReadDeviceDiagnosticInfo::decodeFeatureSubpage(const FeatureBuffer& buffer, const unsigned char* subpage,
                                                    DiagnosticNode parent, const Subpage& row) {
    typedef Payload::Layout::_SENSE_FEATURE_PAGE_HEADER H;
    // The lookup returns only headers that lie inside the buffer.
    const unsigned int inside = static_cast<unsigned int>(buffer.bytes() + buffer.getSize() - subpage);
    DiagnosticMap map;
    map[Tree::ATTR_NAME_NAME] = row.display;
    DiagnosticNode structure = diagnosticNode(Tree::ATTR_NAME_STRUCTURE, std::move(map));
    parent->Receive(structure);
    ProcessStructure(row.structure, subpage, inside, structure, m_pDevice);

    const std::uint64_t length = Payload::Typed<H>(subpage, H::structureSize).value(H::wPageLength);
    for (const Member& member : row.members) {
        if (!admitted(member, subpage, length, inside)) {
            if (member.onShort == OnShort::Stop)
                return;
            continue;
        }
        kKinds[static_cast<std::size_t>(member.kind)](structure, member, subpage + member.offset);
    }
}

} // namespace Operations
