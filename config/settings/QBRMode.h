#ifndef VEK_CONFIG_SETTINGS_QBRMODE_H
#define VEK_CONFIG_SETTINGS_QBRMODE_H

// A tape drive's Quick Boot Restore mode, switched on by WriteEnableQBRMode
// (after switching it off on every other drive) and off by
// WriteDisableQBRMode, with one MODE SELECT(6) of the vendor page 3Eh.

#include "core/DeviceOperation.h"
#include "storage/schema/TapeDrive.h"

namespace Operations {

class WriteEnableQBRMode : public Schema::VisitorTapeDrive, public Core::DeviceOperation {
public:
    WriteEnableQBRMode();
    ~WriteEnableQBRMode() override;

    Core::OperationReturn visit(Schema::TapeDrive& drive) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

class WriteDisableQBRMode : public Schema::VisitorTapeDrive, public Core::DeviceOperation {
public:
    WriteDisableQBRMode();
    ~WriteDisableQBRMode() override;

    Core::OperationReturn visit(Schema::TapeDrive& drive) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
