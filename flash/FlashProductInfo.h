#ifndef VEK_FLASH_FLASHPRODUCTINFO_H
#define VEK_FLASH_FLASHPRODUCTINFO_H

// The table of enclosure models whose processors can be flashed: per
// product id the WRITE BUFFER scheme, the piece size, the wait after a
// reset, whether a failed download may still be reset and whether the
// processors are put in order first; and the lowest processor firmware
// each model is flashed from. Both tables are filled on first use and only
// read afterwards.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/OperationReturn.h"
#include "foundation/Containers.h"

namespace Operations {

struct FlashProductInfo {
    std::uint8_t writeBufferMode;
    std::uint32_t transferSize;
    std::uint32_t resetWaitMs;
    std::uint8_t resetAfterFlashError;
    std::uint8_t orderMode;
};

// WRITE BUFFER mode 0Eh followed by the activating mode 0Fh.
const std::uint8_t kSepFlashModeEF = 0xEF;
const std::uint8_t kSepFlashMode7 = 0x07;
const std::uint8_t kSepFlashModeE = 0x0E;
// The record a product without a row keeps.
const FlashProductInfo kDefaultFlashProductInfo = {kSepFlashModeEF, 4096, 20, 0, 0xFF};

// Fills the product table when it is empty.
void initializeProductInfoMap();
// The tables as filled (the version table on the first version check).
const Common::map<std::string, FlashProductInfo>& flashProductInfoMap();
const Common::map<std::string, float>& firmwareVersionMap();

// Whether the processors of the row may be reset after a download that
// ended with `outcome`.
bool canPerformReset(const FlashProductInfo& row, Core::OperationReturn outcome);

// The leading decimal number of a firmware text in single precision; 0
// when the text starts with no number.
float firmwareNumber(const std::string& text);
// The product id is one of the ids, compared as whole texts.
bool isProductOneOf(const std::string& productId, std::initializer_list<const char*> ids);

// The four products flashed eight at a time, given a 2 s pause before their
// resets and offered the reset and hot-plug options.
bool isResetCapableProduct(const std::string& productId);

} // namespace Operations

#endif
