#ifndef VEK_COMMAND_BMICDEVICE_H
#define VEK_COMMAND_BMICDEVICE_H

// Access to a controller for controller (BMIC) commands.

#include <string>

#include "foundation/Containers.h"

class BmicCommand;

// What a learned read size belongs to: the opcode, the command block's
// byte 1 (the unit's low byte) and its block number. Senses that share an
// opcode but differ in either answer structures of their own sizes.
struct ReadSizeKey {
    ReadSizeKey(unsigned char op = 0, unsigned char unitLow = 0, unsigned int blockNumber = 0)
        : opcode(op), unit(unitLow), block(blockNumber) {}
    bool operator==(const ReadSizeKey& o) const { return opcode == o.opcode && unit == o.unit && block == o.block; }
    bool operator<(const ReadSizeKey& o) const {
        if (opcode != o.opcode) return opcode < o.opcode;
        if (unit != o.unit) return unit < o.unit;
        return block < o.block;
    }
    unsigned char opcode;
    unsigned char unit;
    unsigned int block;
};

// Both compare every field in turn, so the learned sizes are indexed.
namespace Common {
template <>
struct OrderAgreesWithEquality<ReadSizeKey> : std::true_type {};
} // namespace Common

class BMICDevice {
public:
    virtual unsigned short maxLogicalUnits() const = 0;
    virtual unsigned short maxPhysicalUnits() const = 0;
    virtual bool sendBMICCommand(BmicCommand& command) const = 0;
    // Transfer size learned for a read; 0 when not known yet.
    virtual unsigned int readSizeFromCacheFor(const ReadSizeKey& key) = 0;
    virtual unsigned int WriteSizeToCacheFor(const ReadSizeKey& key, const unsigned int& size) = 0;
    virtual ~BMICDevice() {}
};

// The controller's own access: its handle, unit limits and per-opcode read sizes.
class ConcreteBMICDevice : public BMICDevice {
public:
    ConcreteBMICDevice(const std::string& handle, unsigned short maxLogicalUnits, unsigned short maxPhysicalUnits);

    unsigned short maxLogicalUnits() const override { return m_maxLogicalUnits; }
    unsigned short maxPhysicalUnits() const override { return m_maxPhysicalUnits; }
    bool sendBMICCommand(BmicCommand& command) const override;
    // A key without an entry gets one with 0.
    unsigned int readSizeFromCacheFor(const ReadSizeKey& key) override;
    unsigned int WriteSizeToCacheFor(const ReadSizeKey& key, const unsigned int& size) override;

    std::string handle() const { return m_handle; }

private:
    std::string m_handle;
    unsigned short m_maxLogicalUnits;
    unsigned short m_maxPhysicalUnits;
    Common::map<ReadSizeKey, unsigned int> m_readSizeCache;
};

#endif
