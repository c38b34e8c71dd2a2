#include "flash/ReadNVRAM.h"

#include <cerrno>

#include "core/Filter.h"
#include "flash/BackplaneNVRAM.h"
#include "flash/FlashArguments.h"
#include "flash/FlashModNames.h"
#include "foundation/AtomicFile.h"

namespace Operations {

namespace {

namespace Cap = Interface::ZELTMod::Capability;
namespace FR = Interface::FlashMod::UnavailableOperationReason;
namespace NV = Interface::FlashMod::NVRAM;
namespace Status = Interface::ZELTMod::OperationReturn;

void fileWriteError(int error, Core::OperationReturn& result) {
    BackplaneNVRAM::Fail(FR::ATTR_VALUE_OPERATION_FAILURE_REASON_FILE_WRITE_ERROR, result);
    result.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON_ERRNO, Core::AttributeValue(error)));
}

} // namespace

ReadNVRAM::ReadNVRAM() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

ReadNVRAM::~ReadNVRAM() {}

std::string ReadNVRAM::nameImpl() const { return NV::OPERATION_READ_NVRAM; }

unsigned int ReadNVRAM::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> ReadNVRAM::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new BackplaneNVRAM::Filter(*const_cast<ReadNVRAM*>(this), false, true));
}

Common::shared_ptr<Core::Capability> ReadNVRAM::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    return BackplaneNVRAM::Tree(
        {OpenArgumentClass(NV::ATTR_NAME_OUTPUT_FILE_NAME, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING, "", true)},
        BackplaneNVRAM::OfferedIds(device, false));
}

Core::OperationReturn ReadNVRAM::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!BackplaneNVRAM::CheckArguments(*this, controller, {NV::ATTR_NAME_OUTPUT_FILE_NAME, NV::ATTR_NAME_BMIC_I2C_ID},
                                        result))
        return result;
    const unsigned int id = static_cast<unsigned int>(BackplaneNVRAM::SignedNumber(getArgValue(NV::ATTR_NAME_BMIC_I2C_ID))) & 0xFFu;
    const std::string path = getArgValue(NV::ATTR_NAME_OUTPUT_FILE_NAME);
    const std::vector<unsigned char> bytes = BackplaneNVRAM::Read(controller, id, BackplaneNVRAM::kNvramBytes, result);
    if (!result)
        return result;
    Common::AtomicFile file(path);
    file.Accept(reinterpret_cast<const char*>(bytes.data()), BackplaneNVRAM::kNvramBytes);
    if (!file.Commit())
        fileWriteError(file.error() != 0 ? file.error() : EACCES, result);
    return result;
}

} // namespace Operations
