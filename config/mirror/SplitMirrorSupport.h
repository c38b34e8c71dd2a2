#ifndef VEK_CONFIG_MIRROR_SPLITMIRRORSUPPORT_H
#define VEK_CONFIG_MIRROR_SPLITMIRRORSUPPORT_H

// What the split, backup, join and mirroring operations share: the logical
// drives of an array in data-offset order, the signature cross-reference of
// two split halves, logical-drive numbers, the drives an operation names,
// the edits and the sending of a join request, and the array and
// logical-drive tests of their filters.

#include <functional>
#include <string>

#include "command/ControllerTraits.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "storage/schema/Array.h"
#include "storage/schema/DriveMap.h"

namespace SplitMirror {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;
typedef Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> ConfigPtr;

// The logical drives below the array, ascending by data offset read as an
// unsigned 32-bit number.
Core::DeviceList byDataOffset(DevicePtr array);

// Each drive's other-signature is the other drive's signature (a missing
// attribute reads as the empty text).
bool signaturesCrossMatch(const Core::Device& a, const Core::Device& b);

// RAID 1 or RAID 1+0.
bool isTwoWayMirror(const Core::Device& logicalDrive);
// RAID 1 ZUR or RAID 10 ZUR.
bool isNWayMirror(const Core::Device& logicalDrive);

// The logical-drive numbers in use below the controller, in a map sized for
// the device's maximum logical units.
LogicalDriveMap usedNumbers(const BMICDevice& access, DevicePtr controller);
// How many numbers are still free in the map.
unsigned int freeNumbers(const LogicalDriveMap& used);
// The lowest free number, now marked; the map's bit count when none is free.
unsigned short takeFreeNumber(LogicalDriveMap& used);

// The controller's logical-drive count (its leading decimal, the maximum + 1
// when missing) plus n stays within the maximum logical units.
bool roomFor(DevicePtr controller, const BMICDevice& access, unsigned int n);

// The physical drives the operation's unique-id arguments (absolute action)
// name, as a map sized for the device. A name that matches no device with a
// drive number makes the result ARGUMENT_INVALID; which drives can split
// off, and an empty map, are the controller's to answer.
PhysicalDriveMap namedDataDrives(const Core::DeviceOperation& operation, DevicePtr controller, Schema::Array& array,
                                 Core::OperationReturn& result);

// What both splits do before any command: the numbers in use and the named
// drives; false, with the result set, when the arguments are wrong.
bool startSplit(const Core::DeviceOperation& operation, Schema::Array& array, DevicePtr controller, LogicalDriveMap& used,
                PhysicalDriveMap& named, Core::OperationReturn& result);

// Splits logical drive n: its sensed configuration sent back as a split
// request with the new logical drive's number (the lowest free, now taken)
// and signature, one mirror level less, the named drives as data drives, no
// spares, and with hide the boot firmware's hide bit. False, with the
// failure in the result, when a command fails.
bool sendSplit(Schema::Array& array, unsigned short n, LogicalDriveMap& used, bool hide, const PhysicalDriveMap& named,
               unsigned short& number, Core::OperationReturn& result);

// The tests every split, join and mirroring filter starts with: a data array
// (with refuseCaching, on a controller without a caching array), a healthy
// controller and no firmware activation, pending ones included.
Core::FilterReturn healthyDataArray(DevicePtr array, bool refuseCaching);

// The tests the offline split and join share ahead of their own: refused on
// controllers that support encryption (they use the backup instead), then
// healthyDataArray, split mirror supported, offline mode, and the array
// status without comments.
Core::FilterReturn offlineSplitOrJoin(DevicePtr array, bool refuseCaching);

// A join request from a sensed configuration: the partner's number, mode 6
// with two thirds of the drives consumed (mirrored) or mode 2, the joined
// drives as data drives, and the break-up flags; no other-signature.
void joinRequest(ConfigPtr& block, unsigned short partner, bool threeWay, const PhysicalDriveMap& joined,
                 const BMICDevice& access, unsigned char flags);

// Joins one pair of split halves, own from this array and theirs from the
// other: the half whose number targets holds (else theirs) is the target;
// its sensed configuration, made a join request naming the partner (see
// joinRequest) and then edited by finish when one is given, goes back as a
// Join/Split Logical Drive command. False, with the failure in the result,
// when the sense fails; otherwise target and block are the target's number
// and the request sent, the join's own failure in the result.
typedef std::function<void(ConfigPtr& block)> JoinEdit;
bool sendJoin(Schema::Array& array, const DevicePtr& own, const DevicePtr& theirs, const LogicalDriveMap& targets,
              bool threeWay, const PhysicalDriveMap& joined, unsigned char flags, const JoinEdit& finish,
              unsigned short& target, ConfigPtr& block, Core::OperationReturn& result);

// The four marks a backup carries cleared: hidden, other-signature, backup
// mark and backup timestamp.
void clearBackupMarks(ConfigPtr& block);

// A new return with status "ATTR_VALUE_STATUS_FAILED" and, when given, the
// failure reason.
Core::OperationReturn failed(const char* reason);

// A closed, absolute capability class.
CapabilityPtr newClass(const char* name, const char* instanceType, const char* cardinality);
CapabilityPtr newInstance(const std::string& value, bool isDefault);
// Publishes the reason on the capability's root.
void refuse(const CapabilityPtr& capability, const char* reason);
// Unavailable with the reason the capability's root carries, if any.
void takeCapabilityReason(const CapabilityPtr& capability, Core::FilterReturn& verdict);

// The array status tests: status OK or spare drive too small, else status
// not OK; an initializing logical drive replaces that reason. Comments are
// given with withComments.
Core::FilterReturn arrayStatus(DevicePtr array, bool withComments);

// The volatile-key tests of one logical drive.
void volatileKeys(const Core::Device& logicalDrive, Core::FilterReturn& verdict);

// The RAID test of one logical drive: two-way and N-way mirrors only, never
// both in one array. A drive without a RAID attribute passes.
void mirrorLevel(const Core::Device& logicalDrive, bool& twoWaySeen, bool& nWaySeen, bool withComments,
                 Core::FilterReturn& verdict);

// The two arrays' logical drives in data-offset order pair up as split
// halves: other array numbers, the same interface, the same non-zero count
// of logical drives, and each pair in status OK, split-mirror siblings and
// accepted by the extra test.
typedef std::function<bool(const Core::Device& own, const Core::Device& other)> PairTest;
bool pairsWith(DevicePtr array, DevicePtr candidate, DevicePtr controller, const PairTest& extra);

// The data drives of both arrays.
PhysicalDriveMap unionOf(const Schema::Array& array, const Schema::Array& other);

// The logical drive's number, 0 when it is no logical drive.
unsigned short numberOf(const DevicePtr& logicalDrive);

// The logical-drive tests of a join: status OK, and RAID 0 or, on a
// controller with N-way mirroring, RAID 1 or 1+0.
void joinableLevels(DevicePtr controller, const Core::DeviceList& drives, Core::FilterReturn& verdict);

} // namespace SplitMirror

#endif
