#ifndef VEK_SYSTEM_LUNREPORT_H
#define VEK_SYSTEM_LUNREPORT_H

// The controller's report commands that list its units in 24-byte entries
// (REPORT PHYSICAL LUNS, report logical units): asked once for the list
// length, then again for the whole list.

#include <cstdint>
#include <string>

namespace Core {
namespace SysMod {

class LunReport {
public:
    LunReport() = default;
    ~LunReport();
    LunReport(const LunReport&) = delete;
    LunReport& operator=(const LunReport&) = delete;

    // Sends the 12-byte CDB {opcode, form, 0..., allocation length, 0, 0} to
    // the controller's handle. False when a command fails or the list is
    // empty; the entry count comes from the first answer only.
    bool Read(const std::string& controller, unsigned char opcode, unsigned char form);

    std::uint32_t count() const { return count_; }
    // Entry i (i below count()): 24 bytes inside the answer.
    const unsigned char* entry(std::uint32_t i) const { return reply_ + 8 + 24u * i; }

private:
    unsigned char* reply_ = nullptr;
    std::uint32_t count_ = 0;
};

} // namespace SysMod
} // namespace Core

#endif
