// The bus parameters decoder of the diagnostic read: one box or bus behind
// a controller, addressed by its two address bytes.

#include <cstdint>

#include "command/ControllerTraits.h"
#include "diagnostics/controller/BusParameterNames.h"
#include "diagnostics/core/DiagnosticAssociations.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/core/DiagnosticTypeProxies.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "storage/schema/SEP.h"
#include "storage/schema/StorageModDeviceNames.h"

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace DC = Interface::DiagnosticMod::DriveCage;
namespace SE = Interface::DiagnosticMod::StorageEnclosure;
// Layout of the sensed bus parameters. Its fields give both typed values through Typed and raw
// offsets for the lists that are walked byte by byte.
typedef Payload::Layout::_SENSE_BUS_PARAMETERS BP;
typedef Payload::Layout::_IDENTIFY_CONTROLLER ID;

const char kStructure[] = "SENSE_BUS_PARAMETERS";
// Bit 5 of bMoreControllerFlags in the identify data. It picks between the SAS and NOT_SAS rows of
// the flag tables.
const std::uint64_t kSasFlag = 0x20;
// A controller with exactly 128 units still gets no extended maps; 129 is the first count that
// does.
const unsigned int kPlainPhysicalUnits = 128;
// Must stay a multiple of 8, because the map's byte size is computed as kZonedBays / 8, here 16
// bytes.
const unsigned int kZonedBays = 128;
// Size in bytes of the count area that comes before the module states. Only its first two bytes
// are interpreted, but the states start after all 16.
const unsigned int kModuleCounts = 16;

// Which controllers decode a connection flag bit.
enum Kind { ANY, SAS, NOT_SAS };
// The status of the two connector bits: critical only when both are set.
const char kBothConnectors[] = "";

// One row of a flag table: a bit position counted from the lowest bit, the controllers it applies
// to, and what a set bit means. Two rows may share a bit if their kinds exclude each other.
struct Flag {
    unsigned int bit;
    Kind kind;
    const char* meaning;
    // kBothConnectors is recognised by its address and not by its text, so a row that wants that
    // rule must name the array itself.
    const char* status; // nullptr: none
};

// Nodes come out in row order. Bits 12 and 15 have one SAS and one NOT_SAS row each, so a set bit
// yields a single node whose meaning depends on the controller.
const Flag kConnectionFlags[] = {
    {0, ANY, DC::ATTR_VALUE_CONNECTION_FLAG_EXTERNAL_CONNECTOR_IS_USED, kBothConnectors},
    {1, ANY, DC::ATTR_VALUE_CONNECTION_FLAG_INTERNAL_CONNECTOR_IS_USED, kBothConnectors},
    {2, ANY, DC::ATTR_VALUE_CONNECTION_FLAG_DOWNGRADED_FROM_WIDE_TO_NARROW, Tree::ATTR_VALUE_STATUS_WARNING},
    {3, ANY, DC::ATTR_VALUE_CONNECTION_FLAG_PELARIS_STORAGE_DETECTED, nullptr},
    {4, ANY, DC::ATTR_VALUE_CONNECTION_FLAG_UNSUPPORTED_BACKPLANE_ATTACHED_TO_BUS, Tree::ATTR_VALUE_STATUS_WARNING},
    {5, ANY, DC::ATTR_VALUE_CONNECTION_FLAG_ENCLOSURE_INTERRUPT_TEST_FAILED, Tree::ATTR_VALUE_STATUS_WARNING},
    {6, ANY, DC::ATTR_VALUE_CONNECTION_FLAG_PROTOCOL_CHIP_NOT_PRESENT, Tree::ATTR_VALUE_STATUS_WARNING},
    {7, ANY, DC::ATTR_VALUE_CONNECTION_FLAG_BACKPLANE_SELECTION_ERROR, Tree::ATTR_VALUE_STATUS_WARNING},
    {8, SAS, DC::ATTR_VALUE_CONNECTION_FLAG_PSOC_OUT_OF_REVISION, Tree::ATTR_VALUE_STATUS_CRITICAL},
    {9, SAS, DC::ATTR_VALUE_CONNECTION_FLAG_PSOC_ERROR, Tree::ATTR_VALUE_STATUS_CRITICAL},
    {10, SAS, DC::ATTR_VALUE_CONNECTION_FLAG_PHY_ERRORS_DETECTED, Tree::ATTR_VALUE_STATUS_WARNING},
    {11, SAS, DC::ATTR_VALUE_CONNECTION_FLAG_SGPIO_ERROR, Tree::ATTR_VALUE_STATUS_CRITICAL},
    {12, SAS, DC::ATTR_VALUE_CONNECTION_FLAG_SINGLE_PORTED_DEVICE_WHERE_ONLY_IO_MODULE_2_PRESENT,
     Tree::ATTR_VALUE_STATUS_CRITICAL},
    {12, NOT_SAS, DC::ATTR_VALUE_CONNECTION_FLAG_TERMINATION_POWER_ERROR, Tree::ATTR_VALUE_STATUS_CRITICAL},
    {13, SAS, DC::ATTR_VALUE_CONNECTION_FLAG_REDUNDANT_IO_MODULES_NOT_CABLED_FOR_GOOD_FAULT_TOLERANCE,
     Tree::ATTR_VALUE_STATUS_WARNING},
    {14, SAS, DC::ATTR_VALUE_CONNECTION_FLAG_IO_MODULES_HAVE_MULTIPLE_PATHS_TO_CONTROLLER, Tree::ATTR_VALUE_STATUS_WARNING},
    {15, SAS, DC::ATTR_VALUE_CONNECTION_FLAG_BOX_FAILURE_DUE_TO_PRIMARY_IO_MODULE, Tree::ATTR_VALUE_STATUS_CRITICAL},
    {15, NOT_SAS, DC::ATTR_VALUE_CONNECTION_FLAG_CONNECTION_ERROR, Tree::ATTR_VALUE_STATUS_CRITICAL},
};

