#ifndef VEK_TESTS_STORAGE_UNITLIMITS_H
#define VEK_TESTS_STORAGE_UNITLIMITS_H

// A controller access with chosen unit limits that sends nothing.

#include "command/BMICDevice.h"

class UnitLimits : public BMICDevice {
public:
    UnitLimits(unsigned short logical, unsigned short physical) : m_logical(logical), m_physical(physical) {}
    unsigned short maxLogicalUnits() const override { return m_logical; }
    unsigned short maxPhysicalUnits() const override { return m_physical; }
    bool sendBMICCommand(BmicCommand&) const override { return false; }
    unsigned int readSizeFromCacheFor(const unsigned char&) override { return 0; }
    unsigned int WriteSizeToCacheFor(const unsigned char&, const unsigned int& size) override { return size; }

private:
    unsigned short m_logical;
    unsigned short m_physical;
};

#endif
