// The logical drive's mirror pair decode: each member drive's partner (RAID
// 1 and 10) or group (the other grouped levels), and the extended partner
// array of controllers with more than 512 drives per unit.

#include <cstdio>

#include "command/payload/Layout.h"
#include "diagnostics/core/DiagnosticAssociations.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/core/FlagEntries.h"
#include "diagnostics/readers/LogicalDriveDecoders.h"
#include "diagnostics/readers/LogicalDriveDiagnosticNames.h"
#include "storage/schema/DriveMap.h"

namespace Operations {
namespace LogicalDriveDecoders {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace SLD = Interface::StorageMod::LogicalDrive;
typedef Payload::Layout::_MIRROR_DRIVE_PAIR_INFO MP;

// The levels whose drives have pairs or groups, in the order compared.
const char* const kPairedLevels[] = {SLD::ATTR_VALUE_RAID_1,    SLD::ATTR_VALUE_RAID_10, SLD::ATTR_VALUE_RAID_1ZUR,
                                     SLD::ATTR_VALUE_RAID_10ZUR, SLD::ATTR_VALUE_RAID_50, SLD::ATTR_VALUE_RAID_60};
const unsigned int kExtendedGate = 512;

DiagnosticNode partnerNode(unsigned int n, unsigned int partner) {
    DiagnosticNode index = indexNode(n, n);
    DiagnosticMap keys = diagnosticMapOf(*index);
    keys[Tree::ATTR_NAME_META_VALUE] = metaValue(Tree::ATTR_NAME_ASSOCIATION,
                                                 deviceNumberAssociationBig(static_cast<unsigned short>(partner)));
    index->second = Core::AttributeValue(keys);
    return index;
}

DiagnosticNode groupNode(unsigned int n, unsigned int group) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", group);
    DiagnosticNode index = indexNode(n, n);
    DiagnosticMap keys = diagnosticMapOf(*index);
    keys[Tree::ATTR_NAME_META_VALUE] = metaValue(LogicalDriveDiagnosticNames::kParityGroup, std::string(text));
    index->second = Core::AttributeValue(keys);
    return index;
}

} // namespace

bool hasMirrorPairs(const std::string& raid) {
    for (const char* level : kPairedLevels)
        if (raid == level)
            return true;
    return false;
}

void mirrorPairs(DiagnosticNode structure, const PairPayload& payload, const std::string& raid,
                 const BMICDevice& controller, const MemberDriveMap& members) {
    const unsigned char* p = payload.bytes();
    const unsigned int length = payload.getSize();
    const bool partners = raid == SLD::ATTR_VALUE_RAID_1 || raid == SLD::ATTR_VALUE_RAID_10;
    for (unsigned int n = 0; n < 128; ++n) {
        if (!isMember(members, n))
            continue;
        const unsigned int word = static_cast<unsigned int>(littleEndianAt(p, length, MP::pwPairedDrive.offset + 2 * n, 2));
        ReadDeviceDiagnosticInfo::findComposite(structure, LogicalDriveDiagnosticNames::kPairedDrive)
            ->Receive(partners ? partnerNode(n, word) : groupNode(n, word));
    }
    if (littleEndianAt(p, length, MP::wMaximumPhysicalDrivesPerLogicalUnit.offset, 2) <= kExtendedGate)
        return;
    // Up to 128 drives the basic array stands for the extended one.
    const MirrorPairedDriveArray window(controller, payload);
    if (window.size() == 0)
        return;
    DiagnosticNode member = extendedWordMember(
        structure, LogicalDriveDiagnosticNames::kExtendedPairedDrive, window.size(),
        static_cast<unsigned short>(littleEndianAt(p, length, MP::wOffsetToExtendedPairedDrive.offset, 2)),
        window.bytes(), window.byteSize());
    for (unsigned int n = 0; n < 128 && n < window.size(); ++n)
        if (isMember(members, n))
            member->Receive(partnerNode(n, static_cast<unsigned int>(window.value(n))));
}

} // namespace LogicalDriveDecoders
} // namespace Operations