// Bit 2 of the more connection flags always gets a node: bay or ID numbering.
const Flag kMoreConnectionFlags[] = {
    {0, ANY, DC::ATTR_VALUE_CONNECTION_FLAG_RUNNING_IN_LVD_MODE, nullptr},
    {1, ANY, DC::ATTR_VALUE_CONNECTION_FLAG_DAUGHTERCARD_ATTACHED, nullptr},
    {2, ANY, DC::ATTR_VALUE_CONNECTION_FLAG_USING_BAY_NUMBERING, nullptr},
    {3, ANY, DC::ATTR_VALUE_CONNECTION_FLAG_UNSUPPORTED_FLASH_ROM, Tree::ATTR_VALUE_STATUS_CRITICAL},
    {4, ANY, DC::ATTR_VALUE_CONNECTION_FLAG_U160_DISABLED, Tree::ATTR_VALUE_STATUS_CRITICAL},
    {5, ANY, DC::ATTR_VALUE_CONNECTION_FLAG_BLINK_NOT_SUPPORTED, Tree::ATTR_VALUE_STATUS_INFORMATIONAL},
    {6, ANY, DC::ATTR_VALUE_CONNECTION_FLAG_INCORRECT_CABLING, Tree::ATTR_VALUE_STATUS_CRITICAL},
    {7, ANY, DC::ATTR_VALUE_CONNECTION_FLAG_BOX_SUPPORTS_IO_MODULE_REDUNDANCY, nullptr},
};
// Must match the bit of the bay numbering row in kMoreConnectionFlags. It takes effect only when
// flagBits is called with numbering set, so bit 2 of kConnectionFlags is treated as an ordinary
// flag.
const unsigned int kNumberingBit = 2;

// Indexed by the low two bits of a state byte, so it needs exactly four entries, in code order 0
// to 3.
const char* const kFanStates[] = {SE::ATTR_VALUE_FAN_MODULE_STATUS_OK, SE::ATTR_VALUE_FAN_MODULE_STATUS_DEGRADED,
                                  SE::ATTR_VALUE_FAN_MODULE_STATUS_FAILED, SE::ATTR_VALUE_FAN_MODULE_STATUS_MISSING};
// Same indexing as kFanStates: four entries, ordered by state code.
const char* const kPowerSupplyStates[] = {
    SE::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_OK, SE::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_DEGRADED,
    SE::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_FAILED, SE::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_MISSING};

// Pairs the name of an output member with the field that holds the map's offset. The map itself
// lies elsewhere in the payload and has to be bounds checked after that offset is read.
struct ExtendedMap {
    const char* member;
    Payload::Field<BP, Payload::Kind::WORD> offset;
};
const ExtendedMap kExtendedMaps[] = {
    {"bExtendedInstalledDriveMap", BP::wOffsetToExtendedInstalledDriveMap},
    {"bExtendedBusMap", BP::wOffsetToExtendedBusMap},
};

