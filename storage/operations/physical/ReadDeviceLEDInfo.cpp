/*
 * Asks a controller which of its drives are flagged for maintenance and hands the answer back as
 * attributes of the operation's result. visit sends the sense maintenance command, and publishLEDs
 * decodes the raw answer bytes without touching the controller, so it can run on a plain buffer.
 * Attributes go through receive, which drops empty texts; a missing attribute therefore means
 * there was nothing to report.
 */
#include "storage/operations/physical/ReadDeviceLEDInfo.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Typed.h"
#include "core/Filter.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/registration/StorageModOperationNames.h"

namespace Operations {

namespace {

typedef Payload::Layout::_MAINTENANCE_OPERATION M;

// Beyond this many drives the flags lie at the offset the answer names.
const unsigned int kFixedFlagDrives = 128;

void receive(Core::OperationReturn& result, const char* name, const std::string& text) {
    if (!text.empty())
        result.Receive(Core::Attribute(name, Core::AttributeValue(text)));
}

// Refused while an online firmware activation runs (not while it is only
// initiate-pending).
class ReadDeviceLEDInfoFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        return FilterOFAStatus(0).apply(device);
    }
};

} // namespace

ReadDeviceLEDInfo::ReadDeviceLEDInfo() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

ReadDeviceLEDInfo::~ReadDeviceLEDInfo() {}

std::string ReadDeviceLEDInfo::nameImpl() const { return Interface::StorageMod::ArrayController::OPERATION_READ_DEVICE_LED_INFO; }

unsigned int ReadDeviceLEDInfo::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> ReadDeviceLEDInfo::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new ReadDeviceLEDInfoFilter());
}

Core::OperationReturn ReadDeviceLEDInfo::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    SenseControllerCommand<SenseMaintenanceTrait> sense;
    sense.NoCache(true);
    sense.PassThrough(true);
    // Both tests are needed: the command may not execute, or it may execute and leave a failure in
    // result. Either way the result goes back without LED attributes.
    if (!DeviceCommandReturn::executeCommand(sense, controller, result) || !static_cast<bool>(result))
        return result;
    publishLEDs(sense.payload().bytes(), sense.payload().getSize(), static_cast<ConcreteBMICDevice&>(controller).maxPhysicalUnits(),
                result);
    return result;
}

void ReadDeviceLEDInfo::publishLEDs(const unsigned char* payload, unsigned int length, unsigned int units,
                                    Core::OperationReturn& result) {
    // The fixed fields below are read without further checks, so the answer must hold the whole
    // structure. A shorter one adds no attributes and leaves the result's status as it was.
    if (payload == nullptr || length < M::structureSize)
        return;
    const Payload::Typed<M> p(payload, length);
    const unsigned int duration = static_cast<unsigned int>(p.value(M::dwDuration));
    unsigned int at = static_cast<unsigned int>(M::pbMaintenanceFlags.offset);
    // With 128 drives the flags are still read at the fixed offset; with 129 the answer itself
    // says where they start.
    if (units > kFixedFlagDrives)
        at = static_cast<unsigned int>(p.value(M::wOffsetToExtendedMaintenanceFlags));
    std::string numbers;
    unsigned int count = 0;
    // The second test keeps the scan inside the answer, since the offset may come from the answer:
    // with 512 bytes and flags at 500, only drives 0 to 11 are looked at.
    for (unsigned int n = 0; n < units && at + n < length; ++n) {
        if (payload[at + n] == 0)
            continue;
        // Flags at drives 0, 3 and 7 give "0,3,7" and a count of 3; the comma is left out only
        // before the first number.
        numbers += (count++ == 0 ? "" : ",") + Conversion::toString(n);
    }
    receive(result, "ATTR_NAME_IDENTIFY_ORIGINAL_DURATION", Conversion::toString(duration));
    if (duration != 0)
        receive(result, "ATTR_NAME_IDENTIFY_ELAPSED_DURATION", Conversion::toString(static_cast<unsigned int>(p.value(M::dwElapsed))));
    receive(result, "ATTR_NAME_NUM_DEVICES_IDENTIFYING", Conversion::toString(count));
    // With no drive flagged the count is published as 0, while this empty list is dropped by
    // receive.
    receive(result, "ATTR_NAME_IDENTIFYING_DEVICE_NUMBERS", numbers);
}

} // namespace Operations
