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

#endif
