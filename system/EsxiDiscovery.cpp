/*
 * Finds the storage adapters of an ESXi host and describes each as a table of 28 text fields,
 * joined into a handle and appended to a caller's list. DiscoverStorageAdapters runs the sources
 * in turn: driver files under /proc, the qkvraid driver, CSMI nodes, two native drivers reached
 * through the management interface, and the NVMe library. Driver file and native candidates meet
 * in ProcessCandidateDravin, which decides by protocol number whether a node has to be opened. The
 * management handle, the NVMe adapter list and the driver list are global, so two discoveries must
 * not run at the same time.
 */
#include "system/EsxiDiscovery.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/Algorithm.h"
#include "foundation/Conversion.h"
#include "system/CSMICommandHandler.h"
#include "system/FileItem.h"
#include "system/LegacyRaid.h"
#include "system/NvmeLib.h"
#include "system/SCSICommandHandler.h"
#include "system/IoctlHandler.h"
#include "system/SysModLog.h"
#include "system/SysModUtils.h"
#include "system/LittleEndian.h"

using Core::SysMod::Host::host;
using Core::SysMod::GetLE16;
using Core::SysMod::GetLE32;

namespace {

const int kAdapterLog = 0x2000;

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    // Results are cut at 255 characters, which is ample for the short ids, versions and paths
    // built here.
    char buffer[256];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, ap);
    va_end(ap);
    return buffer;
}

// Lines of a text as a 1024-byte line buffer reads them: at most 1023
// characters each, the line end included when it fits.
Common::list<std::string> bufferedLines(const std::string& text, std::size_t limit) {
    // A line above the limit is split, not shortened: with a limit of 1023, a line of 2000
    // characters gives pieces of 1023 and 977, and the second one starts in mid-line. The limit
    // must be above zero, or the loop would not advance.
    Common::list<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::size_t length = end == std::string::npos ? text.size() - start : end - start + 1;
        if (length > limit)
            length = limit;
        lines.push_back(text.substr(start, length));
        start += length;
    }
    return lines;
}

// For fixed-size character fields, which may be filled to the last byte without a terminating
// zero.
std::string fixedText(const char* data, std::size_t size) {
    std::size_t n = 0;
    while (n < size && data[n] != '\0')
        ++n;
    return std::string(data, n);
}



// The id of a driver file key: the 32-bit id is written with the upper half
// first; the field holds the lower half first.
std::string swappedKeyValue(const std::string& text, std::size_t keyEnd) {
    // Takes the eight characters after the key: 0265ABCD becomes ABCD0265. Text that ends early
    // gives a shorter result, not an error; the characters are not checked to be hex digits.
    std::string rest = text.substr(keyEnd);
    std::string low = rest.size() > 4 ? rest.substr(4, 4) : std::string();
    return low + rest.substr(0, 4);
}

// Directory entries without "." and "..", sorted by the order given.
template <class Less>
Common::list<std::string> sortedEntries(const std::string& directory, Less less) {
    Common::list<std::string> names;
    std::vector<std::string> listed;
    // A directory that cannot be listed counts as empty, so a driver that is not loaded simply
    // contributes no controllers.
    if (!host().ListDirectory(directory, listed))
        return names;
    for (const std::string& n : listed)
        if (n != "." && n != "..")
            names.push_back(n);
    Common::sort(names.begin(), names.end(), less);
    return names;
}

// Numbers inside names compare by value: qkv2 before qkv10.
bool naturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        bool da = a[i] >= '0' && a[i] <= '9';
        bool db = b[j] >= '0' && b[j] <= '9';
        if (da && db) {
            // Leading zeros are skipped so that the length of what remains can be compared as a
            // size.
            std::size_t si = i, sj = j;
            while (si < a.size() && a[si] == '0') ++si;
            while (sj < b.size() && b[sj] == '0') ++sj;
            std::size_t ei = si, ej = sj;
            while (ei < a.size() && a[ei] >= '0' && a[ei] <= '9') ++ei;
            while (ej < b.size() && b[ej] >= '0' && b[ej] <= '9') ++ej;
            // Without leading zeros the longer run of digits is the larger number: in qkv2 and
            // qkv10 the runs have lengths 1 and 2, so qkv2 comes first. Nothing is converted, so
            // long numbers cannot overflow.
            if (ei - si != ej - sj)
                return ei - si < ej - sj;
            int c = a.compare(si, ei - si, b, sj, ej - sj);
            if (c != 0)
                return c < 0;
            // Equal values go on behind both runs, even when these differ in length, so qkv02 and
            // qkv2 compare as equal.
            i = ei;
            j = ej;
            continue;
        }
        // Compared as unsigned, so that bytes above 127 sort after the ASCII characters whatever
        // the signedness of char.
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    // At least one name is used up here; the one with less left comes first, and names that end
    // together are equal.
    return a.size() - i < b.size() - j;
}

