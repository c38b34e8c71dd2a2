#ifndef VEK_FLASH_WRITEFLASHARRAYCONTROLLERFIRMWARE_H
#define VEK_FLASH_WRITEFLASHARRAYCONTROLLERFIRMWARE_H

// Flashes a controller's firmware, from an image held in memory or from a
// file, in Collect Buffer segments followed by Flash Controller Firmware with
// background activity paused around the transfer; and carries the online
// firmware activation steps (validate, initiate, abort, soft reset) chosen
// by its command argument.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteFlashArrayControllerFirmware : public Schema::VisitorArrayController,
                                          public Core::DeviceOperation,
                                          public Core::CapabilityPublisher {
public:
    // A segment's bytes and the most segments the 16-bit count can name.
    static const std::uint32_t kSegmentBytes = 16384;
    static const std::uint32_t kMaxSegments = 65535;
    static const std::uint64_t kMaxImageBytes = static_cast<std::uint64_t>(kSegmentBytes) * kMaxSegments;

    WriteFlashArrayControllerFirmware();
    ~WriteFlashArrayControllerFirmware() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    // Address field of Collect Buffer for segment n of c.
    static std::uint32_t SegmentCode(std::uint16_t n, std::uint16_t c);

    // Reads a whole regular file through the host seam into `buffer`. A file
    // that cannot be opened, is not regular, is empty, is larger than `bound`
    // (or 32 bits) or reads short fails with FILE_READ_ERROR and the errno;
    // size and buffer are then left as they were. A read that returns no
    // bytes at all gives an empty image of size 0.
    static void ReadFileData(const std::string& fileName, std::uint32_t& size, std::vector<unsigned char>& buffer,
                             Core::OperationReturn& result, std::uint64_t bound = 0xFFFFFFFFull);

    void DoSimpleFlash(Schema::ArrayController& controller, Core::OperationReturn& result);
    Core::OperationReturn visitOld(Schema::ArrayController& controller);

    // Online firmware activation.
    bool CheckFWAndDriver(Schema::ArrayController& controller, Core::OperationReturn& result);
    void DoOFAValidate(Schema::ArrayController& controller, Core::OperationReturn& result);
    void DoOFAInitiate(Schema::ArrayController& controller, Core::OperationReturn& result);
    void DoOFAAbort(Schema::ArrayController& controller, Core::OperationReturn& result);
    void DoOFASoftReset(Schema::ArrayController& controller, Core::OperationReturn& result);
    // Validates, then initiates unless the validate command failed.
    void DoOFAValidateInitiate(Schema::ArrayController& controller, Core::OperationReturn& result);
    // Decodes one 16-byte activation reply into the return.
    static void PublishValidateBuffer(Core::OperationReturn& result, const unsigned char* reply, std::size_t length);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    // Collect Buffer of every segment, then Flash Controller Firmware; the
    // caller pauses and resumes around it.
    void transfer(Schema::ArrayController& controller, const unsigned char* image, std::uint32_t size, bool logged,
                  unsigned int flashTimeout, Core::OperationReturn& result);
};

} // namespace Operations

#endif
