#include "sim/roads/Firmware.h"

#include <fstream>
#include <sstream>

#include "sim/host/Host.h"

namespace Sim {
namespace {

bool ParseHex(const std::string& text, std::size_t& value) {
    std::string::size_type first = text.find_first_not_of(" \t");
    std::string::size_type last = text.find_last_not_of(" \t");
    if (first == std::string::npos)
        return false;
    value = 0;
    for (std::string::size_type i = first; i <= last; ++i) {
        char c = text[i];
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0 || value > 0xFFFFFFF)
            return false;
        value = value * 16 + static_cast<std::size_t>(d);
    }
    return true;
}

} // namespace

void InstallUefi(Host& host) {
    host.AddFile("/sys/firmware/efi/systab", "ACPI20=0x7f7fe014\nSMBIOS=0x7f7fd000\n", 0400);
    host.AddDirectory("/sys/firmware/efi/efivars");
}

void AddEfiVariable(Host& host, const std::string& fileName, std::uint32_t attributes, const std::string& data) {
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((attributes >> (8 * i)) & 0xFF);
    host.AddFile("/sys/firmware/efi/efivars/" + fileName, bytes + data, 0644);
}

void AddSmbiosDevice(Host& host, const std::string& table) {
    host.AddCharDevice("/dev/char/mem/smbios", 1, 12, DeviceBinding(), 0400);
    host.SetContents("/dev/char/mem/smbios", table);
}

void AddBiosSegment(Host& host, const std::string& segment) {
    std::string bytes = segment.substr(0, 0x10000);
    bytes.resize(0x10000, '\0');
    host.AddMemory(0xF0000, bytes);
}

bool ReadHexFixture(const std::string& path, std::string& bytes, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    bytes.clear();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string::size_type hash = line.find('#');
        std::string::size_type quote = line.find('"');
        if (hash != std::string::npos && (quote == std::string::npos || hash < quote))
            line.erase(hash);
        std::string::size_type colon = line.find(':');
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::size_t offset = 0;
        if (!ParseHex(colon == std::string::npos ? std::string() : line.substr(0, colon), offset)) {
            error = path + ":" + std::to_string(number) + ": expected an offset";
            return false;
        }
        std::string rest = line.substr(colon + 1);
        std::string data;
        std::string::size_type open = rest.find('"');
        if (open != std::string::npos) {
            std::string::size_type close = rest.find('"', open + 1);
            if (close == std::string::npos) {
                error = path + ":" + std::to_string(number) + ": unterminated text";
                return false;
            }
            data = rest.substr(open + 1, close - open - 1);
            data += '\0';
        } else {
            std::istringstream words(rest);
            std::string word;
            while (words >> word) {
                if (word.size() != 2 || word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
                    error = path + ":" + std::to_string(number) + ": bad byte " + word;
                    return false;
                }
                std::size_t value = 0;
                ParseHex(word, value);
                data += static_cast<char>(value);
            }
        }
        if (bytes.size() < offset + data.size())
            bytes.resize(offset + data.size(), '\0');
        bytes.replace(offset, data.size(), data);
    }
    return true;
}

} // namespace Sim
