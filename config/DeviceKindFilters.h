#ifndef VEK_CONFIG_DEVICEKINDFILTERS_H
#define VEK_CONFIG_DEVICEKINDFILTERS_H

// Availability filters on the kind of an array or logical drive (data, not
// a split-mirror backup) and on its controller (no caching array, split
// mirror usable, logical drives configured over usable drives).

#include "core/Filter.h"

// Arrays must be data arrays (with requireCacheArray: cache arrays) and
// logical drives data logical drives; other kinds pass.
class FilterIsDataLogicalDevice : public Core::Filter {
public:
    explicit FilterIsDataLogicalDevice(bool requireCacheArray = false);

protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;

private:
    bool m_requireCacheArray;
};

// Refuses the backup array or logical drive of a split-mirror set.
class FilterIsNotBackupLogicalDevice : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// Refused while the controller holds a caching array or caching logical drive.
class FilterIsNotCaching : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// The controller supports and enables split mirror (online too, outside
// offline mode); the scripting switch admits every device. The published
// attribute decides, offline too; the schema's own support flag is not read.
class FilterSplitMirrorSupported : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// The controller has logical drives and a physical drive in status OK or
// predictive failure.
class FilterConfiguredController : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

#endif
