#include "cli/commands/SCSIStatusText.h"

#include <cstdio>

namespace {

struct Name {
    unsigned char value;
    const char* text;
};

const Name kStatuses[] = {
    {0x00, "Success"},
    {0x02, "Check Condition"},
    {0x04, "Condition Met"},
    {0x08, "Busy"},
    {0x10, "Intermediate"},
    {0x14, "Intermediate - Condition Met"},
    {0x18, "Reservation Conflict"},
    {0x22, "Command Terminated"},
    {0x28, "Task Set Full"},
    {0x30, "ACA Active"},
    {0x40, "Task Aborted"},
};

const Name kSenseKeys[] = {
    {0x0, "No Sense"},        {0x1, "Recovered Error"}, {0x2, "Not Ready"},       {0x3, "Medium Error"},
    {0x4, "Hardware Error"},  {0x5, "Illegal Request"}, {0x6, "Unit Attention"},  {0x7, "Data Protect"},
    {0x8, "Blank Check"},     {0x9, "Vendor Specific"}, {0xA, "Copy Aborted"},    {0xB, "Aborted Command"},
    {0xD, "Volume Overflow"}, {0xE, "Miscompare"},
};

template <std::size_t N>
std::string lookUp(const Name (&table)[N], unsigned char value, const char* unknown) {
    for (const Name& entry : table)
        if (entry.value == value)
            return entry.text;
    return unknown;
}

const unsigned int kRow = 16;

} // namespace

std::string DecodeSCSIStatus(unsigned char status) { return lookUp(kStatuses, status, "Unknown Error"); }

std::string DecodeSenseKey(unsigned char key) { return lookUp(kSenseKeys, key, "Unknown"); }

void PrintBufferToScreen(unsigned int size, const unsigned char* buffer, CLIPrinter& printer) {
    printer.print_ln("");
    char cell[16];
    for (unsigned int row = 0; row < size; row += kRow) {
        std::snprintf(cell, sizeof cell, "\n%06x  ", row);
        std::string line = cell;
        for (unsigned int i = row; i < row + kRow; ++i) {
            if (i < size) {
                std::snprintf(cell, sizeof cell, "%02x ", buffer[i]);
                line += cell;
            } else {
                line += "   ";
            }
        }
        line += "   ";
        for (unsigned int i = row; i < row + kRow && i < size; ++i) {
            const unsigned char byte = buffer[i];
            line += byte >= 0x20 && byte <= 0x7F ? static_cast<char>(byte) : '.';
            line += ' ';
        }
        printer.print(line);
    }
    printer.print_ln("\n\n");
}
