#include "diagnostics/operations/ReadLinkErrors.h"

#include <cstdint>
#include <cstring>

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/ReadCommandCache.h"
#include "core/Filter.h"
#include "diagnostics/DiagnosticModNames.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/StorageModNames.h"

namespace Operations {

namespace {

namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_SUBSYSTEM_PARAMETERS Subsystem;
typedef Payload::Layout::_PHYSICAL_PORT_INFO PortInfo;

const unsigned int kPortRecords = 8;
const unsigned int kTimeoutSeconds = 60;
const std::uint32_t kGetLinkErrors = 22;
const unsigned int kCsmiBufferBytes = 48;
const unsigned int kHeaderBytes = 28;
const unsigned int kBlockBytes = 20;
const std::uint8_t kControllerWrite = 0x27;
const std::uint8_t kLinkErrorsCommand = 0x68;

// The four counters of a phy in reply order: name prefix and buffer offset.
struct Counter {
    const char* prefix;
    unsigned int at;
};
const Counter kCounters[] = {
    {"INVALID_DWORD_COUNT_PHY_", 32},
    {"RUNNING_DISPARITY_ERROR_COUNT_PHY_", 36},
    {"LOSS_OF_DWORD_SYNC_COUNT_PHY_", 40},
    {"PHY_RESET_PROBLEM_COUNT_PHY_", 44},
};

class ReadLinkErrorsFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        if (device->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                      Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
            return FilterOFAStatus(0).apply(device);
        Core::FilterReturn verdict;
        verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        verdict.Comment("The operation can only be registered to array controllers.");
        return verdict;
    }
};

void putDword(unsigned char* at, std::uint32_t value) {
    for (unsigned int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint32_t dword(const unsigned char* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

unsigned int bitsSet(std::uint64_t map) {
    unsigned int count = 0;
    for (; map != 0; map &= map - 1)
        ++count;
    return count;
}

void publishText(Core::AttributeSubscriber& subscriber, const std::string& name, const std::string& value) {
    Core::AttributePublisher::PublishAttribute(subscriber, Core::Attribute(name, Core::AttributeValue(value)));
}

} // namespace

ReadLinkErrors::ReadLinkErrors() : Core::DeviceOperation(TYPE_MODIFIER_NONE) {}

ReadLinkErrors::~ReadLinkErrors() {}

std::string ReadLinkErrors::nameImpl() const { return Interface::DiagnosticMod::ArrayController::OPERATION_READ_LINK_ERRORS; }

unsigned int ReadLinkErrors::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> ReadLinkErrors::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new ReadLinkErrorsFilter());
}

Core::OperationReturn ReadLinkErrors::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    SenseControllerCommand<SenseSubsystemInformationTrait> subsystem;
    if (!DeviceCommandReturn::executeCommand(subsystem, controller, result))
        return result;
    const Payload::Typed<Subsystem> s = Payload::typed(subsystem.payload());
    // An 8-bit count, as the controller's phy identifiers are: it wraps.
    unsigned char phys = 0;
    for (unsigned int k = 0; k < kPortRecords; ++k) {
        phys = static_cast<unsigned char>(phys + bitsSet(s.at(Subsystem::internalPortInfo, k).value(PortInfo::qwControllerPhyMap)));
        phys = static_cast<unsigned char>(phys + bitsSet(s.at(Subsystem::externalPortInfo, k).value(PortInfo::qwControllerPhyMap)));
    }
    publishText(result, "ATTR_NAME_PHY_COUNT", Conversion::toString(static_cast<unsigned int>(phys)));
    for (unsigned int phy = 0; phy < phys; ++phy)
        PublishPhyErrorCounts(static_cast<ConcreteSCSIDevice&>(controller).handle(), result, static_cast<unsigned char>(phy));
    return result;
}

void ReadLinkErrors::PublishPhyErrorCounts(const std::string& handle, Core::AttributeSubscriber& subscriber,
                                           unsigned char phy) {
    unsigned char buffer[kCsmiBufferBytes];
    std::memset(buffer, 0, sizeof buffer);
    putDword(buffer + 0, kHeaderBytes);
    putDword(buffer + 12, kTimeoutSeconds);
    putDword(buffer + 16, kGetLinkErrors);
    putDword(buffer + 24, kBlockBytes);
    buffer[28] = phy;
    unsigned char cdb[16];
    std::memset(cdb, 0, sizeof cdb);
    cdb[0] = kControllerWrite;
    cdb[5] = static_cast<unsigned char>(kGetLinkErrors);
    cdb[6] = kLinkErrorsCommand;
    cdb[8] = static_cast<unsigned char>(kCsmiBufferBytes);
    unsigned char sense[32];
    std::memset(sense, 0, sizeof sense);
    Interface::SysMod::Command::SCSIRequest request = {};
    request.transferType = Interface::SysMod::Command::TRANSFER_INOUT;
    request.timeout = kTimeoutSeconds;
    request.cdb = cdb;
    request.cdbLength = sizeof cdb;
    request.buffer = buffer;
    request.bufferSize = sizeof buffer;
    request.senseBuffer = sense;
    request.senseSize = sizeof sense;
    if (!ProcessSCSICommand(handle, request, true, true) || request.scsiStatus != 0 || dword(buffer + 20) != 0) {
        publishText(subscriber, Status::ATTR_NAME_STATUS, Status::ATTR_VALUE_STATUS_FAILURE);
        return;
    }
    for (const Counter& counter : kCounters)
        publishText(subscriber, counter.prefix + Conversion::toString(static_cast<unsigned int>(phy)),
                    Conversion::toString(dword(buffer + counter.at)));
}

} // namespace Operations
