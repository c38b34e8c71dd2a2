#ifndef VEK_FLASH_DEFERREDUPDATEFILTER_H
#define VEK_FLASH_DEFERREDUPDATEFILTER_H

// Whether a physical drive can take a deferred update through its array
// controller. Both deferred operations judge the controller's state, its
// online firmware activation and its deferred-update engine against the
// drive's protocol; the update itself also refuses drives in HBA use and
// revisions the request image cannot carry, and any activation, even one
// only pending. A drive with no array controller above it is refused as a
// controller without an engine.

#include "core/Filter.h"

namespace Operations {

class SenseDeferredUpdateFilter : public Core::Filter {
public:
    enum class Use { Update, Status };
    explicit SenseDeferredUpdateFilter(Use use) : m_use(use) {}

    // The first array controller from the drive's storage system down.
    static Common::shared_ptr<Core::Device> controllerOf(Common::shared_ptr<Core::Device> drive);

protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;

private:
    Use m_use;
};

} // namespace Operations

#endif
