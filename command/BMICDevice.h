#ifndef VEK_COMMAND_BMICDEVICE_H
#define VEK_COMMAND_BMICDEVICE_H

// Access to a controller for controller (BMIC) commands.

#include <string>

#include "foundation/Containers.h"

class BmicCommand;

class BMICDevice {
public:
    virtual unsigned short maxLogicalUnits() const = 0;
    virtual unsigned short maxPhysicalUnits() const = 0;
    virtual bool sendBMICCommand(BmicCommand& command) const = 0;
    // Transfer size learned for a read opcode; 0 when not known yet.
    virtual unsigned int readSizeFromCacheFor(const unsigned char& opcode) = 0;
    virtual unsigned int WriteSizeToCacheFor(const unsigned char& opcode, const unsigned int& size) = 0;
    virtual ~BMICDevice() {}
};

// The controller's own access: its handle, unit limits and per-opcode read sizes.
class ConcreteBMICDevice : public BMICDevice {
public:
    ConcreteBMICDevice(const std::string& handle, unsigned short maxLogicalUnits, unsigned short maxPhysicalUnits);

    unsigned short maxLogicalUnits() const override { return m_maxLogicalUnits; }
    unsigned short maxPhysicalUnits() const override { return m_maxPhysicalUnits; }
    bool sendBMICCommand(BmicCommand& command) const override;
    // An opcode without an entry gets one with 0.
    unsigned int readSizeFromCacheFor(const unsigned char& opcode) override;
    unsigned int WriteSizeToCacheFor(const unsigned char& opcode, const unsigned int& size) override;

    std::string handle() const { return m_handle; }

private:
    std::string m_handle;
    unsigned short m_maxLogicalUnits;
    unsigned short m_maxPhysicalUnits;
    // Keyed by the opcode alone: senses that share an opcode share its size.
    Common::map<unsigned char, unsigned int> m_readSizeCache;
};

#endif
