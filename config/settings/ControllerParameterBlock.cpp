/*
 * Runs controller parameter changes as sense, edit, set, with a failure at one step stopping the
 * later ones. Modify owns the sequence; applyFlag and requireArgument are helpers for the callback
 * that does the editing.
 */
#include "config/settings/ControllerParameterBlock.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Structures.h"

namespace Operations {
namespace ControllerParameters {

bool Modify(BMICDevice& controller, const Change& change, Core::OperationReturn& ret) {
    if (!ret)
        return false;
    SenseControllerCommand<SenseControllerParametersTrait> sense;
    if (!DeviceCommandReturn::executeCommand(sense, controller, ret) || !ret)
        return false;
    Common::copy_ptr<_CONTROLLER_PARAMETERS> parameters = sense.payload();
    Block block = Payload::typed(parameters);
    // The callback may edit the block and still refuse an argument, so ret is tested as well as
    // its answer.
    if (!change(block, ret) || !ret)
        return false;
    SetControllerCommand<SetControllerParametersTrait> set(*parameters);
    return DeviceCommandReturn::executeCommand(set, controller, ret) && ret;
}

void applyFlag(Block& block, const FlagRule& rule, const std::string& text) {
    // With setOnValue false the sense is inverted: the matching text gives false and clears the
    // bits, another text sets them.
    const bool on = (text == rule.value) == rule.setOnValue;
    if (rule.byteMember != nullptr)
        setBits(block, *rule.byteMember, rule.mask, on);
    if (rule.dwordMember != nullptr)
        setBits(block, *rule.dwordMember, rule.mask, on);
}

bool requireArgument(const Core::DeviceOperation& operation, const char* name, Core::OperationReturn& ret) {
    if (operation.hasArgument(name))
        return true;
    DeviceCommandReturn::ArgumentProblem(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_MISSING, name, ret);
    return false;
}

} // namespace ControllerParameters
} // namespace Operations
