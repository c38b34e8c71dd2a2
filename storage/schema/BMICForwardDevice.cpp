#include "storage/schema/BMICForwardDevice.h"

BMICDevice* BMICForwardDevice::parentAccess(Common::shared_ptr<Core::Device>& parent) const {
    const Core::Device* self = dynamic_cast<const Core::Device*>(this);
    if (self == nullptr || !self->hasParent())
        return nullptr;
    parent = self->pParent();
    return dynamic_cast<BMICDevice*>(parent.get());
}

unsigned short BMICForwardDevice::maxLogicalUnits() const {
    Common::shared_ptr<Core::Device> parent;
    BMICDevice* access = parentAccess(parent);
    return access ? access->maxLogicalUnits() : 0;
}

unsigned short BMICForwardDevice::maxPhysicalUnits() const {
    Common::shared_ptr<Core::Device> parent;
    BMICDevice* access = parentAccess(parent);
    return access ? access->maxPhysicalUnits() : 0;
}

bool BMICForwardDevice::sendBMICCommand(BmicCommand& command) const {
    Common::shared_ptr<Core::Device> parent;
    BMICDevice* access = parentAccess(parent);
    return access ? access->sendBMICCommand(command) : false;
}

unsigned int BMICForwardDevice::readSizeFromCacheFor(const unsigned char& opcode) {
    Common::shared_ptr<Core::Device> parent;
    BMICDevice* access = parentAccess(parent);
    return access ? access->readSizeFromCacheFor(opcode) : 0;
}

unsigned int BMICForwardDevice::WriteSizeToCacheFor(const unsigned char& opcode, const unsigned int& size) {
    Common::shared_ptr<Core::Device> parent;
    BMICDevice* access = parentAccess(parent);
    return access ? access->WriteSizeToCacheFor(opcode, size) : 0;
}
