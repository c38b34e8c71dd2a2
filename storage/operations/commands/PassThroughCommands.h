#ifndef VEK_STORAGE_OPERATIONS_COMMANDS_PASSTHROUGHCOMMANDS_H
#define VEK_STORAGE_OPERATIONS_COMMANDS_PASSTHROUGHCOMMANDS_H

// Raw SCSI, controller, SMP and ATA commands carried from a caller to one
// device. The caller passes, as an in-process pointer of one exact type, a
// request record or a command object; it owns the object and its buffers
// and reads the outcome from the operation return and from the object.

#include <string>

#include "core/DeviceOperation.h"

namespace Operations {

#define VEK_PASS_THROUGH_OPERATION(Class)                                     \
    class Class : public Core::DeviceOperation {                              \
    public:                                                                   \
        Class();                                                              \
        ~Class() override;                                                    \
        Core::OperationReturn visit(Core::Device& device) override;           \
                                                                              \
    protected:                                                                \
        std::string nameImpl() const override;                                \
        unsigned int eTypeImpl() const override;                              \
        Common::shared_ptr<Core::Filter> pFilterImpl() const override;        \
    };

VEK_PASS_THROUGH_OPERATION(WriteSCSICommand)
VEK_PASS_THROUGH_OPERATION(ReadSCSICommand)
VEK_PASS_THROUGH_OPERATION(WriteBMICCommand)
VEK_PASS_THROUGH_OPERATION(ReadBMICCommand)
VEK_PASS_THROUGH_OPERATION(SendSMPCommand)
VEK_PASS_THROUGH_OPERATION(SendATACommand)

#undef VEK_PASS_THROUGH_OPERATION

} // namespace Operations

#endif
