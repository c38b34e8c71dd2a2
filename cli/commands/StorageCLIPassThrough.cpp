// The "passthrough" action: one raw or ready-made SCSI command block sent to
// each selected controller, physical drive or SEP, with the data dumped (and
// saved to a file) or the sense data decoded.

#include "cli/commands/StorageCLI.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "cli/console/CError.h"
#include "cli/show/CShowOp.h"
#include "cli/facade/FacadeNames.h"
#include "cli/commands/SCSIStatusText.h"
#include "foundation/Conversion.h"
#include "foundation/AtomicFile.h"
#include "foundation/RegularFile.h"
#include "storage/operations/commands/PassThroughNames.h"
#include "storage/registration/StorageModOperationNames.h"
#include "system/InterfaceSysModCommand.h"

namespace N = FacadeNames;
using Interface::SysMod::Command::SCSIRequest;

namespace {

const char* const kPassThroughError = "Error in passthrough command.";
const unsigned int kDefaultLength = 256;
const unsigned int kLargestLength = 4096;
const unsigned int kSenseLength = 128;

// A type word, its transfer direction and the ready-made block it stands
// for ("" keeps the typed cdb); fixedLength "" keeps the typed length.
struct TransferType {
    const char* word;
    Interface::SysMod::Command::EnTransferType direction;
    const char* block;
    const char* fixedLength;
};

const TransferType kTypes[] = {
    {"read", Interface::SysMod::Command::TRANSFER_IN, "", ""},
    {"notransfer", Interface::SysMod::Command::TRANSFER_NONE, "", ""},
    {"write", Interface::SysMod::Command::TRANSFER_OUT, "", ""},
    {"inquiry", Interface::SysMod::Command::TRANSFER_IN, "0x12,0x00,0x00,0x00, 0x96,0x00", ""},
    {"reportluns", Interface::SysMod::Command::TRANSFER_IN,
     "0xa0,0x00,0x00,0x00, 0x00,0x00,0x00,0x00, 0x00,0x96,0x00,0x00", ""},
    {"readcapacity16", Interface::SysMod::Command::TRANSFER_IN,
     "0x9e,0x10,0x00,0x00, 0x00,0x00,0x00,0x00, 0x00,0x00,0x00,0x96, 0x00,0x00,0x00,0x00", ""},
    {"read16", Interface::SysMod::Command::TRANSFER_IN,
     "0x88,0x00,0x00,0x00, 0x00,0x00,0x00,0x00, 0x00,0x00,0x00,0x00, 0x00,0x01,0x00,0x00", "512"},
    {"write16", Interface::SysMod::Command::TRANSFER_OUT,
     "0x8A,0x00,0x00,0x00, 0x00,0x00,0x00,0x00, 0x00,0x00,0x00,0x00, 0x00,0x01,0x00,0x00", "512"},
};

std::string withoutBlanks(std::string text) {
    Replace(text, " ", "");
    return text;
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type comma = text.find(',', start);
        pieces.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return pieces;
        start = comma + 1;
    }
}

bool validBlockLength(std::size_t count) { return count == 6 || count == 10 || count == 12 || count == 16; }

bool writeFile(const std::string& name, const std::vector<unsigned char>& data) {
    return Common::WriteFileAtomically(name, std::string(data.begin(), data.end()));
}

// Up to the buffer's length of the file's bytes; the rest stays zero. Only a
// regular file is read, never through a link.
bool readFile(const std::string& name, std::vector<unsigned char>& data) {
    Common::FileReadResult opened;
    const int fd = Common::OpenRegularFile(name, opened);
    if (fd < 0)
        return false;
    std::size_t got = 0;
    bool ok = true;
    while (ok && got < data.size()) {
        const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n >= 0;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return ok;
}

std::string failureText(const Core::OperationReturn& result, const unsigned char* sense) {
    const std::string status = result.hasAttribute(Interface::ZELTMod::OperationReturn::ATTR_NAME_SCSI_STATUS)
                                   ? result.getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_SCSI_STATUS)
                                   : "";
    const unsigned int key = sense[2] & 0x0F;
    return "Passthrough Command Failed\nSCSI status = " + status + " [" + DecodeSCSIStatus(Common::toByte(status)) +
           "], SCSI Sense Key = " + Conversion::toString(key) + " [" +
           DecodeSenseKey(static_cast<unsigned char>(key)) + "]" +
           ", ASC = " + Conversion::toString(static_cast<unsigned int>(sense[12])) +
           ", ASCQ = " + Conversion::toString(static_cast<unsigned int>(sense[13]));
}

} // namespace

