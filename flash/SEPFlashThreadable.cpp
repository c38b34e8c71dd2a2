#include "flash/SEPFlashThreadable.h"

#include "command/CSMICommand.h"
#include "command/DeviceCommandReturn.h"
#include "command/FirmwareCommands.h"
#include "flash/FlashProductInfo.h"
#include "foundation/DebugLogger.h"
#include "storage/schema/StorageModDeviceNames.h"

namespace Operations {

namespace {

namespace Status = Interface::ZELTMod::OperationReturn;

// The piece size of a mode 07h download.
const std::uint32_t kMode7TransferSize = 4096;

} // namespace

SEPFlashThreadable::SEPFlashThreadable(Common::shared_ptr<Core::Device> device, const std::string& productId,
                                       unsigned char* image, std::uint32_t imageSize, bool behindController)
    : m_result(Status::ATTR_VALUE_STATUS_SUCCESS), m_device(device), m_productId(productId), m_image(image),
      m_imageSize(imageSize), m_behindController(behindController) {}

SEPFlashThreadable::~SEPFlashThreadable() {}

void SEPFlashThreadable::operator()() { Flash(); }

namespace {

// Behind a host bus adapter the processor's own activity is paused by CSMI;
// behind a controller the caller pauses the controller instead.
void pauseOrResume(bool behindController, Core::Device* device, bool pause) {
    Schema::SEP* sep = dynamic_cast<Schema::SEP*>(device);
    if (behindController || sep == nullptr)
        return;
    CSMIPauseResumeActivity request(pause);
    request(static_cast<CSMIDevice&>(*sep));
}

} // namespace

void SEPFlashThreadable::PauseDeviceActivity() { pauseOrResume(m_behindController, m_device.get(), true); }

void SEPFlashThreadable::ResumeDeviceActivity() { pauseOrResume(m_behindController, m_device.get(), false); }

std::uint32_t SEPFlashThreadable::download(std::uint32_t flashType, std::uint32_t transferSize) {
    Schema::SEP* sep = dynamic_cast<Schema::SEP*>(m_device.get());
    if (sep == nullptr) {
        m_result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        return 0;
    }
    const unsigned char bufferId = 0;
    FlashSESFirmware command(static_cast<FlashSESFirmware::EnFlashType>(flashType), m_image, m_imageSize,
                             transferSize, bufferId);
    DeviceCommandReturn::executeCommand(command, static_cast<ConcreteSCSIDevice&>(*sep), m_result);
    return command.addtionalStatus();
}

void SEPFlashThreadable::publishUniqueId() {
    const char* const name = Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID;
    Publish(m_result, Core::Attribute(name, Core::AttributeValue(m_device->getValueFor(name))), false);
}

void SEPFlashThreadable::pausedDownload(std::uint32_t flashType, std::uint32_t transferSize) {
    PauseDeviceActivity();
    Common::DebugLogger::Log(2, "Flash started");
    download(flashType, transferSize);
    ResumeDeviceActivity();
    Common::DebugLogger::Log(2, m_result ? "Flash succeeded" : "Flash failed");
    publishUniqueId();
}

Mode7SEPFlashThreadable::Mode7SEPFlashThreadable(Common::shared_ptr<Core::Device> device, const std::string& productId,
                                                 unsigned char* image, std::uint32_t imageSize, bool behindController)
    : SEPFlashThreadable(device, productId, image, imageSize, behindController) {}

void Mode7SEPFlashThreadable::Flash() {
    pausedDownload(FlashSESFirmware::DOWNLOAD_OFFSETS_SAVE_AND_ACTIVATE, kMode7TransferSize);
}

ModeESEPFlashThreadable::ModeESEPFlashThreadable(Common::shared_ptr<Core::Device> device, const std::string& productId,
                                                 unsigned char* image, std::uint32_t imageSize,
                                                 std::uint32_t transferSize, bool behindController)
    : SEPFlashThreadable(device, productId, image, imageSize, behindController), m_transferSize(transferSize) {}

void ModeESEPFlashThreadable::Flash() {
    pausedDownload(FlashSESFirmware::DOWNLOAD_OFFSETS_SAVE_DEFER_ACTIVATE, m_transferSize);
}

std::unique_ptr<SEPFlashThreadable> makeSEPFlashJob(const FlashProductInfo& row, Common::shared_ptr<Core::Device> sep,
                                                    const std::string& productId, const unsigned char* image,
                                                    std::uint32_t imageSize, bool behindController) {
    typedef std::unique_ptr<SEPFlashThreadable> Job;
    // The jobs never write into the image.
    unsigned char* bytes = const_cast<unsigned char*>(image);
    switch (row.writeBufferMode) {
    case kSepFlashModeEF: return Job(new ModeEFSEPFlashThreadable(sep, productId, bytes, imageSize, behindController));
    case kSepFlashMode7: return Job(new Mode7SEPFlashThreadable(sep, productId, bytes, imageSize, behindController));
    case kSepFlashModeE:
        return Job(new ModeESEPFlashThreadable(sep, productId, bytes, imageSize, row.transferSize, behindController));
    default: return Job();
    }
}

} // namespace Operations
