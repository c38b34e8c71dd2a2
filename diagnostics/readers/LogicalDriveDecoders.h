#ifndef VEK_DIAGNOSTICS_READERS_LOGICALDRIVEDECODERS_H
#define VEK_DIAGNOSTICS_READERS_LOGICALDRIVEDECODERS_H

// The hand decodes of a logical drive's diagnostic read. Each runs on the
// structure node that the generic decoder filled from a successful read
// and names the payload's flags, codes and drives below its member nodes;
// a member the structure lacks receives nothing.

#include <array>
#include <string>

#include "command/BMICDevice.h"
#include "command/PayloadStructures.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {
namespace LogicalDriveDecoders {

// The data and spare drives 0 to 127 of the logical drive, one bit each.
typedef std::array<unsigned char, 16> MemberDriveMap;

typedef Common::copy_ptr<PayloadStructure::_IDENTIFY_LOGICAL_DRIVE> IdentifyPayload;
typedef Common::copy_ptr<PayloadStructure::_LOGICAL_DRIVE_CONFIG> ConfigPayload;
typedef Common::copy_ptr<PayloadStructure::_LOGICAL_DRIVE_STATUS> StatusPayload;
typedef Common::copy_ptr<PayloadStructure::_MIRROR_DRIVE_PAIR_INFO> PairPayload;

// Boot support from the identify data.
void identify(DiagnosticNode structure, const IdentifyPayload& payload);
// The configuration's first half: distribution mode, surface analysis and
// protection flags, RAID level, stripe-size lock-up, boot support, drive
// type mixing and the drive and spare maps, merged into members; beyond 128
// drives the extended maps that lie inside the payload.
void configuration(DiagnosticNode structure, const ConfigPayload& payload, const BMICDevice& controller,
                   MemberDriveMap& members);
// The cache-unit flags, state, caching algorithm and write policy.
void cacheUnit(DiagnosticNode structure, const ConfigPayload& payload);
// Unit and spare state, flags, the 128-drive maps and arrays and, beyond
// 128 drives, the seven extended ones that lie inside the payload.
void status(DiagnosticNode structure, const StatusPayload& payload, const BMICDevice& controller,
            const MemberDriveMap& members);
// Whether a logical drive of that RAID text has mirror pairs to read.
bool hasMirrorPairs(const std::string& raid);
// Each member drive's partner (RAID 1 and 10) or group, and above 512
// drives per unit the extended partner array.
void mirrorPairs(DiagnosticNode structure, const PairPayload& payload, const std::string& raid,
                 const BMICDevice& controller, const MemberDriveMap& members);

// Shared by the decodes: a drive bit node for every set bit of the bytes,
// appended to member in ascending drive number.
void appendDriveBits(DiagnosticNode member, const unsigned char* bytes, unsigned int byteCount);
// An index node for entry n with the association of drive `drive`.
DiagnosticNode indexNode(unsigned int n, unsigned int drive);
bool isMember(const MemberDriveMap& members, unsigned int n);

} // namespace LogicalDriveDecoders
} // namespace Operations

#endif