void StorageCLI::ExecutePassThruCommand() {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    const bool forced = CLI_HELPERS::popUnsettable(parameters, "forced");
    const std::string type = withoutBlanks(CLI_HELPERS::popValue(parameters, "type", ""));
    std::string lengthText = withoutBlanks(CLI_HELPERS::popValue(parameters, "length", ""));
    std::string block = withoutBlanks(CLI_HELPERS::popValue(parameters, "cdb", ""));
    const std::string fileName = withoutBlanks(CLI_HELPERS::popValue(parameters, "file", ""));

    bool error = false;
    auto refuse = [&](const std::string& text) {
        CError::logError(m_printer, text, "", 1);
        error = true;
    };

    Interface::SysMod::Command::EnTransferType direction = Interface::SysMod::Command::TRANSFER_NONE;
    const TransferType* chosen = nullptr;
    for (const TransferType& entry : kTypes)
        if (type == entry.word)
            chosen = &entry;
    if (chosen == nullptr) {
        refuse(std::string(kPassThroughError) + " Invalid type argument");
    } else {
        direction = chosen->direction;
        if (*chosen->block != '\0')
            block = withoutBlanks(chosen->block);
        if (*chosen->fixedLength != '\0')
            lengthText = chosen->fixedLength;
    }

    const std::vector<std::string> pieces = split(block);
    const bool blockValid = validBlockLength(pieces.size());
    if (!blockValid)
        refuse(std::string(kPassThroughError) + " Invalid CDB argument");

    unsigned int length = kDefaultLength;
    if (!lengthText.empty()) {
        length = Common::toDWord(lengthText);
        if (length < 1 || length > kLargestLength) {
            refuse(std::string(kPassThroughError) + " Invalid buffer length argument");
            length = kDefaultLength;
        }
    }

    CShowOp show(false, m_printer, false, false, false, true, false, false, false, false, false, false);
    for (const StorageUTILS::Target& target : m_storUtils->m_targetList) {
        if (error && !forced)
            break;
        const Common::shared_ptr<Core::Device>& device = target.first;
        if (CMFacade::isTargetType(device, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
            show.ShowController(device);
        } else if (CMFacade::isTargetType(device, N::ATTR_VALUE_TYPE_SEP)) {
            show.ShowSEP(device);
        } else if (CMFacade::isTargetType(device, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)) {
            show.ShowPD(device, false, true);
        } else {
            refuse("Invalid target syntax. Passthrough is only supported for controllers, physical drives, and SEPs.");
            continue;
        }
        const char* const operationName = Interface::StorageMod::Device::OPERATION_READ_SCSI_COMMAND;
        if (!device->hasOperation(operationName)) {
            refuse("This operation is not applicable to the selected controller.");
            continue;
        }
        Common::shared_ptr<Core::DeviceOperation> operation = device->getOperation(operationName);

        unsigned char cdb[16];
        std::memset(cdb, 0, sizeof cdb);
        if (blockValid)
            for (std::size_t i = 0; i < pieces.size(); ++i)
                cdb[i] = Conversion::hexStringToInt<unsigned char>(withoutBlanks(pieces[i]));
        std::vector<unsigned char> data(length, 0);
        unsigned char sense[kSenseLength];
        std::memset(sense, 0, sizeof sense);

        if (direction == Interface::SysMod::Command::TRANSFER_OUT) {
            if (fileName.empty())
                refuse("No input file specified.");
            else if (!readFile(fileName, data))
                refuse("Unable to open input file: \"" + CError::typed(fileName) + "\"");
        }

        SCSIRequest request;
        std::memset(&request, 0, sizeof request);
        request.transferType = direction;
        request.timeout = 0;
        request.cdb = cdb;
        request.cdbLength = static_cast<std::uint8_t>(blockValid ? pieces.size() : 0);
        request.buffer = data.data();
        request.bufferSize = length;
        request.senseBuffer = sense;
        request.senseSize = kSenseLength;
        operation->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::DeviceOperation::NamedValue(Interface::StorageMod::Device::ATTR_NAME_SCSI_REQUEST,
                                              Core::AttributeValue(&request))));
        if (error)
            continue;

        const Core::OperationReturn result = device->perform(operation);
        if (!result) {
            m_printer.print("\nSense Buffer:\n");
            PrintBufferToScreen(kSenseLength, sense, m_printer);
            refuse(failureText(result, sense));
            continue;
        }
        if (direction != Interface::SysMod::Command::TRANSFER_IN)
            continue;
        if (!fileName.empty() && !writeFile(fileName, data))
            refuse("Unable to open output file: \"" + CError::typed(fileName) + "\"");
        PrintBufferToScreen(length, data.data(), m_printer);
    }
}
