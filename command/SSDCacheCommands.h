#ifndef VEK_COMMAND_SSDCACHECOMMANDS_H
#define VEK_COMMAND_SSDCACHECOMMANDS_H

// SSD cache configuration commands: controller command C0h, a write of the
// 512-byte cache payload. The address carries the sub-command in its upper
// half and the cache logical drive's number in its lower half; the unit
// field's low byte is 1 and its high byte the command's high unit byte.

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"

class SetSSDCacheConfigBase : public SetControllerCommand<SetSSDCacheLUNTrait> {
public:
    typedef SetControllerCommand<SetSSDCacheLUNTrait>::Payload Payload;

    SetSSDCacheConfigBase(unsigned int subCommand, unsigned short cacheLun, unsigned char highUnitByte = 0)
        : m_subCommand(subCommand), m_cacheLun(cacheLun), m_highUnitByte(highUnitByte) {}
    SetSSDCacheConfigBase(const Payload& payload, unsigned int subCommand, unsigned short cacheLun,
                          unsigned char highUnitByte = 0)
        : SetControllerCommand<SetSSDCacheLUNTrait>(payload), m_subCommand(subCommand), m_cacheLun(cacheLun),
          m_highUnitByte(highUnitByte) {}

    unsigned int SubCommand() const { return m_subCommand; }
    unsigned short CacheLUN() const { return m_cacheLun; }

protected:
    bool sendCommand(BMICDevice& device) override {
        Request()->deviceIndex = 1;
        SetExtensionByte(m_highUnitByte);
        SetAddress((m_subCommand << 16) | m_cacheLun);
        return SetControllerCommand<SetSSDCacheLUNTrait>::sendCommand(device);
    }

private:
    unsigned int m_subCommand;
    unsigned short m_cacheLun;
    unsigned char m_highUnitByte;
};

// Binds a caching logical drive to its primary drive.
class SetSSDCacheConfigCreate : public SetSSDCacheConfigBase {
public:
    enum eCachingAlgorithm {
        CACHING_ALGORITHM_HASHING = 1,
        CACHING_ALGORITHM_HASHING2 = 2,
        CACHING_ALGORITHM_REGIONAL = 3,
        CACHING_ALGORITHM_SIMPLE = 4,
    };
    SetSSDCacheConfigCreate(const Payload& payload, unsigned short cachingLun)
        : SetSSDCacheConfigBase(payload, 1, cachingLun) {}
};

// Changes the parameters of a cache pair.
class SetSSDCacheChangeParameters : public SetSSDCacheConfigBase {
public:
    SetSSDCacheChangeParameters(const Payload& payload, unsigned short cacheLun)
        : SetSSDCacheConfigBase(payload, 5, cacheLun) {}
};

// Removes a cache: the destroy type is the sub-command, the payload zeros.
class SetSSDCacheDestroy : public SetSSDCacheConfigBase {
public:
    SetSSDCacheDestroy(unsigned int destroyType, unsigned short cacheLun)
        : SetSSDCacheConfigBase(destroyType, cacheLun) {}
};

#endif
