#include "sim/roads/Roads.h"

namespace Sim {

// Transports, one line each (defined in their own sim files).
void InstallScsiGeneric(Host& host);   // SG_IO with sg_io_hdr and sg_io_v4
void InstallCissPassthru(Host& host);  // CISS regular and big pass-through, register new disk, reset
void InstallCsmi(Host& host);          // CSMI information, SSP pass-through, pause and resume
void InstallDiscoveryTransports(Host& host);   // driver version, PCI location, SIS FIB and revision
void InstallReportLuns(Host& host);    // REPORT PHYSICAL LUNS, report logical units
void InstallInquiry(Host& host);       // INQUIRY of controllers and the devices behind them
void InstallSasTopology(Host& host);   // CSMI phy information and the SMP functions of expanders
void InstallControllerIdentify(Host& host);   // identify controller and physical drive
void InstallAtaPassThrough(Host& host);   // ATA PASS-THROUGH(16) IDENTIFY DEVICE
void InstallScsiMedia(Host& host);     // VPD 83h/86h/D0h, capacity, block I/O, sanitize, mode and log pages
void InstallLogicalDriveStore(Host& host);   // logical-drive blocks, configurations, parameters, cache status
void InstallScsiEnclosure(Host& host); // SES pages, READ/WRITE BUFFER, register window, firmware downloads, rescan
void InstallHostPresentation(Host& host);   // host modes, host attributes, access control list
void InstallSensorInfo(Host& host);    // Sense Sensor Info: the controller's temperature sensors
void InstallControllerStatus(Host& host);   // feature pages, expansion, subsystem, surface, MNP, encryption, OFA
void InstallLogicalDriveStatus(Host& host);   // logical drive configuration, original configuration, status, mirror pairs
void InstallLogicalDriveChange(Host& host);   // change logical drive configuration into the model
void InstallBusParameters(Host& host);   // sense bus parameters of each box
void InstallSpecialInquiry(Host& host);  // pass-through special inquiry of the devices behind the controller
void InstallControllerPowerAndOutOfBand(Host& host);   // board power, power modes, out-of-band
void InstallDeviceMaintenance(Host& host);   // sense and set maintenance: identification LED blinks
void InstallDeviceManagement(Host& host);    // perform device management: re-query
void InstallDriveErase(Host& host);          // erase drive: starts the erase a word describes
void InstallExternalControllers(Host& host);   // INQUIRY of the external array controllers
void InstallDriveInformation(Host& host);   // drive statistics, extended drive data, erase progress
void InstallDirectDriveIdentity(Host& host);   // VPD B1h and 89h, rigid disk geometry page, failing READ CAPACITY(16)
void InstallLogicalDriveIdentity(Host& host);   // identify logical drive, logical drive erase progress
void InstallBackgroundAndRecovery(Host& host);   // pause and resume, cache module recovery, drive failing, refresh writes
void InstallBackplaneProtocols(Host& host);   // backplane discovery protocol senses
void InstallEncryptionEngine(Host& host);   // encryption logins, password changes, role and password senses
void InstallDirectSanitize(Host& host);   // sanitize pages, commands and progress of drives asked directly
void InstallBootRecord(Host& host);   // the scenario's boot signature in a logical drive's unwritten block 0
void InstallControllerSmp(Host& host);   // SMP requests to the expanders behind a controller
void InstallManufacturingData(Host& host);   // the controller's manufacturing record
void InstallDebugLog(Host& host);   // debug logs: the debug token
void InstallReservedInformationSector(Host& host);   // READ(10)/(16) of a drive's reserved information sector
void InstallCacheConfiguration(Host& host);   // cache status from the model, checked sets, flush and disable
void InstallConfigurationRemoval(Host& host);   // emptied logical drive configurations, clear controller config
void InstallLogicalDriveCreation(Host& host);   // set configuration of a new logical drive, label logical drive
void InstallSplitMirror(Host& host);   // join/split logical drive, split-mirror marks of a set configuration
void InstallArrayRepair(Host& host);   // spares, roaming mode and heals of existing arrays, missing drive counts
void InstallLogicalDriveRecovery(Host& host);   // bypass volume state and accept media exchange of failed logical drives
void InstallLogicalDriveReorder(Host& host);   // reorder logical drives: numbers exchanged
void InstallSsdCaching(Host& host);   // SSD caching pairs: bind, change, dissolve; their settings and state
void InstallDriveEraseProgress(Host& host);   // erase progress moving started erases on
void InstallDriveStatistics(Host& host);   // second statistics set, statistics set and reset
void InstallDriveDiagnosticReads(Host& host);   // error log, statistics and log faults
void InstallControllerConfigClear(Host& host);   // clear controller config: drive sectors, parameters
void InstallParameterDelays(Host& host);   // set surface analysis delay, set MNP delay
void InstallPortSettings(Host& host);   // connector modes and rate limits of a set parameter block, protocols for the next reboot
void InstallOutOfBandSettings(Host& host);   // out-of-band sets, inject fault and the lockup
void InstallPowerModeSettings(Host& host);   // set power mode and survival mode
void InstallSepConfigurationMode(Host& host);   // enclosure processor configuration mode read and write
void InstallTapeQuickBootRestore(Host& host);   // MODE SELECT(6) of a tape drive's Quick Boot Restore page
void InstallPerformanceAndLinkErrors(Host& host);   // performance monitoring on and off, CSMI link errors
void InstallControllerFirmware(Host& host);   // collect buffer, flash controller firmware, online activation
void InstallStartRebuild(Host& host);   // start rebuild of a controller in manual rebuild mode
void InstallHbaPortDrives(Host& host);   // identify physical drive: the connector mode of a drive's port
void InstallEncryptionSetup(Host& host);   // encryption mode, key names, key cache, recovery, factory return, encodes
void InstallEncryptionAccess(Host& host);   // roles, recovery check, boot password, volume unlock
void InstallPerformanceSample(Host& host);   // the performance monitoring record
void InstallSepNvram(Host& host);   // enclosure processor NVRAM images and the ASIC inquiry
void InstallControllerRomImage(Host& host);   // FCh, 40h and the active image in identify
void InstallBackplaneNvram(Host& host);   // 46h
void InstallCacheModuleFlash(Host& host);   // 6Ch to the cache module
void InstallNvmeFirmware(Host& host);   // NVMe download and commit state (sim/emulator/firmware/NvmeFirmware.h)
void InstallDriveFirmware(Host& host);   // drive and tape downloads by WRITE BUFFER and DOWNLOAD MICROCODE
void InstallControllerParameterFaults(Host& host);   // 64h answered with the scenario's faults
void InstallSepFirmware(Host& host);   // WRITE BUFFER 01h, 05h, 07h, 0Eh, 0Fh of enclosure processors; their restart
void InstallEraseStateWords(Host& host);   // the scenario's words over E5h
void InstallLocalNvram(Host& host);         // 43h
void InstallControllerVpd(Host& host);      // the controller's own VPD 80h and 83h
void InstallEncryptionVolumes(Host& host);   // rekeys, plaintext, volatile keys (22h) and the SED refresh (1Fh)
void InstallDeferredDriveUpdates(Host& host);   // request images of deferred drive updates: 36h, 37h, 27h
void InstallSerialConsole(Host& host);   // D0h console lines, D1h, 6Ah console commands echoed
void InstallBackplaneFirmware(Host& host);   // 6Ch to backplane PICs and drive carriers
void InstallLogicalDriveDiagnostics(Host& host);   // boot flag, rebuild forms, cabling, remaps, extended partners

// Roads, one line each.
void BuildDiscoveryRoads(Host& host);  // driver files, PCI list, SIS, native, CSMI and NVMe adapters
void BuildHostFiles(Host& host);       // the files the scenario places on the host
void BuildFirmwareVariables(Host& host);   // writes of the scenario's firmware variables kept
void BuildFirmwareFiles(Host& host);   // the scenario's firmware images made by the image builder
void BuildLegacyFirmware(Host& host);   // the IPL table of a legacy firmware in the BIOS segment
void BuildRemovableMedia(Host& host);   // removable devices by id, their nodes and the mount table

const std::vector<Builder>& Transports() {
    static const std::vector<Builder> list = {
        InstallScsiGeneric,
        InstallCissPassthru,
        InstallCsmi,
        InstallDiscoveryTransports,
        InstallReportLuns,
        InstallInquiry,
        InstallSasTopology,
        InstallControllerIdentify,
        InstallAtaPassThrough,
        // After the handlers they pass unanswered commands on to.
        InstallScsiMedia,
        InstallLogicalDriveStore,   // passes READ and WRITE of drives on to InstallScsiMedia's
        InstallScsiEnclosure,
        InstallHostPresentation,
        InstallSensorInfo,
        InstallControllerStatus,
        InstallLogicalDriveStatus,
        InstallLogicalDriveChange,
        InstallBusParameters,
        InstallSpecialInquiry,
        InstallControllerPowerAndOutOfBand,
        InstallDeviceMaintenance,
        InstallDeviceManagement,
        InstallDriveErase,
        InstallExternalControllers,   // passes other INQUIRY targets on
        InstallDriveInformation,
        InstallDirectDriveIdentity,
        InstallLogicalDriveIdentity,
        InstallBackgroundAndRecovery,   // after the store and status handlers it compares with and passes 51h on to
        InstallBackplaneProtocols,
        InstallEncryptionEngine,   // passes the other encryption senses and identify on
        InstallDirectSanitize,   // passes what is not sanitize on to the media and ATA handlers
        InstallBootRecord,   // after the store whose reads it completes
        InstallControllerSmp,
        InstallManufacturingData,
        InstallDebugLog,
        InstallReservedInformationSector,   // passes reads outside the sector on to the block handlers
        InstallCacheConfiguration,   // after the store whose cache status it completes and checks
        InstallConfigurationRemoval,   // after the 51h handlers it passes other blocks on to
        InstallLogicalDriveCreation,   // after the 51h handlers it passes existing logical drives on to
        InstallSplitMirror,   // after the 51h handlers it passes every block on to
        InstallArrayRepair,   // after the 51h, 54h and 12h handlers it passes other blocks on to
        InstallLogicalDriveRecovery,   // over the 52h answer of the background handlers
        InstallLogicalDriveReorder,
        InstallSsdCaching,   // after the cache handlers it passes other requests and senses on to
        InstallDriveEraseProgress,   // after the erase progress answer it moves on
        InstallDriveStatistics,   // after the statistics answer it passes set 0 on to
        InstallControllerConfigClear,   // after the clear it passes deleting every array on to
        InstallParameterDelays,
        InstallPortSettings,   // after the parameter store and the protocol senses it passes on to
        InstallStartRebuild,   // after the parameter store whose sense it reads
        InstallHbaPortDrives,   // after the identify answer it completes
        InstallPowerModeSettings,
        InstallSepConfigurationMode,
        InstallTapeQuickBootRestore,   // after the media handler it passes other mode pages on to
        InstallPerformanceAndLinkErrors,
        InstallControllerFirmware,   // after the status handler it passes other activation senses on to
        InstallEncryptionSetup,   // over the engine's login checks and the status senses it completes
        InstallPerformanceSample,
        InstallSepNvram,
        InstallControllerRomImage,   // after the identify answer it completes
        InstallBackplaneNvram,
        InstallCacheModuleFlash,
        InstallNvmeFirmware,
        InstallDriveFirmware,   // over the enclosure and ATA handlers it passes other targets and commands on to
        InstallControllerParameterFaults,   // over the block store's 64h
        InstallSepFirmware,   // after the enclosure, report and identify handlers it passes on to
        InstallEncryptionAccess,   // over the engine and setup commands it completes
        InstallEraseStateWords,   // after the erase progress handlers whose answer it patches
        InstallLocalNvram,
        InstallControllerVpd,   // over the INQUIRY handlers above
        InstallEncryptionVolumes,   // over the setup's set handler and the status and identify answers
        InstallDeferredDriveUpdates,
        InstallSerialConsole,
        InstallBackplaneFirmware,   // over the cache module's 6Ch it passes other targets on to
        InstallDriveDiagnosticReads,   // over both statistics sets
        InstallLogicalDriveDiagnostics,   // over the logical drive answers it completes
        InstallOutOfBandSettings,   // last: a locked-up controller silences every handler before it
    };
    return list;
}

const std::vector<Builder>& Roads() {
    static const std::vector<Builder> list = {
        BuildDiscoveryRoads,
        BuildHostFiles,
        BuildFirmwareVariables,   // after the files it watches
        BuildFirmwareFiles,
        BuildLegacyFirmware,
        BuildRemovableMedia,
    };
    return list;
}

} // namespace Sim
