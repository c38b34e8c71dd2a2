#ifndef VEK_STORAGE_SCHEMA_ARRAYCONTROLLER_H
#define VEK_STORAGE_SCHEMA_ARRAYCONTROLLER_H

// One RAID array controller: its own controller and SCSI access, its support
// flags, the feature-page walk, the code decoders and the cache and
// firmware-activation rules.

#include <string>

#include "command/BMICDevice.h"
#include "command/SCSIDevice.h"
#include "command/payload/Structures.h"
#include "foundation/CopyPtr.h"
#include "storage/schema/SchemaDevice.h"

namespace Schema {

VEK_SCHEMA_VISITOR(ArrayController)

class ArrayController : public SchemaDevice<ArrayController, VisitorArrayController>,
                        public ConcreteBMICDevice,
                        public ConcreteSCSIDevice,
                        public DeviceOperationRegistry<ArrayController> {
public:
    // The recovery question the one-step encryption setup stores, by which a
    // read recognises that setup.
    static const char WriteSetEncryptionOneButtonSetupQuestion[256];

    enum NBWCAction { NBWC_ALLOWED = 0, NBWC_NOT_ALLOWED = 1, NBWC_CHECK_CONTROLLER = 2 };

    ArrayController(const std::string& handle, bool unused, unsigned short maxLogicalUnits,
                    unsigned short maxPhysicalUnits, const std::string& identifier);

    bool operator==(const Core::Device& other) const override;
    void UpdateWith(DevicePtr fresh) override;
    std::string toStringImpl() const override;
    // Arrays stay behind every other child.
    bool addChildImpl(DevicePtr child) override;

    bool allowRAID56() const { return m_allowRAID56; }
    bool allowNWayMirror() const { return m_allowNWayMirror; }
    bool RAID5Supported() const { return m_RAID5Supported; }
    bool extendedDrivemapSupport() const { return m_extendedDrivemapSupport; }
    bool over2TBSupport() const { return m_over2TBSupport; }
    bool splitMirrorSupport() const { return m_splitMirrorSupport; }
    bool getPowerlessTransformSupport() const { return m_powerlessTransformSupport; }
    void setPowerlessTransformSupport(bool supported) { m_powerlessTransformSupport = supported; }
    void setTransformationMemorySize(unsigned int size) { m_transformationMemorySize = size; }
    unsigned int getTransformationMemorySize() const { return m_transformationMemorySize; }
    bool hasTransformationMemory() const { return m_transformationMemorySize != 0; }
    bool isDravinMode() const { return m_dravinMode; }
    bool supportsAllRAIDRPI() const;
    bool isYarvelController() const;

    // The page header of (page, subpage) inside the payload, or null.
    static const unsigned char* getSenseFeaturePage(const Common::copy_ptr<_SENSE_FEATURE>& sense, unsigned char page,
                                                    unsigned char subpage);
    static bool isControllerModeFieldValid(const Common::copy_ptr<_IDENTIFY_CONTROLLER>& identify);
    static bool isVoskController(DevicePtr device);

    void InitializeSupport(const Common::copy_ptr<_IDENTIFY_CONTROLLER>& identify,
                           const Common::copy_ptr<_SENSE_FEATURE>& sense, bool pagesPresent);
    void SetControllerStatusNotOk(const std::string& reason);

    static std::string redundancyFailReason(const unsigned char& code);
    static std::string forcedTransferMode(const unsigned char& code);
    static std::string forcedTransferWidth(const unsigned char& code);
    static std::string cacheDisableCode(const unsigned short& code);
    static std::string expandPriority(const unsigned short& logicalDriveCount, const unsigned char& priority);
    static std::string rebuildPriority(bool rapidRebuildSupported, const unsigned short& logicalDriveCount,
                                       const unsigned char& priority);
    static std::string devicePathSelectionMethod(const unsigned char& code);
    static std::string zjmSupport(const unsigned char& code);

    static double calculateMaxWritePercent(DevicePtr device, NBWCAction action);
    static bool IsOFARunning(DevicePtr device);
    static bool IsOFADelayedOrPending(DevicePtr device);

private:
    std::string m_identifier;
    bool m_allowRAID56;
    bool m_allowNWayMirror;
    bool m_RAID5Supported;
    bool m_extendedDrivemapSupport;
    bool m_over2TBSupport;
    bool m_splitMirrorSupport;
    unsigned int m_transformationMemorySize;
    bool m_powerlessTransformSupport;
    bool m_dravinMode;
};

} // namespace Schema

// The device is an array.
bool isLogical(const Common::shared_ptr<Core::Device>& device);

#endif
