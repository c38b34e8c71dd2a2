#include "command/SamplePMSData.h"

SamplePMSData::SamplePMSData(unsigned int controlWord)
    : m_controlWord(controlWord), m_logicalUnits(0), m_physicalUnits(0), m_volumeDataOffset(88),
      m_physicalDataOffset(0), m_volumeSampleStride(64), m_physicalSampleStride(52), m_volumeSampleSize(32),
      m_physicalSampleSize(0) {
    SetAddress(controlWord);
    NoCache(true);
}

SamplePMSData::~SamplePMSData() {}

bool SamplePMSData::sendCommand(BMICDevice& device) {
    m_logicalUnits = device.maxLogicalUnits();
    m_physicalUnits = device.maxPhysicalUnits();
    return SenseControllerCommand<SelfSized<SamplePMSDataTrait> >::sendCommand(device);
}

void SamplePMSData::PostProcessCommand() {
    SamplePMSDataTrait::ProcessBuffer(payload().get(), (m_controlWord & CONTROL_RECORD_OFFSETS) != 0,
                                      static_cast<unsigned short>(m_logicalUnits),
                                      static_cast<unsigned short>(m_physicalUnits), m_volumeSampleStride,
                                      m_physicalSampleStride, m_volumeSampleSize, m_physicalSampleSize,
                                      m_volumeDataOffset, m_physicalDataOffset);
}
