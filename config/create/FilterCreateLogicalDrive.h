#ifndef VEK_CONFIG_CREATE_FILTERCREATELOGICALDRIVE_H
#define VEK_CONFIG_CREATE_FILTERCREATELOGICALDRIVE_H

// Whether an array can take a new logical drive (or, in extend mode, give
// space to one of its own): its controller's state, its status and keys,
// the logical drive limit, the 2 TiB offset rule and room for the smallest
// data (or caching) volume.

#include "core/Filter.h"

class FilterCreateLogicalDrive : public Core::Filter {
public:
    explicit FilterCreateLogicalDrive(bool extendMode = false, bool cachingVolume = false);

protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;

private:
    bool m_bExtendMode;
    bool m_bCachingVolume;
};

#endif
