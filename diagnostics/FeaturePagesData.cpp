// The feature page read of a controller's diagnostics: one Sense Feature
// Pages command, then every subpage decoder on one copy of its buffer.

#include "command/ReaderCommands.h"
#include "diagnostics/ReadDeviceDiagnosticInfo.h"
#include "foundation/BoundedCopy.h"

namespace Operations {

namespace {

typedef void (ReadDeviceDiagnosticInfo::*SubpageDecoder)(const ReadDeviceDiagnosticInfo::FeatureBuffer&,
                                                         DiagnosticNode);

// The decoders in dispatch order, one slot per decoder; an empty slot is
// a decoder not built yet.
const SubpageDecoder kDispatch[] = {
    &ReadDeviceDiagnosticInfo::GetFeaturePage1Subpage1Cache,
    &ReadDeviceDiagnosticInfo::GetFeaturePage1Subpage2LUCache,
    &ReadDeviceDiagnosticInfo::GetFeaturePage2Subpage1RAID,
    &ReadDeviceDiagnosticInfo::GetFeaturePage3Subpage1Backup,
    &ReadDeviceDiagnosticInfo::GetFeaturePage4Subpage1Background,
    &ReadDeviceDiagnosticInfo::GetFeaturePage4Subpage2BackgroundErase,
    &ReadDeviceDiagnosticInfo::GetFeaturePage5Subpage1Connectivity,
    &ReadDeviceDiagnosticInfo::GetFeaturePage6Subpage1Drive,
    &ReadDeviceDiagnosticInfo::GetFeaturePage7Subpage1Encryption,
    &ReadDeviceDiagnosticInfo::GetFeaturePage8SubpagesIO,
    &ReadDeviceDiagnosticInfo::GetFeaturePage9Subpage1PowerManagement,
    &ReadDeviceDiagnosticInfo::GetFeaturePageASubpage1SoftwareRAID,
    &ReadDeviceDiagnosticInfo::GetFeaturePageBSubpage1Turmalek,
    nullptr, // GetFeaturePageCSubpage1Misc
    nullptr, // GetFeaturePageDSubpage1NVMe
    nullptr, // GetFeaturePageESubpage2PerformDeviceMgmt
    nullptr, // GetFeaturePageESubpage3OutOfBandMessaging
    nullptr, // GetFeaturePageESubpage4IDController
    nullptr, // GetFeaturePageESubpage5SenseControllerParameters
    nullptr, // GetFeaturePageESubpage6OFA
    nullptr, // GetFeaturePageESubpage7BackplaneDiscoveryProtocol
    nullptr, // GetFeaturePageESubpage8ManufacturingData
    nullptr, // GetFeaturePage10Subpage1PLDM
};

} // namespace

void ReadDeviceDiagnosticInfo::GetFeaturePagesData(Core::Device&, BMICDevice& bmic, DiagnosticNode root) {
    if (!root.get())
        return;
    GetSenseFeaturePages command;
    if (!command(bmic))
        return;
    FeatureBuffer copy;
    _DV_memcpy(copy.bytes(), copy.getSize(), command.payload().bytes(), copy.getSize());
    for (SubpageDecoder decoder : kDispatch)
        if (decoder != nullptr)
            (this->*decoder)(copy, root);
}

} // namespace Operations