struct NaturalLess {
    bool operator()(const std::string& a, const std::string& b) const { return naturalLess(a, b); }
};

} // namespace

namespace {

// Each pair of arrays belongs to the callback whose number it carries, with one entry per
// parameter. The counts given to MakeMgmtCallbackInfo below, 2, 3, 3, 4 and 2, must match the
// array lengths. Callback 16 is the one invoked here, with the driver information and a 4-byte
// word.
const std::uint32_t s16[] = {1776, 4}, k16[] = {1, 1};
const std::uint32_t s17[] = {4, 12, 4}, k17[] = {0, 1, 1};
const std::uint32_t s18[] = {4, 86, 4}, k18[] = {0, 2, 1};
const std::uint32_t s20[] = {4, 4, 4, 4}, k20[] = {0, 2, 2, 1};
const std::uint32_t s19[] = {4, 4}, k19[] = {1, 0};

} // namespace

// Written once as a macro because both drivers offer the same five callbacks, while each signature
// points to a table of its own.
#define VEK_NATIVE_CALLBACKS                                                                              \
    {                                                                                                      \
        MakeMgmtCallbackInfo(16, 2, s16, k16), MakeMgmtCallbackInfo(17, 3, s17, k17),                    \
            MakeMgmtCallbackInfo(18, 3, s18, k18), MakeMgmtCallbackInfo(20, 4, s20, k20),                  \
            MakeMgmtCallbackInfo(19, 2, s19, k19)                                                          \
    }

vmk_MgmtCallbackInfo qrdvMgmtCallbackInfo[5] = VEK_NATIVE_CALLBACKS;
vmk_MgmtCallbackInfo pqiMgmtCallbackInfo[5] = VEK_NATIVE_CALLBACKS;
#undef VEK_NATIVE_CALLBACKS
// The 5 is the length of the table passed beside it. The first name selects the driver's
// interface, and EnumerateStorageAdaptersViaNativeDriver opens its session with this signature.
vmk_MgmtApiSignature qrdvMgmtApiSig = MakeMgmtApiSignature("nqrdv.api", "com.pelmatic", 5, qrdvMgmtCallbackInfo);
vmk_MgmtApiSignature pqiMgmtApiSig = MakeMgmtApiSignature("korpqi.api", "com.pelmatic", 5, pqiMgmtCallbackInfo);

