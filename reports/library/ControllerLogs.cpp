#include "reports/library/ControllerLogs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>

#include "common/ControllerSupport.h"
#include "common/ReenumeratePredicates.h"
#include "core/DeviceFinder.h"
#include "core/DeviceOperation.h"
#include "diagnostics/DiagnosticModNames.h"
#include "reports/library/ControllerList.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/StorageModNames.h"
#include "system/host/Seam.h"

namespace VEKSDL_PRIVATE {

namespace AC = Interface::StorageMod::ArrayController;
namespace DAC = Interface::DiagnosticMod::ArrayController;
namespace HostSeam = Core::SysMod::Host;

namespace {

const std::size_t kEventRecord = 188;

std::uint32_t little(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

std::string banner(const std::string& path) {
    return "========== WARNING ==========\n"
           "Controller log file \"" + path + "\" is too large for an KDX report.\n"
           "Only the last 128K Bytes (approx) will be included in this report.\n"
           "If needed, the file can be copied from the file system manually.\n"
           "=============================\n\n\n";
}

// Reads up to length bytes at the descriptor's position into out.
void readInto(HostSeam::Seam& host, int fd, std::uint64_t length, std::string& out) {
    std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(length));
    std::size_t got = 0;
    while (got < length) {
        ssize_t n = host.Read(fd, &out[start + got], static_cast<std::size_t>(length - got));
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(start + got);
}


} // namespace

bool GetSOBLogLocation(Common::shared_ptr<Core::Device> root, const std::string& controllerId, std::string& folder,
                       std::string& logName, std::string& oldLogName) {
    folder.clear();
    if (!root || controllerId.empty())
        return false;
    Core::DeviceFinder finder(root);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID,
                                                                        Core::AttributeValue(controllerId)));
    Common::shared_ptr<Core::Device> device = finder.find(Core::DeviceFinder::DOWN);
    if (!device || !device->hasAttribute(AC::ATTR_NAME_SLOT))
        return false;
    std::string slot = device->getValueFor(AC::ATTR_NAME_SLOT);
    if (slot.find('/') != std::string::npos)
        return false;
    folder = SERIAL_OUTPUT_FOLDER;
    logName = "slot." + slot;
    oldLogName = logName + ".old";
    return true;
}

bool ReadFileToMemory(const std::string& folder, const std::string& fileName, std::string& data) {
    const std::string path = folder + "/" + fileName;
    HostSeam::Seam& host = HostSeam::host();
    HostSeam::FileStatus status;
    if (host.LStat(path, status) != 0 || status.kind != HostSeam::FileKind::Regular)
        return false;
    int fd = host.Open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A descriptor that cannot seek is no regular file.
    off_t end = host.Seek(fd, 0, SEEK_END);
    if (end < 0) {
        host.Close(fd);
        return false;
    }
    std::string content;
    const std::uint64_t size = static_cast<std::uint64_t>(end);
    if (size > LOG_FILE_LIMIT) {
        content = banner(path);
        if (host.Seek(fd, -static_cast<off_t>(LOG_FILE_TAIL), SEEK_END) >= 0)
            readInto(host, fd, LOG_FILE_TAIL, content);
    } else if (host.Seek(fd, 0, SEEK_SET) == 0) {
        readInto(host, fd, size, content);
    }
    host.Close(fd);
    data.swap(content);
    return true;
}

void WriteSerialOutputLogs(Common::shared_ptr<Core::Device> root, const std::string& list, const MemberWriter& write) {
    for (const std::string& id : splitControllerList(list)) {
        std::string folder, logName, oldLogName;
        if (!GetSOBLogLocation(root, id, folder, logName, oldLogName))
            continue;
        for (const std::string* name : {&logName, &oldLogName}) {
            std::string data;
            // The file is read by its own name; the member's name keeps to the folder.
            if (ReadFileToMemory(folder, *name, data))
                write(memberNamePart(*name), data);
        }
    }
}

