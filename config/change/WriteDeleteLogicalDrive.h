#ifndef VEK_CONFIG_CHANGE_WRITEDELETELOGICALDRIVE_H
#define VEK_CONFIG_CHANGE_WRITEDELETELOGICALDRIVE_H

// Deletes one logical drive: its LUNs go from the controller, the array is
// repacked when the drive was not its last one, and the tree's spare
// bookkeeping follows. ResetDefaults puts a controller's settings back
// before it loses its last logical drive.

#include "config/change/DeleteLogicalDriveUndo.h"
#include "config/change/ZeltapiCommand.h"
#include "core/Capability.h"
#include "core/Filter.h"
#include "core/DeviceOperation.h"
#include "storage/schema/LogicalDrive.h"

// Whether a logical drive may be deleted, with the refusal's reason.
class FilterDeleteableLogicalDrive : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

namespace Operations {

class WriteDeleteLogicalDrive : public Schema::VisitorLogicalDrive,
                                public Core::DeviceOperation,
                                public Core::CapabilityPublisher,
                                public ZeltapiCommand {
public:
    WriteDeleteLogicalDrive();
    ~WriteDeleteLogicalDrive() override;

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    bool Undo() override;
    bool Redo() override;
    std::string ToString() override;

    // Restores the controller's parameter, accelerator and spare defaults;
    // `deleting` is set by the deletions, which may retry the accelerator
    // with a ratio the controller takes.
    static Core::OperationReturn ResetDefaults(Common::shared_ptr<Core::Device> device, bool deleting);

    // Saves into record what rebuilding the drive needs; reads its first
    // block, so it runs before the deletion.
    void CreateUndoData(Common::shared_ptr<Core::Device> controller, Schema::LogicalDrive& drive,
                        Common::shared_ptr<Core::Device> array, WriteDeleteLogicalDrive* record);
    const DeleteLogicalDriveUndoData& undoRecord() const { return m_undo; }

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    DeleteLogicalDriveUndoData m_undo;
};

} // namespace Operations

#endif
