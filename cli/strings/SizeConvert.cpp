/*
 * Converts storage sizes between units and prints them, with a 64-bit count of 512-byte blocks as
 * the common middle step. A value goes to blocks by way of kUnits or uiMBToBlocks, and from there
 * either to a fixed unit or into a SizeEntry that holds text, number and unit together. Two
 * families fill such an entry: CalculateSize with 1024-based steps, and GetMarketingSize with a
 * table of exact counts and a 1000-based fallback. The string overloads parse and then call the
 * numeric ones.
 */
#include "cli/strings/SizeConvert.h"

#include "foundation/Conversion.h"

namespace Conversion {

namespace {

typedef SizeConvert SC;

const char* const TB_STRING = "TB";
const char* const GB_STRING = "GB";
const char* const MB_STRING = "MB";
const char* const KB_STRING = "KB";

// Units are binary here: 2^31 blocks of 2^9 bytes make 2^40 bytes.
const double kBlocksPerTB = 2147483648.0;   // 2^31
const double kBlocksPerGB = 2097152.0;      // 2^21
const double kBlocksPerMB = 2048.0;
const double kBlocksPerKB = 2.0;
const std::size_t kSizeBuffer = 50;

const char* unitText(SC::EnUnitType unit) {
    static const struct {
        SC::EnUnitType unit;
        const char* text;
    } texts[] = {{SC::UNIT_TB, TB_STRING}, {SC::UNIT_GB, GB_STRING}, {SC::UNIT_MB, MB_STRING}, {SC::UNIT_KB, KB_STRING}};
    for (const auto& row : texts)
        if (row.unit == unit)
            return row.text;
    return "";
}

// The printed number, a blank and the unit; the value read back from the print.
void fill(SC::SizeEntry& entry, const std::string& number, SC::EnUnitType unit) {
    entry.sizeText = number + " " + unitText(unit);
    // Reading the print back keeps number and text equal: 3000000 blocks are about 1.43 GB, and
    // both say 1.4.
    entry.sizeValue = SC::strToFloat(number);
    entry.sizeUnit = unit;
}

unsigned long long blocksAsIs(double value) { return saturatingCast<unsigned long long>(value); }
double blocksAsDouble(unsigned long long blocks) { return static_cast<double>(blocks); }
// Gives blocksToKB the signature that kUnits needs; the halving is done in integers, so 5 blocks
// are 2 KB.
double wholeKB(unsigned long long blocks) { return static_cast<double>(SC::blocksToKB(blocks)); }

// Each unit with its conversions to and from blocks.
struct UnitRow {
    SC::EnUnitType unit;
    unsigned long long (*toBlocks)(double);
    double (*fromBlocks)(unsigned long long);
};
const UnitRow kUnits[] = {
    {SC::UNIT_BLOCKS, blocksAsIs, blocksAsDouble}, {SC::UNIT_TB, SC::TBToBlocks, SC::blocksToTB},
    {SC::UNIT_GB, SC::GBToBlocks, SC::blocksToGB},  {SC::UNIT_MB, SC::MBToBlocks, SC::blocksToMB},
    {SC::UNIT_KB, SC::KBToBlocks, wholeKB},
};

// UNIT_AUTO has no row and yields null, which the callers turn into 0.
const UnitRow* unitRow(SC::EnUnitType unit) {
    for (const UnitRow& row : kUnits)
        if (row.unit == unit)
            return &row;
    return nullptr;
}

std::string tenthsOfTB(unsigned long long blocks) { return printBounded(kSizeBuffer, "%-3.1f", SC::blocksToTB(blocks)); }
std::string tenthsOfGB(unsigned long long blocks) { return printBounded(kSizeBuffer, "%-3.1f", SC::blocksToGB(blocks)); }
std::string wholeMB(unsigned long long blocks) {
    return printBounded(kSizeBuffer, "%llu", saturatingCast<unsigned long long>(SC::blocksToMB(blocks)));
}
std::string wholeKBText(unsigned long long blocks) { return printBounded(kSizeBuffer, "%0.0f", wholeKB(blocks)); }

// The 1024-based size text by strict thresholds, largest first.
const struct {
    // Strictly above: 2097152 blocks miss the GB step and print as "1024 MB", while 2097153 print
    // as "1.0 GB". The scan stops at the first match, so the rows must stay in falling order.
    unsigned long long above;
    SC::EnUnitType unit;
    std::string (*number)(unsigned long long);
} kSteps[] = {
    {2147483648ull, SC::UNIT_TB, tenthsOfTB},
    {2097152ull, SC::UNIT_GB, tenthsOfGB},
    {2048ull, SC::UNIT_MB, wholeMB},
    {2ull, SC::UNIT_KB, wholeKBText},
};

const struct {
    unsigned long long blocks;
    const char* number;
    SC::EnUnitType unit;
    double value;
} kMarketingSizes[] = {
#define MARKETING_SIZE(blocks, number, unit, value) {blocks, number, SC::unit, value},
#include "cli/strings/MarketingSizes.def"
#undef MARKETING_SIZE
};

} // namespace

double SizeConvert::blocksToTB(unsigned long long blocks) { return static_cast<double>(blocks) / kBlocksPerTB; }
double SizeConvert::blocksToGB(unsigned long long blocks) { return static_cast<double>(blocks) / kBlocksPerGB; }
double SizeConvert::blocksToMB(unsigned long long blocks) { return static_cast<double>(blocks) / kBlocksPerMB; }
unsigned long long SizeConvert::blocksToKB(unsigned long long blocks) { return blocks / 2u; }

unsigned long long SizeConvert::TBToBlocks(double tb) { return saturatingCast<unsigned long long>(tb * kBlocksPerTB); }
unsigned long long SizeConvert::GBToBlocks(double gb) { return saturatingCast<unsigned long long>(gb * kBlocksPerGB); }
unsigned long long SizeConvert::MBToBlocks(double mb) { return saturatingCast<unsigned long long>(mb * kBlocksPerMB); }
unsigned long long SizeConvert::KBToBlocks(double kb) { return saturatingCast<unsigned long long>(kb * kBlocksPerKB); }

// Gives the last block that still belongs to that megabyte: 10 MB are 20480 blocks, and 2047 more
// make 22527, one short of 11 MB.
unsigned long long SizeConvert::uiMBToBlocks(double mb) {
    const unsigned long long lastBlock = 2047u;
    // Written as a negation so that NaN, too, gives 0.
    if (!(mb >= 0.0))
        return 0;
    const unsigned long long blocks = MBToBlocks(mb);
    // Tested before adding, since the unsigned sum would wrap; a count too near the top becomes
    // the largest one.
    return blocks > ~0ull - lastBlock ? ~0ull : blocks + lastBlock;
}

unsigned long long SizeConvert::convertToBlocks(double value, EnUnitType unit, EnConvertType type) {
    // CONVERT_UI treats only megabytes differently from the other types.
    if (unit == UNIT_MB && type == CONVERT_UI)
        return uiMBToBlocks(value);
    const UnitRow* row = unitRow(unit);
    return row != nullptr ? row->toBlocks(value) : 0;
}

unsigned long long SizeConvert::convertToBlocks(const std::string& value, EnUnitType unit, EnConvertType type) {
    return convertToBlocks(strToFloat(value), unit, type);
}

// The unit is both input and output. Marketing conversion ignores the unit asked for, and
// UNIT_AUTO lets the size choose; both write back the unit of the returned number. A fixed unit
// returns early and leaves it as it was.
double SizeConvert::convertFromBlocks(unsigned long long blocks, EnUnitType& unit, EnConvertType type) {
    SizeEntry entry;
    if (type == CONVERT_MARKETING) {
        GetMarketingSize(blocks, entry);
    } else if (unit == UNIT_AUTO) {
        CalculateSize(blocks, entry);
    } else {
        const UnitRow* row = unitRow(unit);
        return row != nullptr ? row->fromBlocks(blocks) : 0.0;
    }
    unit = entry.sizeUnit;
    return entry.sizeValue;
}

double SizeConvert::convertFromBlocks(const std::string& blocks, EnUnitType& unit, EnConvertType type) {
    return convertFromBlocks(strToBlock(blocks), unit, type);
}

void SizeConvert::Convert(double value, EnUnitType from, EnUnitType& to, double& result, EnConvertType type) {
    // The same type governs both halves, so the marketing type may also replace the target unit.
    // 1048576 KB to GB: 2097152 blocks, then 1.0.
    result = convertFromBlocks(convertToBlocks(value, from, type), to, type);
}

void SizeConvert::Convert(const std::string& value, EnUnitType from, EnUnitType& to, double& result,
                          EnConvertType type) {
    Convert(strToFloat(value), from, to, result, type);
}

std::string SizeConvert::sizeString(unsigned long long blocks, EnConvertType type) {
    SizeEntry entry;
    if (type == CONVERT_MARKETING)
        GetMarketingSize(blocks, entry);
    else
        CalculateSize(blocks, entry);
    return entry.sizeText;
}

std::string SizeConvert::sizeString(double value, EnUnitType unit, EnConvertType type) {
    return sizeString(convertToBlocks(value, unit, type), type);
}

std::string SizeConvert::sizeString(const std::string& value, EnUnitType unit, EnConvertType type) {
    return sizeString(strToFloat(value), unit, type);
}

std::string SizeConvert::sizeString(const std::string& blocks, EnConvertType type) {
    return sizeString(strToBlock(blocks), type);
}

void SizeConvert::CalculateSize(unsigned long long blocks, SizeEntry& entry) {
    for (const auto& step : kSteps)
        if (blocks > step.above) {
            fill(entry, step.number(blocks), step.unit);
            return;
        }
    // Reached with 2 blocks or fewer, which print as "0 MB".
    fill(entry, "0", UNIT_MB);
}

// Parsed as an integer and not through strToFloat, since a double cannot hold every count above
// 2^53.
unsigned long long SizeConvert::strToBlock(const std::string& text) {
    return toNumber<unsigned long long>(text);
}

double SizeConvert::strToFloat(const std::string& text) {
    double value = 0.0;
    toNumber(value, text);
    return value;
}

void SizeConvert::GetMarketingSize(unsigned long long blocks, SizeEntry& entry) {
    bool found = false;
    FindInMarketingSizeTable(blocks, entry, found);
    if (!found)
        CalculateMarketingSize(blocks, entry);
}

void SizeConvert::FindInMarketingSizeTable(unsigned long long blocks, SizeEntry& entry, bool& found) {
    found = false;
    for (const auto& row : kMarketingSizes)
        if (row.blocks == blocks) {
            // Joined without the blank that fill puts in, and the value comes from the row instead
            // of being read back.
            entry.sizeText = std::string(row.number) + unitText(row.unit);
            entry.sizeValue = row.value;
            entry.sizeUnit = row.unit;
            found = true;
            return;
        }
}

void SizeConvert::CalculateMarketingSize(unsigned long long blocks, SizeEntry& entry) {
    // Decimal megabytes: 5000000 blocks are 2560 MB. The GB branch cuts to tenths without
    // rounding, 2560 / 1000 = 2 and 560 / 100 = 5, giving "2.5 GB"; it has no step to TB.
    const unsigned long long mb = saturatingCast<unsigned long long>(static_cast<double>(blocks) * 512.0 / 1000000.0);
    if (mb < 1000u)
        fill(entry, printBounded(kSizeBuffer, "%llu", mb), UNIT_MB);
    else
        fill(entry, printBounded(kSizeBuffer, "%llu.%1llu", mb / 1000u, (mb % 1000u) / 100u), UNIT_GB);
}

std::string SizeConvert::CalculateMarketingSizeKB(unsigned long long kb) {
    const unsigned long long kbPerGB = 1048576ull;   // 2^20
    const unsigned long long kbPerTB = 1073741824ull; // 2^30
    // Works in steps of 1024, and a size right at the limit moves up: 1048575 KB print as "1023
    // MB", 1048576 as "1.00 GB".
    if (kb < kbPerGB)
        return printBounded(kSizeBuffer, "%llu", kb / 1024u) + " " + MB_STRING;
    // Convert leaves a fixed unit alone, so unit still names the one printed. 1572864 KB are
    // 3145728 blocks, or "1.50 GB".
    EnUnitType unit = kb < kbPerTB ? UNIT_GB : UNIT_TB;
    double size = 0.0;
    Convert(toString(kb), UNIT_KB, unit, size, CONVERT_UI);
    // A wide print, cut to the 49 characters of the size buffer.
    return printBounded(153, "%.2f", size).substr(0, kSizeBuffer - 1) + " " + unitText(unit);
}

} // namespace Conversion
