// SG_IO on SCSI generic nodes: the version-3 header (sg_io_hdr, guard 'S')
// and, on block SCSI generic nodes, the version-4 header (sg_io_v4, guard 'Q').

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/bsg.h>
#include <scsi/sg.h>
#include <vector>

#include "sim/host/Host.h"

namespace Sim {

namespace {

const unsigned kDriverSense = 0x08;   // sense data was written

// The header is read and written in the caller's own memory through a cast in SgIo, so its size
// has to be exactly the one the caller was built with.
static_assert(sizeof(sg_io_v4) == 160, "sg_io_v4 layout");

// The version-4 header carries its buffers as 64-bit integers; going through uintptr_t fits them
// to the platform's pointer size.
void* Address(std::uint64_t value) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(value)); }

// Turns the header into a Command, runs it and writes the outcome back into the same header. The
// result is -1 with errno set only for a malformed header or an Answer with an error; a bad SCSI
// status still returns 0 and shows in status and info.
int SgIoV3(Host& host, const IoctlCall& call, sg_io_hdr_t& h) {
    // Scatter lists are refused because dxferp is used as one flat buffer. A null dxferp is
    // accepted when dxfer_len is 0.
    if (h.iovec_count != 0 || h.cmd_len == 0 || !h.cmdp || (h.dxfer_len && !h.dxferp)) {
        errno = EINVAL;
        return -1;
    }
    Command c;
    c.controller = call.binding.controller;
    c.lun = call.binding.lun;
    c.cdb.assign(h.cmdp, h.cmdp + h.cmd_len);
    switch (h.dxfer_direction) {
    case SG_DXFER_TO_DEV: c.direction = Direction::Out; break;
    case SG_DXFER_FROM_DEV: c.direction = Direction::In; break;
    case SG_DXFER_TO_FROM_DEV: c.direction = Direction::InOut; break;
    case SG_DXFER_NONE: c.direction = Direction::None; break;
    default: errno = EINVAL; return -1;
    }
    // With SG_DXFER_NONE a given dxfer_len is ignored, here and in the residual, which is worked
    // out from c.dataLength.
    if (c.direction != Direction::None) {
        c.data = static_cast<std::uint8_t*>(h.dxferp);
        c.dataLength = h.dxfer_len;
    }
    c.timeoutMs = h.timeout;

    Answer a = host.Execute(c);
    if (a.error) {
        errno = a.error;
        return -1;
    }
    h.status = a.scsiStatus;
    // The status without its lowest bit: 0x02 (check condition) becomes 0x01.
    h.masked_status = static_cast<unsigned char>((a.scsiStatus >> 1) & 0x7F);
    h.msg_status = 0;
    h.host_status = 0;
    h.driver_status = 0;
    h.sb_len_wr = 0;
    // Sense is cut to the caller's buffer: 18 bytes into room for 32 write 18, into room for 8
    // write 8. The count fits sb_len_wr, as mx_sb_len is a single byte too.
    if (!a.sense.empty() && h.sbp && h.mx_sb_len) {
        std::size_t n = std::min<std::size_t>(h.mx_sb_len, a.sense.size());
        std::memcpy(h.sbp, a.sense.data(), n);
        h.sb_len_wr = static_cast<unsigned char>(n);
        h.driver_status = kDriverSense;
    }
    h.resid = static_cast<int>(a.Residual(c.dataLength));
    h.duration = 0;
    h.info = (a.scsiStatus != kStatusGood || h.driver_status) ? SG_INFO_CHECK : SG_INFO_OK;
    return 0;
}

