#ifndef VEK_SIM_EMULATOR_FIRMWARE_SRECORDIMAGE_H
#define VEK_SIM_EMULATOR_FIRMWARE_SRECORDIMAGE_H

// Firmware images as S-record text, as enclosure processors of some
// models take them: S3 data records of 16 bytes, addressed from 0, each
// ended by CR LF, and an S7 end record.

#include <cstdint>
#include <string>
#include <vector>

namespace Sim {

std::string BytesToSRecords(const std::vector<std::uint8_t>& bytes);

// Whether the text starts like S-records.
bool LooksLikeSRecords(const std::vector<std::uint8_t>& text);

// The bytes of the data records (S1, S2, S3) at their addresses, gaps as
// zeros; false for text that is not records, a bad checksum or an image
// larger than `most` bytes.
bool SRecordsToBytes(const std::vector<std::uint8_t>& text, std::size_t most, std::vector<std::uint8_t>& bytes);

} // namespace Sim

#endif