// For SAS the inner comparison is true and must equal sas; for NOT_SAS it is false, so the row
// applies when sas is false. ANY skips the test.
bool kindApplies(Kind kind, bool sas) { return kind == ANY || (kind == SAS) == sas; }

// Adds one bit node to member for each applicable row whose bit is set in word. With numbering
// true, the numbering bit gets a node in either state.
void flagBits(DiagnosticNode member, const Flag* flags, std::size_t count, std::uint64_t word, bool sas,
              bool numbering) {
    for (std::size_t i = 0; i < count; ++i) {
        const Flag& f = flags[i];
        const bool set = (word >> f.bit & 1u) != 0;
        // Keeps the numbering row alive when its bit is clear, since a clear bit there also
        // carries information.
        const bool always = numbering && f.bit == kNumberingBit;
        if (!kindApplies(f.kind, sas) || (!set && !always))
            continue;
        // A clear numbering bit means ID numbering, so the row's own text, which describes the set
        // state, is replaced.
        const char* meaning = always && !set ? DC::ATTR_VALUE_CONNECTION_FLAG_USING_ID_NUMBERING : f.meaning;
        const char* status = f.status;
        // The connector status depends on bits 0 and 1 together. A word of 0x0003 gives two
        // critical nodes, while 0x0001 gives one node with no status.
        if (status == kBothConnectors)
            status = (word & 3u) == 3u ? Tree::ATTR_VALUE_STATUS_CRITICAL : nullptr;
        member->Receive(bitNode(static_cast<unsigned char>(f.bit),
                                meaningKeys(DC::ATTR_NAME_CONNECTION_FLAG, std::string(meaning), status)));
    }
}

// Reads a little-endian word: bytes 0x34 0x12 give 0x1234. It does no bounds check, so the caller
// must first make sure that both bytes were received.
unsigned int wordAt(const unsigned char* bytes, std::uint64_t at) {
    return static_cast<unsigned int>(bytes[at]) | static_cast<unsigned int>(bytes[at + 1]) << 8;
}

// Wraps keys in an index node. The map is taken by value, so adding the index here does not alter
// a caller's copy, and callers can move theirs in.
DiagnosticNode indexNode(unsigned int i, DiagnosticMap keys) {
    keys[Tree::ATTR_NAME_VALUE] = static_cast<unsigned short>(i);
    return diagnosticNode(Tree::ATTR_NAME_INDEX, std::move(keys));
}

// Entry i of a list the device counts: word or byte i from the list's
// start, read only while inside the received payload.
void deviceNumbers(DiagnosticNode member, const unsigned char* bytes, unsigned int length, std::uint64_t start,
                   std::uint64_t count) {
    // The count comes from the payload and may promise more than arrived, so each two-byte entry
    // is checked before it is read. The walk stops at the first entry that does not fit; with
    // count 5 and room for 3, three nodes are added.
    for (unsigned int i = 0; i < count && insideReceived(start + 2u * i, 1, 2, length); ++i) {
        DiagnosticMap keys;
        keys[Tree::ATTR_NAME_ASSOCIATION] = deviceNumberAssociationBig(static_cast<unsigned short>(wordAt(bytes, start + 2u * i)));
        member->Receive(indexNode(i, std::move(keys)));
    }
}

// Adds a member covering count state bytes starting at at, with one index node per byte. The
// caller must already have checked that the whole range was received.
void moduleStates(DiagnosticNode structure, const char* name, const char* attribute, const char* const* states,
                  const unsigned char* bytes, std::uint64_t at, unsigned int count) {
    DiagnosticNode member = extendedMember(structure, name, static_cast<unsigned char>(count),
                                           static_cast<unsigned int>(at), bytes + at, count);
    // Only the low two bits choose the state, which keeps the index within the four-entry table. A
    // byte of 0x06 gives 2, the failed state.
    for (unsigned int j = 0; j < count; ++j)
        member->Receive(indexNode(j, meaningKeys(attribute, std::string(states[bytes[at + j] & 3u]))));
}

