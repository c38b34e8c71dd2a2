/*
 * Reads the RIS area of a physical drive into memory and answers questions from that copy.
 * Construction does all the device work: an identify command tells where the area lies and how
 * large it is, and SCSI reads then fetch it. The first byte of the area selects the record that
 * the box, bay and device ID getters use. Those getters check bounds but not the checksum, so a
 * caller that needs intact data has to ask IsValidRIS first.
 */
#include "storage/operations/physical/RIS.h"

#include <cstring>
#include <new>
#include <zlib.h>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/InquiryCommands.h"
#include "storage/schema/PhysicalDrive.h"

namespace {

const char SIGNATURE[] = "QRDV_RIS";
// Byte offsets into the identify answer, whose numbers are little-endian; the RIS area itself is
// read as big-endian.
const unsigned int STATUS_BLOCK_SIZE = 2;
const unsigned int STATUS_RIS_START = 130;
const unsigned int STATUS_RIS_SIZE = 138;
const unsigned int STATUS_ZJM = 1221;

unsigned long long le(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& status, unsigned int at, unsigned int n) {
    const unsigned char* b = status.bytes();
    // A missing or short answer reads as 0, which the callers then take for an area of size 0.
    if (b == nullptr || at + n > status.getSize())
        return 0;
    unsigned long long v = 0;
    for (unsigned int i = n; i > 0; --i)
        v = (v << 8) | b[at + i - 1];
    return v;
}

// Does no bounds check; the caller must know that n bytes are there.
unsigned long long be(const unsigned char* b, unsigned int n) {
    unsigned long long v = 0;
    for (unsigned int i = 0; i < n; ++i)
        v = (v << 8) | b[i];
    return v;
}

} // namespace

RIS::RIS(Schema::PhysicalDrive* drive) : m_driveIndex(255), m_device(), m_drive(drive), m_status(), m_read(false) {
    // Without a drive nothing is read, and the getters return zeros and empty texts.
    if (m_drive == nullptr)
        return;
    m_device = m_drive->getDevicePtr();
    Initialize();
}

RIS::RIS(Common::shared_ptr<Core::Device> device)
    : m_driveIndex(255), m_device(device), m_drive(dynamic_cast<Schema::PhysicalDrive*>(device.get())), m_status(),
      m_read(false) {
    if (m_drive != nullptr)
        Initialize();
}

RIS::~RIS() {}

unsigned long long RIS::getDataLocation(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& status) {
    return getDataSize(status) == 0 ? 0 : le(status, STATUS_RIS_START, 8);
}

unsigned int RIS::getDataSize(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& status) {
    return static_cast<unsigned int>(le(status, STATUS_RIS_SIZE, 4));
}

void RIS::Initialize() {
    SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> identify(m_drive->physicalDriveNumber());
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    BMICDevice& controller = *m_drive;
    DeviceCommandReturn::executeCommand(identify, controller, result);
    m_status = identify.payload();
    ReadRIS();
}

bool RIS::ReadRIS() {
    // Any verdict other than 0 means the area is not read at all.
    if (le(m_status, STATUS_ZJM, 1) != 0)
        return false;
    unsigned long long lba = getDataLocation(m_status);
    const unsigned long long blocks = getDataSize(m_status);
    const unsigned int blockSize = static_cast<unsigned int>(le(m_status, STATUS_BLOCK_SIZE, 2));
    // An area the host cannot hold is not read.
    std::vector<unsigned char> data;
    try {
        data.assign(static_cast<std::size_t>(blocks * blockSize), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }

    // Larger reads are used only when they divide the area evenly. Otherwise it goes block by
    // block, so that the last read cannot run past the end of the buffer.
    const unsigned int perRead = blocks % BLOCKS_PER_READ == 0 ? static_cast<unsigned int>(BLOCKS_PER_READ) : 1u;
    const unsigned int bytesPerRead = perRead * blockSize;
    // READ(10) only when every block of the area has a 32-bit address.
    const bool sixteen = lba >= (1ull << 32) || blocks > (1ull << 32) - lba;
    SCSIDevice& device = *m_drive;
    bool ok = true;
    for (unsigned long long done = 0; done < blocks; done += perRead, lba += perRead) {
        unsigned char* at = data.data() + done * blockSize;
        bool sent;
        if (sixteen) {
            SCSIRead16 read(lba, at, bytesPerRead, static_cast<unsigned short>(blockSize));
            read.NoCache(true);
            read.PassThrough(true);
            sent = read(device);
        } else {
            const unsigned int lba32 = static_cast<unsigned int>(lba);
            SCSIRead10 read(lba32, at, bytesPerRead, static_cast<unsigned short>(blockSize));
            read.NoCache(true);
            read.PassThrough(true);
            sent = read(device);
        }
        if (!sent) {
            ok = false;
            break;
        }
    }
    // Also reached after a failed read: the blocks not fetched stay zero, and the return value
    // reports the failure.
    m_data.swap(data);
    m_read = true;
    m_driveIndex = m_data.empty() ? 255 : m_data[0];
    return ok;
}

bool RIS::IsValidRIS() const {
    if (!m_read || m_data.size() < HEADER_SIZE)
        return false;
    const unsigned char* d = m_data.data();
    if (std::memcmp(d + 8, SIGNATURE, 8) != 0)
        return false;
    unsigned long long word = be(d + 16, 2);
    if (word < 9 || word > 259)
        return false;
    // The length counts from the start of the area. Below 8 the subtraction for the checksum would
    // wrap, and beyond the buffer the checksum would read past its end.
    unsigned long long length = be(d + 24, 4);
    if (length < 8 || length > m_data.size())
        return false;
    // The checksum leaves out the first 8 bytes, which hold the stored value itself. A length of
    // 512 covers bytes 8 to 511.
    uLong crc = crc32(0L, d + 8, static_cast<uInt>(length - 8));
    return crc == be(d + 4, 4);
}

const unsigned char* RIS::record() const {
    // Widened to 64 bits before the bounds test. The pointer returned points into m_data and is
    // good only while that buffer is unchanged.
    unsigned long long at = RECORDS_OFFSET + static_cast<unsigned long long>(RECORD_SIZE) * m_driveIndex;
    if (!m_read || at + RECORD_SIZE > m_data.size())
        return nullptr;
    return m_data.data() + at;
}

unsigned char RIS::GetBoxIndex() const {
    const unsigned char* r = record();
    // A result of 0 can mean a missing record as well as a stored 0.
    return r == nullptr ? 0 : r[21];
}

unsigned char RIS::GetBayInBox() const {
    const unsigned char* r = record();
    return r == nullptr ? 0 : r[22];
}

std::string RIS::GetDeviceID() const {
    const unsigned char* r = record();
    // The ID is copied at its full fixed length, zero bytes included.
    return r == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(r), DEVICE_ID_SIZE);
}

std::string RIS::GetCtrlSerialNumber() const {
    std::string serial;
    // Ends at the field size, the end of the data or the first zero byte, whichever comes first.
    for (unsigned int i = 0; i < SERIAL_SIZE && SERIAL_OFFSET + i < m_data.size(); ++i) {
        unsigned char c = m_data[SERIAL_OFFSET + i];
        if (c == 0)
            break;
        serial += static_cast<char>(c);
    }
    return serial;
}