int SgIoV4(Host& host, const IoctlCall& call, sg_io_v4& h) {
    if (h.protocol != BSG_PROTOCOL_SCSI || h.subprotocol != BSG_SUB_PROTOCOL_SCSI_CMD || h.request_len == 0 ||
        !h.request || h.dout_iovec_count || h.din_iovec_count || (h.dout_xfer_len && !h.dout_xferp) ||
        (h.din_xfer_len && !h.din_xferp)) {
        errno = EINVAL;
        return -1;
    }
    const std::uint8_t* cdb = static_cast<const std::uint8_t*>(Address(h.request));
    Command c;
    c.controller = call.binding.controller;
    c.lun = call.binding.lun;
    c.cdb.assign(cdb, cdb + h.request_len);
    c.timeoutMs = h.timeout;
    std::vector<std::uint8_t> both;   // both directions over two different buffers
    std::uint8_t* in = static_cast<std::uint8_t*>(Address(h.din_xferp));
    std::uint8_t* out = static_cast<std::uint8_t*>(Address(h.dout_xferp));
    // A Command has one data pointer for both directions, so two different buffers share `both`.
    // With 16 bytes out and 64 in, it holds the 16 bytes followed by 48 zeros.
    if (h.din_xfer_len && h.dout_xfer_len) {
        c.direction = Direction::InOut;
        if (in == out) {
            c.data = in;
            c.dataLength = std::max(h.din_xfer_len, h.dout_xfer_len);
        } else {
            both.assign(out, out + h.dout_xfer_len);
            both.resize(std::max(h.din_xfer_len, h.dout_xfer_len), 0);
            c.data = both.data();
            c.dataLength = static_cast<std::uint32_t>(both.size());
        }
    } else if (h.din_xfer_len) {
        c.direction = Direction::In;
        c.data = in;
        c.dataLength = h.din_xfer_len;
    } else if (h.dout_xfer_len) {
        c.direction = Direction::Out;
        c.data = out;
        c.dataLength = h.dout_xfer_len;
    }

    Answer a = host.Execute(c);
    if (a.error) {
        errno = a.error;
        return -1;
    }
    // Reached only without an error, so a failed call leaves the caller's input buffer as it was.
    // `both` is at least din_xfer_len long.
    if (!both.empty()) std::memcpy(in, both.data(), h.din_xfer_len);
    h.device_status = a.scsiStatus;
    h.transport_status = a.commandStatus;
    h.driver_status = 0;
    h.response_len = 0;
    if (!a.sense.empty() && h.response && h.max_response_len) {
        std::size_t n = std::min<std::size_t>(h.max_response_len, a.sense.size());
        std::memcpy(Address(h.response), a.sense.data(), n);
        h.response_len = static_cast<std::uint32_t>(n);
        h.driver_status = kDriverSense;
    }
    // One count covers both directions. For 96 bytes in and 36 transferred, din_resid is 60; in a
    // two-way transfer the count is set against the input side and dout_resid stays 0.
    std::uint32_t moved = std::min(a.transferred, c.dataLength);
    h.din_resid = h.din_xfer_len ? static_cast<std::int32_t>(h.din_xfer_len - std::min(moved, h.din_xfer_len)) : 0;
    h.dout_resid = h.dout_xfer_len && !h.din_xfer_len
                       ? static_cast<std::int32_t>(h.dout_xfer_len - std::min(moved, h.dout_xfer_len))
                       : 0;
    h.duration = 0;
    h.info = (a.scsiStatus != kStatusGood || h.driver_status) ? SG_INFO_CHECK : SG_INFO_OK;
    return 0;
}

// Both header versions begin with a 32-bit guard, so it is copied out first and decides which type
// the argument is cast to.
int SgIo(Host& host, const IoctlCall& call) {
    if (!call.arg) {
        errno = EFAULT;
        return -1;
    }
    std::int32_t guard = 0;
    std::memcpy(&guard, call.arg, sizeof guard);
    bool bsg = call.binding.transport == "bsg";
    // A block SCSI generic node takes only the version-4 header.
    if (guard == 'Q') return SgIoV4(host, call, *static_cast<sg_io_v4*>(call.arg));
    if (guard == 'S' && !bsg) return SgIoV3(host, call, *static_cast<sg_io_hdr_t*>(call.arg));
    errno = EINVAL;
    return -1;
}

} // namespace

void InstallScsiGeneric(Host& host) { host.RegisterIoctl(SG_IO, SgIo); }

} // namespace Sim