// The element-type modules area; the whole area must lie inside what was
// received, counts and states included.
void modules(DiagnosticNode structure, const Payload::Typed<BP>& s) {
    // This offset is read from the payload, so it is checked before use. Zero means there is no
    // modules area.
    const std::uint64_t m = s.value(BP::wOffsetToElementTypeModules);
    const unsigned char* bytes = s.data();
    // The offset must lie within the length the structure declares, and the 16 count bytes within
    // what was received. Only then may the two counts below be read.
    if (m == 0 || m >= s.value(BP::dwTotalStructureLength) || !insideReceived(m, kModuleCounts, 1, s.length()))
        return;
    const unsigned int fans = bytes[m];
    const unsigned int supplies = bytes[m + 1];
    // The counts decide how long the area is, so a second check is needed. With 4 fans and 2
    // supplies it covers 22 bytes: fan states from m + 16 and supply states from m + 20. If it
    // fails, nothing is added, not even the counts.
    if (!insideReceived(m, kModuleCounts + fans + supplies, 1, s.length()))
        return;
    DiagnosticNode counts = extendedMember(structure, "pbModuleCount", static_cast<unsigned char>(kModuleCounts),
                                           static_cast<unsigned short>(m), bytes + m, kModuleCounts);
    // Order matters: the position in this array becomes the index shown, and it equals the
    // position of the count byte in the area.
    const struct {
        const char* attribute;
        unsigned int count;
    } kCounts[] = {{SE::ATTR_NAME_FAN_MODULE_COUNT, fans}, {SE::ATTR_NAME_POWER_SUPPLY_MODULE_COUNT, supplies}};
    for (unsigned int i = 0; i < 2; ++i) {
        DiagnosticMap keys =
            meaningKeys(kCounts[i].attribute, Core::AttributeValue(static_cast<unsigned char>(kCounts[i].count)));
        keys[Tree::ATTR_NAME_VALUE] = static_cast<unsigned char>(i);
        counts->Receive(diagnosticNode(Tree::ATTR_NAME_INDEX, std::move(keys)));
    }
    // Fan states come directly after the count area, and the supply states follow the last fan
    // state. The supply offset therefore depends on the fan count.
    moduleStates(structure, "pbFanModuleStatus", SE::ATTR_NAME_FAN_MODULE_STATUS, kFanStates, bytes, m + kModuleCounts,
                 fans);
    moduleStates(structure, "pbPowerSupplyModuleStatus", SE::ATTR_NAME_POWER_SUPPLY_MODULE_STATUS, kPowerSupplyStates,
                 bytes, m + kModuleCounts + fans, supplies);
}

// The extended drive maps of a controller beyond 128 physical units; a map
// reaching past the received payload is left out.
void extendedMaps(DiagnosticNode structure, const Payload::Typed<BP>& s, unsigned int units) {
    if (units <= kPlainPhysicalUnits)
        return;
    // Rounds up to whole bytes: 129 units need 17 bytes, which is 136 bits. The loop below covers
    // all 136, padding bits included.
    const unsigned int n = (units + 7) / 8;
    for (const ExtendedMap& map : kExtendedMaps) {
        const std::uint64_t o = s.value(map.offset);
        // Each map is judged by itself, so one that does not fit leaves the other unaffected.
        if (!insideReceived(o, n, 1, s.length()))
            continue;
        const unsigned char* bits = s.data() + o;
        DiagnosticNode member = extendedMember(structure, map.member, n * 8, static_cast<unsigned short>(o), bits, n);
        // Bit i sits in byte i / 8, lowest bit first; device 10 is bit 2 of byte 1. Clear bits get
        // no node.
        for (unsigned int i = 0; i < n * 8; ++i)
            if ((bits[i / 8] >> (i % 8) & 1u) != 0) {
                DiagnosticMap keys;
                // The bit position is itself the device number, so no lookup is needed to build
                // the association.
                keys[Tree::ATTR_NAME_ASSOCIATION] = deviceNumberAssociationBig(static_cast<unsigned short>(i));
                member->Receive(bitNode(static_cast<unsigned short>(i), keys));
            }
    }
}

// Marks a whole failure map as critical when at least one bit is set. It does not break the map
// down into bits, and a zero map leaves the member as it was dumped.
void failureMap(DiagnosticNode structure, const char* member, std::uint64_t value) {
    if (value == 0)
        return;
    DiagnosticMap keys;
    keys[Tree::ATTR_NAME_STATUS] = std::string(Tree::ATTR_VALUE_STATUS_CRITICAL);
    enrichMember(structure, member, keys);
}

} // namespace