std::string PersistentEventLogText(const std::string& records) {
    std::string text;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(records.data());
    for (std::size_t at = 0; at + kEventRecord <= records.size(); at += kEventRecord) {
        const unsigned char* r = p + at;
        std::uint32_t seconds = little(r + 162, 4);
        char line[160];
        std::snprintf(line, sizeof line, "T=0x%08X %04u-%02u-%02u %02u:%02u:%02u C-S-D=0x%02X-0x%02X-0x%02X\n",
                      little(r, 4), little(r + 160, 2), r[159], r[158], seconds / 3600, seconds / 60 % 60,
                      seconds % 60, little(r + 4, 2), little(r + 6, 2), little(r + 8, 2));
        const char* message = reinterpret_cast<const char*>(r + 74);
        text += line;
        text += "   " + std::string(message, strnlen(message, 80)) + " \n";
    }
    return text;
}

void WriteControllerLogs(Common::shared_ptr<Core::Device> root, const std::string& list, const MemberWriter& write) {
    if (!root)
        return;
    VEKCOMMON::ClearCommandCache(root);
    root->Reenumerate(VEKCOMMON::TopLevelReenumeratePredicate(root));
    for (Core::DeviceList::iterator child = root->beginChild(); child != root->endChild(); ++child) {
        Common::shared_ptr<Core::Device> controller = *child;
        if (controller->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE) !=
                AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER ||
            !listHoldsId(list, controller->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID)) ||
            !controller->hasOperation(DAC::OPERATION_READ_DEBUG_LOG))
            continue;
        Common::shared_ptr<Core::DeviceOperation> operation = controller->getOperation(DAC::OPERATION_READ_DEBUG_LOG);
        auto perform = [&](const char* type, bool clearLog) {
            operation->ClearArgumentList();
            operation->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET,
                Core::DeviceOperation::NamedValue(DAC::ATTR_NAME_LOG_TYPE, Core::AttributeValue(std::string(type)))));
            if (clearLog)
                operation->SetArgument(Core::DeviceOperation::Argument(
                    Core::DeviceOperation::ACTION_SET,
                    Core::DeviceOperation::NamedValue(DAC::ATTR_NAME_CLEAR_LOG,
                                                      Core::AttributeValue(std::string(DAC::ATTR_VALUE_CLEAR_LOG_FALSE)))));
            return controller->perform(operation);
        };
        Core::OperationReturn dump = perform(DAC::ATTR_VALUE_LOG_TYPE_LAST_CRASH_DUMP, true);
        if (dump && dump.hasAttribute(DAC::ATTR_NAME_DEBUG_LOG_SIZE)) {
            long n = std::strtol(dump.getValueFor(DAC::ATTR_NAME_DEBUG_LOG_SIZE).c_str(), nullptr, 10);
            if (n > 0)
                write("LockupDetails_" + controllerTag(*controller) + ".bin",
                      dump.getValueFor(DAC::ATTR_NAME_DEBUG_LOG_TEXT).substr(0, static_cast<std::size_t>(n)));
        }
        if (controller->hasAttributeAndIsTrue(AC::ATTR_NAME_DEBUG_TOKEN_SUPPORTED)) {
            Core::OperationReturn token = perform(DAC::ATTR_VALUE_LOG_TYPE_DEBUG_TOKEN, false);
            if (token && token.hasAttribute(DAC::ATTR_NAME_DEBUG_TOKEN))
                write("DebugToken_" + controllerTag(*controller) + ".txt", token.getValueFor(DAC::ATTR_NAME_DEBUG_TOKEN));
        }
        if (controller->hasAttributeAndIsTrue(AC::ATTR_NAME_PERSISTENT_EVENT_LOG_SUPPORTED)) {
            Core::OperationReturn events = perform(DAC::ATTR_VALUE_LOG_TYPE_PERSISTENT_EVENT_LOG, false);
            if (events && events.hasAttribute(DAC::ATTR_NAME_PERSISTENT_EVENT_LOG))
                write("PersistentEventLog_" + controllerTag(*controller) + ".txt",
                      PersistentEventLogText(events.getValueFor(DAC::ATTR_NAME_PERSISTENT_EVENT_LOG)));
        }
    }
}

} // namespace VEKSDL_PRIVATE
