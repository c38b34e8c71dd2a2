#ifndef VEK_STORAGE_DISCOVERY_VOLUMEASSOCIATIONS_H
#define VEK_STORAGE_DISCOVERY_VOLUMEASSOCIATIONS_H

// Links of volumes, both ways: an operating-system storage volume to the
// logical drive, physical drive, directly seen drive or remote volume that
// provides it, searched by the storage system's mode; a remote volume to
// the external controller of its box.

#include <string>

#include "storage/discovery/DeviceAssociationOperation.h"

namespace Operations {

class AssociationStorageVolumeDevice : public Core::DeviceAssociationOperation {
public:
    AssociationStorageVolumeDevice();
    Core::OperationReturn visit(Core::Device& volume) override;

protected:
    std::string nameImpl() const override;
};

class AssociationRemoteVolumeExternalController : public Core::DeviceAssociationOperation {
public:
    AssociationRemoteVolumeExternalController();
    Core::OperationReturn visit(Core::Device& remoteVolume) override;

protected:
    std::string nameImpl() const override;
};

} // namespace Operations

#endif
