/*
 * Converts between raw bytes and Motorola S-record text. Writing cuts the bytes into S3 records
 * with 32-bit addresses and closes with an S7 record. Reading also takes S1 and S2 data records,
 * checks each record's checksum and places its data by address, so records may come in any order.
 * Nothing reaches the caller's buffer unless the whole text is good.
 */
#include "sim/emulator/firmware/SRecordImage.h"

#include <cstdio>

#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

const std::size_t kRecordBytes = 16;

std::string Hex2(unsigned value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value & 0xFFu);
    return text;
}

// The length counts four address bytes, the data and the checksum, which is the complement of the
// sum of all bytes before it. The end record has length 5 and sum 5, giving S70500000000FA.
std::string Record(char type, std::uint32_t address, const std::uint8_t* data, std::size_t count) {
    const std::size_t length = 4 + count + 1;
    unsigned sum = static_cast<unsigned>(length);
    std::string line = std::string("S") + type + Hex2(static_cast<unsigned>(length));
    for (int shift = 24; shift >= 0; shift -= 8) {
        line += Hex2(address >> shift);
        sum += (address >> shift) & 0xFFu;
    }
    for (std::size_t i = 0; i < count; ++i) {
        line += Hex2(data[i]);
        sum += data[i];
    }
    return line + Hex2(~sum) + "\r\n";
}

// The value of n hexadecimal digits at `at`; false when one is no digit.
bool HexAt(const std::vector<std::uint8_t>& text, std::size_t at, std::size_t n, std::uint32_t& value) {
    // On failure `value` may already have been changed, so callers must not use it.
    if (at + n > text.size()) return false;
    value = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int digit = HexDigit(static_cast<char>(text[at + i]));
        if (digit < 0) return false;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
}

bool LineEnd(std::uint8_t c) { return c == '\r' || c == '\n'; }

} // namespace

std::string BytesToSRecords(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += kRecordBytes) {
        // The last record takes what is left: 20 bytes give records of 16 and 4.
        const std::size_t count = bytes.size() - at < kRecordBytes ? bytes.size() - at : kRecordBytes;
        text += Record('3', static_cast<std::uint32_t>(at), bytes.data() + at, count);
    }
    return text + Record('7', 0, nullptr, 0);
}

bool LooksLikeSRecords(const std::vector<std::uint8_t>& text) {
    // Looks at the first two characters only; SRecordsToBytes does the real checking.
    return text.size() >= 2 && text[0] == 'S' && text[1] >= '0' && text[1] <= '9';
}

bool SRecordsToBytes(const std::vector<std::uint8_t>& text, std::size_t most, std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> out;
    std::size_t at = 0;
    while (at < text.size()) {
        if (LineEnd(text[at])) {
            ++at;
            continue;
        }
        std::uint32_t count = 0;
        if (text[at] != 'S' || at + 1 >= text.size() || !HexAt(text, at + 2, 2, count)) return false;
        const char type = static_cast<char>(text[at + 1]);
        const std::size_t addressBytes = type == '1' ? 2 : type == '2' ? 3 : type == '3' ? 4 : 0;
        unsigned sum = count;
        std::vector<std::uint8_t> fields;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t byte = 0;
            if (!HexAt(text, at + 4 + 2 * i, 2, byte)) return false;
            fields.push_back(static_cast<std::uint8_t>(byte));
            sum += byte;
        }
        // The sum includes the checksum byte, so a good record ends in FF, as 05 + FA does.
        if (count == 0 || (sum & 0xFFu) != 0xFFu) return false;
        at += 4 + 2 * count;
        if (addressBytes == 0) continue;   // header, count and end records carry no data
        // Room for the address and checksum is needed, or the data length below would wrap.
        if (count < addressBytes + 1) return false;
        std::uint32_t address = 0;
        for (std::size_t i = 0; i < addressBytes; ++i) address = (address << 8) | fields[i];
        const std::size_t data = count - addressBytes - 1;
        // Checked before the resize, so a high address cannot demand a huge buffer; subtracting
        // avoids overflow in address + data.
        if (address > most || data > most - address) return false;
        // Gaps between records read as zeros, and a later record overwrites an earlier one at the
        // same address.
        if (out.size() < address + data) out.resize(address + data, 0);
        for (std::size_t i = 0; i < data; ++i) out[address + i] = fields[addressBytes + i];
    }
    // Empty text, or text with no data records, succeeds with no bytes.
    bytes.swap(out);
    return true;
}

} // namespace Sim
