#ifndef VEK_CONFIG_SHAREDTRANSFORMATIONFILTERS_H
#define VEK_CONFIG_SHAREDTRANSFORMATIONFILTERS_H

// Availability filters that array and logical-drive transformations share:
// healthy logical drives, stripes the transformation memory can hold, a
// usable controller cache, no locked self-encrypting drive and no logical
// drive in an abnormal state. They read published attributes only.

#include "core/Filter.h"

// The controller at or above the device; without one the verdict becomes
// "not applicable" with the comment that the device cannot be placed.
Common::shared_ptr<Core::Device> controllerOrNotApplicable(Common::shared_ptr<Core::Device> device,
                                                           Core::FilterReturn& verdict);

// The array (or the array above a logical drive) is not transforming, its
// encrypted logical drives are settled, the controller has transformation
// memory, and no drive of the array is a locked self-encrypting drive.
// A device with no array or no controller above it is not applicable.
class FilterTransformationCapable : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// No logical drive at or below the device has a stripe too large for the
// transformation memory.
class FilterArrayTransformationCapable : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// The same test with the comment of a single volume's full stripe.
class FilterArrayLDTransformStatus : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// No failed logical drive, none in an encryption transition or a key
// backup, then FilterAbnormalVolumeState.
class FilterArrayLDStatus : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// The controller cache can carry a transformation; with requireBatteryBackup
// a working backup battery is required too.
class FilterCacheStatus : public Core::Filter {
public:
    explicit FilterCacheStatus(bool requireBatteryBackup = false);

protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;

private:
    bool m_requireBatteryBackup;
};

// Always available.
class FilterExpansionMarketingFeature : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// Refused for an array, a logical drive of an array, or a physical drive
// that is (or holds) a locked self-encrypting drive.
class FilterSEDIssues : public Core::Filter {
public:
    // An array with a locked drive among its data drives, else among its
    // spare drives.
    bool CheckArrayDrives(Common::shared_ptr<Core::Device> array) const;

protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// Refused while the controller reports a logical drive in an abnormal state.
class FilterAbnormalVolumeState : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

#endif
