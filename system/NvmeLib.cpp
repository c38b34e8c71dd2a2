#include "system/NvmeLib.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>

NvmeAdapterList adapterList;

namespace {

vmk_MgmtCallbackInfo makeCallback(std::uint64_t id, std::uint32_t size1, std::uint32_t kind1, std::uint32_t size2,
                                  std::uint32_t kind2) {
    const std::uint32_t sizes[] = {size1, size2};
    const std::uint32_t kinds[] = {kind1, kind2};
    return MakeMgmtCallbackInfo(id, 2, sizes, kinds);
}

vmk_MgmtApiSignature makeSignature(const char* name, vmk_MgmtCallbackInfo* callbacks) {
    return MakeMgmtApiSignature(name, "VMware", 2, callbacks);
}

const std::uint32_t kCommandAdminPassthru = 1;
const std::uint64_t kTimeoutUs = 2000000;
const int kPieceSize = 8192;

void setDword(NvmeIoctlRecord& r, int index, std::uint32_t value) {
    std::memcpy(&r.command[index * 4], &value, 4);
}

void prepare(NvmeIoctlRecord& r, std::uint8_t opcode, std::uint32_t nsid, std::uint8_t nsByte, std::uint8_t direction,
             std::uint64_t timeout) {
    std::memset(&r, 0, sizeof r);
    r.command[0] = opcode;
    setDword(r, 1, nsid);
    r.namespaceByte = nsByte;
    r.direction = direction;
    r.timeoutUs = timeout;
}

void attach(NvmeIoctlRecord& r, void* data, std::uint32_t length) {
    r.address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(data));
    r.length = length;
}

int completionResult(const NvmeIoctlRecord& r) {
    return static_cast<int>((Nvme_StatusCodeType(r) << 8) | Nvme_StatusCode(r));
}

} // namespace

vmk_MgmtCallbackInfo globalCallbacks[2] = {
    makeCallback(16, 4, 1, 5120, 1),
    makeCallback(17, 4, 0, 4, 0),
};

vmk_MgmtCallbackInfo nvmeCallbacks[2] = {
    makeCallback(16, 4, 0, 208, 1),
    makeCallback(17, 4, 0, 120, 2),
};

vmk_MgmtApiSignature globalSignature = makeSignature("nvmeMgmt", globalCallbacks);

int Nvme_GetAdapterList(NvmeAdapterList* list) {
    if (list == nullptr)
        return -EINVAL;
    vmk_MgmtUserHandle handle = 0;
    int rc = vmk_MgmtUserInit(&globalSignature, 0ull, &handle);
    if (rc != 0)
        return rc;
    rc = vmk_MgmtUserCallbackInvokeInt(handle, 0ull, 16ull, 2, &list->count, &list->adapters[0]);
    vmk_MgmtUserDestroy(handle);
    return rc;
}

int Nvme_SetLogLevel(unsigned int logLevel, unsigned int debugLevel) {
    vmk_MgmtUserHandle handle = 0;
    int rc = vmk_MgmtUserInit(&globalSignature, 0ull, &handle);
    if (rc != 0)
        return rc;
    rc = vmk_MgmtUserCallbackInvokeInt(handle, 0ull, 17ull, 2, &logLevel, &debugLevel);
    vmk_MgmtUserDestroy(handle);
    return rc;
}

NvmeAdapterHandle* Nvme_Open(NvmeAdapterList* list, const char* name, int nameSize) {
    if (list == nullptr || name == nullptr || list->count <= 0)
        return nullptr;
    // The driver fills the count; never walk past the entries the list holds.
    int count = list->count > NVME_MAX_ADAPTERS ? NVME_MAX_ADAPTERS : list->count;
    const NvmeAdapterEntry* entry = nullptr;
    for (int i = 0; i < count; ++i) {
        const NvmeAdapterEntry& e = list->adapters[i];
        if (std::strncmp(e.name, name, sizeof e.name) == 0 && std::strlen(name) < sizeof e.name) {
            entry = &e;
            break;
        }
    }
    if (entry == nullptr)
        return nullptr;
    NvmeAdapterHandle* handle = static_cast<NvmeAdapterHandle*>(std::malloc(sizeof(NvmeAdapterHandle)));
    if (handle == nullptr)
        return nullptr;
    std::memset(handle, 0, sizeof *handle);
    std::size_t limit = NVME_ADAPTER_NAME_LEN - 1;
    if (nameSize > 0 && static_cast<std::size_t>(nameSize - 1) < limit)
        limit = static_cast<std::size_t>(nameSize - 1);
    std::strncpy(handle->name, name, limit);
    handle->name[limit] = '\0';

    char signatureName[32] = {};
    std::memcpy(signatureName, entry->signature, 31);
    vmk_MgmtApiSignature signature = makeSignature(signatureName, nvmeCallbacks);
    if (vmk_MgmtUserInit(&signature, 0ull, &handle->handle) != 0) {
        std::free(handle);
        return nullptr;
    }
    return handle;
}

