#include "sim/emulator/ScsiTarget.h"

#include <algorithm>
#include <cstring>

#include "sim/emulator/ReportLuns.h"

namespace Sim {

namespace {
const char* kDigits = "0123456789abcdef";

std::string Hex(const std::uint8_t* bytes, std::size_t n) {
    std::string out;
    out.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0xF];
    }
    return out;
}

int Digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}
} // namespace

Target FindTarget(Request& request) {
    Target t;
    Controller& c = request.controller;
    const Lun& lun = request.command.lun;
    if (IsControllerLun(lun)) {
        t.kind = Target::ControllerItself;
        t.options = &c.options;
        return t;
    }
    std::uint16_t index = 0;
    if (LogicalDriveIndex(lun, index)) {
        t.logical = FindLogicalDrive(c, index);
        if (t.logical != nullptr) {
            t.kind = Target::Logical;
            t.options = &t.logical->options;
        }
        return t;
    }
    for (std::size_t i = 0; i < c.drives.size(); ++i)
        if (IndexLun(DriveIndex(c, i)) == lun) {
            t.kind = Target::Drive;
            t.drive = &c.drives[i];
            t.position = i;
            t.options = &c.drives[i].options;
            return t;
        }
    for (std::size_t i = 0; i < c.enclosures.size(); ++i)
        if (IndexLun(EnclosureIndex(c, i)) == lun) {
            t.kind = Target::EnclosureProcessor;
            t.enclosure = &c.enclosures[i];
            t.position = i;
            t.options = &c.enclosures[i].options;
            return t;
        }
    return t;
}

int HexDigit(char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

std::vector<std::uint8_t> HexToBytes(const std::string& hex) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
        out.push_back(static_cast<std::uint8_t>((high < 0 ? 0 : high) * 16 + (low < 0 ? 0 : low)));
    }
    return out;
}

void PutField(std::vector<std::uint8_t>& v, std::size_t at, std::uint64_t x, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) v[at + i] = static_cast<std::uint8_t>(x >> (8 * (bytes - 1 - i)));
}

std::uint64_t CdbField(const std::vector<std::uint8_t>& cdb, std::size_t at, std::size_t bytes) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < bytes; ++i) v = (v << 8) | (at + i < cdb.size() ? cdb[at + i] : 0);
    return v;
}

std::uint64_t CdbField(const Command& command, std::size_t at, std::size_t bytes) {
    return CdbField(command.cdb, at, bytes);
}

LogicalDrive* FindLogicalDrive(Controller& controller, std::uint16_t number) {
    for (Array& a : controller.arrays)
        for (LogicalDrive& ld : a.logicalDrives)
            if (LogicalDriveNumber(ld) == number) return &ld;
    return nullptr;
}

BlockExtent ReadWriteExtent(const Command& command) {
    const bool sixteen = CdbField(command, 0, 1) >> 5 == 4;
    BlockExtent e;
    e.lba = sixteen ? CdbField(command, 2, 8) : CdbField(command, 2, 4);
    e.count = sixteen ? CdbField(command, 10, 4) : CdbField(command, 7, 2);
    return e;
}

bool CheckExtent(const Command& command, Answer& answer, std::uint64_t lba, std::uint64_t count, std::uint64_t blocks,
                 std::uint32_t blockSize) {
    if (count > blocks || lba > blocks - count) {
        OutOfRange(answer);
        return false;
    }
    if (count != 0 && (blockSize == 0 || count > command.dataLength / blockSize)) {
        InvalidField(answer);
        return false;
    }
    return true;
}

void Reply(Request& request, Answer& answer, const std::vector<std::uint8_t>& reply, std::uint32_t allocation) {
    const Command& c = request.command;
    std::uint32_t n = std::min<std::uint32_t>({allocation, c.dataLength, static_cast<std::uint32_t>(reply.size())});
    if (c.data != nullptr && n != 0) std::memcpy(c.data, reply.data(), n);
    Good(answer, n);
}

std::vector<std::uint8_t> Sent(const Request& request) {
    const Command& c = request.command;
    if (c.data == nullptr || (c.direction != Direction::Out && c.direction != Direction::InOut)) return {};
    return std::vector<std::uint8_t>(c.data, c.data + c.dataLength);
}

std::uint32_t BlockBytes(const PhysicalDrive& drive) { return drive.blockSize ? drive.blockSize : 512; }

std::vector<std::uint8_t> ReadBlocks(const PhysicalDrive& drive, std::uint64_t lba, std::uint32_t count) {
    std::uint32_t size = BlockBytes(drive);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(count) * size, 0);
    if (!drive.options.is_object() || !drive.options.contains("media")) return out;
    const nlohmann::json& media = drive.options["media"];
    for (std::uint32_t b = 0; b < count; ++b) {
        std::string key = std::to_string(lba + b);
        if (!media.contains(key) || !media[key].is_string()) continue;
        const std::string hex = media[key].get<std::string>();
        for (std::size_t i = 0; i < size && 2 * i + 1 < hex.size(); ++i)
            out[b * size + i] = static_cast<std::uint8_t>(Digit(hex[2 * i]) * 16 + Digit(hex[2 * i + 1]));
    }
    return out;
}

void WriteBlocks(PhysicalDrive& drive, std::uint64_t lba, const std::vector<std::uint8_t>& bytes) {
    std::uint32_t size = BlockBytes(drive);
    if (!drive.options.is_object()) drive.options = nlohmann::json::object();
    nlohmann::json& media = drive.options["media"];
    for (std::size_t b = 0; b * size < bytes.size(); ++b) {
        std::size_t n = std::min<std::size_t>(size, bytes.size() - b * size);
        std::vector<std::uint8_t> block(size, 0);
        std::memcpy(block.data(), bytes.data() + b * size, n);
        media[std::to_string(lba + b)] = Hex(block.data(), block.size());
    }
}

bool TakeCountdown(nlohmann::json* options, const char* name) {
    if (options == nullptr || !options->is_object() || !options->contains(name)) return false;
    nlohmann::json& v = (*options)[name];
    if (!v.is_number_integer() || v.get<long long>() <= 0) return false;
    v = v.get<long long>() - 1;
    return true;
}

} // namespace Sim
