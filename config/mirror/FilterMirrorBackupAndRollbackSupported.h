#ifndef VEK_CONFIG_MIRROR_FILTERMIRRORBACKUPANDROLLBACKSUPPORTED_H
#define VEK_CONFIG_MIRROR_FILTERMIRRORBACKUPANDROLLBACKSUPPORTED_H

// The controller above the device supports rollback, then the split-mirror
// support filter on that controller decides.

#include "core/Filter.h"

class FilterMirrorBackupAndRollbackSupported : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

#endif