void Nvme_Close(NvmeAdapterHandle* handle) {
    if (handle == nullptr || handle->handle == 0)
        return;
    vmk_MgmtUserDestroy(handle->handle);
    std::free(handle);
}

int Nvme_Ioctl(NvmeAdapterHandle* handle, unsigned int command, NvmeIoctlRecord* record) {
    if (handle == nullptr || record == nullptr)
        return -EINVAL;
    std::uint32_t code = command;
    return vmk_MgmtUserCallbackInvokeInt(handle->handle, 0ull, 17ull, 2, &code, record);
}

int Nvme_AdminPassthru(NvmeAdapterHandle* handle, NvmeIoctlRecord* record) {
    int rc = Nvme_Ioctl(handle, kCommandAdminPassthru, record);
    if (rc != 0)
        return rc;
    return static_cast<int>(record->status);
}

int Nvme_AdminPassthru_error(NvmeAdapterHandle* handle, unsigned int command, NvmeIoctlRecord* record) {
    return Nvme_Ioctl(handle, command, record);
}

int Nvme_Identify(NvmeAdapterHandle* handle, int namespaceId, void* buffer) {
    NvmeIoctlRecord r;
    prepare(r, 0x06, namespaceId >= 0 ? static_cast<std::uint32_t>(namespaceId) : 0u, 0xFF, 1, kTimeoutUs);
    setDword(r, 10, namespaceId >= 0 ? 0u : 1u);
    attach(r, buffer, 4096);
    return Nvme_AdminPassthru(handle, &r);
}

int Nvme_FormatNvm(NvmeAdapterHandle* handle, int ses, int pil, int pi, int mset, int lbaf, int namespaceId) {
    NvmeIoctlRecord r;
    prepare(r, 0x80, static_cast<std::uint32_t>(namespaceId), static_cast<std::uint8_t>(namespaceId & 0xFF), 0,
            1800000000ull);
    std::uint32_t cdw10 = (static_cast<std::uint32_t>(ses) << 9) | (static_cast<std::uint32_t>(pil) << 8) |
                          (static_cast<std::uint32_t>(pi) << 5) | (static_cast<std::uint32_t>(mset) << 4) |
                          static_cast<std::uint32_t>(lbaf);
    setDword(r, 10, cdw10);
    int rc = Nvme_AdminPassthru(handle, &r);
    if (rc != 0)
        return rc;
    return completionResult(r);
}

int Nvme_FWActivate(NvmeAdapterHandle* handle, int slot, int action) {
    NvmeIoctlRecord r;
    prepare(r, 0x10, 0xFFFFFFFFu, 0, 1, kTimeoutUs);
    setDword(r, 10, (static_cast<std::uint32_t>(slot) & 7u) | ((static_cast<std::uint32_t>(action) & 3u) << 3));
    int rc = Nvme_AdminPassthru(handle, &r);
    if (rc != 0)
        return rc;
    if (Nvme_StatusCodeType(r) == 1 && Nvme_StatusCode(r) == 0x0B)
        return 1;
    return completionResult(r);
}

int Nvme_FWFindSlot(NvmeAdapterHandle* handle, int* slot) {
    std::uint8_t log[512] = {};
    NvmeIoctlRecord r;
    prepare(r, 0x02, 0xFFFFFFFFu, 0, 1, kTimeoutUs);
    setDword(r, 10, 3u | (127u << 16));
    attach(r, log, sizeof log);
    if (Nvme_AdminPassthru(handle, &r) != 0)
        return -5;
    for (int i = 0; i < 7; ++i) {
        if (log[8 + 8 * i] == 0) {
            if (slot != nullptr)
                *slot = i + 1;
            return 0;
        }
    }
    return -22;
}

