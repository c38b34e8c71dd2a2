#ifndef VEK_COMMAND_READERCOMMANDS_H
#define VEK_COMMAND_READERCOMMANDS_H

// The status senses of the controller information read: board power, power
// modes, cache RAM information, the feature pages and the two senses whose
// structures say how long they really are (cache configuration and surface
// status), which learn their size on the first send to a controller.

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/payload/Layout.h"
#include "command/payload/Typed.h"

// A sense whose reply carries its full length in dwTotalStructureLength
// (the self-sizing read of SelfSized traits).
template <class Trait, class Layout>
class SizeProbedSense : public SenseControllerCommand<SelfSized<Trait> > {
    static_assert(std::is_same<Layout, typename Trait::PayloadType::layout>::value, "the trait's own layout");
};

typedef SizeProbedSense<SenseControllerCacheConfigStatusTrait, Payload::Layout::_CACHE_CONFIG_STATUS>
    SenseCacheConfigStatus;
typedef SenseControllerCommand<SenseSurfaceStatusTrait> SenseSurfaceStatus;

// A sense addressed by a fixed block number.
template <class Trait, unsigned int Block>
class BlockSense : public SenseControllerCommand<Trait> {
public:
    BlockSense() { this->SetAddress(Block); }
};

class GetTotalBoardPower : public SenseControllerCommand<GetTotalBoardPowerTrait> {};
class GetPowerMode : public BlockSense<GetPowerModeTrait, 1> {};
class GetDefaultPowerMode : public BlockSense<GetDefaultPowerModeTrait, 3> {};
// Every page and subpage at once.
class GetSenseFeaturePages : public BlockSense<SenseFeaturePagesTrait, 0xFFFF0000u> {};
// The out-of-band senses: the sub-command in the block number's third byte.
class SenseI2CInfo : public BlockSense<SenseI2CInfoTrait, 0x00010000> {};
class SenseMCTPInfo : public BlockSense<SenseMCTPInfoTrait, 0x00020000> {};
class SenseOOBMessageInterface : public BlockSense<SenseOOBMessageInterfaceTrait, 0x00060000> {};

// Cache RAM and SSD-cache senses: byte 1 is 1, the block number holds the
// sense type above the logical unit.
class SenseControllerCacheConfigStatusBase : public SenseControllerCommand<SenseSSDCacheLUNTrait> {
public:
    SenseControllerCacheConfigStatusBase(unsigned int senseType, unsigned short logicalUnit)
        : m_logicalUnit(logicalUnit), m_senseType(senseType) {}

protected:
    bool sendCommand(BMICDevice& device) override {
        Request()->deviceIndex = static_cast<unsigned short>((Request()->deviceIndex & 0xFF00) | 1);
        SetAddress((m_senseType << 16) | m_logicalUnit);
        return SenseControllerCommand<SenseSSDCacheLUNTrait>::sendCommand(device);
    }

private:
    unsigned short m_logicalUnit;
    unsigned int m_senseType;
};

class SenseControllerCacheRamInfo : public SenseControllerCacheConfigStatusBase {
public:
    SenseControllerCacheRamInfo() : SenseControllerCacheConfigStatusBase(3, 0) {}
};

// The SSD cache settings of a cache logical drive (laid out as LU_CACHE_SENSE).
class SenseControllerCacheConfigSettings : public SenseControllerCacheConfigStatusBase {
public:
    explicit SenseControllerCacheConfigSettings(unsigned short logicalUnit)
        : SenseControllerCacheConfigStatusBase(0, logicalUnit) {}
};

// The SSD cache statistics of a logical drive (laid out as LU_CACHE_STATS).
class SenseControllerCacheConfigStatistics : public SenseControllerCacheConfigStatusBase {
public:
    explicit SenseControllerCacheConfigStatistics(unsigned short logicalUnit)
        : SenseControllerCacheConfigStatusBase(1, logicalUnit) {}
};

#endif
