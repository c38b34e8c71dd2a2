#include "config/ControllerParameterRewrite.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Layout.h"
#include "command/payload/Structures.h"
#include "command/payload/Typed.h"

namespace Operations {

void RewriteControllerParameters(BMICDevice& controller, const ParameterChanges& changes, Core::OperationReturn& ret) {
    typedef Payload::Layout::_CONTROLLER_PARAMETERS P;
    SenseControllerCommand<SenseControllerParametersTrait> sense;
    if (!DeviceCommandReturn::executeCommand(sense, controller, ret) || !ret)
        return;
    Common::copy_ptr<_CONTROLLER_PARAMETERS> parameters = sense.payload();
    Payload::Typed<P> block = Payload::typed(parameters);
    if (changes.clearPredictiveSpare)
        block.set(P::bDriveConfigurationFlags, block.value(P::bDriveConfigurationFlags) & 0x7F);
    if (changes.clearBootVolumes)
        for (const auto* field : {&P::sPrimaryBootLUN, &P::sSecondaryBootLUN})
            for (std::size_t i = 0; i < field->size; ++i)
                parameters.bytes()[field->offset + i] = 0;
    SetControllerCommand<SetControllerParametersTrait> set(*parameters);
    DeviceCommandReturn::executeCommand(set, controller, ret);
}

} // namespace Operations
