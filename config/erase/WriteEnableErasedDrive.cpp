#include "config/erase/WriteEnableErasedDrive.h"

#include "config/erase/EraseNames.h"
#include "config/erase/WriteStopDriveErase.h"

namespace Operations {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace CLD = Interface::ConfigMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

class WriteEnableErasedDriveFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = eraseLifecycleVerdict(device, true);
        if (verdict && !device->hasAttributeAndIs(LD::ATTR_NAME_ERASE_STATUS, LD::ATTR_VALUE_ERASE_STATUS_COMPLETED))
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_YET_COMPLETED;
        return verdict;
    }
};

} // namespace

WriteEnableErasedDrive::WriteEnableErasedDrive() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteEnableErasedDrive::~WriteEnableErasedDrive() {}

std::string WriteEnableErasedDrive::nameImpl() const { return CLD::OPERATION_WRITE_ENABLE_ERASED_DRIVE; }

unsigned int WriteEnableErasedDrive::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteEnableErasedDrive::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteEnableErasedDriveFilter());
}

Core::OperationReturn WriteEnableErasedDrive::visit(Schema::LogicalDrive& logicalDrive) {
    return WriteStopDriveErase::visit(logicalDrive, logicalDrive);
}

Core::OperationReturn WriteEnableErasedDrive::visit(Schema::PhysicalDrive& drive) {
    return WriteStopDriveErase::visit(drive, drive);
}

} // namespace Operations