namespace Core {
namespace SysMod {

// Reads a whole file into text so that callers can search it with find. A file that cannot be read
// leaves text empty, just as an empty file does, and callers test for that.
Grep::Grep(std::string path) {
    std::string contents;
    if (!host().ReadFile(path, contents))
        return;
    std::size_t start = 0;
    while (start < contents.size()) {
        std::size_t end = contents.find('\n', start);
        std::string line = contents.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A line ends at its first zero byte, as it would in a C string; the rest of that line is
        // dropped and the next line is read normally.
        std::size_t nul = line.find('\0');
        if (nul != std::string::npos)
            line.erase(nul);
        // Each line gets a line end, including a last one that had none in the file.
        text += line;
        text += "\n";
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

} // namespace SysMod
} // namespace Core

namespace Interface {
namespace SysMod {
namespace Discovery {

const char* const ControllerMakerPCIVendorID = "1387";

StorageAdapterDriverMap StorageAdapterDriverWhiteList;
StorageAdapterDriverMap StorageAdapterDriverBlackList;
// Zero means that no session is open. EnumerateStorageAdaptersViaNativeDriver gives up at once
// when it finds another value, so each path through it has to leave zero behind.
vmk_MgmtUserHandle mgmtHandle = 0;

// Accepts any adapter but leaves its kind open. DiscoverDriverFileControllers takes an entry only
// as STORAGE_ADAPTER_DRIVER_CONTROLLER and so takes none on this answer, while
// DiscoverSISControllers ignores the kind.
bool StorageAdapterDiscoveryPredicate::CanDiscoverStorageAdapter(const std::string (&)[28],
                                                                 EnStorageAdapterType& kind) {
    kind = STORAGE_ADAPTER_ANY;
    return true;
}

// ---------------------------------------------------------------- PCI ids

std::string swapIDBytes(std::string id) {
    // Exchanges the halves of an eight-digit id: 05651387 becomes 13870565. Text of another length
    // is returned unchanged.
    if (id.size() != 8)
        return id;
    return id.substr(4, 4) + id.substr(0, 4);
}

// Looks up the adapter whose PCI configuration space contains the board id in field 1, so that
// field must be filled before the call. The flag selects the output: field 15 gets the bus
// address, or field 0 gets the PCI id. Without a match neither is touched.
void GetPCIIDFromOperatingSystem(std::string (&fields)[28], bool bdfOnly) {
    static const char* const drivers[] = {"qkvraid", "qrdv", "qrvdv", "qrddv"};
    std::string list;
    bool found = false;
    if (host().ReadFile("/proc/bus/pci/devices", list)) {
        Common::list<std::string> lines = bufferedLines(list, 1023);
        for (Common::list<std::string>::iterator l = lines.begin(); l != lines.end() && !found; ++l) {
            const std::string& line = *l;
            bool candidate = false;
            // Only lines that name one of these drivers are examined, which spares reading the
            // configuration space of unrelated devices.
            for (const char* d : drivers)
                if (line.find(d) != std::string::npos)
                    candidate = true;
            if (!candidate)
                continue;
            unsigned int first = 0, bus = 0, devfn = 0, id = 0;
            if (std::sscanf(line.c_str(), "%4x%2x\t%2x\t%x", &first, &bus, &devfn, &id) != 4)
                continue;
            std::string idText = format("%08X", id);
            // One byte packs both numbers, five bits for the device and three for the function:
            // 0x1A is device 3, function 2.
            unsigned int device = devfn >> 3, function = devfn & 7;
            std::string config;
            if (!host().ReadFile(format("/proc/bus/pci/%02x/%02x.%x", bus, device, function), config))
                continue;
            unsigned char space[50] = {};
            // A configuration file can be shorter than 50 bytes; the missing part then stays zero.
            std::memcpy(space, config.data(), config.size() < sizeof space ? config.size() : sizeof space);
            std::string text;
            // Each 16-bit word is stored low byte first and printed high byte first. The five
            // words at offsets 40 to 48 include the subsystem vendor id at 44 and the subsystem id
            // at 46, which land side by side in the text, vendor first.
            for (int offset = 40; offset <= 48; offset += 2)
                text += format("%02x%02x", space[offset + 1], space[offset]);
            std::string stripped;
            for (char c : text)
                if (c != 'f')
                    stripped += c;
            if (stripped.find(fields[1]) != std::string::npos) {
                if (bdfOnly) {
                    // Domain, bus, device and function, with the domain fixed at 0000: bus 3,
                    // device 2, function 0 gives 0000030200.
                    fields[15] = format("0000%02x%02x%02x", bus, device, function);
                } else {
                    fields[0] = idText;
                    Core::SysMod::DebugLog(kAdapterLog, "Found PCI ID --> %s\n", fields[0].c_str());
                }
                // Ends the outer loop through its condition, so the first matching adapter wins.
                found = true;
            }
        }
    }
    if (!found)
        Core::SysMod::DebugLog(kAdapterLog,
                                 "Error: PCI Device ID was not found in /proc for %s. The device won't be enumerated",
                                 fields[1].c_str());
}

void GetPCIBDFFromOperatingSystem(std::string (&fields)[28]) {
    // Set beforehand because the search leaves the field alone when it finds nothing; an unknown
    // location therefore reads as ten zeros.
    fields[15] = "0000000000";
    GetPCIIDFromOperatingSystem(fields, true);
}

// ---------------------------------------------------------------- volumes

int DiscoverStorageVolumes(const std::string& handle, Common::list<std::string>& volumes) {
    std::string device[28];
    Core::SysMod::toPropertyTable(handle, device);
    // Only an NVMe device yields a volume, and exactly one, named after field 16 of the device.
    // The return value is 0 either way, so callers have to look at the list.
    if (device[23] != "NVME_DEVICE")
        return 0;
    std::string volume[28];
    volume[4] = device[16];
    volume[16] = device[16];
    volume[18] = device[16];
    volume[20] = "5";
    volume[22] = "NVME";
    volumes.push_back(Core::SysMod::toDeviceInfo(volume));
    return 0;
}

bool GetStorageVolumeInformation(const std::string&, StorageVolumeInformation&) {
    return true;
}

int DiscoverStorageExtents(const std::string&, Common::list<StorageExtentInfo>&) {
    return 0;
}

// ---------------------------------------------------------------- native drivers

int EnumerateStorageAdaptersViaNativeDriver(vmk_MgmtApiSignature signature, Native_DriverInfo* info) {
    // The handle is shared by both native drivers; a session that is still open must not be
    // overwritten.
    if (mgmtHandle != 0)
        return 0;
    int count = 0;
    if (vmk_MgmtUserInit(&signature, 0ull, &mgmtHandle) == 0) {
        if (mgmtHandle == 0)
            return 0;
        std::uint32_t scratch = 0;
        // The two parameters have to agree in number and order with the entry for callback 16 in
        // the signature's table. A failed call leaves the count at 0.
        if (info != nullptr && vmk_MgmtUserCallbackInvokeInt(mgmtHandle, 0ull, 16ull, 2, info, &scratch) == 0) {
            // Ten fixed slots; one whose first four bytes are all FF is empty. Used slots need not
            // be adjacent, so the count is no upper bound for the slot number.
            for (int k = 0; k < 10; ++k)
                if (GetLE32(info->adapters[k].bytes) != 0xFFFFFFFFu)
                    ++count;
        }
    }
    if (mgmtHandle != 0)
        vmk_MgmtUserDestroy(mgmtHandle);
    // Without this reset the second native driver would be turned away by the check at the top.
    mgmtHandle = 0;
    return count;
}

void PerformNativeDriverDiscoveryFor(Common::list<std::string>& controllers, vmk_MgmtApiSignature signature,
                                     unsigned short protocolType, std::string prefix) {
    Native_DriverInfo info;
    std::memset(&info, 0, sizeof info);
    int expected = EnumerateStorageAdaptersViaNativeDriver(signature, &info);
    int added = 0;
    if (expected > 0) {
        std::string driverName = fixedText(info.driverName, sizeof info.driverName);
        std::string driverVersion = fixedText(info.driverVersion, sizeof info.driverVersion);
        // Walks the ten slots again instead of the first expected ones, because empty slots can
        // lie between used ones. The slot number, not a running count, goes into fields 3, 4 and
        // 19.
        for (unsigned k = 0; k < 10; ++k) {
            const std::uint8_t* e = info.adapters[k].bytes;
            if (GetLE32(e) == 0xFFFFFFFFu)
                continue;
            std::string fields[28];
            fields[0] = swapIDBytes(format("%08X", GetLE32(e + 112)));
            fields[1] = swapIDBytes(format("%08X", GetLE32(e + 116)));
            fields[3] = (prefix + std::to_string(k)).substr(0, 19);
            // An index instead of a path; ProcessCandidateDravin must not try to open it, which
            // the protocol number in field 20 ensures.
            fields[4] = format("%u", k);
            fields[5] = "UNKNOWN";
            fields[9] = "OK";
            fields[11] = driverName;
            fields[12] = driverName;
            fields[13] = driverVersion;
            fields[14] = "NO";
            // Bytes 110 and 111 hold the domain, 108 the bus, and 109 device and function packed
            // together: domain 0, bus 3 and 0x1A give 0000030302.
            fields[15] = format("%04x%02x%02x%02x", GetLE16(e + 110), e[108], e[109] >> 3, e[109] & 7);
            fields[16] = fields[3];
            fields[17] = "Adapter: Pelmatic Technology";
            fields[19] = format("%u", k);
            fields[20] = format("%u", static_cast<unsigned>(protocolType));
            fields[21] = "CISS:" + std::string(16, '0');
            fields[22] = "PCI";
            fields[23] = "ARRAY_CONTROLLER";
            added += ProcessCandidateDravin(fields, controllers);
        }
    }
    Core::SysMod::DebugLog(kAdapterLog, "Adapters Expected = %d, Added = %d\n\n", expected, added);
}

// Completes a candidate and appends its handle; 1 when appended, 0 when its node does not open.
// Queries that fail after the open do not reject it, they leave their field as it was.
int ProcessCandidateDravin(std::string (&fields)[28], Common::list<std::string>& controllers) {
    fields[9] = "OK";
    unsigned short protocol = Conversion::toNumber<unsigned short>(fields[20]);
    // The native drivers are reached through the management interface: their
    // Device Node is an index, never a path to open.
    if (protocol == 7 || protocol == 8) {
        controllers.push_back(Core::SysMod::toDeviceInfo(fields));
        return 1;
    }
    Core::SysMod::OpenDeviceNode node(fields, false);
    if (!node.isOpen())
        return 0;

    // A version already read from the driver file is kept; the driver is asked only when the field
    // is empty.
    if (fields[13].empty()) {
        std::uint32_t version = 0;
        unsigned int error = 0;
        if (Core::SysMod::SendIOCTL(node.descriptor(), static_cast<int>(0x80044209u), &version, error, 10)) {
            // The two layouts differ. For korpqi 0x12340000 reads as 1.2.52, from 4, 4 and 8 bits
            // at the top; for the others 0x00030412 reads as 3.4.0.18.
            if (fields[12] == "korpqi")
                fields[13] = format("%d.%d.%d", static_cast<int>(version >> 28), static_cast<int>((version >> 24) & 0xF),
                                    static_cast<int>((version >> 16) & 0xFF));
            else
                fields[13] = format("%d.%d.0.%d", static_cast<int>(version >> 16), static_cast<int>((version >> 8) & 0xFF),
                                    static_cast<int>(version & 0xFF));
        }
    }

    {
        std::uint8_t location[8] = {};
        unsigned int error = 0;
        // The answer has the bus in byte 0, device and function packed in byte 1, and the domain
        // in bytes 2 and 3. For 05 08 00 00 the field becomes 0000050100.
        if (Core::SysMod::SendIOCTL(node.descriptor(), static_cast<int>(0x80084201u), location, error, 10))
            fields[15] = format("%04X%02X%02X%02X", GetLE16(location + 2), location[0], location[1] >> 3, location[1] & 7);
    }

    {
        // INQUIRY for vital product data page 0x80, the unit serial number. The allocation length
        // 0x60 = 96 is the size of the page buffer below.
        unsigned char cdb[6] = {0x12, 0x01, 0x80, 0x00, 0x60, 0x00};
        unsigned char page[96] = {};
        unsigned int size = sizeof page;
        unsigned int senseSize = 0;
        unsigned char scsiStatus = 0;
        Core::SysMod::SCSICommandHandler handler;
        if (handler.SendSCSICommand(node, 5, "", "", "ARRAY_CONTROLLER", Interface::SysMod::Command::EnTransferType(0),
                                    cdb, 6, page, size, 1, nullptr, senseSize, scsiStatus, nullptr)) {
            // Byte 3 is the length the device claims. Behind the four header bytes 96 - 4 = 92 are
            // left, so a larger claim is cut to stay inside the buffer.
            std::size_t length = page[3] > 92 ? 92 : page[3];
            fields[6] = Common::Trim(std::string(reinterpret_cast<const char*>(page + 4), length));
        }
    }
    fields[5] = "UNKNOWN";
    controllers.push_back(Core::SysMod::toDeviceInfo(fields));
    return 1;
}

// ---------------------------------------------------------------- driver files

int DiscoverDriverFileControllers(Common::list<std::string>& controllers,
                                  StorageAdapterDiscoveryPredicate& predicate) {
    // The position matters: entry 0 has its own device node naming, and the driver name and
    // version are parsed only for the entries after it.
    static const char* const drivers[] = {"qciss", "qrdv", "qrvdv", "qrddv"};
    int count = 0;
    for (int index = 0; index < 4; ++index) {
        const std::string driver = drivers[index];
        const std::string directory = "/proc/driver/" + driver + "/";
        Common::list<std::string> names = sortedEntries(directory, Common::LessThanPredicate<std::string>());
        for (Common::list<std::string>::iterator n = names.begin(); n != names.end(); ++n) {
            const std::string& name = *n;
            // Other files can share the directory. The check also guarantees that the driver name
            // is at the start of the file name, which the node name built below relies on.
            if (name.compare(0, driver.size(), driver) != 0)
                continue;
            std::string fields[28];
            Core::SysMod::Grep file(directory + name);
            const std::string& text = file.text;
            // An unreadable file is not an end: the entry goes on to the predicate with its id and
            // version fields empty.
            if (!text.empty()) {
                std::size_t at = text.find("Board ID: 0x");
                if (at != std::string::npos)
                    fields[1] = swappedKeyValue(text, at + 12);
                // Read after the board id on purpose, since the fallback through the PCI list
                // searches for field 1.
                at = text.find("PCI ID: 0x");
                if (at != std::string::npos)
                    fields[0] = swappedKeyValue(text, at + 10);
                else
                    GetPCIIDFromOperatingSystem(fields, false);
                at = text.find("Firmware Version:");
                if (at != std::string::npos)
                    fields[7] = text.substr(at + 17, 5);
                // For the first driver field 13 stays empty here, which makes
                // ProcessCandidateDravin ask the driver for its version.
                if (index >= 1) {
                    at = text.find("Driver Version: ");
                    if (at != std::string::npos) {
                        // With a line such as "Driver Version: qrdv Driver (v1.2.3)" this keeps
                        // qrdv, the text before the next "Driver", and the search below keeps
                        // 1.2.3, the text before the bracket. Without an end mark the first 8 or
                        // 12 characters are taken.
                        std::string rest = Common::Trim(text.substr(at + 16));
                        std::size_t d = rest.find("Driver");
                        rest = d != std::string::npos ? Common::Trim(rest.substr(0, d)) : rest.substr(0, 8);
                        fields[12] = Common::Trim(rest);
                    }
                    at = text.find("Driver (v");
                    if (at != std::string::npos) {
                        std::string rest = Common::Trim(text.substr(at + 9));
                        std::size_t p = rest.find(')');
                        rest = p != std::string::npos ? Common::Trim(rest.substr(0, p)) : rest.substr(0, 12);
                        fields[13] = Common::Trim(rest);
                    }
                }
            }
            fields[11] = driver;
            EnStorageAdapterType kind = STORAGE_ADAPTER_ANY;
            // Both conditions count: the predicate has to accept the entry and also name it a
            // driver controller.
            if (!predicate.CanDiscoverStorageAdapter(fields, kind) || kind != STORAGE_ADAPTER_DRIVER_CONTROLLER)
                continue;
            fields[23] = "ARRAY_CONTROLLER";
            fields[3] = name;
            // The file qciss0 belongs to the node /dev/qciss-c0d0; for the other drivers the node
            // has the file's name, so qrdv0 gives /dev/qrdv0.
            if (index == 0)
                fields[4] = "/dev/qciss-c" + name.substr(name.find("qciss") + 5) + "d0";
            else
                fields[4] = "/dev/" + name;
            // Protocol 0 sends the candidate down the path of ProcessCandidateDravin that opens
            // the node in field 4.
            fields[20] = "0";
            fields[21] = "CISS:" + std::string(16, '0');
            count += ProcessCandidateDravin(fields, controllers);
        }
    }
    return count;
}

// ---------------------------------------------------------------- SIS driver

namespace {

// True when the node is a symbolic link to a block or character device and the adapter behind it
// answers. Fields 4 and 20 are already changed when the adapter query fails, so the caller has to
// drop the table on false.
bool TestSISDeviceNode(const std::string& node, std::string (&fields)[28]) {
    FMItem item(node);
    if (!item.UpdateStatInfo(false) || !item.isSymLink())
        return false;
    FMSymLink link(node);
    // The link text is read relative to the node's own directory: a link /dev/qkv0 that holds sg3
    // leads to /dev/sg3.
    std::string target = FMItem::dirName(node) + "/" + link.ReadLink();
    FMItem targetItem(target);
    if (!targetItem.UpdateStatInfo(false) || !(targetItem.isBlockDevice() || targetItem.isCharDevice())) {
        Core::SysMod::DebugLog(kAdapterLog, "Node %s is not valid", node.c_str());
        return false;
    }
    Core::SysMod::DebugLog(kAdapterLog, "Node %s is a valid device node!", node.c_str());
    fields[4] = node;
    fields[20] = "2";
    // Needs the node and protocol set just above and the host name that the caller put into field
    // 3. The protocol address logged below, field 21, comes from this call.
    if (!Core::SysMod::GetSISAdapterInfo(fields)) {
        Core::SysMod::DebugLog(kAdapterLog, "TestSISDeviceNode: Adapter fails!");
        return false;
    }
    Core::SysMod::DebugLog(kAdapterLog, "TestSISDeviceNode: Adapter passes!");
    Core::SysMod::DebugLog(kAdapterLog, "TestSISDeviceNode: Protocol Address: %s", fields[21].c_str());
    return true;
}

} // namespace

void DiscoverSISControllers(Common::list<std::string>& controllers, StorageAdapterDiscoveryPredicate& predicate) {
    const std::string directory = std::string("/proc/scsi/") + "qkvraid/";
    // The n-th controller owns /dev/qkv<n>: numbers in the names count by value.
    Common::list<std::string> names = sortedEntries(directory, NaturalLess());
    unsigned index = 0;
    // The index advances for skipped entries too, since it stands for the position among the
    // driver's hosts. With the entries 2 and 10, host2 owns /dev/qkv0 and host10 owns /dev/qkv1;
    // sorted as plain text they would be exchanged.
    for (Common::list<std::string>::iterator n = names.begin(); n != names.end(); ++n, ++index) {
        Core::SysMod::Grep file(directory + *n);
        const std::string& text = file.text;
        if (text.empty())
            continue;
        std::string fields[28];
        fields[11] = "QKVRAID";
        fields[12] = "qkvraid";
        std::size_t at = text.find("Board ID: 0x");
        if (at != std::string::npos) {
            fields[1] = swappedKeyValue(text, at + 12);
            Core::SysMod::DebugLog(kAdapterLog, "Board ID: %s", fields[1].c_str());
        }
        at = text.find("PCI ID: 0x");
        if (at != std::string::npos)
            fields[0] = swappedKeyValue(text, at + 10);
        else
            GetPCIIDFromOperatingSystem(fields, false);
        Core::SysMod::DebugLog(kAdapterLog, "PCI ID: %s", fields[0].c_str());
        at = text.find("Ardivo Raid Controller: ");
        if (at != std::string::npos) {
            fields[13] = Common::Trim(text.substr(at + 24, 12));
            Core::SysMod::DebugLog(kAdapterLog, "Driver version: %s", fields[13].c_str());
        }
        EnStorageAdapterType kind = STORAGE_ADAPTER_ANY;
        if (!predicate.CanDiscoverStorageAdapter(fields, kind))
            continue;
        // The driver's host: the adapter information looks for its devices below it.
        fields[3] = "host" + *n;
        std::string node = "/dev/qkv" + std::to_string(index);
        if (!TestSISDeviceNode(node, fields))
            continue;
        fields[23] = "ARRAY_CONTROLLER";
        fields[9] = "OK";
        // Has to come before the bus address lookup, which searches for field 1. The default is
        // the maker's vendor id followed by 0565.
        if (fields[1].empty())
            fields[1] = std::string(ControllerMakerPCIVendorID) + "0565";
        GetPCIBDFFromOperatingSystem(fields);
        fields[6] = "QKV" + std::to_string(index);
        // Replaces the host name, which had to stay in field 3 until TestSISDeviceNode was done
        // with it.
        fields[3] = "/proc/driver/qkvraid/" + std::to_string(index);
        fields[14] = "NO";
        controllers.push_back(Core::SysMod::toDeviceInfo(fields));
    }
}

// ---------------------------------------------------------------- CSMI and NVMe

int DiscoverCSMIAdapters(Common::list<std::string>& hbas) {
    int count = 0;
    // Tries each of the 256 numbers and does not stop at the first gap, because node numbers need
    // not be contiguous.
    for (unsigned n = 0; n < 256; ++n) {
        std::string name = "/dev/mpt2ctl:" + std::to_string(n);
        Core::SysMod::OpenDeviceNode node(name, false);
        if (!node.isOpen())
            continue;
        Core::SysMod::CSMICommandHandler handler(false);
        // A node that opens is not yet an adapter; it counts only once it answers the
        // configuration request.
        if (!handler.SendHBAControllerConfigCommand(node))
            continue;
        std::string fields[28];
        {
            auto answer = handler.GetHBAControllerConfig();
            const std::uint8_t* config = reinterpret_cast<const std::uint8_t*>(answer.get());
            if (config == nullptr)
                continue;
            // The last read below takes the two bytes at 148, so 150 bytes are required. Raise
            // this number when reading further.
            static_assert(sizeof(*answer.get()) >= 150, "controller configuration");
            fields[23] = "CSMI_HBA";
            fields[15] = "0000" + Conversion::hexToString<unsigned char>(config[20]) +
                         Conversion::hexToString<unsigned char>(config[21]) +
                         Conversion::hexToString<unsigned char>(config[22]);
            fields[4] = name;
            std::uint16_t slot = GetLE16(config + 16);
            // The value 0xFFFF means that no slot is known; field 5 then stays empty.
            if (slot != 0xFFFF)
                fields[5] = "S:" + std::to_string(slot);
            fields[6] = fixedText(reinterpret_cast<const char*>(config + 52), 81);
            // Four 16-bit numbers in one text: 1, 2, 3 and 4 give 1.2-3.4.
            fields[7] = format("%u.%u-%u.%u", GetLE16(config + 134), GetLE16(config + 136), GetLE16(config + 138),
                               GetLE16(config + 140));
            fields[8] = format("%u.%u-%u.%u", GetLE16(config + 142), GetLE16(config + 144), GetLE16(config + 146),
                               GetLE16(config + 148));
        }
        if (handler.SendDriverInfoCommand(node)) {
            auto answer = handler.GetDriverInfo();
            const std::uint8_t* driver = reinterpret_cast<const std::uint8_t*>(answer.get());
            static_assert(sizeof(*answer.get()) >= 170, "driver information");
            if (driver != nullptr)
                fields[13] = format("%u.%u.%u.%u", GetLE16(driver + 162), GetLE16(driver + 164), GetLE16(driver + 166),
                                    GetLE16(driver + 168));
        }
        // Stays in force when the status request fails or returns no answer; the adapter is listed
        // regardless.
        fields[9] = "UNKNOWN";
        if (handler.SendControllerStatusCommand(node)) {
            auto answer = handler.GetControllerStatus();
            const std::uint8_t* status = reinterpret_cast<const std::uint8_t*>(answer.get());
            if (status != nullptr) {
                static const char* const words[] = {"UNKNOWN", "OK", "FAILED", "OFFLINE", "POWEROFF"};
                std::uint32_t value = GetLE32(status);
                // The range check guards the table index: 1 to 4 select OK to POWEROFF, and 0 or a
                // larger value reads as UNKNOWN.
                fields[9] = value >= 1 && value <= 4 ? words[value] : "UNKNOWN";
            }
        }
        hbas.push_back(Core::SysMod::toDeviceInfo(fields));
        ++count;
    }
    return count;
}

int DiscoverNVMeDevices(Common::list<std::string>& nvmeDevices) {
    // The list is global and is filled anew by each call; Nvme_Open below uses it to find an
    // adapter by name.
    if (Nvme_GetAdapterList(&adapterList) != 0 || adapterList.count <= 0)
        return 0;
    int count = 0;
    // The library's count is limited to the length of the array that is read below.
    int entries = adapterList.count > NVME_MAX_ADAPTERS ? NVME_MAX_ADAPTERS : adapterList.count;
    for (int i = 0; i < entries; ++i) {
        std::string name = fixedText(adapterList.adapters[i].name, sizeof adapterList.adapters[i].name);
        std::string fields[28];
        // Placeholders that remain when the identify command fails; such a device is still listed,
        // without a serial number.
        fields[0] = "00000000";
        fields[1] = "00000000";
        fields[2] = "0000";
        fields[3] = name;
        fields[4] = name;
        fields[5] = "UNKNOWN";
        fields[9] = "OK";
        fields[11] = "nvme";
        fields[12] = "nvme";
        fields[14] = "NO";
        // Built from the position in the list, not from the PCI bus: it tells the devices apart
        // but does not locate them.
        fields[15] = "000000" + Conversion::hexToString<unsigned char>(static_cast<unsigned char>(i)) + "00";
        fields[16] = name;
        fields[17] = "Adapter: Corvane Corporation";
        fields[22] = "NVME";
        fields[23] = "NVME_DEVICE";
        // The length passed includes the terminating zero.
        NvmeAdapterHandle* handle = Nvme_Open(&adapterList, name.c_str(), static_cast<int>(name.size() + 1));
        if (handle == nullptr)
            continue;
        unsigned char identify[4096] = {};
        // The identify data starts with the PCI vendor id and the subsystem vendor id, two bytes
        // each, followed by 20 characters of serial number. Serial numbers are padded with spaces,
        // and fixedText stops only at a zero byte, so the padding stays.
        if (Nvme_Identify(handle, -1, identify) == 0) {
            fields[0] = Conversion::hexToString<unsigned short>(GetLE16(identify));
            fields[1] = Conversion::hexToString<unsigned short>(GetLE16(identify + 2));
            fields[6] = fixedText(reinterpret_cast<const char*>(identify + 4), 20);
            fields[18] = fields[6];
        }
        nvmeDevices.push_back(Core::SysMod::toDeviceInfo(fields));
        ++count;
        // Each opened handle is closed in the same pass; an early exit added between the open and
        // this line would have to close it as well.
        Nvme_Close(handle);
    }
    return count;
}

// ---------------------------------------------------------------- all adapters

std::int32_t DiscoverStorageAdapters(Common::list<std::string>& controllers, Common::list<std::string>& hbas,
                                     Common::list<std::string>& nvmeDevices, Common::list<std::string>&,
                                     StorageAdapterDiscoveryPredicate& predicate) {
    // Filled on the first call and kept afterwards. A list that already has entries is left alone,
    // so entries put in beforehand replace this table instead of adding to it.
    if (StorageAdapterDriverWhiteList.empty()) {
        static const struct {
            const char* name;
            EnStorageAdapterType kind;
        } rows[] = {
            {"qciss", STORAGE_ADAPTER_DRIVER_CONTROLLER}, {"qrdv", STORAGE_ADAPTER_DRIVER_CONTROLLER},
            {"qrvdv", STORAGE_ADAPTER_DRIVER_CONTROLLER}, {"qrddv", STORAGE_ADAPTER_DRIVER_CONTROLLER},
            {"nqrdv", STORAGE_ADAPTER_NATIVE_QRDV},       {"korpqi", STORAGE_ADAPTER_NATIVE_PQI},
            {"mpt2sas", STORAGE_ADAPTER_CSMI_HBA},        {"nvme", STORAGE_ADAPTER_NVME},
        };
        for (const auto& row : rows)
            StorageAdapterDriverWhiteList[row.name] = row.kind;
    }
    // Counts driver file controllers, CSMI adapters and NVMe devices. Controllers of the qkvraid
    // and native drivers are appended to the list without being counted, so the list can be longer
    // than the result suggests.
    std::int32_t count = 0;
    count += DiscoverDriverFileControllers(controllers, predicate);
    DiscoverSISControllers(controllers, predicate);
    count += DiscoverCSMIAdapters(hbas);
    // The protocol numbers 7 and 8 must match the test in ProcessCandidateDravin. The two calls
    // run one after the other because they share the management handle.
    PerformNativeDriverDiscoveryFor(controllers, qrdvMgmtApiSig, 7, "nqrdv");
    PerformNativeDriverDiscoveryFor(controllers, pqiMgmtApiSig, 8, "npqi");
    count += DiscoverNVMeDevices(nvmeDevices);
    return count;
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
