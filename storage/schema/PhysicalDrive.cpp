/*
 * Represents a drive known by its controller's drive number, and reads identify data for such a
 * number through a controller. The constructor publishes the number and type as attributes and
 * also keeps both as members; equality uses the number member, while the text form reads the
 * attribute.
 */
#include "storage/schema/PhysicalDrive.h"

#include <cstring>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "storage/schema/Finders.h"

namespace Schema {

namespace {

namespace PD = Interface::StorageMod::PhysicalDrive;

// Several internal types share one published value: array data drives show as data and array
// spares as spare.
const char* driveTypeValue(PhysicalDrive::EnDriveType type) {
    switch (type) {
    case PhysicalDrive::DRIVE_TYPE_DATA:
    case PhysicalDrive::DRIVE_TYPE_ARRAY_DATA:
        return PD::ATTR_VALUE_DRIVE_TYPE_DATA;
    case PhysicalDrive::DRIVE_TYPE_SPARE:
    case PhysicalDrive::DRIVE_TYPE_ARRAY_SPARE:
        return PD::ATTR_VALUE_DRIVE_TYPE_SPARE;
    case PhysicalDrive::DRIVE_TYPE_UNASSIGNED:
        return PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED;
    case PhysicalDrive::DRIVE_TYPE_HBA_MODE:
        return PD::ATTR_VALUE_DRIVE_TYPE_HBA_MODE;
    case PhysicalDrive::DRIVE_TYPE_HBA_MODE_PENDING:
        return PD::ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING;
    case PhysicalDrive::DRIVE_TYPE_UNSUPPORTED_FOR_RAID:
        return PD::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID;
    }
    // Reached for a type without a case above; the constructor then publishes no drive type at
    // all.
    return nullptr;
}

} // namespace

PhysicalDrive::PhysicalDrive(const std::string& handle, unsigned short driveNumber, EnDriveType driveType)
    : ConcreteSCSIDevice(handle), ConcreteATADevice(handle), m_driveNumber(driveNumber), m_driveType(driveType) {
    publishType(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    publish(PD::ATTR_NAME_DEVICE_NUMBER, std::to_string(driveNumber));
    const char* kind = driveTypeValue(driveType);
    if (kind != nullptr)
        publish(PD::ATTR_NAME_DRIVE_TYPE, kind);
}

PhysicalDrive::~PhysicalDrive() {}

std::string PhysicalDrive::toStringImpl() const {
    return ownerText() + ",PD:" + getValueFor(PD::ATTR_NAME_DEVICE_NUMBER);
}

bool PhysicalDrive::operator==(const Core::Device& other) const {
    const PhysicalDrive* same = sameKind(other);
    // Only the number counts, so drives with the same number on different controllers compare
    // equal.
    return same != nullptr && same->m_driveNumber == m_driveNumber;
}

void PhysicalDrive::UpdateWith(Common::shared_ptr<Core::Device> fresh) {
    Clear();
    const PhysicalDrive* same = sameKind(fresh);
    // The type is taken over only from another physical drive; otherwise the old one stays. The
    // drive number is never changed, so equality survives an update.
    if (same != nullptr)
        m_driveType = same->m_driveType;
}

// Sends the identify command for driveNumber to the controller and copies the answer into status.
// The buffer is filled whatever the outcome, so callers must check the returned result before
// relying on its contents.
Core::OperationReturn PhysicalDrive::identifyPhysicalDrive(Common::shared_ptr<Core::Device>, BMICDevice& controller,
                                                           unsigned short driveNumber, StatusBuffer& status) {
    typedef SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> Identify;
    Identify identify(driveNumber);
    // Starts as success and is passed to executeCommand by reference, which is how the command's
    // outcome gets back to the caller.
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    DeviceCommandReturn::executeCommand<Identify, BMICDevice>(identify, controller, result);

    // The caller gets what the command holds, read or not, in a buffer of
    // the same kind and size.
    const Common::copy_ptr<Identify::Payload>& answer = identify.payload();
    status = answer.isRaw() ? StatusBuffer::Raw(answer.getSize()) : StatusBuffer();
    // The smaller of the two sizes bounds the copy, so neither buffer is overrun if they differ:
    // 512 and 256 bytes would copy 256.
    const unsigned int size = answer.getSize() < status.getSize() ? answer.getSize() : status.getSize();
    // With either buffer absent or a size of zero nothing is copied, and the result is still
    // returned.
    if (answer.get() != nullptr && status.get() != nullptr && size > 0)
        std::memcpy(status.bytes(), answer.bytes(), size);
    return result;
}

} // namespace Schema
