#ifndef VEK_CLI_STRINGS_SIZECONVERT_H
#define VEK_CLI_STRINGS_SIZECONVERT_H

// Sizes of 512-byte blocks: conversions to and from KB, MB, GB and TB
// (1024-based, whatever the unit texts say) and size texts such as
// "931.5 GB". The marketing forms print drive capacities as drives are
// labelled: decimal units, rounded, with a table of the common capacities.
//
// Every conversion of a size to a block count holds the count to the range
// of an unsigned 64-bit number: NaN and negative sizes give 0 blocks, sizes
// beyond the range the largest count.

#include <string>

namespace Conversion {

class SizeConvert {
public:
    enum EnUnitType { UNIT_BLOCKS = 0, UNIT_TB = 1, UNIT_GB = 2, UNIT_MB = 3, UNIT_KB = 4, UNIT_AUTO = 5 };
    // Any other value behaves as CONVERT_STANDARD.
    enum EnConvertType { CONVERT_STANDARD = 0, CONVERT_MARKETING = 1, CONVERT_UI = 2 };

    // One formatted size: "<number> <unit>", the number as printed, and the unit.
    struct SizeEntry {
        std::string sizeText;
        double sizeValue;
        EnUnitType sizeUnit;
    };

    static double blocksToTB(unsigned long long blocks);
    static double blocksToGB(unsigned long long blocks);
    static double blocksToMB(unsigned long long blocks);
    // Whole KB: an odd block count loses its half KB.
    static unsigned long long blocksToKB(unsigned long long blocks);
    static unsigned long long TBToBlocks(double tb);
    static unsigned long long GBToBlocks(double gb);
    static unsigned long long MBToBlocks(double mb);
    static unsigned long long KBToBlocks(double kb);
    // MBToBlocks + 2047: up to the last block of the MB. 0 for a negative or NaN size.
    static unsigned long long uiMBToBlocks(double mb);

    // 0 for UNIT_AUTO and for a unit outside the enumeration.
    static unsigned long long convertToBlocks(double value, EnUnitType unit, EnConvertType type);
    static unsigned long long convertToBlocks(const std::string& value, EnUnitType unit, EnConvertType type);
    // unit is set for UNIT_AUTO (the unit chosen) and for CONVERT_MARKETING;
    // a unit outside the enumeration gives 0 and stays as it is.
    static double convertFromBlocks(unsigned long long blocks, EnUnitType& unit, EnConvertType type);
    static double convertFromBlocks(const std::string& blocks, EnUnitType& unit, EnConvertType type);
    static void Convert(double value, EnUnitType from, EnUnitType& to, double& result, EnConvertType type);
    static void Convert(const std::string& value, EnUnitType from, EnUnitType& to, double& result, EnConvertType type);

    static std::string sizeString(unsigned long long blocks, EnConvertType type);
    static std::string sizeString(double value, EnUnitType unit, EnConvertType type);
    static std::string sizeString(const std::string& value, EnUnitType unit, EnConvertType type);
    // The text is a block count, read as an integer.
    static std::string sizeString(const std::string& blocks, EnConvertType type);
    static void CalculateSize(unsigned long long blocks, SizeEntry& entry);

    // Decimal integer, wrapping modulo 2^64 ("-1" is the largest count).
    static unsigned long long strToBlock(const std::string& text);
    // strtod of the text; 0.0 without a number.
    static double strToFloat(const std::string& text);

    // The table size when the count is one of the table's, else the decimal one.
    static void GetMarketingSize(unsigned long long blocks, SizeEntry& entry);
    // found is false, and the entry untouched, for a count not in the table.
    static void FindInMarketingSizeTable(unsigned long long blocks, SizeEntry& entry, bool& found);
    // Decimal MB up to 999, else GB with one truncated decimal.
    static void CalculateMarketingSize(unsigned long long blocks, SizeEntry& entry);
    // A count of KB as MB, or GB and TB with two decimals (1024-based).
    static std::string CalculateMarketingSizeKB(unsigned long long kb);
};

} // namespace Conversion

#endif