// Senses one box or bus, lets senseStructure dump the raw members under parent, then attaches
// meanings to those members by name. The decoders therefore have to run after senseStructure, and
// the variable-length areas are handled last.
void ReadDeviceDiagnosticInfo::GetSenseBusParameters(BMICDevice& device, DiagnosticNode parent,
                                                     unsigned char const& addressHigh, unsigned char const& addressLow) {
    // Stays false if the identify command fails, so the flags are then decoded with their NOT_SAS
    // meanings instead of abandoning the read.
    bool sas = false;
    {
        // The block limits the identify payload to this one question. The id view is built on that
        // payload and must not be used outside it; only the sas result is kept.
        SenseControllerCommand<IdentifyControllerTrait> identify;
        if (identify(device)) {
            const Payload::Typed<ID> id(static_cast<const void*>(identify.payload().bytes()), identify.payloadSize());
            sas = (id.value(ID::bMoreControllerFlags) & kSasFlag) != 0;
        }
    }
    SenseControllerCommand<SenseBusParametersTrait> sense;
    // The high byte is the upper half of the address: 0x01 and 0x02 give 258.
    sense.SetAddress(static_cast<unsigned int>(addressHigh) * 256u + addressLow);
    DiagnosticNode structure = senseStructure(*this, sense, device, kStructure, parent);
    // Without a structure there are no members to attach meanings to.
    if (!structure)
        return;
    const unsigned char* bytes = sense.payload().bytes();
    const unsigned int length = sense.payloadSize();
    const Payload::Typed<BP> s(static_cast<const void*>(bytes), length);

    flagBits(findComposite(structure, "wConnectionFlags"), kConnectionFlags,
             sizeof kConnectionFlags / sizeof kConnectionFlags[0], s.value(BP::wConnectionFlags), sas, false);
    // Kept because it bounds two lists, the device numbers here and the device types further down.
    // Entry i of both describes the same SEP.
    const std::uint64_t seps = s.value(BP::bSEPCount);
    deviceNumbers(findComposite(structure, "wSEPDeviceNumbers"), bytes, length, BP::wSEPDeviceNumbers.offset, seps);
    deviceNumbers(findComposite(structure, "wExpanderDeviceNumbers"), bytes, length, BP::wExpanderDeviceNumbers.offset,
                  s.value(BP::bExpanderCount));
    flagBits(findComposite(structure, "bMoreConnectionFlags"), kMoreConnectionFlags,
             sizeof kMoreConnectionFlags / sizeof kMoreConnectionFlags[0], s.value(BP::bMoreConnectionFlags), sas, true);

    DiagnosticNode types = findComposite(structure, "bSEPDeviceTypes");
    // Types are one byte each, so the offset advances by i and not by 2 * i. The bounds check
    // again ends the list early when the payload is shorter than the count claims.
    for (unsigned int i = 0; i < seps && insideReceived(BP::bSEPDeviceTypes.offset + i, 1, 1, length); ++i) {
        const unsigned char code = bytes[BP::bSEPDeviceTypes.offset + i];
        types->Receive(indexNode(i, meaningKeys(Interface::StorageMod::SEP::ATTR_NAME_SEP_TYPE, Schema::SEP::sepType(code))));
    }
    failureMap(structure, "bIOModuleFailureMap", s.value(BP::bIOModuleFailureMap));
    failureMap(structure, "bRedundantPathFailureMap", s.value(BP::bRedundantPathFailureMap));

    DiagnosticNode bays = findComposite(structure, "pbZonedInEnclosureBayMap");
    // The map is handled as a unit: unless all 16 bytes were received, no bay gets a node.
    if (insideReceived(BP::pbZonedInEnclosureBayMap.offset, kZonedBays / 8, 1, length))
        for (unsigned int i = 0; i < kZonedBays; ++i) {
            // Every bay gets a node with a true or false value, unlike the flag members, where a
            // clear bit is normally left out.
            const bool zoned = (bytes[BP::pbZonedInEnclosureBayMap.offset + i / 8] >> (i % 8) & 1u) != 0;
            bays->Receive(bitNode(static_cast<unsigned short>(i),
                                  meaningKeys(DC::ATTR_NAME_ZONED_IN_ENCLOSURE_BAY,
                                              std::string(zoned ? DC::ATTR_VALUE_ZONED_IN_ENCLOSURE_BAY_TRUE
                                                                : DC::ATTR_VALUE_ZONED_IN_ENCLOSURE_BAY_FALSE))));
        }
    modules(structure, s);
    // The unit count comes from the device object and not from this payload. It decides whether
    // the maps are decoded at all and how long they are.
    extendedMaps(structure, s, device.maxPhysicalUnits());
}

} // namespace Operations
