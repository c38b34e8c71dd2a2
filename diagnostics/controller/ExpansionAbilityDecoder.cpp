// The expansion ability decoder of the diagnostic read: the support flags
// bit by bit and each logical drive's transformation capability.

#include <cstdint>

#include "command/ControllerTraits.h"
#include "diagnostics/controller/ControllerStatusNames.h"
#include "diagnostics/core/DiagnosticAssociations.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "foundation/Conversion.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace DA = Interface::DiagnosticMod::ArrayController;
typedef Payload::Layout::_SENSE_EXPANSION_ABILITY EA;

const char kStructure[] = "SENSE_EXPANSION_ABILITY";
const char kBaseCodes[] = "pbTransformationCapabilityStatus";
const char kExtendedCodes[] = "bExtendedTransformationCapabilityStatus";
const unsigned int kBaseLogicalDrives = 32;

struct SupportFlag {
    const char* set;
    const char* clear;
    bool missingIsNoted;
};
const SupportFlag kSupportFlags[] = {
    {DA::ATTR_VALUE_SUPPORT_FLAG_VOLUME_EXPANSION_SUPPORTED, DA::ATTR_VALUE_SUPPORT_FLAG_VOLUME_EXPANSION_NOT_SUPPORTED,
     true},
    {DA::ATTR_VALUE_SUPPORT_FLAG_STRIPE_SIZE_MIGRATION_SUPPORTED,
     DA::ATTR_VALUE_SUPPORT_FLAG_STRIPE_SIZE_MIGRATION_NOT_SUPPORTED, true},
    {DA::ATTR_VALUE_SUPPORT_FLAG_RAID_LEVEL_MIGRATION_SUPPORTED,
     DA::ATTR_VALUE_SUPPORT_FLAG_RAID_LEVEL_MIGRATION_NOT_SUPPORTED, true},
    {DA::ATTR_VALUE_SUPPORT_FLAG_LOGICAL_DRIVE_EXTENSION_SUPPORTED,
     DA::ATTR_VALUE_SUPPORT_FLAG_LOGICAL_DRIVE_EXTENSION_NOT_SUPPORTED, true},
    {DA::ATTR_VALUE_SUPPORT_FLAG_EXPANSION_MEMORY_SIZE_FIELD_APPLICABLE,
     DA::ATTR_VALUE_SUPPORT_FLAG_EXPANSION_MEMORY_SIZE_FIELD_NOT_APPLICABLE, false},
    {DA::ATTR_VALUE_SUPPORT_FLAG_TRANSFORMATION_USING_DRIVES_SUPPORTED,
     DA::ATTR_VALUE_SUPPORT_FLAG_TRANSFORMATION_USING_DRIVES_NOT_SUPPORTED, false},
};

// One entry per listed logical drive, its code read from codes[i].
void capabilities(DiagnosticNode member, const unsigned char* codes, unsigned int count,
                  const Common::CompoundList& logicalDrives) {
    for (unsigned int i = 0; i < count; ++i) {
        if (!logicalDrives.contains(Conversion::toString(i)))
            continue;
        const unsigned char code = codes[i];
        DiagnosticMap keys = meaningKeys(Interface::StorageMod::LogicalDrive::ATTR_NAME_TRANSFORMATION_CAPABILITY_STATUS,
                                         Schema::LogicalDrive::transformationCapabilityStatus(code),
                                         code > 1 ? Tree::ATTR_VALUE_STATUS_INFORMATIONAL : nullptr);
        keys[Tree::ATTR_NAME_VALUE] = static_cast<unsigned short>(i);
        keys[Tree::ATTR_NAME_ASSOCIATION] = logicalDriveAssociation(static_cast<unsigned short>(i));
        member->Receive(diagnosticNode(Tree::ATTR_NAME_INDEX, std::move(keys)));
    }
}

} // namespace

void ReadDeviceDiagnosticInfo::GetSenseExpansionAbility(BMICDevice& device, DiagnosticNode parent,
                                                        Common::CompoundList& logicalDrives) {
    SenseControllerCommand<SenseExpansionAbilityTrait> sense;
    DiagnosticNode structure = senseStructure(*this, sense, device, kStructure, parent);
    if (!structure)
        return;
    const unsigned char* bytes = sense.payload().bytes();
    const Payload::Typed<EA> s(static_cast<const void*>(bytes), sense.payloadSize());

    DiagnosticNode flags = findComposite(structure, "dwSupportFlags");
    const std::uint64_t word = s.value(EA::dwSupportFlags);
    for (unsigned int bit = 0; bit < sizeof kSupportFlags / sizeof kSupportFlags[0]; ++bit) {
        const SupportFlag& f = kSupportFlags[bit];
        const bool set = (word >> bit & 1u) != 0;
        flags->Receive(bitNode(static_cast<unsigned char>(bit),
                               meaningKeys(DA::ATTR_NAME_SUPPORT_FLAG, std::string(set ? f.set : f.clear),
                                           !set && f.missingIsNoted ? Tree::ATTR_VALUE_STATUS_INFORMATIONAL : nullptr)));
    }

    capabilities(findComposite(structure, kBaseCodes), bytes + EA::pbTransformationCapabilityStatus.offset,
                 kBaseLogicalDrives, logicalDrives);

    const unsigned int units = device.maxLogicalUnits();
    const std::uint64_t offset = s.value(EA::wOffsetToExtendedTransformationCapabilityStatus);
    if (units <= kBaseLogicalDrives || offset == 0 ||
        offset + s.value(EA::wMaximumLogicalDevicesSupported) > s.value(EA::dwTotalStructureLength))
        return;
    // The count is the controller's, not the payload's: it must fit what was received too.
    if (!insideReceived(offset, units, 1, s.length()))
        return;
    DiagnosticNode extended =
        extendedMember(structure, kExtendedCodes, units, static_cast<unsigned short>(offset), bytes + offset, units);
    capabilities(extended, bytes + offset, units, logicalDrives);
}

} // namespace Operations
