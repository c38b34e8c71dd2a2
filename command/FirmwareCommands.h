#ifndef VEK_COMMAND_FIRMWARECOMMANDS_H
#define VEK_COMMAND_FIRMWARECOMMANDS_H

// Firmware downloads: WRITE BUFFER to drives and enclosure processors, and
// ATA DOWNLOAD MICROCODE in ATA PASS-THROUGH(16) to SATA drives.

#include <cstdint>

#include "command/ScsiCommand.h"
#include "foundation/Mutex.h"

class SCSIWriteBuffer : public ScsiCommand {
public:
    SCSIWriteBuffer(unsigned char mode, unsigned char* buffer, const unsigned int& length, unsigned char bufferId);
    // Points the transfer at buffer, with that length and buffer offset.
    void setIOBuffer(unsigned char* buffer, const unsigned int& length, unsigned int offset);
    bool sendCommand(SCSIDevice& device) override;

protected:
    unsigned char m_cdb[10];
};

class FlashPhysicalDriveFirmware : public SCSIWriteBuffer {
public:
    enum EnFlashType : std::uint32_t {
        VENDOR_SPECIFIC = 1,
        DOWNLOAD_AND_ACTIVATE = 4,
        DOWNLOAD_SAVE_AND_ACTIVATE = 5,
        DOWNLOAD_OFFSETS_AND_ACTIVATE = 6,
        DOWNLOAD_OFFSETS_SAVE_AND_ACTIVATE = 7,
        DOWNLOAD_OFFSETS_SAVE_DEFER_ACTIVATE = 14,
        ACTIVATE_DEFERRED = 15,
    };

    FlashPhysicalDriveFirmware(const EnFlashType& type, unsigned char* image, const unsigned int& size,
                               const unsigned int& chunkSize, unsigned char bufferId);
    bool sendCommand(SCSIDevice& device) override;

private:
    EnFlashType m_type;
    unsigned char* m_image;
    unsigned int m_size;
    unsigned int m_chunkSize;
};

class FlashSESFirmware : public SCSIWriteBuffer {
public:
    enum EnFlashType : std::uint32_t {
        VENDOR_SPECIFIC = 1,
        DOWNLOAD_SAVE_AND_ACTIVATE = 5,
        DOWNLOAD_OFFSETS_SAVE_AND_ACTIVATE = 7,
        DOWNLOAD_OFFSETS_SAVE_DEFER_ACTIVATE = 14,
        ACTIVATE_DEFERRED = 15,
        SRECORD_OFFSETS_SAVE_AND_ACTIVATE = 0x107,
        SRECORD_OFFSETS_SAVE_DEFER_ACTIVATE = 0x10E,
    };
    enum : unsigned int {
        SRECORD_CHUNK = 11264,
        MAX_UNIT_ATTENTIONS = 10,
        MAX_TASK_SET_FULL = 12000,
        PAUSE_MS = 50,
    };

    FlashSESFirmware(const EnFlashType& type, unsigned char* image, const unsigned int& size,
                     const unsigned int& chunkSize, const unsigned char& bufferId);
    bool sendCommand(SCSIDevice& device) override;
    // One transfer, retried on unit attention and a full task set.
    bool trySendCommand(SCSIDevice& device);
    unsigned int addtionalStatus() const { return m_additionalStatus; }

    static void lock();
    static void unlock();

private:
    EnFlashType m_type;
    unsigned char* m_image;
    unsigned int m_size;
    unsigned int m_chunkSize;
    unsigned int m_additionalStatus;

    static Common::Synchronization::ProcessMutex flashMutex;
};

class SCSIATADownloadMicrocode : public ScsiCommand {
public:
    SCSIATADownloadMicrocode(unsigned char subcommand, unsigned char* buffer, const unsigned int& length);
    void setIOBuffer(unsigned char* buffer, const unsigned int& length, unsigned int offset);
    bool sendCommand(SCSIDevice& device) override;

protected:
    unsigned char m_cdb[16];
};

class FlashATAPhysicalDriveFirmware : public SCSIATADownloadMicrocode {
public:
    enum EnFlashType : std::uint32_t {
        DOWNLOAD_OFFSETS_IMMEDIATE = 3,
        DOWNLOAD_IMMEDIATE = 7,
        DOWNLOAD_OFFSETS_FUTURE = 14,
        ACTIVATE = 15,
    };

    FlashATAPhysicalDriveFirmware(const EnFlashType& type, unsigned char* image, const unsigned int& size,
                                  const unsigned int& chunkSize);
    FlashATAPhysicalDriveFirmware(unsigned char* image, const unsigned int& size, const unsigned int& chunkSize);
    bool sendCommand(SCSIDevice& device) override;

private:
    EnFlashType m_type;
    unsigned char* m_image;
    unsigned int m_size;
    unsigned int m_chunkSize;
};

#endif
