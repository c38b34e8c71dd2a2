#ifndef VEK_SYSTEM_NVMELIB_H
#define VEK_SYSTEM_NVMELIB_H

// NVMe management through the host's native NVMe driver: adapter list,
// adapter handles and NVMe admin commands as 120-byte records. Every
// function returns 0 on success, a negated error number on a local failure,
// or the host's or driver's non-zero status. Messages go to standard error.

#include <cstdint>

#include "system/host/MgmtCallbackInfo.h"
#include "system/host/Seam.h"

#define NVME_MAX_ADAPTERS 64
#define NVME_ADAPTER_NAME_LEN 32

struct NvmeAdapterEntry {
    char name[NVME_ADAPTER_NAME_LEN];
    char signature[32];
    std::uint8_t reserved[16];
};
static_assert(sizeof(NvmeAdapterEntry) == 80, "adapter entry");

struct NvmeAdapterList {
    std::int32_t count;
    NvmeAdapterEntry adapters[NVME_MAX_ADAPTERS];
};
static_assert(sizeof(NvmeAdapterList) == 5124, "adapter list");

struct NvmeAdapterHandle {
    char name[NVME_ADAPTER_NAME_LEN];
    vmk_MgmtUserHandle handle;
};

#pragma pack(push, 1)
struct NvmeIoctlRecord {
    std::uint8_t command[64];      // admin submission queue entry
    std::uint8_t completion[16];   // completion queue entry; status at bytes 14-15
    std::uint8_t namespaceByte;
    std::uint8_t direction;        // 1: data from the device (and firmware commit)
    std::uint8_t reserved[2];
    std::uint32_t status;          // the driver's status, 0 when the command ran
    std::uint32_t length;
    std::uint32_t metaLength;
    std::uint64_t timeoutUs;
    std::uint64_t address;
    std::uint64_t metaAddress;
};
#pragma pack(pop)
static_assert(sizeof(NvmeIoctlRecord) == 120, "NVMe ioctl record");

extern NvmeAdapterList adapterList;
extern vmk_MgmtCallbackInfo globalCallbacks[2];
extern vmk_MgmtCallbackInfo nvmeCallbacks[2];
extern vmk_MgmtApiSignature globalSignature;

int Nvme_GetAdapterList(NvmeAdapterList* list);
NvmeAdapterHandle* Nvme_Open(NvmeAdapterList* list, const char* name, int nameSize);
void Nvme_Close(NvmeAdapterHandle* handle);
int Nvme_Ioctl(NvmeAdapterHandle* handle, unsigned int command, NvmeIoctlRecord* record);
int Nvme_AdminPassthru(NvmeAdapterHandle* handle, NvmeIoctlRecord* record);
int Nvme_AdminPassthru_error(NvmeAdapterHandle* handle, unsigned int command, NvmeIoctlRecord* record);
int Nvme_Identify(NvmeAdapterHandle* handle, int namespaceId, void* buffer);
int Nvme_FormatNvm(NvmeAdapterHandle* handle, int ses, int pil, int pi, int mset, int lbaf, int namespaceId);
int Nvme_FWFindSlot(NvmeAdapterHandle* handle, int* slot);
int Nvme_FWDownload(NvmeAdapterHandle* handle, int unused, const void* image, int imageSize);
int Nvme_FWActivate(NvmeAdapterHandle* handle, int slot, int action);
int Nvme_CreateNamespace_IDT(NvmeAdapterHandle* handle, int namespaceId, std::uint32_t cdw13, std::uint32_t cdw14);
int Nvme_DeleteNamespace_IDT(NvmeAdapterHandle* handle, int namespaceId);
int Nvme_SetLogLevel(unsigned int logLevel, unsigned int debugLevel);
int Nvme_FWLoadImage(const char* path, void** image, int* size);

// Completion status of a record: status code (bits 1-8) and type (bits 9-11).
inline unsigned int Nvme_StatusCode(const NvmeIoctlRecord& r) {
    return (static_cast<unsigned int>(r.completion[14] | (r.completion[15] << 8)) >> 1) & 0xFFu;
}
inline unsigned int Nvme_StatusCodeType(const NvmeIoctlRecord& r) {
    return (static_cast<unsigned int>(r.completion[14] | (r.completion[15] << 8)) >> 9) & 0x7u;
}

#endif
