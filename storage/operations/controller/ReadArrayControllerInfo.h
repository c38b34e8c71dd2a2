/*
 * Declares the operation that reads a controller and the publishers it is built from. The class
 * has no instance data: payloads travel as parameters and findings are kept on the controller, so
 * a publisher depends on its arguments and on what was published before it. visit is the entry
 * point and leads to the two private stages, readTopDown and then readStatusCarrying. Most of the
 * other functions are static and public, so they can be called without an operation object.
 */
#ifndef VEK_STORAGE_OPERATIONS_CONTROLLER_READARRAYCONTROLLERINFO_H
#define VEK_STORAGE_OPERATIONS_CONTROLLER_READARRAYCONTROLLERINFO_H

// The controller information read: run on every array controller in both
// passes of a re-enumeration, it sends the identify, feature-page and status
// senses and publishes what they say as the controller's attributes. The
// publishers run in one fixed order, since later ones read what earlier ones
// put on the controller; each is a class function that only reads its
// payloads and writes the controller's own attributes.

#include <string>

#include "command/payload/Structures.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "foundation/CopyPtr.h"
#include "foundation/Map.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

// Combines three roles: visitor for array controllers, publisher of a capability and device
// operation.
class ReadArrayControllerInfo : public Schema::VisitorArrayController,
                                public Core::CapabilityPublisher,
                                public Core::DeviceOperation {
public:
    // Buffer for the identify reply. visit allocates 1024 bytes for it, and the length fields
    // inside tell how far the controller filled it; check validity before reading the later flag
    // words.
    typedef Common::copy_ptr<_IDENTIFY_CONTROLLER> Identify;
    // Buffer for the feature pages, 512 bytes in visit. It travels with a bool that says whether
    // the controller supports such pages; when that is false the buffer holds no reply.
    typedef Common::copy_ptr<_SENSE_FEATURE> Features;
    typedef Common::copy_ptr<_CACHE_CONFIG_STATUS> CacheStatus;
    // Buffer for the subsystem reply, 2048 bytes in readStatusCarrying; several publishers read
    // the same copy.
    typedef Common::copy_ptr<PayloadStructure::_SUBSYSTEM_PARAMETERS> Subsystem;
    typedef Common::copy_ptr<_CONTROLLER_PARAMETERS> Parameters;
    typedef Common::copy_ptr<PayloadStructure::_SURFACE_STATUS> SurfaceStatus;
    typedef Common::copy_ptr<PayloadStructure::_MNP_STATUS> MNPStatus;

    // The identify data announce feature pages.
    static bool isSenseFeatureSupported(Identify identify);

    static const unsigned short MNP_DEFAULT = 60;
    // The power-on prompt time-out in seconds: limits and default.
    static const unsigned char POST_PROMPT_TIMEOUT_MIN = 0;
    // Together with the minimum of 0 this covers the full range of an unsigned char, so a value of
    // that type cannot fall outside the limits.
    static const unsigned char POST_PROMPT_TIMEOUT_MAX = 255;
    static const unsigned char POST_PROMPT_TIMEOUT_DEFAULT = 15;
    // Cache disable codes 0 to 33 and the end marker.
    static const char* const cacheDisableCodeString[35];

    ReadArrayControllerInfo();
    ~ReadArrayControllerInfo() override;

    // A success result does not prove that the identify command worked, only that no status
    // command failed. The using declaration below keeps the base class's other visit overloads
    // visible, which this override would otherwise hide.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    // Validity of the identify data's later flag words.
    static bool isEvenMoreControllerFlagsValid(Identify identify);
    // Stricter than the even-more test: the same announcing bit, but a longer structure.
    static bool isExtraControllerFlagsValid(Identify identify);
    // Pass the outcome of isSenseFeatureSupported as the last argument, since it decides whether
    // features or the two other payloads are consulted.
    static bool areCacheOperationsSupported(const Identify& identify, const CacheStatus& cacheStatus,
                                            const Features& features, bool senseFeaturesSupported);
    // Meaningful once the expansion ability has been read, because it looks only at values stored
    // on the controller.
    static bool isATransformer(Schema::ArrayController& controller);

    // RAID levels and strip sizes the configuration operations build from.
    static Common::shared_ptr<Core::Capability> getRaidCapabilityPtr(Common::shared_ptr<Core::Device> device);
    static void publishStripInfo(Common::shared_ptr<Core::Capability>& raidClass, const char* level,
                                 unsigned short minimum, unsigned short maximum, const std::string& defaultSize);
    // Called by readTopDown itself after the feature table, and only if the logical drive scan
    // succeeded.
    static void publishMinStripSize(Schema::ArrayController& controller, const Identify& identify);

    // Identity and feature flags.
    static void publishFirmwareVersion(Schema::ArrayController& controller, const std::string& controllerName,
                                       const Identify& identify);
    // The parameter list of controller, identify data, feature pages and support flag is shared by
    // the publishers in the table of publishControllerFeatureInfo. Changing it for one of them
    // breaks that table.
    static void publishManufacturingDataInfo(Schema::ArrayController& c, const Identify& id, const Features& sf, bool flag);
    static void publishSoftwareRAIDInfo(Schema::ArrayController& c, const Identify& id, const Features& sf, bool flag);
    static void publishControllerBackupInfo(Schema::ArrayController& c, const Identify& id, const Features& sf, bool flag);
    static void publishControllerIOInfo(Schema::ArrayController& c, const Identify& id, const Features& sf, bool flag);
    static void publishTurmalekInfo(Schema::ArrayController& c, const Identify& id, const Features& sf, bool flag);
    static void publishCommandInfo(Schema::ArrayController& c, const Identify& id, const Features& sf, bool flag);
    static void publishIdentifyControllerSupportInfo(Schema::ArrayController& c, const Identify& id, const Features& sf,
                                                     bool flag);
    static void publishControllerParamsInfo(Schema::ArrayController& c, const Identify& id, const Features& sf, bool flag);
    static void publishNVMEInfo(Schema::ArrayController& c, const Identify& id, const Features& sf, bool flag);
    static void publishBackplaneDiscoveryProtocolInfo(Schema::ArrayController& c, const Identify& id,
                                                      const Features& sf, bool flag);

    // Cache configuration and ratio.
    static void publishCacheInfo(Schema::ArrayController& c, const Identify& id, const Features& sf, bool flag);
    static void publishCacheSizeInfo(Schema::ArrayController& c, const CacheStatus& cacheStatus, const Identify& id,
                                     const Features& sf, bool flag, bool splitCache);
    static void publishCacheRatioInfo(Core::Device& device, const Identify& id, const CacheStatus& cacheStatus);
    static void GetReadWriteCachePercent(const CacheStatus& cacheStatus, unsigned char& readPercent,
                                         unsigned char& writePercent);
    // No length is passed with policyBytes, so the caller must make sure that the bytes for the
    // named attribute are there.
    static std::string DecodeDWCPolicy(const std::string& attributeName, const unsigned char* policyBytes);

    // RAID support, connectivity and controller mode.
    static void publishRAIDSupport(Schema::ArrayController& c, const Identify& id, const Features& sf, bool flag);
    static void publishControllerConnectivityInfo(Schema::ArrayController& c, const Identify& id, const Features& sf,
                                                  bool flag);
    // Not static, so unlike the table's publishers it needs an operation object. readTopDown calls
    // it before testing the controller mode.
    void publishControllerAndHBAModeInfo(Schema::ArrayController& c, const Identify& id, const Features& sf, bool flag);

    // Identify data, encryption, drives and background work, OFA and MNP.
    void publishIdentifyInfo(Schema::ArrayController& c, const Identify& id, const Features& sf, bool flag);
    static void publishEncryptionInfo(Schema::ArrayController& c, const Identify& id, const Features& sf, bool flag);
    static void publishPhysicalDriveInfo(Schema::ArrayController& c, const Identify& id, const Features& sf, bool flag);
    static void publishBackgroundInfo(Schema::ArrayController& c, const Identify& id, const Features& sf, bool flag);
    // Runs the table of static publishers in its fixed order.
    void publishControllerFeatureInfo(Schema::ArrayController& c, const Identify& id, const Features& sf, bool flag);
    static void publishOFAStatusInfo(Schema::ArrayController& c, const Identify& id, const Features& sf, bool flag);
    // Reached in RAID mode only, after the other status commands have succeeded, and not for the
    // ZJM_QUELLOR family.
    static void publishMNPStatusInfo(Core::Device& device, const Identify& id, const MNPStatus& mnp);

    // Status, cache module, power, out-of-band, counts and parameters.
    static void publishDriveTypeCounts(Schema::ArrayController& c);
    // Called at the end of both passes, so it has to cope with identify data that are all zeros.
    static void publishRebootStatus(Schema::ArrayController& c, const Identify& id);
    // Called only in RAID mode and only for a known family.
    static void publishDisabledConfigInfo(Schema::ArrayController& c, const Identify& id);
    // The count is the one worked out from the identify data, including the extended field when
    // the byte field is 0xFF.
    static void checkForAbnormalLogicalDriveStatus(Schema::ArrayController& c, const Identify& id,
                                                   unsigned short logicalDrives);
    static void publishSubsystemSystemInfo(Schema::ArrayController& c, const Subsystem& subsystem);
    // Needs the cache status and the subsystem data together, so it can run only after both
    // commands have succeeded.
    static void publishAcceleratorInfo(Schema::ArrayController& c, const CacheStatus& cacheStatus, const Identify& id,
                                       const Subsystem& subsystem, const Features& sf, bool flag);
    static void publishGreenBackupInfo(Schema::ArrayController& c, const CacheStatus& cacheStatus);
    // readStatusCarrying passes an empty text here.
    static void publishParameterInfo(Schema::ArrayController& c, const Identify& id, const Parameters& parameters,
                                     const Subsystem& subsystem, const std::string& text, const Features& sf,
                                     bool flag);
    static void publishSurfaceStatusInfo(Schema::ArrayController& c, const Identify& id, const SurfaceStatus& surface);
    // Takes no payload and runs for known families even when the mode check or the drive scan cut
    // the detailed part short.
    static void publishOOBInfo(Schema::ArrayController& c);
    static void publishLUCacheSupport(Schema::ArrayController& c, const Identify& id, const Features& sf, bool flag);
    static void publishPowerMode(Schema::ArrayController& c, const Identify& id, const Features& sf, bool flag);
    static void publishControllerMiscInfo(Schema::ArrayController& c, const Identify& id, const Features& sf, bool flag);
    static void publishOOBSupport(Schema::ArrayController& c, const Identify& id, const Features& sf, bool flag);
    static std::string ArrayControllerMarketingNameFor(Core::Device* controller);
    // Product names by controller-name value, filled on first use.
    static Common::map<std::string, std::string>& controllerMarketingNameList();

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    // Expects the firmware version to be published already and the buffers to be filled as far as
    // the commands allowed.
    Core::OperationReturn readTopDown(Schema::ArrayController& controller, const Identify& identify,
                                      const Features& features, bool supported, bool raidMode,
                                      const std::string& name);
    // result is both input and output. It must come in as success, because it is tested after each
    // command and an earlier failure would end the chain at the first one.
    void readStatusCarrying(Schema::ArrayController& controller, const Identify& identify, const Features& features,
                            bool supported, bool raidMode, const std::string& family, Core::OperationReturn& result);
};

} // namespace Operations

#endif
