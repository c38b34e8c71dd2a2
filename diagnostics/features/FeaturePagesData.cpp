// The feature page read of a controller's diagnostics: one Sense Feature
// Pages command, then every subpage decoder on one copy of its buffer.

#include "command/ReaderCommands.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "foundation/BoundedCopy.h"

namespace Operations {

namespace {

typedef void (ReadDeviceDiagnosticInfo::*SubpageDecoder)(const ReadDeviceDiagnosticInfo::FeatureBuffer&,
                                                         DiagnosticNode);

// The decoders in dispatch order, one slot per decoder.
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
    &ReadDeviceDiagnosticInfo::GetFeaturePageCSubpage1Misc,
    &ReadDeviceDiagnosticInfo::GetFeaturePageDSubpage1NVMe,
    &ReadDeviceDiagnosticInfo::GetFeaturePageESubpage2PerformDeviceMgmt,
    &ReadDeviceDiagnosticInfo::GetFeaturePageESubpage3OutOfBandMessaging,
    &ReadDeviceDiagnosticInfo::GetFeaturePageESubpage4IDController,
    &ReadDeviceDiagnosticInfo::GetFeaturePageESubpage5SenseControllerParameters,
    &ReadDeviceDiagnosticInfo::GetFeaturePageESubpage6OFA,
    &ReadDeviceDiagnosticInfo::GetFeaturePageESubpage7BackplaneDiscoveryProtocol,
    &ReadDeviceDiagnosticInfo::GetFeaturePageESubpage8ManufacturingData,
    &ReadDeviceDiagnosticInfo::GetFeaturePage10Subpage1PLDM,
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
        (this->*decoder)(copy, root);
}

} // namespace Operations
