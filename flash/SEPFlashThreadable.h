#ifndef VEK_FLASH_SEPFLASHTHREADABLE_H
#define VEK_FLASH_SEPFLASHTHREADABLE_H

// One firmware flash of one enclosure processor: a thread body and the
// steps its caller runs one by one (pause, flash, reset, ping, resume).
// The kinds follow the WRITE BUFFER scheme of the processor's product row:
// mode 07h, mode 0Eh in pieces, or mode 0Eh followed by the activating
// mode 0Fh with the search for the processor after it. The job reports
// only through its return and the debug log. The image stays the
// caller's.

#include <cstdint>
#include <memory>
#include <string>

#include "core/AttributeSource.h"
#include "core/Device.h"
#include "core/OperationReturn.h"
#include "flash/SEPIdentity.h"
#include "foundation/Thread.h"
#include "storage/schema/SEP.h"

namespace Operations {

class SEPFlashThreadable : public Common::Synchronization::Threadable, public Core::AttributePublisher {
public:
    SEPFlashThreadable(Common::shared_ptr<Core::Device> device, const std::string& productId, unsigned char* image,
                       std::uint32_t imageSize, bool behindController);
    ~SEPFlashThreadable() override;

    void operator()() override;
    virtual void PauseDeviceActivity();
    virtual void Flash() = 0;
    virtual void Reset() {}
    virtual bool Ping() { return true; }
    virtual void ResumeDeviceActivity();
    // The download waits for a separate activation (mode 0Fh), and the
    // thread body pauses the processor's own activity first.
    virtual bool ActivatesSeparately() const { return false; }

    const Core::OperationReturn& operationReturn() const { return m_result; }

protected:
    // The download of the image by FlashSESFirmware of that type and piece
    // size into the job's return; the additional status of a failed piece.
    std::uint32_t download(std::uint32_t flashType, std::uint32_t transferSize);
    void publishUniqueId();
    // Flash of modes 07h and 0Eh.
    void pausedDownload(std::uint32_t flashType, std::uint32_t transferSize);

    Core::OperationReturn m_result;
    Common::shared_ptr<Core::Device> m_device;
    std::string m_productId;
    unsigned char* m_image;
    std::uint32_t m_imageSize;
    bool m_behindController;
};

class Mode7SEPFlashThreadable : public SEPFlashThreadable {
public:
    Mode7SEPFlashThreadable(Common::shared_ptr<Core::Device> device, const std::string& productId,
                            unsigned char* image, std::uint32_t imageSize, bool behindController);
    void Flash() override;
};

class ModeESEPFlashThreadable : public SEPFlashThreadable {
public:
    ModeESEPFlashThreadable(Common::shared_ptr<Core::Device> device, const std::string& productId,
                            unsigned char* image, std::uint32_t imageSize, std::uint32_t transferSize,
                            bool behindController);
    void Flash() override;

private:
    std::uint32_t m_transferSize;
};

class ModeEFSEPFlashThreadable : public SEPFlashThreadable {
public:
    // Records the processor's identity; behind a controller that sends one
    // identify command.
    ModeEFSEPFlashThreadable(Common::shared_ptr<Core::Device> device, const std::string& productId,
                             unsigned char* image, std::uint32_t imageSize, bool behindController);

    void operator()() override;
    void Flash() override;
    void Reset() override;
    // One search of the controller's enclosure processors for this one.
    bool Ping() override;
    bool ActivatesSeparately() const override { return true; }

    // "port:box" of the processor, from its redundant path when it has no
    // port or box of its own.
    std::string location() const;

    const std::string& wwid() const { return m_identity.wwid; }
    float firmwareRevision() const { return m_firmwareRevision; }
    const std::string& port() const { return m_identity.port; }
    const std::string& secondPort() const { return m_identity.secondPort; }
    std::uint8_t box() const { return m_identity.box; }
    std::uint8_t secondBox() const { return m_identity.secondBox; }

private:
    void readIdentity();
    // Success or the device flash error: the processor may be reset and searched.
    bool resettable() const;
    std::uint16_t index() const;

    Schema::SEP* m_sep;
    SEPIdentity m_identity;
    float m_firmwareRevision;
};

struct FlashProductInfo;

// The job of the row's scheme; none for a scheme no job has.
std::unique_ptr<SEPFlashThreadable> makeSEPFlashJob(const FlashProductInfo& row, Common::shared_ptr<Core::Device> sep,
                                                    const std::string& productId, const unsigned char* image,
                                                    std::uint32_t imageSize, bool behindController);

} // namespace Operations

#endif
