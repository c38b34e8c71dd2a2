#ifndef VEK_COMMAND_SAMPLEPMSDATA_H
#define VEK_COMMAND_SAMPLEPMSDATA_H

// One performance monitoring record (A8h). The record states its own length,
// so the first sample on a controller probes it; afterwards the command knows
// where the logical and physical drive entries lie and how much of each is
// valid for the record's structure version.

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"

class SamplePMSData : public SenseControllerCommand<SelfSized<SamplePMSDataTrait> > {
public:
    // Bits of the control word carried as the request's address.
    enum : unsigned int {
        CONTROL_BASE = 0xC00,        // always set; 0x400 also selects the record's own offsets
        CONTROL_RESET = 0x100,
        CONTROL_RAW = 0x200,
        CONTROL_RECORD_OFFSETS = 0x400,
    };

    explicit SamplePMSData(unsigned int controlWord);
    ~SamplePMSData() override;

    unsigned int VolumeDataOffset() const { return m_volumeDataOffset; }
    unsigned int PhysicalDataOffset() const { return m_physicalDataOffset; }
    unsigned int VolumeSampleStride() const { return m_volumeSampleStride; }
    unsigned int PhysicalSampleStride() const { return m_physicalSampleStride; }
    unsigned int VolumeSampleSize() const { return m_volumeSampleSize; }
    unsigned int PhysicalSampleSize() const { return m_physicalSampleSize; }

protected:
    bool sendCommand(BMICDevice& device) override;
    void PostProcessCommand() override;

private:
    unsigned int m_controlWord;
    unsigned int m_logicalUnits;
    unsigned int m_physicalUnits;
    unsigned int m_volumeDataOffset;
    unsigned int m_physicalDataOffset;
    unsigned int m_volumeSampleStride;
    unsigned int m_physicalSampleStride;
    unsigned int m_volumeSampleSize;
    unsigned int m_physicalSampleSize;
};

#endif
