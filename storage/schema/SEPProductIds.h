#ifndef VEK_STORAGE_SCHEMA_SEPPRODUCTIDS_H
#define VEK_STORAGE_SCHEMA_SEPPRODUCTIDS_H

// Inquiry product identifications of enclosure models, 16 characters each,
// blank-padded on the right, compared as they are.

#include <string>

inline constexpr const char* QR_PRODUCT_ID_PN02 = "QR12 SAS Encl   ";
inline constexpr const char* QR_PRODUCT_ID_PN03 = "QR24 SAS Encl   ";
inline constexpr const char* QR_PRODUCT_ID_PN04 = "QR25 SAS Encl   ";
inline constexpr const char* PRODUCT_ID_PN11 = "ZB-8 Backplane  ";
inline constexpr const char* PRODUCT_ID_PN26 = "ZB-12 Backplane ";
// Disk enclosure families that report subcomponent versions: three in
// their manufacturing inquiry buffer, one in its SES pages.
inline constexpr const char* PRODUCT_ID_PN37 = "VJ12 IOM        ";
inline constexpr const char* PRODUCT_ID_PN38 = "VJ24 IOM        ";
inline constexpr const char* PRODUCT_ID_PN53 = "VJ25 IOM        ";
inline constexpr const char* PRODUCT_ID_PN12 = "VJ60-12G SASEncl";

static_assert(std::char_traits<char>::length(QR_PRODUCT_ID_PN02) == 16 &&
                  std::char_traits<char>::length(QR_PRODUCT_ID_PN03) == 16 &&
                  std::char_traits<char>::length(QR_PRODUCT_ID_PN04) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN11) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN26) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN37) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN38) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN53) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN12) == 16,
              "product identifications are 16 characters");

// Family ids and the variants that belong to them. The variants of one
// family are handled alike by the code that decides per product.
inline constexpr const char* PRODUCT_ID_PN01 = "QR SAS Encl Fam ";
inline constexpr const char* PRODUCT_ID_PN02 = QR_PRODUCT_ID_PN02;
inline constexpr const char* PRODUCT_ID_PN03 = QR_PRODUCT_ID_PN03;
inline constexpr const char* PRODUCT_ID_PN04 = QR_PRODUCT_ID_PN04;
inline constexpr const char* PRODUCT_ID_PN05 = "VK-ENC-FAM";
inline constexpr const char* PRODUCT_ID_PN06 = "VK-ENC-06 SAS   ";
inline constexpr const char* PRODUCT_ID_PN07 = "VK-ENC-07 SAS   ";
inline constexpr const char* PRODUCT_ID_PN08 = "VK-ENC-08 SAS   ";
inline constexpr const char* PRODUCT_ID_PN13 = "VJ60-12G Encl 13";
inline constexpr const char* PRODUCT_ID_PN14 = "VJ60-12G Encl 14";
inline constexpr const char* PRODUCT_ID_PN15 = "VJ60-12G Encl 15";
inline constexpr const char* PRODUCT_ID_PN16 = "VJ60-12G Encl 16";
inline constexpr const char* PRODUCT_ID_PN17 = "VJ60-12G Encl 17";
inline constexpr const char* PRODUCT_ID_PN27 = "VEX-EXT 12G     ";
inline constexpr const char* PRODUCT_ID_PN28 = "EE VEX Family   ";
inline constexpr const char* PRODUCT_ID_PN29 = "VEX-INT 12G A   ";
inline constexpr const char* PRODUCT_ID_PN30 = "VEX-INT 12G B   ";
inline constexpr const char* PRODUCT_ID_PN31 = "IE VEX Family   ";
inline constexpr const char* PRODUCT_ID_PN41 = "VW-D3 Family    ";
inline constexpr const char* PRODUCT_ID_PN42 = "VW-D3 Model 42  ";
inline constexpr const char* PRODUCT_ID_PN43 = "VW-D3 Model 43  ";
inline constexpr const char* PRODUCT_ID_PN44 = "VW-D3 Model 44  ";
inline constexpr const char* PRODUCT_ID_PN45 = "VW-D3 Model 45  ";
inline constexpr const char* PRODUCT_ID_PN50 = "VW-SEP Model 50 ";
inline constexpr const char* PRODUCT_ID_PN51 = "VW-SEP Model 51 ";

namespace Interface {
namespace StorageMod {
namespace SEP {
inline constexpr const char* ATTR_VALUE_PRODUCT_ID_SEP01 = "VK-SEP-01 12G   ";
inline constexpr const char* ATTR_VALUE_PRODUCT_ID_SEP02 = "VK-SEP-02 12G   ";
inline constexpr const char* ATTR_VALUE_PRODUCT_ID_SEP03 = "VK-SEP-03 24G   ";
inline constexpr const char* ATTR_VALUE_PRODUCT_ID_SEP04 = "VK-SEP-04 24G   ";
inline constexpr const char* ATTR_VALUE_PRODUCT_ID_SEP05 = "VK-EXP-05 12G   ";
inline constexpr const char* ATTR_VALUE_PRODUCT_ID_SEP06 = "VW-SEP Family   ";
inline constexpr const char* ATTR_VALUE_PRODUCT_ID_SEP07 = "VK-BPL-07 SFF   ";
inline constexpr const char* ATTR_VALUE_PRODUCT_ID_SEP08 = "VK-SEP-08 LFF   ";
inline constexpr const char* ATTR_VALUE_PRODUCT_ID_SEP09 = "VK-SEP-09 LFF   ";
} // namespace SEP
} // namespace StorageMod
} // namespace Interface

