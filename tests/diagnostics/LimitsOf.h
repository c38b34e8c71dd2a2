#ifndef VEK_TESTS_DIAGNOSTICS_LIMITSOF_H
#define VEK_TESTS_DIAGNOSTICS_LIMITSOF_H

// A device's access with other unit limits, sending and caching through it.

#include "command/BMICDevice.h"

class LimitsOf : public BMICDevice {
public:
    LimitsOf(BMICDevice& device, unsigned short logical, unsigned short physical)
        : m_device(device), m_logical(logical), m_physical(physical) {}
    unsigned short maxLogicalUnits() const override { return m_logical; }
    unsigned short maxPhysicalUnits() const override { return m_physical; }
    bool sendBMICCommand(BmicCommand& command) const override { return m_device.sendBMICCommand(command); }
    unsigned int readSizeFromCacheFor(const unsigned char& opcode) override {
        return m_device.readSizeFromCacheFor(opcode);
    }
    unsigned int WriteSizeToCacheFor(const unsigned char& opcode, const unsigned int& size) override {
        return m_device.WriteSizeToCacheFor(opcode, size);
    }

private:
    BMICDevice& m_device;
    unsigned short m_logical;
    unsigned short m_physical;
};

#endif