int Nvme_FWDownload(NvmeAdapterHandle* handle, int, const void* image, int imageSize) {
    if (imageSize <= 0)
        return 0;
    std::uint8_t* piece = static_cast<std::uint8_t*>(std::malloc(kPieceSize));
    if (piece == nullptr) {
        std::fprintf(stderr, "ERROR: Failed to malloc %d bytes.\n", kPieceSize);
        return -12;
    }
    const std::uint8_t* bytes = static_cast<const std::uint8_t*>(image);
    for (int offset = 0; offset < imageSize; offset += kPieceSize) {
        int length = imageSize - offset < kPieceSize ? imageSize - offset : kPieceSize;
        std::memcpy(piece, bytes + offset, static_cast<std::size_t>(length));
        NvmeIoctlRecord r;
        prepare(r, 0x11, 0xFFFFFFFFu, 0, 0, kTimeoutUs);
        setDword(r, 10, static_cast<std::uint32_t>(length / 4 - 1));
        setDword(r, 11, static_cast<std::uint32_t>(offset / 4));
        attach(r, piece, static_cast<std::uint32_t>(length));
        int rc = Nvme_AdminPassthru(handle, &r);
        if (rc != 0) {
            std::free(piece);
            return rc;
        }
    }
    std::free(piece);
    return 0;
}

int Nvme_CreateNamespace_IDT(NvmeAdapterHandle* handle, int namespaceId, std::uint32_t cdw13, std::uint32_t cdw14) {
    NvmeIoctlRecord r;
    prepare(r, 0xC1, static_cast<std::uint32_t>(namespaceId), static_cast<std::uint8_t>(namespaceId & 0xFF), 0,
            kTimeoutUs);
    setDword(r, 12, 3);
    setDword(r, 13, cdw13);
    setDword(r, 14, cdw14);
    return Nvme_AdminPassthru(handle, &r);
}

int Nvme_DeleteNamespace_IDT(NvmeAdapterHandle* handle, int namespaceId) {
    NvmeIoctlRecord r;
    prepare(r, 0xC1, static_cast<std::uint32_t>(namespaceId), static_cast<std::uint8_t>(namespaceId & 0xFF), 0,
            kTimeoutUs);
    setDword(r, 12, 2);
    return Nvme_AdminPassthru(handle, &r);
}

int Nvme_FWLoadImage(const char* path, void** image, int* size) {
    Core::SysMod::Host::Seam& host = Core::SysMod::Host::host();
    int fd = path != nullptr ? host.Open(path, O_RDONLY) : -1;
    if (fd < 0) {
        std::fprintf(stderr, "ERROR: Failed to open firmware image.\n");
        return -2;
    }
    int result = 0;
    Core::SysMod::Host::FileStatus status;
    if (host.Stat(path, status) != 0) {
        std::fprintf(stderr, "ERROR: Failed to call fstat.\n");
        result = -1;
    } else if (status.kind != Core::SysMod::Host::FileKind::Regular) {
        std::fprintf(stderr, "ERROR: %s is not a file.\n", path);
        result = -1;
    } else {
        std::size_t length = static_cast<std::size_t>(status.size);
        void* buffer = std::malloc(length > 0 ? length : 1);
        if (image != nullptr)
            *image = buffer;
        if (buffer == nullptr) {
            std::fprintf(stderr, "ERROR: Failed to malloc %d bytes.\n", static_cast<int>(length));
            result = -12;
        } else {
            ssize_t got = host.Read(fd, buffer, length);
            if (size != nullptr)
                *size = static_cast<int>(got);
            if (got < 0) {
                std::fprintf(stderr, "ERROR: Failed to read firmware image: %s.\n", path);
                result = -5;
            }
        }
        if (image == nullptr)
            std::free(buffer);
    }
    if (host.Close(fd) != 0) {
        std::fprintf(stderr, "ERROR: Failed to close fd: %d.\n", fd);
        return -9;
    }
    return result;
}