static_assert(std::char_traits<char>::length(PRODUCT_ID_PN01) == 16 && std::char_traits<char>::length(PRODUCT_ID_PN05) == 10 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN06) == 16 && std::char_traits<char>::length(PRODUCT_ID_PN07) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN08) == 16 && std::char_traits<char>::length(PRODUCT_ID_PN13) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN14) == 16 && std::char_traits<char>::length(PRODUCT_ID_PN15) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN16) == 16 && std::char_traits<char>::length(PRODUCT_ID_PN17) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN27) == 16 && std::char_traits<char>::length(PRODUCT_ID_PN28) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN29) == 16 && std::char_traits<char>::length(PRODUCT_ID_PN30) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN31) == 16 && std::char_traits<char>::length(PRODUCT_ID_PN41) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN42) == 16 && std::char_traits<char>::length(PRODUCT_ID_PN43) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN44) == 16 && std::char_traits<char>::length(PRODUCT_ID_PN45) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN50) == 16 && std::char_traits<char>::length(PRODUCT_ID_PN51) == 16 &&
                  std::char_traits<char>::length(Interface::StorageMod::SEP::ATTR_VALUE_PRODUCT_ID_SEP06) == 16,
              "family and variant identifications keep their lengths");

// Further enclosure models, each with a row of its own in the enclosure
// firmware flash table; PN49 is the family id of PN50 and PN51.
inline constexpr const char* PRODUCT_ID_PN09 = "VK-BPL-09 SFF   ";
inline constexpr const char* PRODUCT_ID_PN10 = "VK-BPL-10 LFF   ";
inline constexpr const char* PRODUCT_ID_PN18 = "VJ26 IOM        ";
inline constexpr const char* PRODUCT_ID_PN19 = "VK-BPL-19 NVMe  ";
inline constexpr const char* PRODUCT_ID_PN20 = "VK-BPL-20 NVMe  ";
inline constexpr const char* PRODUCT_ID_PN21 = "VK-BPL-21 UBM   ";
inline constexpr const char* PRODUCT_ID_PN22 = "VK-EXP-22 12G   ";
inline constexpr const char* PRODUCT_ID_PN23 = "VK-EXP-23 12G   ";
inline constexpr const char* PRODUCT_ID_PN24 = "VK-EXP-24 24G   ";
inline constexpr const char* PRODUCT_ID_PN25 = "ZB-25 Backplane ";
inline constexpr const char* PRODUCT_ID_PN32 = "VK-BPL-32 Tri   ";
inline constexpr const char* PRODUCT_ID_PN33 = "VK-EXP-33 24G   ";
inline constexpr const char* PRODUCT_ID_PN34 = "VK-EXP-34 24G   ";
inline constexpr const char* PRODUCT_ID_PN35 = "VK-EXP-35 24G   ";
inline constexpr const char* PRODUCT_ID_PN36 = "VK-EXP-36 24G   ";
inline constexpr const char* PRODUCT_ID_PN39 = "ZB-39 Backplane ";
inline constexpr const char* PRODUCT_ID_PN40 = "VK-BPL-40 Tri   ";
inline constexpr const char* PRODUCT_ID_PN46 = "VM-46 Enclosure ";
inline constexpr const char* PRODUCT_ID_PN47 = "VM-47 Enclosure ";
inline constexpr const char* PRODUCT_ID_PN48 = "VM-48 Enclosure ";
inline constexpr const char* PRODUCT_ID_PN52 = "VW-SEP Model 52 ";
inline constexpr const char* PRODUCT_ID_PN54 = "VJ27 IOM        ";
inline constexpr const char* PRODUCT_ID_PN49 = Interface::StorageMod::SEP::ATTR_VALUE_PRODUCT_ID_SEP06;
// Every enclosure processor without a row of its own, while any may be flashed.
inline constexpr const char* PRODUCT_ID_GENERIC_SEP = "GENERIC SEP     ";

static_assert(std::char_traits<char>::length(PRODUCT_ID_PN09) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN10) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN18) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN19) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN20) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN21) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN22) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN23) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN24) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN25) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN32) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN33) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN34) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN35) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN36) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN39) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN40) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN46) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN47) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN48) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN52) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_PN54) == 16 &&
                  std::char_traits<char>::length(PRODUCT_ID_GENERIC_SEP) == 16,
              "the flash table's identifications are 16 characters");

#endif
