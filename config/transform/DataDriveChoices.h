#ifndef VEK_CONFIG_TRANSFORM_DATADRIVECHOICES_H
#define VEK_CONFIG_TRANSFORM_DATADRIVECHOICES_H

// What the operations that change an array's drives share: the checks
// before any transformation, the capability nodes they offer, the drives
// they refuse and the boot-volume clean-up of drives taken into an array.

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "storage/schema/DriveMap.h"

namespace DataDriveChoices {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

// Data array, no caching array, at least one logical drive (else the
// reason), controller status, online firmware activation (pending too),
// transformation capable, stripe size transformable, cache status.
Core::FilterReturn transformationChecks(const DevicePtr& array, const char* noLogicalDriveReason);
// No failed logical drive and no full stripe beyond the transformation memory.
Core::FilterReturn logicalDriveChecks(const DevicePtr& array);
// Refusal with the reason and, when given, the comment.
Core::FilterReturn refused(const char* reason, const char* comment = nullptr);
// The capability root's unavailable reason as a refusal; available when it has none.
Core::FilterReturn capabilityVerdict(const CapabilityPtr& root);
// The array's status is OK or, with the switch, spare drive size too small.
bool statusAllowsTransformation(const Core::Device& array, bool spareTooSmallToo);

// The availability of an operation that offers a capability: the checks
// before any transformation, the array's status (OK or, with the switch,
// spare drive size too small), the logical drive checks, the operation's
// own capability for the array, then the operation's further checks.
class CapabilityFilter : public Core::Filter {
public:
    typedef std::function<CapabilityPtr(DevicePtr)> CapabilityOf;
    typedef std::function<Core::FilterReturn(DevicePtr)> Further;
    CapabilityFilter(CapabilityOf capability, bool spareTooSmallToo, Further further = Further());

protected:
    Core::FilterReturn applyImpl(DevicePtr array) const override;

private:
    CapabilityOf m_capability;
    bool m_spareTooSmallToo;
    Further m_further;
};

// RAID 0, 1, 1+0 and the triple mirrors: no parity, no full-stripe limit.
bool withoutParity(const std::string& raid);

// The data offset plus blocks per drive of the array's logical drive with
// the greatest data offset (the later one on equal offsets); 0 without.
std::uint64_t lastLogicalDriveEnd(const DevicePtr& array);
// Total minus reserved blocks of a drive; 0 when it lacks either.
std::uint64_t usableBlocks(const Core::Device& drive);
// Least common multiple by stepping; 0 counts as 1.
std::uint64_t lcm(std::uint64_t a, std::uint64_t b);
// The number of data drives of the array; 0 for another device.
unsigned short dataDriveCount(const DevicePtr& array);

// A class of one closed range with absolute action.
CapabilityPtr newClass(const char* name, const char* instanceType, const char* cardinality);
// The class of a choice of several drives by unique id.
CapabilityPtr newDriveClass();
CapabilityPtr newInstance(const std::string& value, bool isDefault, bool isCurrent = false);
void publishNumber(Core::AttributeSubscriber& node, const char* name, std::uint64_t value);
// An instance of the drive's unique id published into the class.
void offerDrive(const CapabilityPtr& driveClass, const Core::Device& drive, bool isCurrent);

// A drive no transformation of the array takes: a failed drive, or one
// another array holds as a data or spare drive; the array's own spares too
// where it keeps them (a drive would be data and spare at once). Without
// an array, every array's drives count.
bool heldOrFailed(const DevicePtr& drive, const Core::Device* array, bool sparesKept);

// After an operation's own checks have passed: chosen drives of which one
// is in use or failed turn the result into argument invalid naming the
// unique id, so that the own checks give their reasons first.
void refuseChosen(bool refused, Core::OperationReturn& result);

// Argument invalid naming the argument.
Core::OperationReturn invalidArgument(const char* name);
Core::OperationReturn failure(const char* reason);

// A cleared map sized from the device's controller access.
PhysicalDriveMap emptyMapFor(const Core::Device& device);

// On a controller of mixed HBA mode, the drives of the map leave the
// controller's boot volume entries.
void clearFromBootVolumes(const DevicePtr& controller, const PhysicalDriveMap& drives);
// The drive of that controller number, empty when there is none.
DevicePtr driveNumbered(const DevicePtr& controller, unsigned int number);

// Builds a new array of the drives under the controller, adds it to the
// tree and re-enumerates it; empty, with the failure in result, when it
// cannot be built or found.
DevicePtr addNewArray(const DevicePtr& controller, PhysicalDriveMap& drives, const std::string& driveInterface,
                      Core::OperationReturn& result);
// Moves every logical drive of the source's model onto the target's, one
// after the other (aligned when the target's alignment is at most 512
// bytes or its room is not larger than the aligned need), and saves it.
Core::OperationReturn moveLogicalDrivesOnto(const DevicePtr& source, const DevicePtr& target);

} // namespace DataDriveChoices

#endif
